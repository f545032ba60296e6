! The Fortran host's user-kinetics routine, written to the contract of
! include/kinrx_ukin.h (its interface block for USER_UKINRATE): the
! Langmuir-Hinshelwood rate of a bimolecular surface reaction A + B =>
! products,
!
!     r = k KA KB CA CB / (1 + KA CA + KB CB)^2
!
! with A and B the reaction's first two reactant entries, k its rate
! constant (section 5 of the argument vector V) and KA, KB the first two
! nondiscretized variables of its user class (section 10).  The library
! finds it by name through the reference host's dispatcher, among the
! symbols of the running program.
subroutine user_ukinrate(mode, mechid, ncomp, irxn, iclass, irev, revon, nr, ridx, &
                         rcoef, np, pidx, pcoef, uksect, v, rate, drate, npos, ipos, &
                         lustd, luerr, nerr, lmode, lmechid) &
                         bind(c, name="USER_UKINRATE")
  use, intrinsic :: iso_c_binding
  implicit none
  character(kind=c_char), intent(in) :: mode, mechid(16)
  integer(c_int64_t), intent(in) :: ncomp, irxn, iclass, irev, revon, nr, ridx(*), np, pidx(*)
  real(c_double), intent(in) :: rcoef(*), pcoef(*)
  integer(c_int64_t), intent(in) :: uksect(13), lustd, luerr
  real(c_double), intent(in) :: v(*)
  real(c_double), intent(inout) :: rate, drate(*)
  integer(c_int64_t), intent(inout) :: npos, ipos(*), nerr
  integer(c_size_t), value :: lmode, lmechid
  ! Sections of V: the concentrations, the rate constant, the class's
  ! nondiscretized variables.
  integer, parameter :: UK_CONC = 3, UK_K = 5, UK_CNV = 10
  integer(c_int64_t) :: pos(5)
  real(c_double) :: k, ka, kb, ca, cb, d, n

  if (nr < 2 .or. ridx(1) < 1 .or. ridx(1) > ncomp .or. ridx(2) < 1 .or. ridx(2) > ncomp .or. &
      uksect(UK_CNV + 1) - uksect(UK_CNV) < 2) then
    ! Needs two reactants and two class variables.
    nerr = nerr + 1
    return
  end if
  ! Positions in V: k, CA, CB, KA, KB.
  pos = [uksect(UK_K), uksect(UK_CONC) + ridx(1) - 1, uksect(UK_CONC) + ridx(2) - 1, &
         uksect(UK_CNV), uksect(UK_CNV) + 1]
  if (mode == 'S') then
    npos = 5
    ipos(1:5) = pos
    return
  end if
  k = v(pos(1))
  ca = v(pos(2))
  cb = v(pos(3))
  ka = v(pos(4))
  kb = v(pos(5))
  d = 1 + ka * ca + kb * cb
  n = k * ka * kb * ca * cb
  if (mode == 'R') then
    rate = n / (d * d)
  else if (mode == 'J') then
    ! In the order of the 'S' positions.
    npos = 5
    drate(1) = ka * kb * ca * cb / (d * d)
    drate(2) = k * ka * kb * cb / (d * d) - 2 * n * ka / (d * d * d)
    drate(3) = k * ka * kb * ca / (d * d) - 2 * n * kb / (d * d * d)
    drate(4) = k * kb * ca * cb / (d * d) - 2 * n * ca / (d * d * d)
    drate(5) = k * ka * ca * cb / (d * d) - 2 * n * cb / (d * d * d)
  end if
end subroutine user_ukinrate
