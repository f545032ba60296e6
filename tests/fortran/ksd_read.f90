! Reads a kinetic system data set with plain sequential unformatted READs,
! record by record up to the reversible-reaction count, prints a few of
! the values it met and counts the records that follow.
program ksd_read
  implicit none
  character(len=1024) :: path
  character(len=10) :: sysid
  character(len=32), allocatable :: names(:)
  integer(8), allocatable :: iv(:), ptr(:)
  real(8), allocatable :: rv(:)
  integer(8) :: n, nc, ns, npl, nrxn, nrxdir, k, t(3), nrec
  integer :: u, ios, i, w

  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), status='old', access='sequential', form='unformatted', iostat=ios)
  if (ios /= 0) then
    write(*, '(A,I0)') 'OPENERR ', ios
    stop 2
  end if
  nrec = 0
  call rd_sysid()
  write(*, '(2A)') 'SYSID ', sysid
  call rd_n()
  call rd_ints(n)
  write(*, '(A,4(1X,I0))') 'CFGOPT', n, iv(5), iv(12), iv(40)
  call rd_n()
  call rd_ints(n)
  write(*, '(A,3(1X,I0))') 'KINOPT', n, iv(1), iv(15)
  call rd_n()
  call rd_ints(n)
  nc = iv(1)
  ns = iv(5)
  npl = iv(6)
  write(*, '(A,4(1X,I0))') 'KDIMS', n, nc, ns, npl
  allocate(names(nc))
  read(u, iostat=ios) names
  call chk()
  write(*, '(A)', advance='no') 'COMP'
  do i = 1, int(nc)
    write(*, '(1X,A)', advance='no') trim(names(i))
  end do
  write(*, '(A)') ''
  call rd_n()
  do w = 1, int(n)
    call rd_ints(nc)
  end do
  call rd_ints(ns)
  call rd_ints(nc - ns)
  do w = 1, 5
    call rd_reals(nc)
  end do
  write(*, '(A)', advance='no') 'PLAIN'
  do i = 1, int(npl)
    read(u, iostat=ios) k
    call chk()
    write(*, '(1X,I0)', advance='no') k
  end do
  write(*, '(A)') ''
  call rd_n()
  call rd_ints(n)
  read(u, iostat=ios) nrxdir
  call chk()
  read(u, iostat=ios) nrxn
  call chk()
  write(*, '(A,I0,A,I0)') 'NRXN ', nrxn, ' DIR ', nrxdir
  allocate(ptr(nrxn + 1))
  read(u, iostat=ios) ptr
  call chk()
  write(*, '(A,*(1X,I0))') 'INTRPTR', ptr
  call rd_ints(nrxn + 1)
  k = iv(nrxn + 1)
  call rd_ints(ptr(nrxn + 1))
  write(*, '(A,*(1X,I0))') 'INTRIDX', iv
  call rd_ints(k)
  call rd_reals(ptr(nrxn + 1))
  write(*, '(A,*(1X,F4.2))') 'INTRCOEF', rv
  call rd_reals(k)
  call rd_ints(nc + 1)
  k = iv(nc + 1)
  call rd_ints(nc + 1)
  n = iv(nc + 1)
  call rd_ints(k)
  call rd_ints(k)
  call rd_ints(n)
  call rd_ints(n)
  call rd_n()
  do w = 1, int(n)
    call rd_ints(nrxn)
    if (w == 5) write(*, '(A,*(1X,I0))') 'REV', iv
  end do
  read(u, iostat=ios) t
  call chk()
  write(*, '(A,I0)') 'NREV ', t(1)
  do
    read(u, iostat=ios)
    if (ios < 0) exit
    call chk()
  end do
  write(*, '(A,I0)') 'RECORDS ', nrec
  close(u)
contains
  subroutine chk()
    if (ios /= 0) then
      write(*, '(A,I0,A,I0)') 'READERR ', ios, ' AT ', nrec + 1
      stop 1
    end if
    nrec = nrec + 1
  end subroutine chk
  subroutine rd_sysid()
    read(u, iostat=ios) sysid
    call chk()
  end subroutine rd_sysid
  subroutine rd_n()
    read(u, iostat=ios) n
    call chk()
  end subroutine rd_n
  subroutine rd_ints(m)
    integer(8), intent(in) :: m
    if (allocated(iv)) deallocate(iv)
    allocate(iv(m))
    read(u, iostat=ios) iv
    call chk()
  end subroutine rd_ints
  subroutine rd_reals(m)
    integer(8), intent(in) :: m
    if (allocated(rv)) deallocate(rv)
    allocate(rv(m))
    read(u, iostat=ios) rv
    call chk()
  end subroutine rd_reals
end program ksd_read
