! The state of one reactor block as the Fortran host holds it: the counts,
! every array the block's exports and RXR_INTERFACE take (each allocated
! here with guard words, module guarded), the texts of the interface, the
! host's decisions; and what every family shares: the configuration's
! counts and texts, PROCUSER's lists, the interface call, the residual and
! Jacobian functions for Newton's method and the guard check.
module fblock
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use guarded
  use kinrx_iface
  use kincfg_store
  use fnewton
  implicit none
  public

  ! Entries of PROCUSER's complete lists, and the length of their names.
  integer, parameter :: MAXUSRN = 600, LUSRNAM = 18, LRXNNAM = 12

  logical :: short = .false.
  character(len=512) :: dir, name
  integer(c_int64_t) :: lustd = 0, luerr = 0, lurpt = 0
  ! Counts of the block; the collocation grid of an axial block.
  integer(c_int64_t) :: ncomp = 0, nrxn_ = 0, nrev_ = 0, next_ = 0, nextcf_ = 0, nexgrp_ = 0, &
    ntexp = 0, nactcl_ = 0, nvar = 0, neq = 0, nnz = 0, nvpt = 0, nglb = 0, ngrp = 0, ne = 0, ncp = 0
  real(c_double) :: eps = 1e-4_c_double
  ! The host's arrays of the block.
  type(iarr), target :: comptab_f
  type(iarr) :: vidxtab, gptr, gidx, gnzptr, irow, jcol, sgrpw, saptr, saidx, sbidx, &
    scptr, scidx, sdidx, septr, seidx, sfptr, sfidx, sgptr, sgidx, dutab, iwork, thermo_c
  type(rarr) :: x, f, jacv, rwork, feed, spec, duwrk, usrval_c, usrval2_c, propl, propv, wprop, xfeed, zgrid
  type(carr) :: usrnam2_c, usrnam3_c, usrnam4_c, rpttxt, modttl, moddesc, mechid, ucname, uclabel
  integer(c_size_t) :: lrpttxt = 48, lmodttl = 32, lmoddesc = 80, lmechid = 16
  ! What the host decided.
  integer, allocatable :: role(:), fixed(:)
  ! Calls of the structure export, and the capacity codes it answered
  ! with (in the order first seen).
  integer :: nstruct = 0
  character(len=16) :: codes = ''
  ! A word for the arguments an export does not read (and one as an array).
  integer(c_int64_t) :: unread = 0
  integer(c_int64_t), target :: unread_array(1) = 0

contains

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

  ! a := a fresh array holding text as a character argument of full
  ! characters is passed: all of them, blank-padded; in "short" mode only
  ! those before its trailing blanks (at least one element), so that the
  ! guard characters follow the passed length at once.  alen := the length
  ! passed.
  subroutine put_passed(a, full, text, alen)
    type(carr), intent(inout) :: a
    integer, intent(in) :: full
    character(len=*), intent(in) :: text
    integer(c_size_t), intent(out) :: alen
    integer :: n
    n = full
    if (short) n = len_trim(text(1:min(full, len(text))))
    call put_text(a, max(n, 1), text(1:min(max(n, 1), len(text))))
    alen = int(n, c_size_t)
  end subroutine put_passed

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
    call put_passed(mechid, 16, as_text(MECHNAM(1:16)), lmechid)
    call put_passed(rpttxt, 48, '', lrpttxt)
    call put_passed(modttl, 32, trim(name), lmodttl)
    call put_passed(moddesc, 80, as_text(TITLE(1:80)), lmoddesc)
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

  ! The first position and the length of block b of the layout.
  integer(c_int64_t) function vfirst(b)
    integer, intent(in) :: b
    vfirst = vidxtab%w(b)
  end function vfirst
  integer(c_int64_t) function vlen(b)
    integer, intent(in) :: b
    vlen = vidxtab%w(b + 1) - vidxtab%w(b)
  end function vlen

  ! Word k of block b := v (of a point block at point p when p is given).
  subroutine put(b, k, v, p)
    integer, intent(in) :: b, k
    real(c_double), intent(in) :: v
    integer, intent(in), optional :: p
    integer(c_int64_t) :: off
    off = 0
    if (present(p)) off = (p - 1) * nvpt
    x%w(vfirst(b) + k - 1 + off) = v
  end subroutine put

  ! The role r for every word of block b, at point p when p > 0 (the
  ! block's positions moved by p - 1 point blocks).
  subroutine set_role(b, r, p)
    integer, intent(in) :: b, r
    integer, intent(in), optional :: p
    integer(c_int64_t) :: q, off
    off = 0
    if (present(p)) off = (p - 1) * nvpt
    do q = vfirst(b), vfirst(b) + vlen(b) - 1
      role(q + off) = r
    end do
  end subroutine set_role

  ! Fresh arrays for a structure call: IROW, JCOL and the seven side lists
  ! of cap words, GNZPTR and the five side-list pointers of nptr words,
  ! SGRPW of nw words, IWORK of liwk words.
  subroutine new_pattern(cap, nptr, nw, liwk)
    integer, intent(in) :: cap, nptr, nw, liwk
    call gnew(irow, cap)
    call gnew(jcol, cap)
    call gnew(saidx, cap)
    call gnew(sbidx, cap)
    call gnew(scidx, cap)
    call gnew(sdidx, cap)
    call gnew(seidx, cap)
    call gnew(sfidx, cap)
    call gnew(sgidx, cap)
    call gnew(gnzptr, nptr)
    call gnew(sgrpw, nw)
    call gnew(saptr, nptr)
    call gnew(scptr, nptr)
    call gnew(septr, nptr)
    call gnew(sfptr, nptr)
    call gnew(sgptr, nptr)
    call gnew(iwork, liwk)
  end subroutine new_pattern

  ! A capacity code of the structure export, noted once.
  subroutine note_code(code)
    integer(c_int64_t), intent(in) :: code
    character(len=8) :: w
    write(w, '(I0)') code
    if (index(' ' // codes // ' ', ' ' // trim(w) // ' ') == 0) codes = trim(adjustl(trim(codes) // ' ' // trim(w)))
  end subroutine note_code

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
