! Writes a record file with plain sequential unformatted WRITEs for the
! reference host to read back:
!   record 1: integer(8) 3
!   record 2: real(8) 1.5, -2.25, 1.0e300
!   record 3: character(12) 'ABCDEFGHIJKL', integer(8) 42
!   record 4: empty
!   record 5: integer(8) 1 to 1000
program uwritechk
  implicit none
  character(len=1024) :: path
  integer :: u, ios
  integer(8) :: i
  integer(8) :: big(1000)

  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), status='replace', access='sequential', form='unformatted', iostat=ios)
  if (ios /= 0) stop 2
  write(u) 3_8
  write(u) 1.5d0, -2.25d0, 1.0d300
  write(u) 'ABCDEFGHIJKL', 42_8
  write(u)
  big = [(i, i = 1, 1000)]
  write(u) big
  close(u)
end program uwritechk
