! The reactor families as the Fortran host drives them: for each, its
! layout, structure and start exports, the host's specifications (the
! values of the fixed variables) and the role of every variable, the
! choices of the reference host's driver (refhost/driver_tank.cpp,
! driver_tube.cpp, driver_trickle.cpp, driver_bfb.cpp, driver_axial.cpp,
! tube_host.cpp).  The
! axial families share their collocation grid (one element per spline of
! the configuration, the element boundaries at the spline point locations,
! both element ends as nodes, Legendre nodes, the splines' common order),
! their structure calls (grown on the capacity codes 20 and 10) and their
! start calls.
module families
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use guarded
  use kinrx_iface
  use kincfg_store
  use fnewton
  use fblock
  implicit none
  private
  public :: select_family, fam, fam_layout, fam_structure, fam_start, fam_specify, fam_roles

  integer, parameter :: FAM_NONE = 0, FAM_TANK = 1, FAM_TUBE = 2, FAM_TRICKLE = 3, FAM_BED = 4

  ! Blocks of the stirred tank's layout (VIDXTAB entries).
  integer, parameter :: CB_FEED = 1, CB_FEEDX = 2, CB_PROD = 6, CB_VOL = 11, CB_HOLD1 = 13, &
    CB_HOLD2 = 14, CB_ACT = 15, CB_TREF = 16, CB_LNA = 17, CB_EA = 18, CB_TEXP = 19, CB_KEQMUL = 20, &
    CB_KEQCOF = 21, CB_EXTCF = 22, CB_EXGRP = 23, CB_USR2 = 27, CB_USR5 = 28, CB_USR4 = 29, &
    CB_USR7 = 30, CB_USR3 = 31, CB_USR6 = 32, CB_DUTY = 35, CB_DP = 36

  ! Blocks of the tube's layout: the globals the host specifies, the
  ! radiant wall's parameters and point variables, the point stream.
  integer, parameter :: TE_FEED = 1, TE_FEEDX = 2, TE_TAUIN = 10, TE_LEN = 16, TE_L0 = 17, TE_DOIN = 19, &
    TE_DIIN = 20, TE_DDIA = 23, TE_CATRHO = 24, TE_DPART = 25, TE_VOID = 26, TE_DPMULT = 27, &
    TE_ROUGH = 28, TE_POLY = 33, TE_RADPAR = 34, TE_PT = 50, TE_RADPT = 80
  integer, parameter :: TUBE_NVIDX = 86, TUBE_MAX_GROUPS = 11
  ! The tube's specifications that the configuration does not give: the
  ! pressure-drop multiplier, the heat-flux or temperature-rise polynomial,
  ! the wall roughness of the empty tube in metres.
  real(c_double), parameter :: TUBE_DPMULT = 1, TUBE_POLY(7) = 0, TUBE_ROUGH_M = 4.6e-5_c_double

  ! Blocks of the trickle bed's layout.
  integer, parameter :: TB_FEED = 1, TB_FEEDX = 2, TB_TAUIN = 10, TB_LEN = 15, TB_L0 = 16, TB_DOIN = 18, &
    TB_DIIN = 19, TB_DDIA = 22, TB_CATRHO = 23, TB_DPART = 24, TB_VOID = 25, TB_DPZ = 26, TB_POLY = 29, &
    TB_RADPAR = 30, TB_HTC = 31, TB_ACT = 32, TB_TREF = 33, TB_LNA = 34, TB_EA = 35, TB_TEXP = 36, &
    TB_KEQMUL = 37, TB_KEQCOF = 38, TB_EXTCF = 39, TB_EXTGRP = 40, TB_USRG5 = 41, TB_USRG7 = 42, &
    TB_USRG6 = 43, TB_XFAC = 59, TB_USRP2 = 81, TB_USRP4 = 82, TB_USRP3 = 83, TB_RADPT = 86
  integer, parameter :: TRICKLE_NVIDX = 92, TRICKLE_GROUPS = 10
  ! The trickle bed's specifications that the configuration does not give:
  ! the pressure drop per unit axial position, the polynomial, the inside
  ! heat-transfer coefficient of the radiant wall, the interphase transfer
  ! factor at every point.
  real(c_double), parameter :: TRICKLE_DPZ = 0, TRICKLE_POLY(7) = 0, TRICKLE_HTC = 0, TRICKLE_XFAC = 1

  ! Blocks of the bubbling bed's layout.
  integer, parameter :: BE_FEED = 1, BE_FEEDX = 2, BE_TBED = 9, BE_TAU0 = 11, BE_CP = 13, BE_H = 17, &
    BE_HBOT = 18, BE_DIAM = 20, BE_PW = 22, BE_W0 = 24, BE_PHI = 27, BE_RHOP = 28, BE_DPART = 29, &
    BE_EB = 34, BE_NOR = 35, BE_CB0 = 37, BE_CG = 38, BE_CU = 39, BE_CR = 40, BE_CDL = 41, BE_CX = 42, &
    BE_ACT = 43, BE_TREF = 44, BE_LNA = 45, BE_EA = 46, BE_TEXP = 47, BE_KEQMUL = 48, BE_KEQCOF = 49, &
    BE_EXTCF = 50, BE_EXTGRP = 51, BE_USRG5 = 52, BE_USRG7 = 53, BE_USRG6 = 54, BE_BUSR2 = 81, &
    BE_BUSR4 = 82, BE_BUSR3 = 83, BE_EUSR2 = 93, BE_EUSR4 = 94, BE_EUSR3 = 95
  integer, parameter :: BFB_NVIDX = 100, BFB_NGRP = 14
  ! The bed's specifications that the configuration does not give: the
  ! particle sphericity, the bubble-phase voidage, the distributor's
  ! orifices per square metre, the height of the bed bottom, the
  ! pressure-drop multiplier, the six multipliers of the correlations, the
  ! common activity factor.
  real(c_double), parameter :: BED_PHI = 1, BED_EB = 1, BED_NOR_M2 = 1000, BED_HBOT = 0, BED_CP = 1, &
    BED_CB0 = 1, BED_CG = 0, BED_CU = 1, BED_CR = 1, BED_CDL = 1, BED_CX = 1, BED_ACT = 1

  ! A family: its kind and name, and for an axial family its exports, its
  ! layout table's size and its most groups, and whether its structure
  ! export takes the component identifiers.
  type :: family_t
    integer :: kind = FAM_NONE
    character(len=16) :: what = ''
    procedure(axial_layout_export), pointer, nopass :: layout => null()
    procedure(axial_structure_export), pointer, nopass :: structure => null()
    procedure(axial_start_export), pointer, nopass :: start => null()
    integer :: nvidx = 0, ngroups = 0
    logical :: comp_id = .false.
  end type family_t
  ! The block's family.
  type(family_t) :: fam

contains

  ! ---- the family of a reactor class ----------------------------------------

  ! The block's family: FAM_NONE when the host does not solve the class.
  ! For the axial families also their layout, structure and start
  ! exports, the size of the layout table and the most groups it has.
  logical function select_family(cls)
    integer(c_int64_t), intent(in) :: cls
    select case (cls)
    case (54)
      fam = family_t(FAM_TANK, 'stirred tank', null(), null(), null(), 0, 0, .false.)
    case (51, 52, 56)
      fam = family_t(FAM_TUBE, 'tubular', PFRVIDX, PFRASDR, PFRINI, TUBE_NVIDX, TUBE_MAX_GROUPS, .false.)
    case (57)
      ! The trickle bed's flash reads the host component identifiers.
      fam = family_t(FAM_TRICKLE, 'trickle-bed', TBRVIDX, TBRASDR, TBRINI, TRICKLE_NVIDX, TRICKLE_GROUPS, .true.)
    case (58)
      fam = family_t(FAM_BED, 'bubbling-bed', BFBVIDX, BFBASDR, BFBINI, BFB_NVIDX, BFB_NGRP, .false.)
    case default
      fam = family_t(FAM_NONE, '', null(), null(), null(), 0, 0, .false.)
    end select
    select_family = fam%kind /= FAM_NONE
  end function select_family

  ! A length every gather list of an axial family's layout fits in, from
  ! the counts alone (the bound each family's layout header gives hosts).
  integer(c_int64_t) function gidx_bound()
    integer(c_int64_t) :: common
    common = 5 * nrev_ + ntexp + nactcl_ + nextcf_ + nexgrp_
    select case (fam%kind)
    case (FAM_TUBE)
      gidx_bound = TUBE_MAX_GROUPS * (5 * ncomp + 5 * nrxn_ + common + nuser() + 125 + 2)
    case (FAM_TRICKLE)
      gidx_bound = TRICKLE_GROUPS * (10 * ncomp + 5 * nrxn_ + common + nuser() + 125 + 2)
    case (FAM_BED)
      gidx_bound = BFB_NGRP * (9 * ncomp + 8 * nrxn_ + common + 2 * nuser() + 90)
    case default
      gidx_bound = 1
    end select
  end function gidx_bound

  logical function fam_layout()
    if (fam%kind == FAM_TANK) then
      fam_layout = tank_layout()
      return
    end if
    call axial_layout(fam%layout, fam%nvidx, fam%ngroups, gidx_bound())
    fam_layout = axial_collocation(trim(fam%what))
  end function fam_layout

  logical function fam_structure()
    if (fam%kind == FAM_TANK) then
      fam_structure = tank_structure()
    else
      fam_structure = axial_structure(fam%structure, trim(fam%what), fam%comp_id)
    end if
  end function fam_structure

  logical function fam_start(mode)
    character(kind=c_char), intent(in) :: mode
    if (fam%kind == FAM_TANK) then
      fam_start = tank_start(mode)
    else
      fam_start = axial_start(fam%start, mode)
    end if
  end function fam_start

  subroutine fam_specify()
    select case (fam%kind)
    case (FAM_TANK)
      call tank_specify()
    case (FAM_TUBE)
      call tube_specify()
    case (FAM_TRICKLE)
      call trickle_specify()
    case (FAM_BED)
      call bed_specify()
    end select
  end subroutine fam_specify

  subroutine fam_roles()
    if (allocated(role)) deallocate(role)
    allocate(role(nvar))
    role = ROLE_FREE
    select case (fam%kind)
    case (FAM_TANK)
      call tank_roles()
    case (FAM_TUBE)
      call tube_roles()
    case (FAM_TRICKLE)
      call trickle_roles()
    case (FAM_BED)
      call bed_roles()
    end select
  end subroutine fam_roles

  ! ---- what every family shares ----------------------------------------------

  ! The start export's FEED and SPEC: copies of the configuration's feed
  ! and reactor parameters.
  subroutine start_arguments()
    call gnew(feed, size(FEEDSPEC))
    feed%w(1:feed%n) = FEEDSPEC
    call gnew(spec, size(RCTPAR))
    spec%w(1:spec%n) = RCTPAR
  end subroutine start_arguments

  ! The feed of every family's layout (block 1 its five scalars, block 2
  ! its mole fractions): the configuration's flow, temperature, pressure
  ! and mole fractions, and with props its molar enthalpy and volume from
  ! the host's property routine.
  subroutine put_feed(props)
    logical, intent(in) :: props
    integer :: i
    do i = 1, 3
      call put(1, i, FEEDSPEC(i))
    end do
    do i = 1, int(ncomp)
      call put(2, i, FEEDSPEC(5 + i))
    end do
    if (props) call feed_enthalpy_volume(vfirst(1) + 3, vfirst(1) + 4)
  end subroutine put_feed

  ! The feed's molar enthalpy and molar volume into X(ph) and X(pv): the
  ! host's property routine at the feed's temperature, pressure and
  ! composition, in the reacting phase (CFGOPT word 29: 292 liquid,
  ! otherwise vapour), with THERMO word 2 set to 2.
  subroutine feed_enthalpy_volume(ph, pv)
    integer(c_int64_t), intent(in) :: ph, pv
    integer :: n
    integer(c_int64_t) :: phase, ierr
    n = int(max(ncomp, 1_c_int64_t))
    call gnew(thermo_c, 75)
    thermo_c%w(1:75) = THERMO
    thermo_c%w(2) = 2
    phase = 1
    if (CFGOPT(29) == 292) phase = -1
    call gnew(xfeed, n)
    xfeed%w(1:ncomp) = FEEDSPEC(6:5 + ncomp)
    call gnew(propl, 20)
    call gnew(propv, 20)
    call gnew(wprop, 3 * n + 1)
    ierr = 0
    call QVM_THERMO(thermo_c%w(1), phase, ncomp, comptab_f%w(14 * ncomp + 1), xfeed%w(1), xfeed%w(1), &
        FEEDSPEC(2), FEEDSPEC(3), propl%w(1), propv%w(1), wprop%w(1), wprop%w(n + 1), &
        wprop%w(2 * n + 1), wprop%w(3 * n + 1), ierr)
    if (phase == 1) then
      x%w(ph) = propv%w(3)
      x%w(pv) = propv%w(2)
    else
      x%w(ph) = propl%w(3)
      x%w(pv) = propl%w(2)
    end if
    if (ierr /= 0) call say(" The host cannot compute the feed's enthalpy and volume.")
  end subroutine feed_enthalpy_volume

  ! The user variables the configuration declares: USRCLS column 0 words
  ! 2 to 7.
  integer(c_int64_t) function nuser()
    integer :: w
    nuser = 0
    do w = 2, 7
      nuser = nuser + max(USRCLS(w, 0), 0_c_int64_t)
    end do
  end function nuser

  ! A value in the unit ref raised to power in the host's unit of ref's
  ! class (the value itself when the units service fails).
  real(c_double) function to_host_unit(value, ref, power)
    real(c_double), intent(in) :: value
    character(len=*), intent(in) :: ref
    integer, intent(in) :: power
    integer(c_int64_t) :: ifrom, ito, ierr
    real(c_double) :: one, fac
    integer :: k
    call put_text(ucname, len(ref), ref)
    call gnew(uclabel, 20)
    ifrom = 0
    ito = 0
    ierr = 0
    call QVM_EUCINDEX(ucname%w(1), ifrom, ierr, int(len(ref), c_size_t))
    call QVM_EUCDEF(ucname%w(1), uclabel%w(1), ito, ierr, int(len(ref), c_size_t), 20_c_size_t)
    one = 1
    fac = 1
    call QVM_EUCX(ifrom, ito, one, fac, ierr)
    to_host_unit = value
    if (ierr /= 0 .or. fac == 0) return
    do k = 1, abs(power)
      if (power > 0) then
        to_host_unit = to_host_unit * fac
      else
        to_host_unit = to_host_unit / fac
      end if
    end do
  end function to_host_unit

  ! ---- the stirred tank ------------------------------------------------------

  ! The host's own count of the tank's variables (the layout's closed
  ! form), from which it sizes GIDX before the layout export.
  integer(c_int64_t) function tank_nvar()
    integer :: r, w
    tank_nvar = 6 * ncomp + 2 * nrxn_ + 5 * nrev_ + ntexp + nextcf_ + nexgrp_ + nactcl_ + 19
    if (CFGOPT(30) == 1) tank_nvar = tank_nvar + 2
    if (KINOPT(13) == 132) tank_nvar = tank_nvar + 1
    do r = 1, int(nrxn_)
      if (RXNREC(10, r) /= 0) tank_nvar = tank_nvar + 1
      if (RXNREC(10, r) /= 0 .and. RXNREC(5, r) /= 0) tank_nvar = tank_nvar + 1
      if (RXNREC(8, r) /= 0) tank_nvar = tank_nvar + 1
    end do
    do w = 2, 7
      tank_nvar = tank_nvar + max(USRCLS(w, 0), 0_c_int64_t)
    end do
    if (KINOPT(10) == 71) tank_nvar = tank_nvar - ncomp
    if (KINOPT(9) == 0) tank_nvar = tank_nvar - ncomp
  end function tank_nvar

  logical function tank_layout()
    integer(c_int64_t) :: est, nvidx
    character(len=120) :: line
    est = tank_nvar()
    call gnew(vidxtab, 37)
    call gnew(gptr, 8)
    call gnew(gidx, int(est + nextcf_ + ncomp + 36))
    call CSTRVIDX(ncomp, nrxn_, nrev_, nextcf_, nexgrp_, ntexp, nactcl_, ngrp, CFGOPT, KINOPT, RXNREC, &
        USRCLS, nvar, nvidx, vidxtab%w(1), gptr%w(1), gidx%w(1))
    tank_layout = nvar == est
    if (.not. tank_layout) then
      write(line, '(A,I0,A,I0,A)') " The stirred tank's layout has ", nvar, ' variables where the host counts ', &
          est, '.'
      call say(line)
      return
    end if
    call gnew(x, int(nvar))
    ! The real work area: the largest local vector twice over with its
    ! block's work; grown by the blocks' value lists after the structure.
    call gnew(rwork, int(4 * nvar + 64 * ncomp + 4096))
  end function tank_layout

  ! The structure export, started with arrays of one word per variable and
  ! called again with the capacity it asks for (code 20).
  logical function tank_structure()
    integer(c_int64_t) :: cap, nerrw, liwk, lrwk, lists
    integer :: attempt, k
    tank_structure = .false.
    cap = nvar
    do attempt = 1, 16
      nstruct = nstruct + 1
      call new_pattern(int(cap), 8, 7, int(3 * cap + 64))
      neq = 0
      nnz = cap
      nerrw = 0
      liwk = iwork%n
      lrwk = rwork%n
      call CSTRNMAS(ncomp, nrxn_, nrev_, next_, nextcf_, nexgrp_, ntexp, nactcl_, THERMO, GENOPT, &
          CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, &
          SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, &
          EXGIDX, ACTPTR, ACTLST, USRCLS, unread, ATOMCNT, unread, neq, nnz, gnzptr%w(1), irow%w(1), &
          jcol%w(1), vidxtab%w(1), gptr%w(1), gidx%w(1), sgrpw%w(1), saptr%w(1), saidx%w(1), &
          sbidx%w(1), scptr%w(1), scidx%w(1), sdidx%w(1), septr%w(1), seidx%w(1), sfptr%w(1), &
          sfidx%w(1), sgptr%w(1), sgidx%w(1), liwk, iwork%w(1), lrwk, rwork%w(1), lustd, luerr, nerrw)
      if (nerrw == 20 .and. nnz > cap) then
        call note_code(nerrw)
        cap = nnz
        cycle
      end if
      if (nerrw /= 0) return
      ! The value modes of the phase closure and the rate block keep their
      ! value lists in the real work area too.
      lists = 0
      do k = 1, 7
        lists = lists + max(sgrpw%w(k), 0_c_int64_t)
      end do
      call gnew(rwork, int(rwork%n + lists))
      tank_structure = .true.
      return
    end do
    call say(" The stirred tank's structure export keeps asking for larger arrays.")
  end function tank_structure

  logical function tank_start(mode)
    character(kind=c_char), intent(in) :: mode
    integer(c_int64_t) :: nerrw, liwk, lrwk
    call start_arguments()
    nerrw = 0
    liwk = iwork%n
    lrwk = rwork%n
    call CSTRINI(mode, x%w(1), ncomp, nrxn_, nrev_, next_, nextcf_, nexgrp_, ntexp, nactcl_, THERMO, &
        GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, &
        SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, &
        EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, comptab_f%w(1), MWCOMP, ATOMCNT, feed%w(1), &
        spec%w(1), TKREF, RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, usrval_c%w(1), usrval2_c%w(1), &
        unread, KINRPAR, eps, nvar, unread, vidxtab%w(1), gptr%w(1), gidx%w(1), sfptr%w(1), &
        sfidx%w(1), liwk, iwork%w(1), lrwk, rwork%w(1), lustd, luerr, nerrw, 1_c_size_t)
    tank_start = nerrw == 0
  end function tank_start

  ! The host's specifications: the feed (its molar enthalpy and volume from
  ! the host's property routine), the reactor volume, the outlet
  ! temperature (temperature-driven heat balance) or the duty (0), the
  ! pressure drop (0), the holdup words.
  subroutine tank_specify()
    call put_feed(.true.)
    call put(CB_VOL, 1, RCTPAR(4))
    if (CFGOPT(4) == 42) then
      call put(CB_PROD, 2, FEEDSPEC(2))
    else
      call put(CB_DUTY, 1, 0.0_c_double)
    end if
    call put(CB_DP, 1, 0.0_c_double)
    if (vlen(CB_HOLD1) > 0) call put(CB_HOLD1, 1, RCTPAR(5))
    if (vlen(CB_HOLD2) > 0) call put(CB_HOLD2, 1, RCTPAR(6))
  end subroutine tank_specify

  ! The role of every variable: the feed, the geometry and specifications,
  ! the kinetic parameters and the activity block are fixed; the
  ! extended-reaction and user variables are fixed unless an equation
  ! needs them.
  subroutine tank_roles()
    integer, parameter :: no_blocks(0) = [integer ::]
    call block_roles([CB_FEED, CB_FEEDX, CB_VOL, CB_DP, CB_HOLD1, CB_HOLD2, CB_ACT, CB_TREF, CB_LNA, CB_EA, &
        CB_TEXP, CB_KEQMUL, CB_KEQCOF], [CB_EXTCF, CB_EXGRP, CB_USR2, CB_USR5, CB_USR4, CB_USR7, CB_USR3, &
        CB_USR6], no_blocks)
    if (CFGOPT(4) == 42) then
      role(vfirst(CB_PROD) + 1) = ROLE_FIXED
    else
      call set_role(CB_DUTY, ROLE_FIXED)
    end if
  end subroutine tank_roles

  ! ---- the axial families ------------------------------------------------------

  ! The collocation tables: one element per spline (NE = NSPL), the element
  ! boundaries at the spline point locations (rising from 0 to 1), one
  ! order for all elements (NCP), both element ends as nodes; then NE
  ! (NCP+1) points of variables.  False after a message naming what when
  ! the splines cannot be mapped.
  logical function axial_collocation(what)
    character(len=*), intent(in) :: what
    integer(c_int64_t) :: k, one, np
    real(c_double) :: zero
    logical :: rising
    character(len=200) :: line
    axial_collocation = .false.
    ne = NSPL
    if (ne < 1) then
      write(line, '(3A,I0,A)') ' The ', what, ' block needs at least one spline (NUMBER OF SPLINES = ', ne, ').'
      call say(line)
      return
    end if
    ncp = SPLORD(0)
    do k = 1, ne - 1
      if (SPLORD(k) /= ncp) then
        write(line, '(3A,I0,A,I0,A)') ' The ', what, ' block takes one collocation order; the splines have orders ', &
            ncp, ' and ', SPLORD(k), '.'
        call say(line)
        return
      end if
    end do
    call gnew(zgrid, int(ne + 1))
    zgrid%w(1:ne + 1) = SPLLOC(0:ne)
    rising = zgrid%w(1) == 0 .and. zgrid%w(ne + 1) == 1
    do k = 2, ne + 1
      rising = rising .and. zgrid%w(k) > zgrid%w(k - 1)
    end do
    if (.not. rising) then
      call say(' The spline point locations of a ' // what // ' block must rise from 0 to 1.')
      return
    end if
    one = 1
    np = ncp
    call gnew(dutab, 17)
    call DUIDX(ne, np, one, one, dutab%w(1))
    call gnew(duwrk, int(dutab%w(17) - 1))
    zero = 0
    call DU_INI(ne, zgrid%w(1), zero, zero, dutab%w(1), duwrk%w(1))
    nvar = nglb + ne * (ncp + 1) * nvpt
    call gnew(x, int(nvar))
    axial_collocation = .true.
  end function axial_collocation

  ! The layout export on arrays of nvidx entries, ngrp_max + 1 group
  ! pointers and gidx_len gather words (the bound the family's header
  ! gives from the counts); then the real work area.
  subroutine axial_layout(fn, nvidx, ngrp_max, gidx_len)
    procedure(axial_layout_export) :: fn
    integer, intent(in) :: nvidx, ngrp_max
    integer(c_int64_t), intent(in) :: gidx_len
    integer(c_int64_t) :: nvl, nv
    call gnew(vidxtab, nvidx)
    call gnew(gptr, ngrp_max + 1)
    call gnew(gidx, int(gidx_len))
    nvl = 0
    nv = 0
    call fn(ncomp, nrxn_, nrev_, nextcf_, nexgrp_, ntexp, nactcl_, ngrp, CFGOPT, KINOPT, RXNREC, USRCLS, nvl, &
        nglb, nv, vidxtab%w(1), gptr%w(1), gidx%w(1))
    nvpt = nvl - nglb
    ! The point vector twice, the derivative row, and what the largest
    ! group gathers and works in.
    call gnew(rwork, int(8 * nvl + 64 * ncomp + 200000))
  end subroutine axial_layout

  ! The structure export, started with no room for the pattern and three
  ! words of integer work per word of the point vector, and called again
  ! with what it asks for: code 20 with the pattern's capacity in NNZ,
  ! code 10 with the integer work's length in LIWK.  (The blocks combine
  ! their patterns in the integer work too, three words per raw pair, and
  ! a shortfall there is an error box, not a code: the start leaves them
  ! room.)
  ! With comp_id the export's argument 37 is the host component
  ! identifiers (the trickle bed's flash reads them).
  logical function axial_structure(fn, what, comp_id)
    procedure(axial_structure_export) :: fn
    character(len=*), intent(in) :: what
    logical, intent(in) :: comp_id
    integer(c_int64_t) :: cap, liwk, lrwk, nerrw, nv
    integer(c_int64_t), pointer, contiguous :: ids(:)
    integer :: attempt, g1
    axial_structure = .false.
    ids => unread_array
    if (comp_id) ids => comptab_f%w(14 * ncomp + 1:15 * ncomp)
    cap = 0
    liwk = 3 * (nglb + nvpt)
    g1 = int(ngrp + 1)
    do attempt = 1, 16
      nstruct = nstruct + 1
      call new_pattern(int(cap), g1, g1, int(liwk))
      nv = 0
      neq = 0
      nnz = cap
      nerrw = 0
      lrwk = rwork%n
      call fn(ncomp, nrxn_, nrev_, next_, nextcf_, nexgrp_, ntexp, nactcl_, unread, THERMO, GENOPT, CFGOPT, &
          KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS, &
          SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, ACTPTR, ACTLST, &
          USRCLS, ids, ATOMCNT, nvpt, nglb, nv, neq, vidxtab%w(1), gptr%w(1), gidx%w(1), nnz, gnzptr%w(1), &
          irow%w(1), jcol%w(1), sgrpw%w(1), saptr%w(1), saidx%w(1), sbidx%w(1), scptr%w(1), scidx%w(1), &
          sdidx%w(1), septr%w(1), seidx%w(1), sfptr%w(1), sfidx%w(1), sgptr%w(1), sgidx%w(1), dutab%w(1), &
          duwrk%w(1), liwk, iwork%w(1), lrwk, rwork%w(1), lustd, luerr, nerrw)
      if (nerrw == 20 .and. nnz > cap) then
        call note_code(nerrw)
        cap = nnz
        cycle
      end if
      if (nerrw == 10 .and. liwk > iwork%n) then
        call note_code(nerrw)
        cycle
      end if
      if (nerrw /= 0) return
      axial_structure = nv == nvar
      if (.not. axial_structure) call say(' The ' // what // ' structure counts other variables than its layout.')
      return
    end do
    call say(' The ' // what // " block's structure export keeps asking for larger arrays.")
  end function axial_structure

  ! The start export with the letter mode.
  logical function axial_start(fn, mode)
    procedure(axial_start_export) :: fn
    character(kind=c_char), intent(in) :: mode
    integer(c_int64_t) :: nerrw, liwk, lrwk
    call start_arguments()
    nerrw = 0
    liwk = iwork%n
    lrwk = rwork%n
    call fn(mode, x%w(1), ne, ncp, nvpt, nglb, ncomp, nrxn_, nrev_, next_, nextcf_, nexgrp_, ntexp, nactcl_, &
        THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, &
        SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, &
        EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, comptab_f%w(1), MWCOMP, ATOMCNT, feed%w(1), spec%w(1), &
        TKREF, RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, usrval_c%w(1), usrval2_c%w(1), unread, KINRPAR, &
        eps, unread, unread, vidxtab%w(1), gptr%w(1), gidx%w(1), sfptr%w(1), sfidx%w(1), liwk, &
        iwork%w(1), lrwk, rwork%w(1), lustd, luerr, nerrw, 1_c_size_t)
    axial_start = nerrw == 0
  end function axial_start

  ! The roles every family assigns alike: the global blocks the host
  ! specifies fixed, the global blocks no equation may need optional, and
  ! (axial families) the user point blocks optional at every point.
  subroutine block_roles(fixed_blocks, optional_blocks, user_point_blocks)
    integer, intent(in) :: fixed_blocks(:), optional_blocks(:), user_point_blocks(:)
    integer :: k, p
    do k = 1, size(fixed_blocks)
      call set_role(fixed_blocks(k), ROLE_FIXED)
    end do
    do k = 1, size(optional_blocks)
      call set_role(optional_blocks(k), ROLE_OPTIONAL)
    end do
    do p = 1, int(ne * (ncp + 1))
      do k = 1, size(user_point_blocks)
        call set_role(user_point_blocks(k), ROLE_OPTIONAL, p)
      end do
    end do
  end subroutine block_roles

  ! True when point p has point equations: the first point of the reactor
  ! and every point of an element but its first (whose values the
  ! continuity rows take).
  logical function point_rows(p)
    integer, intent(in) :: p
    point_rows = p == 1 .or. mod(p - 1, int(ncp) + 1) > 0
  end function point_rows

  ! With a radiant wall (heat balance 43): word 13 of the radiant
  ! parameters (block radpar), the second term of the flue-gas integral,
  ! is free (the outlet row ties it to the integral), and the coke
  ! thickness, word 10 of the radiant point block (radpt), is fixed at
  ! every point with point equations.
  subroutine radiant_roles(radpar, radpt)
    integer, intent(in) :: radpar, radpt
    integer :: p
    if (CFGOPT(4) /= 43) return
    role(vfirst(radpar) + 12) = ROLE_FREE
    do p = 1, int(ne * (ncp + 1))
      if (point_rows(p)) role(vfirst(radpt) + 9 + (p - 1) * nvpt) = ROLE_FIXED
    end do
  end subroutine radiant_roles

  ! ---- the tube -----------------------------------------------------------------

  ! The feed, zero inlet residence time and inlet length coordinate, the
  ! reactor length, the inside and outside diameters (no change along the
  ! tube), the catalyst density, voidage and particle diameter (classes 52
  ! and 56), the wall roughness (class 51), the pressure-drop multiplier
  ! and the polynomial.
  subroutine tube_specify()
    integer(c_int64_t) :: cls
    cls = CFGOPT(5)
    call put_feed(.true.)
    call put_tube_geometry(TE_TAUIN, TE_LEN, TE_L0, TE_DIIN, TE_DOIN, TE_DDIA, TE_POLY, TUBE_POLY)
    if (cls == 52 .or. cls == 56) call put_bed(TE_CATRHO, TE_VOID, TE_DPART)
    if (cls == 51) call put(TE_ROUGH, 1, to_host_unit(TUBE_ROUGH_M, 'm', 1))
    call put(TE_DPMULT, 1, TUBE_DPMULT)
  end subroutine tube_specify

  ! What the tube and the trickle bed specify alike, in their own layout
  ! blocks: zero inlet residence time (block tauin) and inlet length
  ! coordinate (l0), the reactor length (len), the inside and outside
  ! diameters (diin, doin) with no change along the reactor (ddia), and the
  ! heat-flux or temperature-rise polynomial (block poly, when present).
  subroutine put_tube_geometry(tauin, len, l0, diin, doin, ddia, poly, coef)
    integer, intent(in) :: tauin, len, l0, diin, doin, ddia, poly
    real(c_double), intent(in) :: coef(7)
    integer :: i
    call put(tauin, 1, 0.0_c_double)
    call put(len, 1, RCTPAR(1))
    call put(l0, 1, 0.0_c_double)
    call put(diin, 1, RCTPAR(2))
    call put(doin, 1, RCTPAR(3))
    call put(ddia, 1, 0.0_c_double)
    if (vlen(poly) == 7) then
      do i = 1, 7
        call put(poly, i, coef(i))
      end do
    end if
  end subroutine put_tube_geometry

  ! The catalyst density, voidage and particle diameter of the
  ! configuration's reactor parameters (words 5, 6, 7).
  subroutine put_bed(catrho, void, dpart)
    integer, intent(in) :: catrho, void, dpart
    call put(catrho, 1, RCTPAR(5))
    call put(void, 1, RCTPAR(6))
    call put(dpart, 1, RCTPAR(7))
  end subroutine put_bed

  ! Fixed: the feed, the inlet residence time, the geometry, bed, friction,
  ! polynomial, radiant and correction parameters, the kinetics; with a
  ! radiant wall the coke thickness at every point with point equations,
  ! but not the second term of the flue-gas integral; in the batch class
  ! the pressure at every point after the first (it has no pressure
  ! equation); optional: the extended-reaction and user variables.
  subroutine tube_roles()
    integer :: p
    call block_roles([1, 2, 10, 16, 17, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, &
        38, 39, 40, 41], [42, 43, 44, 45, 46], [73, 74, 75])
    call radiant_roles(TE_RADPAR, TE_RADPT)
    do p = 2, int(ne * (ncp + 1))
      if (CFGOPT(5) == 53 .and. point_rows(p)) role(vfirst(TE_PT) + 2 + (p - 1) * nvpt) = ROLE_FIXED
    end do
  end subroutine tube_roles

  ! ---- the trickle bed ----------------------------------------------------------

  ! The feed's flow, temperature, pressure and mole fractions (its
  ! enthalpy and volume are its flash's, which the start export computes),
  ! zero inlet residence time and inlet length coordinate, the reactor
  ! length, the inside and outside diameters (no change along the bed),
  ! the catalyst density, particle diameter and voidage, the pressure drop
  ! per unit axial position, the polynomial, the inside heat-transfer
  ! coefficient of the radiant wall, and the interphase transfer factor at
  ! every point.
  subroutine trickle_specify()
    integer :: p
    call put_feed(.false.)
    call put_tube_geometry(TB_TAUIN, TB_LEN, TB_L0, TB_DIIN, TB_DOIN, TB_DDIA, TB_POLY, TRICKLE_POLY)
    call put_bed(TB_CATRHO, TB_VOID, TB_DPART)
    call put(TB_DPZ, 1, TRICKLE_DPZ)
    if (vlen(TB_HTC) == 1) call put(TB_HTC, 1, TRICKLE_HTC)
    do p = 1, int(ne * (ncp + 1))
      call put(TB_XFAC, 1, TRICKLE_XFAC, p)
    end do
  end subroutine trickle_specify

  ! Fixed: the tube's specifications on the trickle-bed layout, and at
  ! every point with point equations the interphase transfer factor and,
  ! with a radiant wall, the coke thickness; optional: the
  ! extended-reaction and user variables.
  subroutine trickle_roles()
    integer :: p
    call block_roles([TB_FEED, TB_FEEDX, TB_TAUIN, TB_LEN, TB_L0, TB_DOIN, TB_DIIN, TB_DDIA, TB_CATRHO, &
        TB_DPART, TB_VOID, TB_DPZ, TB_POLY, TB_RADPAR, TB_HTC, TB_ACT, TB_TREF, TB_LNA, TB_EA, TB_TEXP, &
        TB_KEQMUL, TB_KEQCOF], [TB_EXTCF, TB_EXTGRP, TB_USRG5, TB_USRG7, TB_USRG6], [TB_USRP2, TB_USRP4, TB_USRP3])
    call radiant_roles(TB_RADPAR, TB_RADPT)
    do p = 1, int(ne * (ncp + 1))
      if (point_rows(p)) role(vfirst(TB_XFAC) + (p - 1) * nvpt) = ROLE_FIXED
    end do
  end subroutine trickle_roles

  ! ---- the bubbling bed ---------------------------------------------------------

  ! The feed; the bed temperature (the feed's); the pressure-drop
  ! multiplier; the bed height and the height of its bottom; the bed
  ! diameter and the wall perimeter; the particle sphericity, density and
  ! diameter; the bubble-phase voidage; the orifice density; the six
  ! multipliers; zero residence time and solids inventory at the bottom;
  ! the common activity factor.
  subroutine bed_specify()
    call put_feed(.true.)
    call put(BE_TBED, 1, FEEDSPEC(2))
    call put(BE_CP, 1, BED_CP)
    call put(BE_H, 1, RCTPAR(1))
    call put(BE_HBOT, 1, BED_HBOT)
    call put(BE_DIAM, 1, RCTPAR(2))
    call put(BE_PW, 1, 3.14159265358979323846_c_double * RCTPAR(2))
    call put(BE_PHI, 1, BED_PHI)
    call put(BE_RHOP, 1, RCTPAR(5))
    call put(BE_DPART, 1, RCTPAR(7))
    call put(BE_EB, 1, BED_EB)
    call put(BE_NOR, 1, to_host_unit(BED_NOR_M2, 'm', -2))
    call put(BE_CB0, 1, BED_CB0)
    call put(BE_CG, 1, BED_CG)
    call put(BE_CU, 1, BED_CU)
    call put(BE_CR, 1, BED_CR)
    call put(BE_CDL, 1, BED_CDL)
    call put(BE_CX, 1, BED_CX)
    call put(BE_TAU0, 1, 0.0_c_double)
    call put(BE_W0, 1, 0.0_c_double)
    call put(BE_ACT, 1, BED_ACT)
  end subroutine bed_specify

  subroutine bed_roles()
    call block_roles([BE_FEED, BE_FEEDX, BE_TBED, BE_TAU0, BE_CP, BE_H, BE_HBOT, BE_DIAM, BE_PW, BE_W0, BE_PHI, &
        BE_RHOP, BE_DPART, BE_EB, BE_NOR, BE_CB0, BE_CG, BE_CU, BE_CR, BE_CDL, BE_CX, BE_ACT, BE_TREF, BE_LNA, &
        BE_EA, BE_TEXP, BE_KEQMUL, BE_KEQCOF], [BE_EXTCF, BE_EXTGRP, BE_USRG5, BE_USRG7, BE_USRG6], &
        [BE_BUSR2, BE_BUSR4, BE_BUSR3, BE_EUSR2, BE_EUSR4, BE_EUSR3])
  end subroutine bed_roles

end module families
