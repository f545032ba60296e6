# The Windows build (included by CMakeLists.txt when cross-compiling with
# cmake/mingw-w64-x86_64.cmake):
#   kinrx.dll          the library as a host loads it;
#   kinrx-refhost.dll  the reference host's services, from which kinrx.dll
#                      imports the host routines;
#   kinrx.exe          the kinrx command;
# and the tests of that build: the DLL's exports, imports and load-time
# work, and the kinrx command under wine against the native one.

# Every module carries its own copy of the compiler's runtime (C++ library,
# support library, threads), so that a host needs no runtime DLL of this
# compiler beside kinrx.dll.
set(KINRX_WIN_LINK -static)

file(GLOB_RECURSE KINRX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_library(kinrx_obj OBJECT ${KINRX_SOURCES})
target_include_directories(kinrx_obj PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
target_compile_options(kinrx_obj PRIVATE ${KINRX_WARN})

# The reference host.  A DLL cannot leave symbols for a later module to
# supply, so the sources that call the library's exports (the host program's
# drivers) are built into the programs, and the DLL holds the host's
# services only.  A source is a driver when it names a routine of
# tests/exports.txt (a call, or its address handed on).
file(GLOB_RECURSE REFHOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/refhost/*.cpp)
list(FILTER REFHOST_SOURCES EXCLUDE REGEX ".*/refhost/main\\.cpp$")
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/exports.txt KINRX_EXPORT_NAMES REGEX "^[ \t]*[A-Za-z_]")
list(TRANSFORM KINRX_EXPORT_NAMES STRIP)
list(JOIN KINRX_EXPORT_NAMES "|" KINRX_EXPORT_ALT)
set(REFHOST_DRIVERS)
foreach(src ${REFHOST_SOURCES})
  file(READ ${src} text)
  if(text MATCHES "(^|[^A-Za-z0-9_])(${KINRX_EXPORT_ALT})([^A-Za-z0-9_]|$)")
    list(APPEND REFHOST_DRIVERS ${src})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${REFHOST_SOURCES} ${CMAKE_SOURCE_DIR}/tests/exports.txt)
if(REFHOST_DRIVERS)
  list(REMOVE_ITEM REFHOST_SOURCES ${REFHOST_DRIVERS})
endif()
list(TRANSFORM REFHOST_DRIVERS REPLACE "^${CMAKE_SOURCE_DIR}/" "" OUTPUT_VARIABLE _drivers)
message(STATUS "Reference host sources built into the programs: ${_drivers}")

add_library(kinrx-refhost SHARED ${REFHOST_SOURCES})
target_include_directories(kinrx-refhost PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
target_compile_options(kinrx-refhost PRIVATE ${KINRX_WARN})
target_compile_definitions(kinrx-refhost PRIVATE KINRX_REFHOST_DATA="${CMAKE_SOURCE_DIR}/refhost/data")
# The driver's sparse LU: Eigen's headers from the build machine (header-only).
find_package(Eigen3 3.3 REQUIRED NO_MODULE NO_CMAKE_FIND_ROOT_PATH)
target_link_libraries(kinrx-refhost PRIVATE Eigen3::Eigen)
# A stand-in for several host libraries: everything it defines is exported.
target_link_options(kinrx-refhost PRIVATE ${KINRX_WIN_LINK} -Wl,--export-all-symbols
                    -Wl,--exclude-libs=libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a)

add_library(kinrx SHARED $<TARGET_OBJECTS:kinrx_obj>)
target_include_directories(kinrx PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kinrx PRIVATE kinrx-refhost)
target_link_options(kinrx PRIVATE ${KINRX_WIN_LINK})
set_target_properties(kinrx kinrx-refhost PROPERTIES PREFIX "")

add_executable(kinrx-cli ${CMAKE_SOURCE_DIR}/refhost/main.cpp ${REFHOST_DRIVERS})
set_target_properties(kinrx-cli PROPERTIES OUTPUT_NAME kinrx)
target_compile_options(kinrx-cli PRIVATE ${KINRX_WARN})
target_compile_definitions(kinrx-cli PRIVATE KINRX_REFHOST_DATA="${CMAKE_SOURCE_DIR}/refhost/data")
target_link_libraries(kinrx-cli PRIVATE kinrx-refhost kinrx)
target_link_options(kinrx-cli PRIVATE ${KINRX_WIN_LINK})

# The example user-kinetics library as a Windows host's DLL, which the
# dispatcher loads by --user-lib and searches by symbol.
add_library(kinrx_userkin SHARED ${CMAKE_SOURCE_DIR}/examples/user-kinetics/ukin_lh.c)
target_include_directories(kinrx_userkin PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_compile_options(kinrx_userkin PRIVATE ${KINRX_WARN})
target_link_options(kinrx_userkin PRIVATE ${KINRX_WIN_LINK})
set_target_properties(kinrx_userkin PROPERTIES OUTPUT_NAME userkin PREFIX "")

enable_testing()
add_test(NAME kinrx_dll_exports
  COMMAND ${CMAKE_SOURCE_DIR}/tests/check_dll.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:kinrx>
          ${CMAKE_SOURCE_DIR}/tests/exports.txt $<TARGET_FILE_NAME:kinrx-refhost>)
add_test(NAME kinrx_dll_load_work
  COMMAND ${CMAKE_SOURCE_DIR}/tests/check_load_work.sh ${CMAKE_NM} ${CMAKE_OBJDUMP} $<TARGET_OBJECTS:kinrx_obj>
  COMMAND_EXPAND_LISTS)

# The Windows kinrx under wine against the native one (the build of this
# source for the machine, given as KINRX_NATIVE_KINRX).
set(KINRX_NATIVE_KINRX "" CACHE FILEPATH "The native kinrx command the Windows one is compared with")
if(KINRX_WINE AND KINRX_NATIVE_KINRX)
  add_test(NAME kinrx_wine_examples
    COMMAND ${CMAKE_SOURCE_DIR}/tests/wine_check.sh ${KINRX_WINE} $<TARGET_FILE:kinrx-cli> ${KINRX_NATIVE_KINRX}
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/wine $<TARGET_FILE:kinrx_userkin>)
  set_tests_properties(kinrx_wine_examples PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
else()
  message(STATUS "kinrx under wine: not tested (needs wine and KINRX_NATIVE_KINRX)")
endif()

# The Windows kinrx under wine on paths with backslashes (what slashes give).
if(KINRX_WINE)
  add_test(NAME kinrx_wine_paths
    COMMAND ${CMAKE_SOURCE_DIR}/tests/wine_paths.sh ${KINRX_WINE} $<TARGET_FILE:kinrx-cli> ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/wine-paths)
  set_tests_properties(kinrx_wine_paths PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
