! Reference output of gfortran's edit descriptors and list-directed
! output.  Reads lines from standard input:
!   R <real>      the real under every real descriptor of the table
!   I <integer>   the integer under every integer descriptor
!   L             lines of tabs, skips, character fields and mixed items
! and writes the formatted lines to standard output.
program fmtref
  implicit none
  character(len=200) :: line
  character(len=6) :: c6
  real(8) :: x
  integer(8) :: n
  integer :: ios

  do
    read(*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    select case (line(1:1))
    case ('R')
      read(line(3:), *) x
      write(*, '(F10.3,"|",F5.2,"|",F4.2,"|",F3.2,"|",F6.0,"|",F2.0,"|",F8.5,"|",F0.3)') &
        x, x, x, x, x, x, x, x
      write(*, '(E12.4,"|",E10.4,"|",E9.4,"|",E15.7,"|",1PE12.4,"|",1PE10.3,"|",1PE15.7,0P)') &
        x, x, x, x, x, x, x
      write(*, '(G12.4,"|",G10.3,"|",G8.3)') x, x, x
      write(*, *) x
      write(*, *) 'x =', x, ' n', x
    case ('I')
      read(line(3:), *) n
      write(*, '(I6,"|",I3,"|",I1,"|",I6.4,"|",I3.0,"|",I20,"|",I0)') n, n, n, n, n, n, n
      write(*, *) n
      write(*, *) 'n=', n, 'a', 'b', n
    case ('L')
      write(*, '(A,T3,A,T10,A,T2,A)') 'abcdef', 'XY', 'end', 'Q'
      write(*, '(A,3X,A,2X)') 'ab', 'c'
      write(*, '(T5,I3,T1,A)') 7_8, 'z'
      c6 = 'ab'
      write(*, '(A,"|",A4,"|",A8,"|",A2,"|")') c6, 'abc', 'abc', 'abc'
      write(*, '(A,I4,T3,F6.2,2X,E10.3)') 'Label', 12_8, 3.14159d0, -2.5d-3
      write(*, *) 'Interpolating ', 3_8, ' Data Points'
      write(*, *) '     ', 0_8, 1.5d0, 2_8
      write(*, *) 'a', 'b', 1.0d0, 2.0d0, 'c'
    end select
  end do
end program fmtref
