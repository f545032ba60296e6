! The host's solver side, in Fortran: which variables the host holds fixed,
! and Newton's method on the block's residuals and Jacobian values.
!
! Fixed variables (decide_fixed).  Every variable has a role: free, fixed
! (a host specification) or optional (fixed unless an equation needs it,
! such as an extended-reaction coefficient or a user variable).  A maximum
! matching of the equations on the free columns, then on the free and
! optional ones (augmenting paths, each row's columns tried in the order of
! the pattern, free before optional), leaves unmatched optional variables
! fixed.  The decision stands when the fixed count is the number of
! variables minus the number of equations and every equation is matched.
!
! Newton's method (newton).  At each iterate the Jacobian's rows are
! scaled by their largest term (s_i = max(1, max_j |J_ij x_j|)); the
! iteration has converged when max |f_i| / s_i is at most the tolerance.
! The step solves J dx = -f on the free columns (rows equilibrated by their
! largest free entry, Gaussian elimination with partial pivoting) and is
! halved while its residuals are not finite or their scaled sum of squares
! does not decrease.
module fnewton
  use iso_c_binding, only: c_int64_t, c_double
  use, intrinsic :: ieee_arithmetic, only: ieee_is_finite
  implicit none
  private
  public :: ROLE_FREE, ROLE_FIXED, ROLE_OPTIONAL, decide_fixed, newton, resfn, jacfn
  public :: NEWTON_CONVERGED, NEWTON_SINGULAR, NEWTON_ITERLIMIT, NEWTON_NONFINITE, NEWTON_EVALFAILED, &
            NEWTON_BADSYSTEM

  integer, parameter :: ROLE_FREE = 0, ROLE_FIXED = 1, ROLE_OPTIONAL = 2
  integer, parameter :: NEWTON_CONVERGED = 0, NEWTON_SINGULAR = 1, NEWTON_ITERLIMIT = 2, &
                        NEWTON_NONFINITE = 3, NEWTON_EVALFAILED = 4, NEWTON_BADSYSTEM = 5

  abstract interface
    ! The residuals f(1:neq) at x(1:nvar); false when they cannot be had.
    logical function resfn(x, f)
      import :: c_double
      real(c_double), intent(in) :: x(:)
      real(c_double), intent(out) :: f(:)
    end function resfn
    ! The Jacobian values at x in the order of the pattern.
    logical function jacfn(x, jac)
      import :: c_double
      real(c_double), intent(in) :: x(:)
      real(c_double), intent(out) :: jac(:)
    end function jacfn
  end interface

contains

  ! fixed(c) := 1 for the host's fixed variables and the optional ones no
  ! equation needs; ok when the decision leaves a square system with every
  ! equation matched.  nfixed: the fixed count.
  subroutine decide_fixed(nvar, neq, nnz, irow, jcol, role, fixed, nfixed, ok)
    integer, intent(in) :: nvar, neq, nnz
    integer(c_int64_t), intent(in) :: irow(:), jcol(:)
    integer, intent(in) :: role(:)
    integer, intent(out) :: fixed(:), nfixed
    logical, intent(out) :: ok
    integer, allocatable :: rp(:), cols(:), nfr(:), nall(:), mark(:), row_of(:), col_of(:), fill(:)
    integer :: k, r, c
    allocate(rp(neq + 1), nfr(neq), nall(neq), mark(nvar), row_of(nvar), col_of(neq), fill(neq))
    ! Each row's distinct free columns, then its distinct optional ones, in
    ! pattern order: first counted, then filled.
    nall = 0
    nfr = 0
    call sweep(.false.)
    rp(1) = 1
    do r = 1, neq
      rp(r + 1) = rp(r) + nall(r)
    end do
    allocate(cols(max(rp(neq + 1) - 1, 1)))
    fill = 0
    call sweep(.true.)
    ! Free columns first on their own, so that an optional variable is
    ! taken only by a row no free variable can serve.
    row_of = 0
    col_of = 0
    call match(nvar, neq, rp, cols, nfr, row_of, col_of)
    call match(nvar, neq, rp, cols, nall, row_of, col_of)
    nfixed = 0
    do c = 1, nvar
      fixed(c) = 0
      if (role(c) == ROLE_FIXED .or. (role(c) == ROLE_OPTIONAL .and. row_of(c) == 0)) fixed(c) = 1
      nfixed = nfixed + fixed(c)
    end do
    ok = nfixed == nvar - neq .and. all(col_of > 0)

  contains

    ! One walk over the pattern, free columns before optional ones, each
    ! once per row: counted (nall, nfr) or placed in cols.
    subroutine sweep(place)
      logical, intent(in) :: place
      integer :: pass
      mark = 0
      do pass = 1, 2
        do k = 1, nnz
          r = int(irow(k))
          c = int(jcol(k))
          if (r < 1 .or. r > neq .or. c < 1 .or. c > nvar) cycle
          if (role(c) /= merge(ROLE_FREE, ROLE_OPTIONAL, pass == 1) .or. mark(c) == r) cycle
          mark(c) = r
          if (place) then
            cols(rp(r) + fill(r)) = c
            fill(r) = fill(r) + 1
          else
            nall(r) = nall(r) + 1
            if (pass == 1) nfr(r) = nfr(r) + 1
          end if
        end do
      end do
    end subroutine sweep
  end subroutine decide_fixed

  ! Augments the matching along paths through the first lim(r) columns of
  ! each row's list (columns once matched stay matched): a cheap pass in
  ! which every unmatched row takes its first unmatched column, then a
  ! depth-first search for an augmenting path from each row still
  ! unmatched.
  subroutine match(nvar, neq, rp, cols, lim, row_of, col_of)
    integer, intent(in) :: nvar, neq, rp(:), cols(:), lim(:)
    integer, intent(inout) :: row_of(:), col_of(:)
    integer, allocatable :: seen(:), srow(:), snext(:), via(:)
    integer :: r, r0, p, c, depth, nvia, owner, k
    logical :: found
    allocate(seen(nvar), srow(neq + 1), snext(neq + 1), via(neq + 1))
    seen = 0
    do r = 1, neq
      if (col_of(r) > 0) cycle
      do p = rp(r), rp(r) + lim(r) - 1
        c = cols(p)
        if (row_of(c) == 0) then
          row_of(c) = r
          col_of(r) = c
          exit
        end if
      end do
    end do
    do r0 = 1, neq
      if (col_of(r0) > 0) cycle
      depth = 1
      srow(1) = r0
      snext(1) = 0
      nvia = 0
      found = .false.
      do while (depth > 0 .and. .not. found)
        r = srow(depth)
        if (snext(depth) >= lim(r)) then
          depth = depth - 1
          if (nvia > 0) nvia = nvia - 1
          cycle
        end if
        c = cols(rp(r) + snext(depth))
        snext(depth) = snext(depth) + 1
        if (seen(c) == r0) cycle
        seen(c) = r0
        owner = row_of(c)
        nvia = nvia + 1
        via(nvia) = c
        if (owner == 0) then
          found = .true.
        else
          depth = depth + 1
          srow(depth) = owner
          snext(depth) = 0
        end if
      end do
      if (.not. found) cycle
      ! Flip the path: the row at level k takes the column taken there.
      do k = 1, nvia
        row_of(via(k)) = srow(k)
        col_of(srow(k)) = via(k)
      end do
    end do
  end subroutine match

  ! Newton's method from x (fixed variables are never changed).  status:
  ! one of the NEWTON_ codes; iters: the steps taken; norm: the scaled
  ! residual norm at the final x; row: the row a failure names (0: none).
  subroutine newton(nvar, neq, nnz, irow, jcol, fixed, x, res, jac, tol, maxit, maxhalf, status, iters, &
                    norm, row)
    integer, intent(in) :: nvar, neq, nnz, fixed(:), maxit, maxhalf
    integer(c_int64_t), intent(in) :: irow(:), jcol(:)
    real(c_double), intent(inout) :: x(:)
    procedure(resfn) :: res
    procedure(jacfn) :: jac
    real(c_double), intent(in) :: tol
    integer, intent(out) :: status, iters, row
    real(c_double), intent(out) :: norm
    integer, allocatable :: colmap(:)
    real(c_double), allocatable :: f(:), ft(:), jv(:), scale(:), xt(:), best(:), fbest(:), dx(:)
    real(c_double), allocatable :: at(:, :), rowmax(:), rhs(:)
    integer, allocatable :: ext(:)
    integer :: nfree, j, k, i, c, it, h
    real(c_double) :: phi0, lambda, t
    logical :: taken, any_finite

    status = NEWTON_BADSYSTEM
    iters = 0
    norm = 0
    row = 0
    allocate(colmap(nvar))
    nfree = 0
    do j = 1, nvar
      colmap(j) = 0
      if (fixed(j) == 0) then
        nfree = nfree + 1
        colmap(j) = nfree
      end if
    end do
    if (nfree /= neq) return
    do k = 1, nnz
      if (irow(k) < 1 .or. irow(k) > neq .or. jcol(k) < 1 .or. jcol(k) > nvar) return
    end do
    allocate(f(neq), ft(neq), jv(max(nnz, 1)), scale(neq), xt(nvar), best(nvar), fbest(neq), dx(neq))
    allocate(at(neq, neq), rowmax(neq), rhs(neq), ext(neq))

    if (.not. res(x, f)) then
      status = NEWTON_EVALFAILED
      return
    end if
    row = first_nonfinite(f)
    if (row /= 0) then
      status = NEWTON_NONFINITE
      return
    end if
    it = 0
    do
      iters = it
      if (.not. jac(x, jv)) then
        status = NEWTON_EVALFAILED
        return
      end if
      scale = 1
      do k = 1, nnz
        t = abs(jv(k) * x(jcol(k)))
        if (t > scale(irow(k))) scale(irow(k)) = t
      end do
      norm = maxval(abs(f) / scale)
      if (norm <= tol) then
        status = NEWTON_CONVERGED
        return
      end if
      if (it >= maxit) then
        status = NEWTON_ITERLIMIT
        return
      end if
      do k = 1, nnz
        if (.not. ieee_is_finite(jv(k))) then
          status = NEWTON_NONFINITE
          row = int(irow(k))
          return
        end if
      end do
      ! The free part of J, transposed (at(c, i) is row i's entry in free
      ! column c), rows equilibrated by their largest free entry; ext(i) is
      ! the last free column of row i that holds an entry.
      at = 0
      rowmax = 0
      ext = 0
      do k = 1, nnz
        c = colmap(jcol(k))
        if (c == 0) cycle
        i = int(irow(k))
        at(c, i) = at(c, i) + jv(k)
        rowmax(i) = max(rowmax(i), abs(jv(k)))
        ext(i) = max(ext(i), c)
      end do
      do i = 1, neq
        if (rowmax(i) == 0) then
          status = NEWTON_SINGULAR
          row = i
          return
        end if
        at(:, i) = at(:, i) / rowmax(i)
        rhs(i) = -f(i) / rowmax(i)
      end do
      call solve_rows(neq, at, ext, rhs, dx, row)
      if (row /= 0) then
        status = NEWTON_SINGULAR
        return
      end if
      if (.not. all(ieee_is_finite(dx))) then
        status = NEWTON_SINGULAR
        return
      end if
      ! The step with halving: the first length whose residuals are finite
      ! and decrease; after the last halving the shortest finite trial.
      phi0 = sum((f / scale)**2)
      lambda = 1
      taken = .false.
      any_finite = .false.
      do h = 0, maxhalf
        xt = x
        do j = 1, nvar
          if (colmap(j) > 0) xt(j) = xt(j) + lambda * dx(colmap(j))
        end do
        if (res(xt, ft)) then
          if (first_nonfinite(ft) == 0) then
            any_finite = .true.
            best = xt
            fbest = ft
            if (sum((ft / scale)**2) <= (1 - 1e-4_c_double * lambda) * phi0) then
              taken = .true.
              exit
            end if
          end if
        end if
        lambda = lambda * 0.5_c_double
      end do
      if (.not. taken .and. .not. any_finite) then
        status = NEWTON_NONFINITE
        iters = it + 1
        return
      end if
      x = best
      f = fbest
      it = it + 1
    end do
  end subroutine newton

  ! Solves A y = b by Gaussian elimination with partial pivoting, A given
  ! by rows (a(:, i) is row i) and ext(i) the last column of row i that
  ! holds an entry, so that each elimination touches only the pivot row's
  ! extent.  sing: the step at which no pivot was found (0: solved).
  subroutine solve_rows(n, a, ext, b, y, sing)
    integer, intent(in) :: n
    real(c_double), intent(inout) :: a(:, :), b(:)
    integer, intent(inout) :: ext(:)
    real(c_double), intent(out) :: y(:)
    integer, intent(out) :: sing
    integer :: k, i, p, e
    real(c_double) :: big, m, t
    real(c_double), allocatable :: tmp(:)
    allocate(tmp(n))
    sing = 0
    do k = 1, n
      p = k
      big = abs(a(k, k))
      do i = k + 1, n
        if (abs(a(k, i)) > big) then
          big = abs(a(k, i))
          p = i
        end if
      end do
      if (big == 0) then
        sing = k
        return
      end if
      if (p /= k) then
        tmp = a(:, k)
        a(:, k) = a(:, p)
        a(:, p) = tmp
        t = b(k)
        b(k) = b(p)
        b(p) = t
        i = ext(k)
        ext(k) = ext(p)
        ext(p) = i
      end if
      e = ext(k)
      do i = k + 1, n
        if (a(k, i) == 0) cycle
        m = a(k, i) / a(k, k)
        a(k, i) = 0
        if (e > k) a(k + 1:e, i) = a(k + 1:e, i) - m * a(k + 1:e, k)
        ext(i) = max(ext(i), e)
        b(i) = b(i) - m * b(k)
      end do
    end do
    do k = n, 1, -1
      e = ext(k)
      t = b(k)
      if (e > k) t = t - dot_product(a(k + 1:e, k), y(k + 1:e))
      y(k) = t / a(k, k)
    end do
  end subroutine solve_rows

  integer function first_nonfinite(v)
    real(c_double), intent(in) :: v(:)
    integer :: i
    first_nonfinite = 0
    do i = 1, size(v)
      if (.not. ieee_is_finite(v(i))) then
        first_nonfinite = i
        return
      end if
    end do
  end function first_nonfinite

end module fnewton
