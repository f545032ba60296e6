! The arguments of the configuration pass QVX_KINCFG as a host written in
! Fortran holds them: all 142, each allocated here from the build limits
! with guard words on both sides (module guarded), and the call that hands
! them over.  Arrays the evaluation side takes from the pass are reached
! through the pointer views below (CFGOPT, RXNREC(24, *), USRCLS(10, 0:40),
! COMPTAB(16, *), ...), which stand on the same storage.
module kincfg_store
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use guarded
  use kinrx_iface, only: QVX_KINCFG, QVM_INT, QVM_OPEN
  implicit none
  public
  ! Build limits: the capacities the host sizes its arrays with.
  integer, parameter :: MAXCMP = 200, MAXRXN = 900, MAXRC = 3000, MAXPC = 4000, MAXEXT = 200
  integer, parameter :: MAXPSS = 1, MAXPSC = 1, MAXEQL = 1, MAXEQR = 3000, MAXEQP = 4000
  integer, parameter :: MAXEGP = 2000, MAXEGI = 2000, MAXNGP = 2000, MAXACT = 100
  integer, parameter :: MAXASG = 90000, MAXUCL = 40, MAXMCH = 2, MAXUSR = 300, MAXIPT = 1
  ! The spline capacity handed in argument 97.
  integer, parameter :: MAXSPL = 20
  integer, parameter :: NARG = 142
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


  type(iarr), target :: iv(NARG)
  type(rarr), target :: rv(NARG)
  type(carr), target :: cv(NARG)
  ! The lengths of the five character arguments as the call passes them.
  integer(c_size_t) :: lens(5) = [80_c_size_t, 32_c_size_t, int(LTITLE, c_size_t), &
                                  int(LRCFG, c_size_t), int(LMECH, c_size_t)]

  ! Views of the arguments the evaluation side needs.
  integer(c_int64_t), pointer, contiguous :: CFGOPT(:), KINOPT(:), THERMO(:), GENOPT(:), &
    SLOTDIMS(:, :), KDIMS(:), RXNREC(:, :), INTRPTR(:), INTPPTR(:), INTRIDX(:), INTPIDX(:), &
    SPRPTR(:), SPRRXN(:), SPRPOS(:), SPPPTR(:), SPPRXN(:), SPPPOS(:), ORDPTR(:), ORDIDX(:), &
    EXTRXN(:), EXTNGR(:), EXGPTR(:), EXGIDX(:), ACTPTR(:), ACTLST(:), USRCLS(:, :), COMPTAB(:, :), &
    USRKEY1(:), USRKEY2(:), USRKEY3(:), USRKEY4(:), USRKEY5(:), SPLORD(:)
  real(c_double), pointer, contiguous :: INTRCOEF(:), INTPCOEF(:), ORDEXP(:), EXGMUL(:), MWCOMP(:), &
    ATOMCNT(:), RXNLNA(:), RXNEA(:), KEQCOF(:), KEQMUL(:), RXNTEXP(:), FEEDSPEC(:), RCTPAR(:), &
    USRVAL(:), USRVAL2(:), KINRPAR(:), SPLLOC(:)
  integer(c_int64_t), pointer :: NRXN, NREV, NEXT, NEXTCF, NEXGRP, NACTCL, USRCNT2, USRCNT3, &
    USRCNT4, USRCNT5, USRCNT6, NERR, NSPL
  real(c_double), pointer :: TKREF, EPSOUT
  character(kind=c_char), pointer, contiguous :: CFGNAME(:), TITLE(:), MECHNAM(:), RXNNAM(:), &
    USRNAM1(:), USRNAM2(:), USRNAM3(:), USRNAM4(:)

contains

  ! Allocates every argument (numbers 0, characters blank, guards set),
  ! CFGDIR with ldir and CFGNAME with lname characters, and points the
  ! views at them.  MAXSPL (argument 97) is set.
  subroutine store_alloc(ldir, lname)
    integer, intent(in) :: ldir, lname
    integer :: k, n
    lens(1:2) = [int(ldir, c_size_t), int(lname, c_size_t)]
    do k = 1, NARG
      select case (argkind(k))
      case ('I')
        call gnew(iv(k), argcount(k))
      case ('R')
        call gnew(rv(k), argcount(k))
      case ('C')
        if (k <= 5) then
          n = argcount(k) * int(lens(k))
        else
          n = argcount(k) * argelen(k)
        end if
        call gnew(cv(k), n)
      end select
    end do
    iv(97)%w(1) = MAXSPL
    CFGOPT => iv(7)%w(1:40)
    KINOPT => iv(8)%w(1:15)
    USRCLS(1:10, 0:MAXUCL) => iv(9)%w(1:10 * (MAXUCL + 1))
    THERMO => iv(10)%w(1:75)
    GENOPT => iv(11)%w(1:100)
    SLOTDIMS(1:10, 1:MAXMCH) => iv(19)%w(1:10 * MAXMCH)
    NRXN => iv(23)%w(1)
    NREV => iv(26)%w(1)
    RXNREC(1:24, 1:MAXRXN) => iv(27)%w(1:24 * MAXRXN)
    INTRPTR => iv(28)%w(1:iv(28)%n)
    INTPPTR => iv(29)%w(1:iv(29)%n)
    INTRIDX => iv(30)%w(1:iv(30)%n)
    INTPIDX => iv(31)%w(1:iv(31)%n)
    INTRCOEF => rv(32)%w(1:rv(32)%n)
    INTPCOEF => rv(33)%w(1:rv(33)%n)
    SPRPTR => iv(34)%w(1:iv(34)%n)
    SPRRXN => iv(35)%w(1:iv(35)%n)
    SPRPOS => iv(36)%w(1:iv(36)%n)
    SPPPTR => iv(37)%w(1:iv(37)%n)
    SPPRXN => iv(38)%w(1:iv(38)%n)
    SPPPOS => iv(39)%w(1:iv(39)%n)
    ORDPTR => iv(40)%w(1:iv(40)%n)
    ORDIDX => iv(41)%w(1:iv(41)%n)
    ORDEXP => rv(42)%w(1:rv(42)%n)
    NEXT => iv(46)%w(1)
    NEXTCF => iv(47)%w(1)
    NEXGRP => iv(48)%w(1)
    EXTRXN => iv(50)%w(1:iv(50)%n)
    EXTNGR => iv(51)%w(1:iv(51)%n)
    EXGPTR => iv(52)%w(1:iv(52)%n)
    EXGIDX => iv(53)%w(1:iv(53)%n)
    EXGMUL => rv(54)%w(1:rv(54)%n)
    KDIMS => iv(78)%w(1:10)
    COMPTAB(1:16, 1:MAXCMP) => iv(80)%w(1:16 * MAXCMP)
    MWCOMP => rv(84)%w(1:rv(84)%n)
    ATOMCNT => rv(85)%w(1:rv(85)%n)
    TKREF => rv(87)%w(1)
    RXNLNA => rv(88)%w(1:rv(88)%n)
    RXNEA => rv(89)%w(1:rv(89)%n)
    KEQCOF => rv(90)%w(1:rv(90)%n)
    KEQMUL => rv(92)%w(1:rv(92)%n)
    RXNTEXP => rv(94)%w(1:rv(94)%n)
    NSPL => iv(98)%w(1)
    SPLORD(0:MAXSPL) => iv(99)%w(1:MAXSPL + 1)
    SPLLOC(0:MAXSPL) => rv(100)%w(1:MAXSPL + 1)
    FEEDSPEC => rv(104)%w(1:rv(104)%n)
    RCTPAR => rv(105)%w(1:rv(105)%n)
    NACTCL => iv(109)%w(1)
    ACTPTR => iv(113)%w(1:iv(113)%n)
    ACTLST => iv(114)%w(1:iv(114)%n)
    USRCNT2 => iv(116)%w(1)
    USRCNT3 => iv(117)%w(1)
    USRCNT4 => iv(118)%w(1)
    USRCNT5 => iv(119)%w(1)
    USRCNT6 => iv(120)%w(1)
    USRKEY1 => iv(121)%w(1:iv(121)%n)
    USRKEY2 => iv(122)%w(1:iv(122)%n)
    USRKEY3 => iv(123)%w(1:iv(123)%n)
    USRKEY4 => iv(128)%w(1:iv(128)%n)
    USRKEY5 => iv(129)%w(1:iv(129)%n)
    USRVAL => rv(130)%w(1:rv(130)%n)
    USRVAL2 => rv(131)%w(1:rv(131)%n)
    KINRPAR => rv(134)%w(1:rv(134)%n)
    EPSOUT => rv(135)%w(1)
    NERR => iv(138)%w(1)
    CFGNAME => cv(2)%w(1:cv(2)%n)
    TITLE => cv(3)%w(1:cv(3)%n)
    MECHNAM => cv(5)%w(1:cv(5)%n)
    RXNNAM => cv(106)%w(1:cv(106)%n)
    USRNAM1 => cv(124)%w(1:cv(124)%n)
    USRNAM2 => cv(125)%w(1:cv(125)%n)
    USRNAM3 => cv(126)%w(1:cv(126)%n)
    USRNAM4 => cv(127)%w(1:cv(127)%n)
  end subroutine store_alloc

  ! The start of a host program's pass on the configuration name in the
  ! directory dir: every argument allocated, CFGDIR and CFGNAME blank-padded
  ! to 80 and 32 characters or (short) at their lengths without trailing
  ! blanks, the message units STD and ERR obtained and opened on
  ! dir/name.std and dir/name.err.  Stops the program (code 2) when the
  ! texts are too long or the files cannot be opened.
  subroutine store_begin(dir, name, short, lustd, luerr)
    character(len=*), intent(in) :: dir, name
    logical, intent(in) :: short
    integer(c_int64_t), intent(out) :: lustd, luerr
    integer(c_int64_t) :: ierr
    if (len_trim(dir) > 80 .or. len_trim(name) > 32) then
      write(*, '(A)') 'directory or name too long'
      stop 2
    end if
    if (short) then
      call store_alloc(len_trim(dir), len_trim(name))
    else
      call store_alloc(80, 32)
    end if
    call store_put_chars(1, dir)
    call store_put_chars(2, name)
    lustd = QVM_INT('STD', 3_c_size_t)
    luerr = QVM_INT('ERR', 3_c_size_t)
    ierr = 0
    call QVM_OPEN(lustd, dir, name, 'std', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
    call QVM_OPEN(luerr, dir, name, 'err', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
    if (ierr /= 0) then
      write(*, '(A,I0)') 'cannot open the message files: ', ierr
      stop 2
    end if
  end subroutine store_begin

  ! Character argument k := text, blank-padded to its allocated length.
  subroutine store_put_chars(k, text)
    integer, intent(in) :: k
    character(len=*), intent(in) :: text
    integer :: i
    do i = 1, min(cv(k)%n, len(text))
      cv(k)%w(i) = text(i:i)
    end do
  end subroutine store_put_chars

  ! The configuration pass into mechanism slot 1 with the message units
  ! lustd and luerr.  keep_slot: the host keeps what the pass loads in slot
  ! 1, so the pass gets column 1 of SLOTDIMS and SLOTCID as its KDIMS and
  ! KCOMPID (arguments 78 and 79, whose own words then stay untouched).
  subroutine store_call(lustd, luerr, keep_slot)
    integer(c_int64_t), intent(in) :: lustd, luerr
    logical, intent(in) :: keep_slot
    integer :: kd, kc
    iv(6)%w(1) = 1
    iv(136)%w(1) = lustd
    iv(137)%w(1) = luerr
    kd = 78
    kc = 79
    if (keep_slot) then
      kd = 19
      kc = 20
    end if
    call QVX_KINCFG(cv(1)%w(1), cv(2)%w(1), cv(3)%w(1), cv(4)%w(1), cv(5)%w(1), iv(6)%w(1), &
        iv(7)%w(1), iv(8)%w(1), iv(9)%w(1), iv(10)%w(1), iv(11)%w(1), iv(12)%w(1), iv(13)%w(1), &
        cv(14)%w(1), iv(15)%w(1), rv(16)%w(1), iv(17)%w(1), cv(18)%w(1), iv(19)%w(1), iv(20)%w(1), &
        iv(21)%w(1), iv(22)%w(1), iv(23)%w(1), iv(24)%w(1), iv(25)%w(1), iv(26)%w(1), iv(27)%w(1), &
        iv(28)%w(1), iv(29)%w(1), iv(30)%w(1), iv(31)%w(1), rv(32)%w(1), rv(33)%w(1), iv(34)%w(1), &
        iv(35)%w(1), iv(36)%w(1), iv(37)%w(1), iv(38)%w(1), iv(39)%w(1), iv(40)%w(1), iv(41)%w(1), &
        rv(42)%w(1), iv(43)%w(1), iv(44)%w(1), iv(45)%w(1), iv(46)%w(1), iv(47)%w(1), iv(48)%w(1), &
        iv(49)%w(1), iv(50)%w(1), iv(51)%w(1), iv(52)%w(1), iv(53)%w(1), rv(54)%w(1), iv(55)%w(1), &
        iv(56)%w(1), iv(57)%w(1), iv(58)%w(1), iv(59)%w(1), rv(60)%w(1), rv(61)%w(1), iv(62)%w(1), &
        iv(63)%w(1), iv(64)%w(1), iv(65)%w(1), iv(66)%w(1), iv(67)%w(1), rv(68)%w(1), rv(69)%w(1), &
        iv(70)%w(1), iv(71)%w(1), iv(72)%w(1), iv(73)%w(1), iv(74)%w(1), iv(75)%w(1), iv(76)%w(1), &
        iv(77)%w(1), iv(kd)%w(1), iv(kc)%w(1), iv(80)%w(1), iv(81)%w(1), cv(82)%w(1), iv(83)%w(1), &
        rv(84)%w(1), rv(85)%w(1), iv(86)%w(1), rv(87)%w(1), rv(88)%w(1), rv(89)%w(1), rv(90)%w(1), &
        rv(91)%w(1), rv(92)%w(1), rv(93)%w(1), rv(94)%w(1), cv(95)%w(1), iv(96)%w(1), iv(97)%w(1), &
        iv(98)%w(1), iv(99)%w(1), rv(100)%w(1), iv(101)%w(1), iv(102)%w(1), rv(103)%w(1), &
        rv(104)%w(1), rv(105)%w(1), cv(106)%w(1), cv(107)%w(1), cv(108)%w(1), iv(109)%w(1), &
        iv(110)%w(1), cv(111)%w(1), iv(112)%w(1), iv(113)%w(1), iv(114)%w(1), iv(115)%w(1), &
        iv(116)%w(1), iv(117)%w(1), iv(118)%w(1), iv(119)%w(1), iv(120)%w(1), iv(121)%w(1), &
        iv(122)%w(1), iv(123)%w(1), cv(124)%w(1), cv(125)%w(1), cv(126)%w(1), cv(127)%w(1), &
        iv(128)%w(1), iv(129)%w(1), rv(130)%w(1), rv(131)%w(1), rv(132)%w(1), iv(133)%w(1), &
        rv(134)%w(1), rv(135)%w(1), iv(136)%w(1), iv(137)%w(1), iv(138)%w(1), rv(139)%w(1), &
        rv(140)%w(1), rv(141)%w(1), rv(142)%w(1), lens(1), lens(2), lens(3), lens(4), lens(5))
  end subroutine store_call

  ! The number of the first argument whose guards are damaged, 0 when all
  ! are intact.
  integer function store_bad()
    integer :: k
    store_bad = 0
    do k = 1, NARG
      select case (argkind(k))
      case ('I')
        if (.not. gok(iv(k))) store_bad = k
      case ('R')
        if (.not. gok(rv(k))) store_bad = k
      case ('C')
        if (.not. gok(cv(k))) store_bad = k
      end select
      if (store_bad /= 0) return
    end do
  end function store_bad

  ! The lines of a text file (0 when it cannot be read): a host reads back
  ! what the library wrote on a message unit.
  integer function count_lines(path)
    character(len=*), intent(in) :: path
    character(len=256) :: line
    integer :: u, ios
    count_lines = 0
    open(newunit=u, file=path, status='old', action='read', iostat=ios)
    if (ios /= 0) return
    do
      read(u, '(A)', iostat=ios) line
      if (ios /= 0) exit
      count_lines = count_lines + 1
    end do
    close(u)
  end function count_lines

end module kincfg_store
