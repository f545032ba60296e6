! A host program in Fortran: it reads one configuration through QVX_KINCFG
! the way a host written in Fortran calls the library, and so checks the
! calling convention from the caller's side.
!
!   fhost_kincfg DIR NAME DUMP padded|short
!
! Every argument is allocated here, from the build limits, with guard words
! on both sides; the call goes through an explicit bind(C) interface (the
! exports are upper-case and undecorated), with every argument by address,
! integer(8) and real(8) throughout, and the lengths of the five character
! arguments as trailing integer(c_size_t) values.  "padded" passes DIR and
! NAME blank-padded to 80 and 32 characters, "short" at their trimmed
! lengths.  The message units are the reference host's: they are opened on
! DIR/NAME.std and DIR/NAME.err through the host's open routine before the
! call and closed after it, and the messages are then read back here.
!
! Writes DUMP (stream): for each argument its number, its byte count and
! its bytes.  Prints NERR, the number of message lines and whether every
! guard is intact; exits 3 when one is not.
module kincfg_iface
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  implicit none
  interface
    ! The configuration pass: 142 arguments by address, then the lengths of
    ! arguments 1 to 5 by value.
    subroutine QVX_KINCFG( &
        CFGDIR, CFGNAME, TITLE, RCFGNAME, MECHNAM, IMECH, CFGOPT, KINOPT, USRCLS, THERMO, &
        GENOPT, NINTP, INTCID, INTCNAM, NINTC, INTPLOC, PROFCID, PROFCNAM, SLOTDIMS, SLOTCID, &
        DBGLVL, NRXDIR, NRXN, NXRATE, NXK, NREV, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, &
        INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, &
        ORDEXP, NGMPTR, NGMLST, NGMFLG, NEXT, NEXTCF, NEXGRP, NEXGPT, EXTRXN, EXTNGR, EXGPTR, &
        EXGIDX, EXGMUL, NPSS, PSSRPTR, PSSPPTR, PSSRIDX, PSSPIDX, PSSRCOEF, PSSPCOEF, PSSREC, &
        NEQL, EQLRPTR, EQLPPTR, EQLRIDX, EQLPIDX, EQLRCOEF, EQLPCOEF, EQLREC, EQLRAD, EQSRPTR, &
        EQSPPTR, EQSRLST, EQSPLST, SPCLST, PSSSPC, KDIMS, KCOMPID, COMPTAB, SPCPOS, COMPNAM, &
        COMPNLEN, MWCOMP, ATOMCNT, PLAINIDS, TKREF, RXNLNA, RXNEA, KEQCOF, KEQCOFE, KEQMUL, &
        KEQMULE, RXNTEXP, SUMNAM, SUMNLEN, MAXSPL, NSPL, SPLORD, SPLLOC, NRSPL, RSPLORD, &
        RSPLLOC, FEEDSPEC, RCTPAR, RXNNAM, PSSNAM, EQLNAM, NACTCL, ACTTAB, ACTNAM, NACTPT, &
        ACTPTR, ACTLST, USRCNT1, USRCNT2, USRCNT3, USRCNT4, USRCNT5, USRCNT6, USRKEY1, USRKEY2, &
        USRKEY3, USRNAM1, USRNAM2, USRNAM3, USRNAM4, USRKEY4, USRKEY5, USRVAL, USRVAL2, &
        UNITCNV, KINUNIT, KINRPAR, EPSOUT, LUSTD, LUERR, NERR, REALR1, REALR2, REALR3, REALR4, &
        L1, L2, L3, L4, L5) bind(C, name='QVX_KINCFG')
      import :: c_char, c_int64_t, c_double, c_size_t
      character(kind=c_char) :: CFGDIR(*), CFGNAME(*), TITLE(*), RCFGNAME(*), MECHNAM(*), &
        INTCNAM(*), PROFCNAM(*), COMPNAM(*), SUMNAM(*), RXNNAM(*), PSSNAM(*), EQLNAM(*), &
        ACTNAM(*), USRNAM1(*), USRNAM2(*), USRNAM3(*), USRNAM4(*)
      integer(c_int64_t) :: IMECH, NINTP, DBGLVL, NRXDIR, NRXN, NXRATE, NXK, NREV, NEXT, &
        NEXTCF, NEXGRP, NEXGPT, NPSS, NEQL, MAXSPL, NSPL, NRSPL, NACTCL, NACTPT, USRCNT1, &
        USRCNT2, USRCNT3, USRCNT4, USRCNT5, USRCNT6, LUSTD, LUERR, NERR
      integer(c_int64_t) :: CFGOPT(*), KINOPT(*), USRCLS(*), THERMO(*), GENOPT(*), INTCID(*), &
        NINTC(*), PROFCID(*), SLOTDIMS(*), SLOTCID(*), RXNREC(*), INTRPTR(*), INTPPTR(*), &
        INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), NGMPTR(*), NGMLST(*), NGMFLG(*), EXTRXN(*), EXTNGR(*), &
        EXGPTR(*), EXGIDX(*), PSSRPTR(*), PSSPPTR(*), PSSRIDX(*), PSSPIDX(*), PSSREC(*), &
        EQLRPTR(*), EQLPPTR(*), EQLRIDX(*), EQLPIDX(*), EQLREC(*), EQLRAD(*), EQSRPTR(*), &
        EQSPPTR(*), EQSRLST(*), EQSPLST(*), SPCLST(*), PSSSPC(*), KDIMS(*), KCOMPID(*), &
        COMPTAB(*), SPCPOS(*), COMPNLEN(*), PLAINIDS(*), SUMNLEN(*), SPLORD(*), RSPLORD(*), &
        ACTTAB(*), ACTPTR(*), ACTLST(*), USRKEY1(*), USRKEY2(*), USRKEY3(*), USRKEY4(*), &
        USRKEY5(*), KINUNIT(*)
      real(c_double) :: TKREF, KEQMULE, EPSOUT, REALR1, REALR2, REALR3, REALR4
      real(c_double) :: INTPLOC(*), INTRCOEF(*), INTPCOEF(*), ORDEXP(*), EXGMUL(*), &
        PSSRCOEF(*), PSSPCOEF(*), EQLRCOEF(*), EQLPCOEF(*), MWCOMP(*), ATOMCNT(*), RXNLNA(*), &
        RXNEA(*), KEQCOF(*), KEQCOFE(*), KEQMUL(*), RXNTEXP(*), SPLLOC(*), RSPLLOC(*), &
        FEEDSPEC(*), RCTPAR(*), USRVAL(*), USRVAL2(*), UNITCNV(*), KINRPAR(*)
      integer(c_size_t), value :: L1, L2, L3, L4, L5
    end subroutine QVX_KINCFG
    ! Host routines of the reference host: unit numbers, opening and closing
    ! a file on a unit.
    integer(c_int64_t) function QVM_INT(purpose, lpurpose) bind(C, name='QVM_INT')
      import :: c_char, c_int64_t, c_size_t
      character(kind=c_char) :: purpose(*)
      integer(c_size_t), value :: lpurpose
    end function QVM_INT
    subroutine QVM_OPEN(unit, dir, name, ext, spec, ierr, ldir, lname, lext, lspec) &
        bind(C, name='QVM_OPEN')
      import :: c_char, c_int64_t, c_size_t
      integer(c_int64_t) :: unit, ierr
      character(kind=c_char) :: dir(*), name(*), ext(*), spec(*)
      integer(c_size_t), value :: ldir, lname, lext, lspec
    end subroutine QVM_OPEN
    subroutine QVM_CLOSE(unit, status, ierr, lstatus) bind(C, name='QVM_CLOSE')
      import :: c_char, c_int64_t, c_size_t
      integer(c_int64_t) :: unit, ierr
      character(kind=c_char) :: status(*)
      integer(c_size_t), value :: lstatus
    end subroutine QVM_CLOSE
  end interface
end module kincfg_iface

program fhost_kincfg
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use kincfg_iface
  implicit none
  ! Build limits: the capacities the host sizes its arrays with.
  integer, parameter :: MAXCMP = 200, MAXRXN = 900, MAXRC = 3000, MAXPC = 4000, MAXEXT = 200
  integer, parameter :: MAXPSS = 1, MAXPSC = 1, MAXEQL = 1, MAXEQR = 3000, MAXEQP = 4000
  integer, parameter :: MAXEGP = 2000, MAXEGI = 2000, MAXNGP = 2000, MAXACT = 100
  integer, parameter :: MAXASG = 90000, MAXUCL = 40, MAXMCH = 2, MAXUSR = 300, MAXIPT = 1
  ! The spline capacity handed in argument 97.
  integer, parameter :: MAXSPL = 20
  integer, parameter :: NARG = 142
  ! Guard words around every array: NG words (NGC characters) each side.
  integer, parameter :: NG = 4, NGC = 32
  integer(c_int64_t), parameter :: GUARD = -6148914691236517206_c_int64_t
  character(kind=c_char), parameter :: GUARDC = achar(127)
  ! Lengths of the character arguments 3 to 5 (TITLE, RCFGNAME, MECHNAM).
  integer, parameter :: LTITLE = 80, LRCFG = 32, LMECH = 32
  ! Each argument in order: its name, its kind (I integer, R real, C
  ! character) and its extent.
  character(len=8), parameter :: argname(NARG) = [character(len=8) :: &
      'CFGDIR', 'CFGNAME', 'TITLE', 'RCFGNAME', 'MECHNAM', 'IMECH', 'CFGOPT', 'KINOPT', &
      'USRCLS', 'THERMO', 'GENOPT', 'NINTP', 'INTCID', 'INTCNAM', 'NINTC', 'INTPLOC', &
      'PROFCID', 'PROFCNAM', 'SLOTDIMS', 'SLOTCID', 'DBGLVL', 'NRXDIR', 'NRXN', 'NXRATE', &
      'NXK', 'NREV', 'RXNREC', 'INTRPTR', 'INTPPTR', 'INTRIDX', 'INTPIDX', 'INTRCOEF', &
      'INTPCOEF', 'SPRPTR', 'SPRRXN', 'SPRPOS', 'SPPPTR', 'SPPRXN', 'SPPPOS', 'ORDPTR', &
      'ORDIDX', 'ORDEXP', 'NGMPTR', 'NGMLST', 'NGMFLG', 'NEXT', 'NEXTCF', 'NEXGRP', 'NEXGPT', &
      'EXTRXN', 'EXTNGR', 'EXGPTR', 'EXGIDX', 'EXGMUL', 'NPSS', 'PSSRPTR', 'PSSPPTR', &
      'PSSRIDX', 'PSSPIDX', 'PSSRCOEF', 'PSSPCOEF', 'PSSREC', 'NEQL', 'EQLRPTR', 'EQLPPTR', &
      'EQLRIDX', 'EQLPIDX', 'EQLRCOEF', 'EQLPCOEF', 'EQLREC', 'EQLRAD', 'EQSRPTR', 'EQSPPTR', &
      'EQSRLST', 'EQSPLST', 'SPCLST', 'PSSSPC', 'KDIMS', 'KCOMPID', 'COMPTAB', 'SPCPOS', &
      'COMPNAM', 'COMPNLEN', 'MWCOMP', 'ATOMCNT', 'PLAINIDS', 'TKREF', 'RXNLNA', 'RXNEA', &
      'KEQCOF', 'KEQCOFE', 'KEQMUL', 'KEQMULE', 'RXNTEXP', 'SUMNAM', 'SUMNLEN', 'MAXSPL', &
      'NSPL', 'SPLORD', 'SPLLOC', 'NRSPL', 'RSPLORD', 'RSPLLOC', 'FEEDSPEC', 'RCTPAR', &
      'RXNNAM', 'PSSNAM', 'EQLNAM', 'NACTCL', 'ACTTAB', 'ACTNAM', 'NACTPT', 'ACTPTR', 'ACTLST', &
      'USRCNT1', 'USRCNT2', 'USRCNT3', 'USRCNT4', 'USRCNT5', 'USRCNT6', 'USRKEY1', 'USRKEY2', &
      'USRKEY3', 'USRNAM1', 'USRNAM2', 'USRNAM3', 'USRNAM4', 'USRKEY4', 'USRKEY5', 'USRVAL', &
      'USRVAL2', 'UNITCNV', 'KINUNIT', 'KINRPAR', 'EPSOUT', 'LUSTD', 'LUERR', 'NERR', 'REALR1', &
      'REALR2', 'REALR3', 'REALR4']
  character(len=1), parameter :: argkind(NARG) = [ &
      'C', 'C', 'C', 'C', 'C', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'C', 'I', 'R', 'I', 'C', &
      'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'R', 'R', 'I', 'I', 'I', &
      'I', 'I', 'I', 'I', 'I', 'R', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'R', &
      'I', 'I', 'I', 'I', 'I', 'R', 'R', 'I', 'I', 'I', 'I', 'I', 'I', 'R', 'R', 'I', 'I', 'I', &
      'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'C', 'I', 'R', 'R', 'I', 'R', 'R', 'R', 'R', &
      'R', 'R', 'R', 'R', 'C', 'I', 'I', 'I', 'I', 'R', 'I', 'I', 'R', 'R', 'R', 'C', 'C', 'C', &
      'I', 'I', 'C', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'I', 'C', 'C', 'C', &
      'C', 'I', 'I', 'R', 'R', 'R', 'I', 'R', 'R', 'I', 'I', 'I', 'R', 'R', 'R', 'R']
  ! Elements of each argument, and characters per element of the character
  ! arrays (0: the length is passed).
  integer, parameter :: argcount(NARG) = [ &
      1, 1, 1, 1, MAXMCH, 1, 40, 15, 10*(MAXUCL+1), 75, 100, 1, MAXCMP, MAXCMP, 2, MAXIPT, &
      MAXCMP, MAXCMP, 10*MAXMCH, MAXCMP*MAXMCH, 1, 1, 1, 1, 1, 1, 24*MAXRXN, MAXRXN+1, &
      MAXRXN+1, MAXRC, MAXPC, MAXRC, MAXPC, MAXCMP+1, MAXRC, MAXRC, MAXCMP+1, MAXPC, MAXPC, &
      MAXRXN+1, MAXRC, MAXRC, MAXCMP+1, MAXNGP, MAXCMP, 1, 1, 1, 1, MAXEXT, MAXEXT, MAXEGP+1, &
      MAXEGI, MAXEGI, 1, MAXPSS+1, MAXPSS+1, MAXPSC, MAXPSC, MAXPSC, MAXPSC, 5*MAXPSS, 1, &
      MAXEQL+1, MAXEQL+1, MAXEQR, MAXEQP, MAXEQR, MAXEQP, 5*MAXEQL, MAXEQL, MAXCMP+1, MAXCMP+1, &
      MAXEQR, MAXEQP, MAXCMP, MAXCMP, 10, MAXCMP, 16*MAXCMP, 10, MAXCMP, MAXCMP, MAXCMP, &
      5*MAXCMP, MAXCMP, 1, MAXRXN, MAXRXN, 4*MAXRXN, 4, MAXRXN, 1, MAXRXN, MAXCMP, MAXCMP, 1, &
      1, MAXSPL+1, MAXSPL+1, 1, MAXSPL+1, MAXSPL+1, 5+MAXCMP, 7, MAXRXN, MAXPSS, MAXEQL, 1, &
      10*MAXACT, MAXACT, 1, MAXRXN+1, MAXASG, 1, 1, 1, 1, 1, 1, 3*MAXUSR, 3*MAXUSR, 3*MAXUSR, &
      MAXUCL, MAXUSR, MAXUSR, MAXUSR, 3*MAXUSR, 3*MAXUSR, MAXUSR, MAXUSR, 10, 5, 10, 1, 1, 1, &
      1, 1, 1, 1, 1]
  integer, parameter :: argelen(NARG) = [ &
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, &
      0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 12, 12, 0, 0, 20, 0, 0, 0, 0, 0, &
      0, 0, 0, 0, 0, 0, 0, 18, 18, 18, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]

  type :: iarr
    integer(c_int64_t), allocatable :: w(:)
  end type iarr
  type :: rarr
    real(c_double), allocatable :: w(:)
  end type rarr
  type :: carr
    character(kind=c_char), allocatable :: w(:)
  end type carr
  type(iarr) :: iv(NARG)
  type(rarr) :: rv(NARG)
  type(carr) :: cv(NARG)
  integer :: nel(NARG)
  integer(c_size_t) :: lens(5)
  character(len=512) :: dir, name, dump, mode
  integer(c_int64_t) :: lustd, luerr, ierr
  integer :: k, u, ios, nlines, bad
  character(len=256) :: line

  call get_command_argument(1, dir)
  call get_command_argument(2, name)
  call get_command_argument(3, dump)
  call get_command_argument(4, mode)
  if (len_trim(dir) > 80 .or. len_trim(name) > 32) then
    write(*, '(A)') 'directory or name too long'
    stop 2
  end if
  if (trim(mode) == 'short') then
    lens(1:2) = [int(len_trim(dir), c_size_t), int(len_trim(name), c_size_t)]
  else
    lens(1:2) = [80_c_size_t, 32_c_size_t]
  end if
  lens(3:5) = [int(LTITLE, c_size_t), int(LRCFG, c_size_t), int(LMECH, c_size_t)]

  ! Allocate and clear every argument: numbers 0, characters blank, guards
  ! on both sides.
  do k = 1, NARG
    nel(k) = argcount(k)
    select case (argkind(k))
    case ('I')
      allocate(iv(k)%w(nel(k) + 2 * NG))
      iv(k)%w = GUARD
      iv(k)%w(NG + 1:NG + nel(k)) = 0
    case ('R')
      allocate(rv(k)%w(nel(k) + 2 * NG))
      rv(k)%w = transfer(GUARD, 1.0_c_double)
      rv(k)%w(NG + 1:NG + nel(k)) = 0.0_c_double
    case ('C')
      if (k <= 5) then
        nel(k) = argcount(k) * int(lens(min(k, 5)))
      else
        nel(k) = argcount(k) * argelen(k)
      end if
      allocate(cv(k)%w(nel(k) + 2 * NGC))
      cv(k)%w = GUARDC
      cv(k)%w(NGC + 1:NGC + nel(k)) = ' '
    end select
  end do
  call put_chars(1, dir)
  call put_chars(2, name)

  lustd = QVM_INT('STD', 3_c_size_t)
  luerr = QVM_INT('ERR', 3_c_size_t)
  ierr = 0
  call QVM_OPEN(lustd, dir, name, 'std', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
  call QVM_OPEN(luerr, dir, name, 'err', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
  if (ierr /= 0) then
    write(*, '(A,I0)') 'cannot open the message files: ', ierr
    stop 2
  end if
  ! Mechanism slot 1, the spline capacity, the message units.
  iv(6)%w(NG + 1) = 1
  iv(97)%w(NG + 1) = MAXSPL
  iv(136)%w(NG + 1) = lustd
  iv(137)%w(NG + 1) = luerr

    call QVX_KINCFG(cv(1)%w(NGC + 1), cv(2)%w(NGC + 1), cv(3)%w(NGC + 1), cv(4)%w(NGC + 1), &
        cv(5)%w(NGC + 1), iv(6)%w(NG + 1), iv(7)%w(NG + 1), iv(8)%w(NG + 1), iv(9)%w(NG + 1), &
        iv(10)%w(NG + 1), iv(11)%w(NG + 1), iv(12)%w(NG + 1), iv(13)%w(NG + 1), &
        cv(14)%w(NGC + 1), iv(15)%w(NG + 1), rv(16)%w(NG + 1), iv(17)%w(NG + 1), &
        cv(18)%w(NGC + 1), iv(19)%w(NG + 1), iv(20)%w(NG + 1), iv(21)%w(NG + 1), &
        iv(22)%w(NG + 1), iv(23)%w(NG + 1), iv(24)%w(NG + 1), iv(25)%w(NG + 1), &
        iv(26)%w(NG + 1), iv(27)%w(NG + 1), iv(28)%w(NG + 1), iv(29)%w(NG + 1), &
        iv(30)%w(NG + 1), iv(31)%w(NG + 1), rv(32)%w(NG + 1), rv(33)%w(NG + 1), &
        iv(34)%w(NG + 1), iv(35)%w(NG + 1), iv(36)%w(NG + 1), iv(37)%w(NG + 1), &
        iv(38)%w(NG + 1), iv(39)%w(NG + 1), iv(40)%w(NG + 1), iv(41)%w(NG + 1), &
        rv(42)%w(NG + 1), iv(43)%w(NG + 1), iv(44)%w(NG + 1), iv(45)%w(NG + 1), &
        iv(46)%w(NG + 1), iv(47)%w(NG + 1), iv(48)%w(NG + 1), iv(49)%w(NG + 1), &
        iv(50)%w(NG + 1), iv(51)%w(NG + 1), iv(52)%w(NG + 1), iv(53)%w(NG + 1), &
        rv(54)%w(NG + 1), iv(55)%w(NG + 1), iv(56)%w(NG + 1), iv(57)%w(NG + 1), &
        iv(58)%w(NG + 1), iv(59)%w(NG + 1), rv(60)%w(NG + 1), rv(61)%w(NG + 1), &
        iv(62)%w(NG + 1), iv(63)%w(NG + 1), iv(64)%w(NG + 1), iv(65)%w(NG + 1), &
        iv(66)%w(NG + 1), iv(67)%w(NG + 1), rv(68)%w(NG + 1), rv(69)%w(NG + 1), &
        iv(70)%w(NG + 1), iv(71)%w(NG + 1), iv(72)%w(NG + 1), iv(73)%w(NG + 1), &
        iv(74)%w(NG + 1), iv(75)%w(NG + 1), iv(76)%w(NG + 1), iv(77)%w(NG + 1), &
        iv(78)%w(NG + 1), iv(79)%w(NG + 1), iv(80)%w(NG + 1), iv(81)%w(NG + 1), &
        cv(82)%w(NGC + 1), iv(83)%w(NG + 1), rv(84)%w(NG + 1), rv(85)%w(NG + 1), &
        iv(86)%w(NG + 1), rv(87)%w(NG + 1), rv(88)%w(NG + 1), rv(89)%w(NG + 1), &
        rv(90)%w(NG + 1), rv(91)%w(NG + 1), rv(92)%w(NG + 1), rv(93)%w(NG + 1), &
        rv(94)%w(NG + 1), cv(95)%w(NGC + 1), iv(96)%w(NG + 1), iv(97)%w(NG + 1), &
        iv(98)%w(NG + 1), iv(99)%w(NG + 1), rv(100)%w(NG + 1), iv(101)%w(NG + 1), &
        iv(102)%w(NG + 1), rv(103)%w(NG + 1), rv(104)%w(NG + 1), rv(105)%w(NG + 1), &
        cv(106)%w(NGC + 1), cv(107)%w(NGC + 1), cv(108)%w(NGC + 1), iv(109)%w(NG + 1), &
        iv(110)%w(NG + 1), cv(111)%w(NGC + 1), iv(112)%w(NG + 1), iv(113)%w(NG + 1), &
        iv(114)%w(NG + 1), iv(115)%w(NG + 1), iv(116)%w(NG + 1), iv(117)%w(NG + 1), &
        iv(118)%w(NG + 1), iv(119)%w(NG + 1), iv(120)%w(NG + 1), iv(121)%w(NG + 1), &
        iv(122)%w(NG + 1), iv(123)%w(NG + 1), cv(124)%w(NGC + 1), cv(125)%w(NGC + 1), &
        cv(126)%w(NGC + 1), cv(127)%w(NGC + 1), iv(128)%w(NG + 1), iv(129)%w(NG + 1), &
        rv(130)%w(NG + 1), rv(131)%w(NG + 1), rv(132)%w(NG + 1), iv(133)%w(NG + 1), &
        rv(134)%w(NG + 1), rv(135)%w(NG + 1), iv(136)%w(NG + 1), iv(137)%w(NG + 1), &
        iv(138)%w(NG + 1), rv(139)%w(NG + 1), rv(140)%w(NG + 1), rv(141)%w(NG + 1), &
        rv(142)%w(NG + 1), lens(1), lens(2), lens(3), lens(4), lens(5))

  call QVM_CLOSE(lustd, 'STATUS=KEEP', ierr, 11_c_size_t)
  call QVM_CLOSE(luerr, 'STATUS=KEEP', ierr, 11_c_size_t)

  bad = 0
  do k = 1, NARG
    select case (argkind(k))
    case ('I')
      if (any(iv(k)%w(1:NG) /= GUARD) .or. any(iv(k)%w(NG + nel(k) + 1:) /= GUARD)) bad = k
    case ('R')
      if (any(transfer(rv(k)%w(1:NG), GUARD, NG) /= GUARD) .or. &
          any(transfer(rv(k)%w(NG + nel(k) + 1:), GUARD, NG) /= GUARD)) bad = k
    case ('C')
      if (any(cv(k)%w(1:NGC) /= GUARDC) .or. any(cv(k)%w(NGC + nel(k) + 1:) /= GUARDC)) bad = k
    end select
  end do

  open(newunit=u, file=trim(dump), access='stream', form='unformatted', status='replace')
  do k = 1, NARG
    select case (argkind(k))
    case ('I')
      write(u) int(k, c_int64_t), int(8 * nel(k), c_int64_t), iv(k)%w(NG + 1:NG + nel(k))
    case ('R')
      write(u) int(k, c_int64_t), int(8 * nel(k), c_int64_t), rv(k)%w(NG + 1:NG + nel(k))
    case ('C')
      write(u) int(k, c_int64_t), int(nel(k), c_int64_t), cv(k)%w(NGC + 1:NGC + nel(k))
    end select
  end do
  close(u)

  ! The messages, read back from the file of the second message unit.
  nlines = 0
  open(newunit=u, file=trim(dir) // trim(name) // '.err', status='old', action='read', iostat=ios)
  if (ios == 0) then
    do
      read(u, '(A)', iostat=ios) line
      if (ios /= 0) exit
      nlines = nlines + 1
    end do
    close(u)
  end if

  write(*, '(A,I0)') 'NERR ', iv(138)%w(NG + 1)
  write(*, '(A,I0)') 'MESSAGE LINES ', nlines
  if (bad /= 0) then
    write(*, '(2A)') 'GUARD DAMAGED ', trim(argname(bad))
    stop 3
  end if
  write(*, '(A)') 'GUARDS INTACT'

contains

  ! Character argument k := text, blank-padded to its passed length.
  subroutine put_chars(k, text)
    integer, intent(in) :: k
    character(len=*), intent(in) :: text
    integer :: i
    do i = 1, min(nel(k), len(text))
      cv(k)%w(NGC + i) = text(i:i)
    end do
  end subroutine put_chars

end program fhost_kincfg
