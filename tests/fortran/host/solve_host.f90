! A host program in Fortran that solves one reactor block the way the host
! simulator does, calling the library only through explicit interfaces
! (module kinrx_iface) with arrays it allocates itself, each with guard
! words on both sides (module guarded).
!
!   fhost_solve DIR NAME padded|short
!
! The host's order of calls: QVX_KINCFG (mechanism slot 1, kept by the
! host), QVX_KINCHK, PROCUSER when the configuration has user kinetics,
! RXR_INTERFACE request 1, the family's layout export, its structure
! export (started with small arrays and grown on the capacity code), its
! start export ('B', the host's specifications, another letter, the
! specifications again), Newton's method on requests 2 and 7 (module
! fnewton), and request 5 for the report.  The host's choices are those of
! the reference host's driver (refhost/driver*.cpp): the same fixed
! variables with the same values, the same capacities and tolerances.
!
! The message units are the reference host's: "STD" and "ERR" are opened
! on DIR/NAME.std and DIR/NAME.err, and the messages are read back from
! the latter; the report unit "RPT" is opened on DIR/NAME.rpt for request
! 5.  "padded" passes every character argument blank-padded to its full
! length, "short" at its length without trailing blanks (the directory,
! the names, the titles and the mechanism identifier).
!
! Writes DIR/NAME.fvar, one line per variable: position, "fixed" or
! "free", value.  Prints NERR, the number of message lines, the structure
! calls, the Newton outcome and whether every guard is intact.  Exits 0
! converged, 1 configuration errors (or a block that cannot be solved as
! configured), 2 no convergence, 3 a damaged guard.
module fblock
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use guarded
  use kinrx_iface
  use kincfg_store
  use fnewton
  implicit none
  public

  ! Reactor classes of the families.
  integer(c_int64_t), parameter :: CLASS_TANK = 54
  ! Blocks of the stirred tank's layout (VIDXTAB entries).
  integer, parameter :: CB_FEED = 1, CB_FEEDX = 2, CB_PROD = 6, CB_VOL = 11, CB_HOLD1 = 13, &
    CB_HOLD2 = 14, CB_ACT = 15, CB_TREF = 16, CB_LNA = 17, CB_EA = 18, CB_TEXP = 19, CB_KEQMUL = 20, &
    CB_KEQCOF = 21, CB_EXTCF = 22, CB_EXGRP = 23, CB_USR2 = 27, CB_USR5 = 28, CB_USR4 = 29, &
    CB_USR7 = 30, CB_USR3 = 31, CB_USR6 = 32, CB_DUTY = 35, CB_DP = 36
  ! Entries of PROCUSER's complete lists, and the length of their names.
  integer, parameter :: MAXUSRN = 600, LUSRNAM = 18, LRXNNAM = 12

  logical :: short = .false.
  character(len=512) :: dir, name
  integer(c_int64_t) :: lustd = 0, luerr = 0, lurpt = 0
  ! Counts of the block.
  integer(c_int64_t) :: ncomp = 0, nrxn_ = 0, nrev_ = 0, next_ = 0, nextcf_ = 0, nexgrp_ = 0, &
    ntexp = 0, nactcl_ = 0, nvar = 0, neq = 0, nnz = 0, nvpt = 0, nglb = 0, ngrp = 0
  real(c_double) :: eps = 1e-4_c_double
  ! The host's arrays of the block.
  type(iarr) :: comptab_f, vidxtab, gptr, gidx, gnzptr, irow, jcol, sgrpw, saptr, saidx, sbidx, &
    scptr, scidx, sdidx, septr, seidx, sfptr, sfidx, sgptr, sgidx, dutab, iwork, thermo_c
  type(rarr) :: x, f, jacv, rwork, feed, spec, duwrk, usrval_c, usrval2_c, propl, propv, wprop, xfeed
  type(carr) :: usrnam2_c, usrnam3_c, usrnam4_c, rpttxt, modttl, moddesc, mechid
  integer(c_size_t) :: lrpttxt = 48, lmodttl = 32, lmoddesc = 80, lmechid = 16
  ! What the host decided.
  integer, allocatable :: role(:), fixed(:)
  integer :: nstruct = 0
  ! A word for the arguments an export does not read.
  integer(c_int64_t) :: unread = 0

contains

  ! One line of the host's own words, on its standard output.
  subroutine say(text)
    character(len=*), intent(in) :: text
    write(*, '(A)') trim(text)
  end subroutine say

  ! The characters of t without its trailing blanks.
  integer function trimmed_len(t)
    character(kind=c_char), intent(in) :: t(:)
    trimmed_len = size(t)
    do while (trimmed_len > 0)
      if (t(trimmed_len) /= ' ') exit
      trimmed_len = trimmed_len - 1
    end do
  end function trimmed_len

  ! The length a character argument of full characters is passed with: all
  ! of them, or in "short" mode those before its trailing blanks.
  integer(c_size_t) function passed_len(t)
    character(kind=c_char), intent(in) :: t(:)
    passed_len = int(size(t), c_size_t)
    if (short) passed_len = int(trimmed_len(t), c_size_t)
  end function passed_len

  ! a := a fresh array of full characters holding text, blank-padded.
  subroutine put_text(a, full, text)
    type(carr), intent(inout) :: a
    integer, intent(in) :: full
    character(len=*), intent(in) :: text
    integer :: i
    call gnew(a, full)
    do i = 1, min(full, len(text))
      a%w(i) = text(i:i)
    end do
  end subroutine put_text

  ! The characters of t as a string.
  function as_text(t) result(s)
    character(kind=c_char), intent(in) :: t(:)
    character(len=size(t)) :: s
    integer :: i
    do i = 1, size(t)
      s(i:i) = t(i)
    end do
  end function as_text

  ! Counts, component identifiers, texts and threshold of the
  ! configuration just read.
  subroutine bind_config()
    integer :: r, w, c, n
    ncomp = SLOTDIMS(1, 1)
    nrxn_ = NRXN
    nrev_ = NREV
    next_ = NEXT
    nextcf_ = NEXTCF
    nexgrp_ = NEXGRP
    nactcl_ = NACTCL
    ntexp = 0
    do r = 1, int(nrxn_)
      if (RXNREC(7, r) == 2) ntexp = ntexp + 1
    end do
    ! The component table field after field: 16 fields of NCOMP words.
    n = int(max(ncomp, 1_c_int64_t))
    call gnew(comptab_f, 16 * n)
    do w = 1, 16
      do c = 1, int(ncomp)
        comptab_f%w((w - 1) * n + c) = COMPTAB(w, c)
      end do
    end do
    eps = EPSOUT
    ! The texts of the interface: the mechanism identifier (the first 16
    ! characters of the slot's mechanism name), a blank report text, the
    ! configuration's name and its title.
    call put_text(mechid, 16, as_text(MECHNAM(1:16)))
    lmechid = passed_len(mechid%w(1:16))
    call put_text(rpttxt, 48, '')
    lrpttxt = passed_len(rpttxt%w(1:48))
    call put_text(modttl, 32, trim(name))
    lmodttl = passed_len(modttl%w(1:32))
    call put_text(moddesc, 80, as_text(TITLE(1:80)))
    lmoddesc = passed_len(moddesc%w(1:80))
    call gnew(dutab, 17)
    call gnew(duwrk, 1)
  end subroutine bind_config

  ! The user-kinetics lists as PROCUSER completes them, in arrays of the
  ! complete length, from copies of the configuration's lists.  False when
  ! PROCUSER refuses them (its box says why).
  logical function user_lists()
    integer(c_int64_t) :: c2, c3, c4, c5, c6, ncls, ierr
    logical :: user
    integer :: w
    call gnew(usrnam2_c, MAXUSRN * LUSRNAM)
    call gnew(usrnam3_c, MAXUSRN * LUSRNAM)
    call gnew(usrnam4_c, MAXUSRN * LUSRNAM)
    call gnew(usrval_c, MAXUSRN)
    call gnew(usrval2_c, MAXUSRN)
    user_lists = .true.
    user = .false.
    do w = 1, 8
      user = user .or. USRCLS(w, 0) > 0
    end do
    if (.not. user) return
    c2 = USRCNT2
    c3 = USRCNT3
    c4 = USRCNT4
    c5 = USRCNT5
    c6 = USRCNT6
    usrnam2_c%w(1:c2 * LUSRNAM) = USRNAM2(1:c2 * LUSRNAM)
    usrnam3_c%w(1:c3 * LUSRNAM) = USRNAM3(1:c3 * LUSRNAM)
    usrnam4_c%w(1:c4 * LUSRNAM) = USRNAM4(1:c4 * LUSRNAM)
    usrval_c%w(1:c5) = USRVAL(1:c5)
    usrval2_c%w(1:c6) = USRVAL2(1:c6)
    ncls = USRCLS(1, 0)
    ierr = 0
    call PROCUSER(CFGNAME, NRXN, RXNNAM, RXNREC, USRCLS, ncls, c2, c3, c4, c5, c6, USRKEY1, USRKEY2, &
        USRKEY3, USRNAM1, usrnam2_c%w(1), usrnam3_c%w(1), usrnam4_c%w(1), USRKEY4, USRKEY5, &
        usrval_c%w(1), usrval2_c%w(1), ierr, lustd, luerr, lens(2), int(LRXNNAM, c_size_t), &
        int(LUSRNAM, c_size_t), int(LUSRNAM, c_size_t), int(LUSRNAM, c_size_t), int(LUSRNAM, c_size_t))
    user_lists = ierr == 0
  end function user_lists

  ! RXR_INTERFACE with request ireq on the block's arrays; returns IREQ as
  ! the call left it (-1: the block reported an error).
  integer(c_int64_t) function call_interface(ireq)
    integer(c_int64_t), intent(in) :: ireq
    integer(c_int64_t) :: nvl, nrpt, njpt, nerrw, liwk, lrwk, req
    nvl = 0
    nrpt = 0
    njpt = 0
    nerrw = 0
    liwk = iwork%n
    lrwk = rwork%n
    req = ireq
    call RXR_INTERFACE(nvl, nrpt, njpt, x%w(1), f%w(1), jacv%w(1), unread, unread, unread, unread, &
        unread, unread, unread, req, rpttxt%w(1), modttl%w(1), moddesc%w(1), mechid%w(1), ncomp, &
        nrxn_, nrev_, next_, nextcf_, nexgrp_, ntexp, nactcl_, nvpt, nglb, THERMO, GENOPT, CFGOPT, &
        KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, &
        SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, &
        EXGMUL, ACTPTR, ACTLST, USRCLS, comptab_f%w(1), MWCOMP, ATOMCNT, unread, KINRPAR, &
        vidxtab%w(1), gptr%w(1), gidx%w(1), gnzptr%w(1), irow%w(1), jcol%w(1), sgrpw%w(1), &
        saptr%w(1), saidx%w(1), sbidx%w(1), scptr%w(1), scidx%w(1), sdidx%w(1), septr%w(1), &
        seidx%w(1), sfptr%w(1), sfidx%w(1), sgptr%w(1), dutab%w(1), duwrk%w(1), eps, liwk, &
        iwork%w(1), lrwk, rwork%w(1), lustd, luerr, nerrw, lrpttxt, lmodttl, lmoddesc, lmechid)
    call_interface = req
  end function call_interface

  ! The arrays of requests 2 and 7 before any structure is known: one word
  ! each, so that request 1 has something to point at.
  subroutine empty_block()
    call gnew(x, 1)
    call gnew(f, 1)
    call gnew(jacv, 1)
    call gnew(iwork, 1)
    call gnew(rwork, 1)
    call gnew(vidxtab, 1)
    call gnew(gptr, 1)
    call gnew(gidx, 1)
    call gnew(gnzptr, 1)
    call gnew(irow, 1)
    call gnew(jcol, 1)
    call gnew(sgrpw, 1)
    call gnew(saptr, 1)
    call gnew(saidx, 1)
    call gnew(sbidx, 1)
    call gnew(scptr, 1)
    call gnew(scidx, 1)
    call gnew(sdidx, 1)
    call gnew(septr, 1)
    call gnew(seidx, 1)
    call gnew(sfptr, 1)
    call gnew(sfidx, 1)
    call gnew(sgptr, 1)
    call gnew(sgidx, 1)
  end subroutine empty_block

  ! ---- the stirred tank ------------------------------------------------------

  integer(c_int64_t) function vfirst(b)
    integer, intent(in) :: b
    vfirst = vidxtab%w(b)
  end function vfirst
  integer(c_int64_t) function vlen(b)
    integer, intent(in) :: b
    vlen = vidxtab%w(b + 1) - vidxtab%w(b)
  end function vlen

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
      call gnew(irow, int(cap))
      call gnew(jcol, int(cap))
      call gnew(saidx, int(cap))
      call gnew(sbidx, int(cap))
      call gnew(scidx, int(cap))
      call gnew(sdidx, int(cap))
      call gnew(seidx, int(cap))
      call gnew(sfidx, int(cap))
      call gnew(sgidx, int(cap))
      call gnew(gnzptr, 8)
      call gnew(sgrpw, 7)
      call gnew(saptr, 8)
      call gnew(scptr, 8)
      call gnew(septr, 8)
      call gnew(sfptr, 8)
      call gnew(sgptr, 8)
      call gnew(iwork, int(3 * cap + 64))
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
    call gnew(feed, size(FEEDSPEC))
    feed%w(1:feed%n) = FEEDSPEC
    call gnew(spec, size(RCTPAR))
    spec%w(1:spec%n) = RCTPAR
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

  ! Variable k of block b.
  subroutine put(b, k, v)
    integer, intent(in) :: b, k
    real(c_double), intent(in) :: v
    x%w(vfirst(b) + k - 1) = v
  end subroutine put

  ! The host's specifications: the feed (its molar enthalpy and volume from
  ! the host's property routine at its temperature, pressure and
  ! composition in the reacting phase), the reactor volume, the outlet
  ! temperature (temperature-driven heat balance) or the duty (0), the
  ! pressure drop (0), the holdup words.
  subroutine tank_specify()
    integer :: i, n
    integer(c_int64_t) :: phase, ierr
    call put(CB_FEED, 1, FEEDSPEC(1))
    call put(CB_FEED, 2, FEEDSPEC(2))
    call put(CB_FEED, 3, FEEDSPEC(3))
    do i = 1, int(ncomp)
      call put(CB_FEEDX, i, FEEDSPEC(5 + i))
    end do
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
      call put(CB_FEED, 4, propv%w(3))
      call put(CB_FEED, 5, propv%w(2))
    else
      call put(CB_FEED, 4, propl%w(3))
      call put(CB_FEED, 5, propl%w(2))
    end if
    if (ierr /= 0) call say(" The host cannot compute the feed's enthalpy and volume.")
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
    integer :: b
    integer, parameter :: fixed_blocks(13) = [CB_FEED, CB_FEEDX, CB_VOL, CB_DP, CB_HOLD1, CB_HOLD2, &
      CB_ACT, CB_TREF, CB_LNA, CB_EA, CB_TEXP, CB_KEQMUL, CB_KEQCOF]
    integer, parameter :: optional_blocks(8) = [CB_EXTCF, CB_EXGRP, CB_USR2, CB_USR5, CB_USR4, &
      CB_USR7, CB_USR3, CB_USR6]
    allocate(role(nvar))
    role = ROLE_FREE
    do b = 1, size(fixed_blocks)
      call set_role(fixed_blocks(b), ROLE_FIXED)
    end do
    if (CFGOPT(4) == 42) then
      role(vfirst(CB_PROD) + 1) = ROLE_FIXED
    else
      call set_role(CB_DUTY, ROLE_FIXED)
    end if
    do b = 1, size(optional_blocks)
      call set_role(optional_blocks(b), ROLE_OPTIONAL)
    end do
  end subroutine tank_roles

  subroutine set_role(b, r)
    integer, intent(in) :: b, r
    integer(c_int64_t) :: p
    do p = vfirst(b), vfirst(b) + vlen(b) - 1
      role(p) = r
    end do
  end subroutine set_role

  ! ---- the block's residuals and Jacobian values for Newton's method -----

  logical function block_res(xv, fv)
    real(c_double), intent(in) :: xv(:)
    real(c_double), intent(out) :: fv(:)
    x%w(1:nvar) = xv
    block_res = call_interface(2_c_int64_t) /= -1
    fv = f%w(1:neq)
  end function block_res

  logical function block_jac(xv, jv)
    real(c_double), intent(in) :: xv(:)
    real(c_double), intent(out) :: jv(:)
    x%w(1:nvar) = xv
    block_jac = call_interface(7_c_int64_t) /= -1
    jv = jacv%w(1:nnz)
  end function block_jac

  ! The name of the first array of the block whose guards are damaged
  ! ("" when every guard is intact).
  character(len=24) function damaged()
    integer :: k
    damaged = ''
    k = store_bad()
    if (k /= 0) then
      damaged = argname(k)
      return
    end if
    if (.not. gok(comptab_f)) damaged = 'COMPTAB (field)'
    if (.not. gok(vidxtab)) damaged = 'VIDXTAB'
    if (.not. gok(gptr)) damaged = 'GPTR'
    if (.not. gok(gidx)) damaged = 'GIDX'
    if (.not. gok(gnzptr)) damaged = 'GNZPTR'
    if (.not. gok(irow)) damaged = 'IROW'
    if (.not. gok(jcol)) damaged = 'JCOL'
    if (.not. gok(sgrpw)) damaged = 'SGRPW'
    if (.not. gok(saptr)) damaged = 'SAPTR'
    if (.not. gok(saidx)) damaged = 'SAIDX'
    if (.not. gok(sbidx)) damaged = 'SBIDX'
    if (.not. gok(scptr)) damaged = 'SCPTR'
    if (.not. gok(scidx)) damaged = 'SCIDX'
    if (.not. gok(sdidx)) damaged = 'SDIDX'
    if (.not. gok(septr)) damaged = 'SEPTR'
    if (.not. gok(seidx)) damaged = 'SEIDX'
    if (.not. gok(sfptr)) damaged = 'SFPTR'
    if (.not. gok(sfidx)) damaged = 'SFIDX'
    if (.not. gok(sgptr)) damaged = 'SGPTR'
    if (.not. gok(sgidx)) damaged = 'SGIDX'
    if (.not. gok(dutab)) damaged = 'DUTAB'
    if (.not. gok(duwrk)) damaged = 'DUWRK'
    if (.not. gok(iwork)) damaged = 'IWORK'
    if (.not. gok(rwork)) damaged = 'RWORK'
    if (.not. gok(x)) damaged = 'X'
    if (.not. gok(f)) damaged = 'F'
    if (.not. gok(jacv)) damaged = 'JACV'
    if (.not. gok(feed)) damaged = 'FEED'
    if (.not. gok(spec)) damaged = 'SPEC'
    if (.not. gok(usrval_c)) damaged = 'USRVAL (PROCUSER)'
    if (.not. gok(usrval2_c)) damaged = 'USRVAL2 (PROCUSER)'
    if (.not. gok(usrnam2_c)) damaged = 'USRNAM2 (PROCUSER)'
    if (.not. gok(usrnam3_c)) damaged = 'USRNAM3 (PROCUSER)'
    if (.not. gok(usrnam4_c)) damaged = 'USRNAM4 (PROCUSER)'
    if (.not. gok(thermo_c)) damaged = 'THERMO (property)'
    if (.not. gok(propl)) damaged = 'PROPL'
    if (.not. gok(propv)) damaged = 'PROPV'
    if (.not. gok(wprop)) damaged = 'property work'
    if (.not. gok(xfeed)) damaged = 'feed fractions'
    if (.not. gok(rpttxt)) damaged = 'RPTTXT'
    if (.not. gok(modttl)) damaged = 'MODTTL'
    if (.not. gok(moddesc)) damaged = 'MODDESC'
    if (.not. gok(mechid)) damaged = 'MECHID'
  end function damaged

end module fblock

program fhost_solve
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use kinrx_iface, only: QVM_INT, QVM_OPEN, QVM_CLOSE, QVX_KINCHK
  use kincfg_store
  use fnewton
  use fblock
  implicit none
  character(len=16) :: mode
  character(len=24) :: bad
  character(len=200) :: line
  integer(c_int64_t) :: ierr, ldir, lname
  integer(c_size_t) :: lset
  integer :: u, ios, nlines, status, iters, row, nfixed, k, rc
  real(c_double) :: norm
  real(c_double), allocatable :: xs(:)
  logical :: ok

  call get_command_argument(1, dir)
  call get_command_argument(2, name)
  call get_command_argument(3, mode)
  if (len_trim(dir) > 80 .or. len_trim(name) > 32) then
    write(*, '(A)') 'directory or name too long'
    stop 2
  end if
  short = trim(mode) == 'short'
  ldir = 80
  lname = 32
  if (short) then
    ldir = len_trim(dir)
    lname = len_trim(name)
  end if
  call store_alloc(int(ldir), int(lname))
  call store_put_chars(1, dir)
  call store_put_chars(2, name)

  lustd = QVM_INT('STD', 3_c_size_t)
  luerr = QVM_INT('ERR', 3_c_size_t)
  lurpt = QVM_INT('RPT', 3_c_size_t)
  ierr = 0
  call QVM_OPEN(lustd, dir, name, 'std', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
  call QVM_OPEN(luerr, dir, name, 'err', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
  if (ierr /= 0) then
    write(*, '(A,I0)') 'cannot open the message files: ', ierr
    stop 2
  end if

  ! The configuration and the model check (the check's errors count as
  ! the pass's).
  call store_call(lustd, luerr, .true.)
  if (NERR == 0) then
    lset = passed_len(MECHNAM(1:32))
    call QVX_KINCHK(CFGNAME, unread, unread, unread, unread, unread, unread, unread, unread, unread, &
        unread, unread, unread, unread, unread, unread, unread, unread, unread, MECHNAM, CFGOPT, KINOPT, &
        unread, unread, unread, unread, unread, unread, unread, unread, unread, NEXT, unread, unread, &
        lustd, luerr, NERR, lens(2), lset)
  end if
  write(*, '(A,I0)') 'NERR ', NERR

  rc = 0
  call empty_block()
  if (NERR /= 0) then
    rc = 1
  else if (CFGOPT(5) /= CLASS_TANK) then
    write(line, '(A,I0,A)') ' fhost_solve: reactor class ', CFGOPT(5), ' is not solved by this host.'
    call say(line)
    rc = 1
  else
    call bind_config()
    if (.not. user_lists()) rc = 1
  end if
  if (rc == 0) then
    ! Request 1 first: the context holds the block's mechanism identifier
    ! before any export may call user kinetics.
    ierr = call_interface(1_c_int64_t)
    if (.not. (tank_layout() .and. tank_structure())) then
      rc = 1
    else if (.not. tank_start('B')) then
      rc = 1
    else
      call tank_specify()
      if (.not. tank_start('I')) then
        rc = 1
      else
        call tank_specify()
      end if
    end if
    write(*, '(A,I0)') 'STRUCTURE CALLS ', nstruct
  end if

  if (rc == 0) then
    call tank_roles()
    allocate(fixed(nvar))
    call decide_fixed(int(nvar), int(neq), int(nnz), irow%w(1:nnz), jcol%w(1:nnz), role, fixed, nfixed, ok)
    if (.not. ok) then
      write(line, '(A,I0,A,I0,A,I0,A)') ' The host fixes ', nfixed, ' of the ', nvar, ' variables; ', neq, &
          ' equations.'
      call say(line)
      rc = 1
    end if
  end if

  if (rc == 0) then
    call gnew(f, int(max(neq, 1_c_int64_t)))
    call gnew(jacv, int(max(nnz, 1_c_int64_t)))
    xs = x%w(1:nvar)
    call newton(int(nvar), int(neq), int(nnz), irow%w(1:nnz), jcol%w(1:nnz), fixed, xs, block_res, &
        block_jac, 1e-9_c_double, 50, 30, status, iters, norm, row)
    x%w(1:nvar) = xs
    write(*, '(A,I0,A,I0,A,ES10.3,A,I0)') 'NEWTON ', status, ' ITERATIONS ', iters, ' NORM ', norm, ' ROW ', row
    if (status /= NEWTON_CONVERGED) then
      rc = 2
    else
      call QVM_OPEN(lurpt, dir, name, 'rpt', 'STATUS=UNKNOWN', ierr, lens(1), lens(2), 3_c_size_t, 14_c_size_t)
      ierr = call_interface(5_c_int64_t)
      call QVM_CLOSE(lurpt, 'STATUS=KEEP', ierr, 11_c_size_t)
    end if
    open(newunit=u, file=trim(dir) // trim(name) // '.fvar', status='replace', action='write')
    do k = 1, int(nvar)
      write(u, '(I0,A,A,A,ES25.17E3)') k, achar(9), trim(merge('fixed', 'free ', fixed(k) /= 0)), achar(9), &
          x%w(k)
    end do
    close(u)
  end if

  call QVM_CLOSE(lustd, 'STATUS=KEEP', ierr, 11_c_size_t)
  call QVM_CLOSE(luerr, 'STATUS=KEEP', ierr, 11_c_size_t)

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
  write(*, '(A,I0)') 'MESSAGE LINES ', nlines

  bad = damaged()
  if (bad /= '') then
    write(*, '(2A)') 'GUARD DAMAGED ', trim(bad)
    stop 3, quiet=.true.
  end if
  write(*, '(A)') 'GUARDS INTACT'
  if (rc /= 0) stop rc, quiet=.true.
end program fhost_solve
