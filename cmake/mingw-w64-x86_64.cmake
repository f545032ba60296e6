# Cross build for 64-bit Windows with Debian's mingw-w64 compilers:
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# gives kinrx.dll, the reference host's DLL and kinrx.exe.  When wine is
# installed, the tests of that build run the Windows programs under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KINRX_MINGW_TRIPLE x86_64-w64-mingw32)
# The POSIX threading variant: the reference host uses std::mutex, which
# the win32 variant of GCC 12's library lacks.
set(CMAKE_C_COMPILER ${KINRX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KINRX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KINRX_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${KINRX_MINGW_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${KINRX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs run under wine where it is installed (tests only).
find_program(KINRX_WINE NAMES wine wine64)
if(KINRX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KINRX_WINE})
endif()
