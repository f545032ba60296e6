! Reads a record file written by the reference host with plain sequential
! unformatted READs and prints what it found:
!   record 1: integer(8) n
!   record 2: n real(8) values
!   record 3: character(12) name, integer(8) k
!   then any number of further records, which are only counted.
program ureadchk
  implicit none
  character(len=1024) :: path
  integer :: u, ios, i
  integer(8) :: n, k, extra
  real(8), allocatable :: a(:)
  character(len=12) :: name

  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), status='old', access='sequential', form='unformatted', iostat=ios)
  if (ios /= 0) then
    write(*, '(A,I0)') 'OPENERR ', ios
    stop 2
  end if
  read(u, iostat=ios) n
  if (ios /= 0) call fail(ios)
  write(*, '(A,I0)') 'N ', n
  allocate(a(n))
  read(u, iostat=ios) a
  if (ios /= 0) call fail(ios)
  do i = 1, int(n)
    write(*, '(A,ES24.16E3)') 'A ', a(i)
  end do
  read(u, iostat=ios) name, k
  if (ios /= 0) call fail(ios)
  write(*, '(A,A,A,I0)') 'S ', name, ' ', k
  extra = 0
  do
    read(u, iostat=ios)
    if (ios < 0) exit
    if (ios > 0) call fail(ios)
    extra = extra + 1
  end do
  write(*, '(A,I0)') 'R ', extra
  write(*, '(A)') 'END'
  close(u)
contains
  subroutine fail(code)
    integer, intent(in) :: code
    write(*, '(A,I0)') 'READERR ', code
    stop 1
  end subroutine fail
end program ureadchk
