! Arrays that a host allocates for the library, each with guard words on
! both sides: an array of n elements is held as w(1-NG:n+NG), its elements
! are w(1) to w(n), and w(1) is what a call hands over.  After the calls
! the guards must be as they were set: any change means that the library
! wrote past the host's array.
module guarded
  use iso_c_binding, only: c_char, c_int64_t, c_double
  implicit none
  private
  public :: NG, NGC, GUARD, GUARDC, iarr, rarr, carr, gnew, gok

  ! Guard words each side (characters for the character arrays).
  integer, parameter :: NG = 4, NGC = 32
  integer(c_int64_t), parameter :: GUARD = -6148914691236517206_c_int64_t
  character(kind=c_char), parameter :: GUARDC = achar(127)

  type :: iarr
    integer(c_int64_t), allocatable :: w(:)
    integer :: n = 0
  end type iarr
  type :: rarr
    real(c_double), allocatable :: w(:)
    integer :: n = 0
  end type rarr
  type :: carr
    character(kind=c_char), allocatable :: w(:)
    integer :: n = 0
  end type carr

  ! gnew(a, n): a fresh array of n elements (at least one), cleared (0 or
  ! blanks), with its guards set.
  interface gnew
    module procedure inew, rnew, cnew
  end interface gnew
  ! gok(a): true when both guards of a are intact.
  interface gok
    module procedure iok, rok, cok
  end interface gok

contains

  subroutine inew(a, n)
    type(iarr), intent(inout) :: a
    integer, intent(in) :: n
    if (allocated(a%w)) deallocate(a%w)
    a%n = max(n, 1)
    allocate(a%w(1 - NG:a%n + NG))
    a%w = GUARD
    a%w(1:a%n) = 0
  end subroutine inew

  subroutine rnew(a, n)
    type(rarr), intent(inout) :: a
    integer, intent(in) :: n
    if (allocated(a%w)) deallocate(a%w)
    a%n = max(n, 1)
    allocate(a%w(1 - NG:a%n + NG))
    a%w = transfer(GUARD, 1.0_c_double)
    a%w(1:a%n) = 0.0_c_double
  end subroutine rnew

  subroutine cnew(a, n)
    type(carr), intent(inout) :: a
    integer, intent(in) :: n
    if (allocated(a%w)) deallocate(a%w)
    a%n = max(n, 1)
    allocate(a%w(1 - NGC:a%n + NGC))
    a%w = GUARDC
    a%w(1:a%n) = ' '
  end subroutine cnew

  logical function iok(a)
    type(iarr), intent(in) :: a
    iok = .true.
    if (.not. allocated(a%w)) return
    iok = all(a%w(1 - NG:0) == GUARD) .and. all(a%w(a%n + 1:a%n + NG) == GUARD)
  end function iok

  logical function rok(a)
    type(rarr), intent(in) :: a
    rok = .true.
    if (.not. allocated(a%w)) return
    ! Compared bit for bit: a guard is no number.
    rok = all(transfer(a%w(1 - NG:0), GUARD, NG) == GUARD) .and. &
          all(transfer(a%w(a%n + 1:a%n + NG), GUARD, NG) == GUARD)
  end function rok

  logical function cok(a)
    type(carr), intent(in) :: a
    cok = .true.
    if (.not. allocated(a%w)) return
    cok = all(a%w(1 - NGC:0) == GUARDC) .and. all(a%w(a%n + 1:a%n + NGC) == GUARDC)
  end function cok

end module guarded
