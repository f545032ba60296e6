! A host program in Fortran: it reads one configuration through QVX_KINCFG
! the way a host written in Fortran calls the library, and so checks the
! calling convention from the caller's side.
!
!   fhost_kincfg DIR NAME DUMP padded|short
!
! Every argument is allocated here, from the build limits, with guard words
! on both sides (module kincfg_store); the call goes through an explicit
! bind(C) interface (module kinrx_iface).  "padded" passes DIR and NAME
! blank-padded to 80 and 32 characters, "short" at their trimmed lengths.
! The message units are the reference host's: they are opened on
! DIR/NAME.std and DIR/NAME.err through the host's open routine before the
! call and closed after it, and the messages are then read back here.
!
! Writes DUMP (stream): for each argument its number, its byte count and
! its bytes.  Prints NERR, the number of message lines and whether every
! guard is intact; exits 3 when one is not.
program fhost_kincfg
  use iso_c_binding, only: c_int64_t, c_size_t
  use kinrx_iface, only: QVM_CLOSE
  use kincfg_store
  implicit none
  character(len=512) :: dir, name, dump, mode
  integer(c_int64_t) :: lustd, luerr, ierr
  integer :: k, u, nlines, bad

  call get_command_argument(1, dir)
  call get_command_argument(2, name)
  call get_command_argument(3, dump)
  call get_command_argument(4, mode)
  call store_begin(dir, name, trim(mode) == 'short', lustd, luerr)
  call store_call(lustd, luerr, .false.)
  call QVM_CLOSE(lustd, 'STATUS=KEEP', ierr, 11_c_size_t)
  call QVM_CLOSE(luerr, 'STATUS=KEEP', ierr, 11_c_size_t)
  bad = store_bad()

  open(newunit=u, file=trim(dump), access='stream', form='unformatted', status='replace')
  do k = 1, NARG
    select case (argkind(k))
    case ('I')
      write(u) int(k, c_int64_t), int(8 * iv(k)%n, c_int64_t), iv(k)%w(1:iv(k)%n)
    case ('R')
      write(u) int(k, c_int64_t), int(8 * rv(k)%n, c_int64_t), rv(k)%w(1:rv(k)%n)
    case ('C')
      write(u) int(k, c_int64_t), int(cv(k)%n, c_int64_t), cv(k)%w(1:cv(k)%n)
    end select
  end do
  close(u)

  ! The messages, read back from the file of the second message unit.
  nlines = count_lines(trim(dir) // trim(name) // '.err')

  write(*, '(A,I0)') 'NERR ', NERR
  write(*, '(A,I0)') 'MESSAGE LINES ', nlines
  if (bad /= 0) then
    write(*, '(2A)') 'GUARD DAMAGED ', trim(argname(bad))
    stop 3
  end if
  write(*, '(A)') 'GUARDS INTACT'
end program fhost_kincfg
