! A host program in Fortran that solves one reactor block the way the host
! simulator does, calling the library only through explicit interfaces
! (module kinrx_iface) with arrays it allocates itself, each with guard
! words on both sides (module guarded).
!
!   fhost_solve DIR NAME padded|short
!
! The host's order of calls: QVX_KINCFG (mechanism slot 1, kept by the
! host), QVX_KINCHK, PROCUSER when the configuration has user kinetics,
! RXR_INTERFACE request 1, for the axial families DUIDX and DU_INI, the
! family's layout export, its structure export (started with small arrays
! and grown on the capacity codes), its start export ('B', the host's
! specifications, another letter, the specifications again), Newton's
! method on requests 2 and 7 (module fnewton), and request 5 for the
! report.  The stirred tank (class 54), the tubes (51, 52, 56), the
! trickle bed (57) and the bubbling bed (58) are solved (module families);
! the host's choices are those of the reference host's driver
! (refhost/driver*.cpp): the same fixed variables with the same values and
! the same tolerances.
!
! The message units are the reference host's: "STD" and "ERR" are opened
! on DIR/NAME.std and DIR/NAME.err, and the messages are read back from
! the latter; the report unit "RPT" is opened on DIR/NAME.rpt for request
! 5.  "padded" passes every character argument blank-padded to its full
! length, "short" at its length without trailing blanks (the directory,
! the names, the titles and the mechanism identifier).
!
! Writes DIR/NAME.fvar, one line per variable: position, "fixed" or
! "free", value.  Prints NERR, the structure calls and the capacity codes
! they answered, the Newton outcome, the number of message lines and
! whether every guard is intact.  Exits 0 converged, 1 configuration
! errors (or a block that cannot be solved as configured), 2 no
! convergence, 3 a damaged guard.
program fhost_solve
  use iso_c_binding, only: c_char, c_int64_t, c_double, c_size_t
  use kinrx_iface, only: QVM_INT, QVM_OPEN, QVM_CLOSE, QVX_KINCHK
  use kincfg_store
  use fnewton
  use fblock
  use families
  implicit none
  character(len=16) :: mode
  character(len=24) :: bad
  character(len=200) :: line
  integer(c_int64_t) :: ierr
  integer(c_size_t) :: lset
  integer :: u, nlines, status, iters, row, nfixed, k, rc
  real(c_double) :: norm
  real(c_double), allocatable :: xs(:)
  logical :: ok

  call get_command_argument(1, dir)
  call get_command_argument(2, name)
  call get_command_argument(3, mode)
  short = trim(mode) == 'short'
  call store_begin(dir, name, short, lustd, luerr)
  lurpt = QVM_INT('RPT', 3_c_size_t)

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
  else
    if (.not. select_family(CFGOPT(5))) then
      write(line, '(A,I0,A)') ' fhost_solve: reactor class ', CFGOPT(5), ' is not solved by this host.'
      call say(line)
      rc = 1
    end if
  end if
  if (rc == 0) then
    call bind_config()
    if (.not. user_lists()) rc = 1
  end if
  if (rc == 0) then
    ! Request 1 first: the context holds the block's mechanism identifier
    ! before any export may call user kinetics.
    ierr = call_interface(1_c_int64_t)
    if (.not. (fam_layout() .and. fam_structure())) then
      rc = 1
    else if (.not. fam_start('B')) then
      rc = 1
    else
      call fam_specify()
      if (.not. fam_start('I')) then
        rc = 1
      else
        call fam_specify()
      end if
    end if
    write(*, '(A,I0)') 'STRUCTURE CALLS ', nstruct
    write(*, '(2A)') 'CAPACITY CODES ', trim(codes)
  end if

  if (rc == 0) then
    call fam_roles()
    allocate(fixed(nvar))
    call decide_fixed(int(nvar), int(neq), int(nnz), irow%w(1:nnz), jcol%w(1:nnz), role, fixed, nfixed, ok)
    if (.not. ok) then
      write(line, '(3A,I0,A,I0,A,I0,A)') ' The ', trim(fam%what), ' block: the host fixes ', nfixed, &
          ' of the ', nvar, ' variables; ', neq, ' equations.'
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
    deallocate(xs)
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
  nlines = count_lines(trim(dir) // trim(name) // '.err')
  write(*, '(A,I0)') 'MESSAGE LINES ', nlines

  bad = damaged()
  if (bad /= '') then
    write(*, '(2A)') 'GUARD DAMAGED ', trim(bad)
    stop 3, quiet=.true.
  end if
  write(*, '(A)') 'GUARDS INTACT'
  if (rc /= 0) stop rc, quiet=.true.
end program fhost_solve

