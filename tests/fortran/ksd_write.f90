! Writes a small kinetic system data set with plain sequential unformatted
! WRITEs: three components (H2, N2, NH3, all named without a prefix) and
! one irreversible reaction N2 + 3 H2 => 2 NH3 named AMMONIA.
program ksd_write
  implicit none
  character(len=1024) :: path
  character(len=32) :: names(3)
  character(len=20) :: actnam(100)
  integer(8) :: cfgopt(40), kinopt(15), kdims(10), comptab(16, 3), spcpos(10), rxnrec(24)
  integer(8) :: acttab(100), actptr(901), exgidx(2000), usrcls(410), ordptr(900), ordidx(3000)
  integer(8), allocatable :: actlst(:)
  real(8) :: atomcnt(5, 3), exgmul(2000), ordexp(3000)
  integer(8) :: empty_i(0)
  real(8) :: empty_r(0)
  integer :: u, ios, i, w

  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), status='replace', access='sequential', form='unformatted', iostat=ios)
  if (ios /= 0) stop 2
  cfgopt = 0
  cfgopt(5) = 52
  cfgopt(6) = 62
  cfgopt(12) = 1
  kinopt = 0
  kinopt(1) = 1
  kinopt(2) = 20
  kdims = 0
  kdims(1) = 3
  kdims(6) = 3
  names = [character(len=32) :: 'H2', 'N2', 'NH3']
  comptab = 0
  comptab(1, :) = 1
  comptab(8, :) = 1
  atomcnt = 0.0d0
  atomcnt(2, :) = [2.0d0, 0.0d0, 3.0d0]
  atomcnt(4, :) = [0.0d0, 2.0d0, 1.0d0]
  spcpos = 0
  rxnrec = 0
  rxnrec(1) = 1
  rxnrec(2) = 101
  rxnrec(7) = 1
  rxnrec(15) = 1
  rxnrec(24) = 241

  write(u) 'FTNSYS    '
  write(u) 40_8
  write(u) cfgopt
  write(u) 15_8
  write(u) kinopt
  write(u) 10_8
  write(u) kdims
  write(u) names
  write(u) 16_8
  do w = 1, 16
    write(u) comptab(w, :)
  end do
  write(u) empty_i                         ! SPCLST
  write(u) [1_8, 2_8, 3_8]                 ! PSSSPC
  do w = 1, 5
    write(u) atomcnt(w, :)
  end do
  do i = 1, 3
    write(u) int(i, 8)                     ! components named without a prefix
  end do
  write(u) 10_8
  write(u) spcpos
  write(u) 1_8                             ! NRXDIR
  write(u) 1_8                             ! NRXN
  write(u) [1_8, 3_8]                      ! INTRPTR
  write(u) [1_8, 2_8]                      ! INTPPTR
  write(u) [2_8, 1_8, 0_8]                 ! INTRIDX
  write(u) [3_8, 0_8]                      ! INTPIDX
  write(u) [1.0d0, 3.0d0, 0.0d0]           ! INTRCOEF
  write(u) [2.0d0, 0.0d0]                  ! INTPCOEF
  write(u) [1_8, 2_8, 3_8, 3_8]            ! SPRPTR
  write(u) [1_8, 1_8, 1_8, 2_8]            ! SPPPTR
  write(u) [1_8, 1_8, 0_8]                 ! SPRRXN
  write(u) [2_8, 1_8, 0_8]                 ! SPRPOS
  write(u) [1_8, 0_8]                      ! SPPRXN
  write(u) [1_8, 0_8]                      ! SPPPOS
  write(u) 24_8
  do w = 1, 24
    write(u) rxnrec(w)
  end do
  write(u) [0_8, 0_8, 0_8]                 ! NREV, NEXT, NEXTCF
  write(u) empty_i                         ! EXTRXN
  ! The two empty reaction stores of one slot each.
  do i = 1, 2
    write(u) 0_8
    write(u) 1_8
    write(u) 1_8
    write(u) 0_8
    write(u) 0_8
    write(u) 0.0d0
    write(u) 0.0d0
    write(u) 5_8
    do w = 1, 5
      write(u) empty_i
    end do
  end do
  write(u) empty_i                         ! EQLRAD
  write(u) [1_8, 1_8, 1_8, 1_8]            ! EQSRPTR
  write(u) [1_8, 1_8, 1_8, 1_8]            ! EQSPPTR
  write(u) 0_8                             ! EQSRLST
  write(u) 0_8                             ! EQSPLST
  write(u) 10.5d0                          ! RXNLNA
  write(u) 5000.0d0                        ! RXNEA
  write(u) empty_r                         ! KEQMUL
  write(u) empty_r                         ! KEQMULE
  write(u) 0_8                             ! NTEXP
  write(u) empty_r                         ! RXNTEXP
  write(u) 'AMMONIA     '
  write(u) 1_8
  write(u) 1_8
  write(u) 101_8
  write(u) 0_8
  write(u) 0_8
  write(u) 0_8
  write(u) 1_8
  write(u) 0_8                             ! NACTCL
  acttab = 0
  do w = 1, 10
    write(u) acttab
  end do
  write(u) 0_8                             ! NACTPR
  write(u) 1_8                             ! NACTPT
  actptr = 0
  actptr(1) = 1
  write(u) actptr
  allocate(actlst(90000))
  actlst = 0
  write(u) actlst
  actnam = ' '
  write(u) actnam
  write(u) 0_8                             ! NEXGRP
  write(u) 0_8                             ! NEXGPT
  write(u) empty_i                         ! EXGPTR
  exgidx = 0
  exgmul = 0.0d0
  write(u) exgidx
  write(u) exgmul
  write(u) empty_i                         ! EXTNGR
  do w = 1, 6
    write(u) 0_8
  end do
  do w = 1, 9
    write(u) empty_i
  end do
  do w = 1, 4
    write(u)
  end do
  do w = 1, 6
    write(u) empty_i
  end do
  write(u) empty_r
  write(u) empty_r
  usrcls = 0
  write(u) usrcls
  do w = 1, 5
    write(u) 1.0d0, 0.0d0
  end do
  write(u) [1_8, 2_8, 3_8, 4_8, 5_8]
  do w = 1, 5
    write(u) 2.0d0, 0.5d0
  end do
  ordptr = 0
  ordptr(1:2) = [1_8, 3_8]
  ordidx = 0
  ordidx(1:2) = [2_8, 1_8]
  ordexp = 0.0d0
  ordexp(1:2) = [1.0d0, 3.0d0]
  write(u) ordptr
  write(u) ordidx
  write(u) ordexp
  close(u)
end program ksd_write
