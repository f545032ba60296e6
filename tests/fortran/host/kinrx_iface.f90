! Explicit interfaces of the library's exports and of the reference host's
! routines, as a host written in Fortran declares them: the exports are
! upper-case and undecorated (bind(C, name=...)), every argument is passed
! by address, integers are integer(8) and reals real(8), and the lengths of
! the character arguments follow all explicit arguments as integer(c_size_t)
! values, in the order of the character arguments.  Arguments a routine
! does not read are declared as one integer word.  Logical words that the
! library writes are -1 for true, so they are integers here too.
module kinrx_iface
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

    ! The model check: 37 arguments by address (only the model name, the
    ! mechanism set name, CFGOPT, KINOPT, NEXT, the units and the error
    ! counter are read), then the lengths of arguments 1 and 20.
    subroutine QVX_KINCHK(MODEL, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, &
        A17, A18, A19, MECHSET, CFGOPT, KINOPT, A23, A24, A25, A26, A27, A28, A29, A30, A31, NEXT, &
        A33, A34, LUSTD, LUERR, NERR, LMODEL, LMECHSET) bind(C, name='QVX_KINCHK')
      import :: c_char, c_int64_t, c_size_t
      character(kind=c_char) :: MODEL(*), MECHSET(*)
      integer(c_int64_t) :: A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, A17, &
        A18, A19, A23, A24, A25, A26, A27, A28, A29, A30, A31, A33, A34
      integer(c_int64_t) :: CFGOPT(*), KINOPT(*)
      integer(c_int64_t) :: NEXT, LUSTD, LUERR, NERR
      integer(c_size_t), value :: LMODEL, LMECHSET
    end subroutine QVX_KINCHK

    ! Names and start values of the user-kinetics variables and equations:
    ! 25 arguments, then the lengths of arguments 1, 3, 15, 16, 17 and 18.
    ! The lists 16 to 18, 21 and 22 are completed in place.
    subroutine PROCUSER(CFGNAME, NRXN, RXNNAM, RXNREC, USRCLS, NCLS, USRCNT2, USRCNT3, USRCNT4, &
        USRCNT5, USRCNT6, USRKEY1, USRKEY2, USRKEY3, USRNAM1, USRNAM2, USRNAM3, USRNAM4, USRKEY4, &
        USRKEY5, USRVAL, USRVAL2, IERR, LUSTD, LUERR, L1, L3, L15, L16, L17, L18) &
        bind(C, name='PROCUSER')
      import :: c_char, c_int64_t, c_double, c_size_t
      character(kind=c_char) :: CFGNAME(*), RXNNAM(*), USRNAM1(*), USRNAM2(*), USRNAM3(*), USRNAM4(*)
      integer(c_int64_t) :: NRXN, NCLS, USRCNT2, USRCNT3, USRCNT4, USRCNT5, USRCNT6, IERR, LUSTD, LUERR
      integer(c_int64_t) :: RXNREC(*), USRCLS(*), USRKEY1(*), USRKEY2(*), USRKEY3(*), USRKEY4(*), &
        USRKEY5(*)
      real(c_double) :: USRVAL(*), USRVAL2(*)
      integer(c_size_t), value :: L1, L3, L15, L16, L17, L18
    end subroutine PROCUSER

    ! The stirred tank's layout: 17 arguments.
    subroutine CSTRVIDX(NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, NGRP, CFGOPT, KINOPT, &
        RXNREC, USRCLS, NVAR, NVIDX, VIDXTAB, GPTR, GIDX) bind(C, name='CSTRVIDX')
      import :: c_int64_t
      integer(c_int64_t) :: NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, NGRP, NVAR, NVIDX
      integer(c_int64_t) :: CFGOPT(*), KINOPT(*), RXNREC(*), USRCLS(*), VIDXTAB(*), GPTR(*), GIDX(*)
    end subroutine CSTRVIDX

    ! The stirred tank's structure: 66 arguments.  NNZ is the capacity of
    ! IROW, JCOL and the side lists on entry; with NERR = 20 on return it is
    ! the capacity needed.
    subroutine CSTRNMAS(NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, THERMO, GENOPT, &
        CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, &
        SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, EXGPTR, &
        EXGIDX, ACTPTR, ACTLST, USRCLS, A36, ATOMCNT, A38, NEQ, NNZ, GNZPTR, IROW, JCOL, VIDXTAB, &
        GPTR, GIDX, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, &
        SGPTR, SGIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR) bind(C, name='CSTRNMAS')
      import :: c_int64_t, c_double
      integer(c_int64_t) :: NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, A36, A38, NEQ, &
        NNZ, LIWK, LRWK, LUSTD, LUERR, NERR
      integer(c_int64_t) :: THERMO(*), GENOPT(*), CFGOPT(*), KINOPT(*), RXNREC(*), INTRPTR(*), &
        INTPPTR(*), INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), EXTRXN(*), EXTNGR(*), EXGPTR(*), EXGIDX(*), ACTPTR(*), &
        ACTLST(*), USRCLS(*), GNZPTR(*), IROW(*), JCOL(*), VIDXTAB(*), GPTR(*), GIDX(*), SGRPW(*), &
        SAPTR(*), SAIDX(*), SBIDX(*), SCPTR(*), SCIDX(*), SDIDX(*), SEPTR(*), SEIDX(*), SFPTR(*), &
        SFIDX(*), SGPTR(*), SGIDX(*), IWORK(*)
      real(c_double) :: INTRCOEF(*), INTPCOEF(*), ORDEXP(*), ATOMCNT(*), RWORK(*)
    end subroutine CSTRNMAS

    ! The stirred tank's start values: 68 arguments, then the length of the
    ! mode letter.
    subroutine CSTRINI(MODE, X, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, THERMO, &
        GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF, &
        SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, EXTNGR, &
        EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, FEED, SPEC, TREF, &
        RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, USRINI1, USRINI2, A52, KINRPAR, EPS, NVAR, A56, &
        VIDXTAB, GPTR, GIDX, SFPTR, SFIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, NERR, LMODE) &
        bind(C, name='CSTRINI')
      import :: c_char, c_int64_t, c_double, c_size_t
      character(kind=c_char) :: MODE(*)
      integer(c_int64_t) :: NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, A52, NVAR, A56, &
        LIWK, LRWK, LUSTD, LUERR, NERR
      integer(c_int64_t) :: THERMO(*), GENOPT(*), CFGOPT(*), KINOPT(*), RXNREC(*), INTRPTR(*), &
        INTPPTR(*), INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), EXTRXN(*), EXTNGR(*), EXGPTR(*), EXGIDX(*), ACTPTR(*), &
        ACTLST(*), USRCLS(*), COMPTAB(*), VIDXTAB(*), GPTR(*), GIDX(*), SFPTR(*), SFIDX(*), IWORK(*)
      real(c_double) :: X(*), INTRCOEF(*), INTPCOEF(*), ORDEXP(*), EXGMUL(*), MWCOMP(*), ATOMCNT(*), &
        FEED(*), SPEC(*), TREF, RXNLNA(*), RXNEA(*), KEQCOF(*), KEQMUL(*), RXNTEXP(*), USRINI1(*), &
        USRINI2(*), KINRPAR(*), EPS, RWORK(*)
      integer(c_size_t), value :: LMODE
    end subroutine CSTRINI

    ! The evaluation entry: 89 arguments, then the lengths of RPTTXT,
    ! MODTTL, MODDESC and MECHID.  Arguments 7 to 13 and 60 are not read.
    subroutine RXR_INTERFACE(NVL, NRPT, NJPT, X, F, JACV, A7, A8, A9, A10, A11, A12, A13, IREQ, &
        RPTTXT, MODTTL, MODDESC, MECHID, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, &
        NVPT, NGLB, THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, &
        INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, &
        EXTRXN, EXTNGR, EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, ATOMCNT, &
        A60, KINRPAR, VIDXTAB, GPTR, GIDX, GNZPTR, IROW, JCOL, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, &
        SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, SGPTR, DUTAB, DUWRK, EPS, LIWK, IWORK, LRWK, &
        RWORK, LUSTD, LUERR, NERR, LRPTTXT, LMODTTL, LMODDESC, LMECHID) &
        bind(C, name='RXR_INTERFACE')
      import :: c_char, c_int64_t, c_double, c_size_t
      character(kind=c_char) :: RPTTXT(*), MODTTL(*), MODDESC(*), MECHID(*)
      integer(c_int64_t) :: NVL, NRPT, NJPT, A7, A8, A9, A10, A11, A12, A13, IREQ, NCOMP, NRXN, &
        NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, NVPT, NGLB, A60, LIWK, LRWK, LUSTD, LUERR, NERR
      integer(c_int64_t) :: THERMO(*), GENOPT(*), CFGOPT(*), KINOPT(*), RXNREC(*), INTRPTR(*), &
        INTPPTR(*), INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), EXTRXN(*), EXTNGR(*), EXGPTR(*), EXGIDX(*), ACTPTR(*), &
        ACTLST(*), USRCLS(*), COMPTAB(*), VIDXTAB(*), GPTR(*), GIDX(*), GNZPTR(*), IROW(*), JCOL(*), &
        SGRPW(*), SAPTR(*), SAIDX(*), SBIDX(*), SCPTR(*), SCIDX(*), SDIDX(*), SEPTR(*), SEIDX(*), &
        SFPTR(*), SFIDX(*), SGPTR(*), DUTAB(*), IWORK(*)
      real(c_double) :: X(*), F(*), JACV(*), INTRCOEF(*), INTPCOEF(*), ORDEXP(*), EXGMUL(*), &
        MWCOMP(*), ATOMCNT(*), KINRPAR(*), DUWRK(*), EPS, RWORK(*)
      integer(c_size_t), value :: LRPTTXT, LMODTTL, LMODDESC, LMECHID
    end subroutine RXR_INTERFACE

    ! Host routines of the reference host: unit numbers, opening and closing
    ! a file on a unit, and the properties of a mixture.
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
    ! Liquid (XL) and vapour (XV) properties at T and P into the 20-word
    ! vectors PROPL and PROPV (word 2 molar volume, word 3 molar enthalpy);
    ! PHASE +1 vapour, -1 liquid; W1 to W3 receive N values each.
    subroutine QVM_THERMO(THERMO, PHASE, N, IDS, XL, XV, T, P, PROPL, PROPV, W1, W2, W3, W4, IERR) &
        bind(C, name='QVM_THERMO')
      import :: c_int64_t, c_double
      integer(c_int64_t) :: THERMO(*), PHASE, N, IDS(*), IERR
      real(c_double) :: XL(*), XV(*), T, P, PROPL(*), PROPV(*), W1(*), W2(*), W3(*), W4(*)
    end subroutine QVM_THERMO

    ! The collocation tables: the index table DUTAB (17 words) for NE
    ! elements of NP interior points, with N0 and N1 nodes at the element
    ! ends, then the work array DUWRK (DUTAB(17) - 1 words) on the element
    ! boundaries ZGRID(0:NE) with the Jacobi weights ALPHA and BETA.
    subroutine DUIDX(NE, NP, N0, N1, DUTAB) bind(C, name='DUIDX')
      import :: c_int64_t
      integer(c_int64_t) :: NE, NP, N0, N1, DUTAB(*)
    end subroutine DUIDX
    subroutine DU_INI(NE, ZGRID, ALPHA, BETA, DUTAB, DUWRK) bind(C, name='DU_INI')
      import :: c_int64_t, c_double
      integer(c_int64_t) :: NE, DUTAB(*)
      real(c_double) :: ZGRID(*), ALPHA, BETA, DUWRK(*)
    end subroutine DU_INI

    ! Units of measure: the index of a unit name, the host's unit of the
    ! name's quantity class (its label and index), and a value converted
    ! from one unit index to another.
    subroutine QVM_EUCINDEX(NAME, INDEX, IERR, LNAME) bind(C, name='QVM_EUCINDEX')
      import :: c_char, c_int64_t, c_size_t
      character(kind=c_char) :: NAME(*)
      integer(c_int64_t) :: INDEX, IERR
      integer(c_size_t), value :: LNAME
    end subroutine QVM_EUCINDEX
    subroutine QVM_EUCDEF(NAME, LABEL, INDEX, IERR, LNAME, LLABEL) bind(C, name='QVM_EUCDEF')
      import :: c_char, c_int64_t, c_size_t
      character(kind=c_char) :: NAME(*), LABEL(*)
      integer(c_int64_t) :: INDEX, IERR
      integer(c_size_t), value :: LNAME, LLABEL
    end subroutine QVM_EUCDEF
    subroutine QVM_EUCX(IFROM, ITO, VALUE, RESULT, IERR) bind(C, name='QVM_EUCX')
      import :: c_int64_t, c_double
      integer(c_int64_t) :: IFROM, ITO, IERR
      real(c_double) :: VALUE, RESULT
    end subroutine QVM_EUCX
  end interface

  ! The axial families' layout, structure and start exports share their
  ! argument lists.
  abstract interface
    ! Layout: 18 arguments.
    subroutine axial_layout_export(NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, NGRP, CFGOPT, &
        KINOPT, RXNREC, USRCLS, NVL, NGLB, NVIDX, VIDXTAB, GPTR, GIDX) bind(C)
      import :: c_int64_t
      integer(c_int64_t) :: NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, NGRP, NVL, NGLB, NVIDX
      integer(c_int64_t) :: CFGOPT(*), KINOPT(*), RXNREC(*), USRCLS(*), VIDXTAB(*), GPTR(*), GIDX(*)
    end subroutine axial_layout_export

    ! Structure: 71 arguments.  NNZ is the capacity of IROW, JCOL and the
    ! side lists on entry; on return with NERR = 20 the capacity needed.
    ! LIWK is the length of IWORK; on return with NERR = 10 the length
    ! needed.  Argument 37 is the host component identifiers for the
    ! trickle bed (its flash reads them) and not read by the others.
    subroutine axial_structure_export(NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, A9, &
        THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, &
        INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP, EXTRXN, &
        EXTNGR, EXGPTR, EXGIDX, ACTPTR, ACTLST, USRCLS, COMPID, ATOMCNT, NVPT, NGLB, NVAR, NEQ, VIDXTAB, &
        GPTR, GIDX, NNZ, GNZPTR, IROW, JCOL, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, &
        SEIDX, SFPTR, SFIDX, SGPTR, SGIDX, DUTAB, DUWRK, LIWK, IWORK, LRWK, RWORK, LUSTD, LUERR, &
        NERR) bind(C)
      import :: c_int64_t, c_double
      integer(c_int64_t) :: NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, A9, NVPT, &
        NGLB, NVAR, NEQ, NNZ, LIWK, LRWK, LUSTD, LUERR, NERR, COMPID(*)
      integer(c_int64_t) :: THERMO(*), GENOPT(*), CFGOPT(*), KINOPT(*), RXNREC(*), INTRPTR(*), &
        INTPPTR(*), INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), EXTRXN(*), EXTNGR(*), EXGPTR(*), EXGIDX(*), ACTPTR(*), &
        ACTLST(*), USRCLS(*), VIDXTAB(*), GPTR(*), GIDX(*), GNZPTR(*), IROW(*), JCOL(*), SGRPW(*), &
        SAPTR(*), SAIDX(*), SBIDX(*), SCPTR(*), SCIDX(*), SDIDX(*), SEPTR(*), SEIDX(*), SFPTR(*), &
        SFIDX(*), SGPTR(*), SGIDX(*), DUTAB(*), IWORK(*)
      real(c_double) :: INTRCOEF(*), INTPCOEF(*), ORDEXP(*), ATOMCNT(*), DUWRK(*), RWORK(*)
    end subroutine axial_structure_export

    ! Start values: 72 arguments, then the length of the mode letter.
    subroutine axial_start_export(MODE, X, NE, NCP, NVPT, NGLB, NCOMP, NRXN, NREV, NEXT, NEXTCF, &
        NEXGRP, NTEXP, NACTCL, THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, &
        INTPIDX, INTRCOEF, INTPCOEF, SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, &
        ORDEXP, EXTRXN, EXTNGR, EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS, COMPTAB, MWCOMP, &
        ATOMCNT, FEED, SPEC, TREF, RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, USRINI1, USRINI2, A56, &
        KINRPAR, EPS, A59, A60, VIDXTAB, GPTR, GIDX, SFPTR, SFIDX, LIWK, IWORK, LRWK, RWORK, LUSTD, &
        LUERR, NERR, LMODE) bind(C)
      import :: c_char, c_int64_t, c_double, c_size_t
      character(kind=c_char) :: MODE(*)
      integer(c_int64_t) :: NE, NCP, NVPT, NGLB, NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, &
        NACTCL, A56, A59, A60, LIWK, LRWK, LUSTD, LUERR, NERR
      integer(c_int64_t) :: THERMO(*), GENOPT(*), CFGOPT(*), KINOPT(*), RXNREC(*), INTRPTR(*), &
        INTPPTR(*), INTRIDX(*), INTPIDX(*), SPRPTR(*), SPRRXN(*), SPRPOS(*), SPPPTR(*), SPPRXN(*), &
        SPPPOS(*), ORDPTR(*), ORDIDX(*), EXTRXN(*), EXTNGR(*), EXGPTR(*), EXGIDX(*), ACTPTR(*), &
        ACTLST(*), USRCLS(*), COMPTAB(*), VIDXTAB(*), GPTR(*), GIDX(*), SFPTR(*), SFIDX(*), IWORK(*)
      real(c_double) :: X(*), INTRCOEF(*), INTPCOEF(*), ORDEXP(*), EXGMUL(*), MWCOMP(*), ATOMCNT(*), &
        FEED(*), SPEC(*), TREF, RXNLNA(*), RXNEA(*), KEQCOF(*), KEQMUL(*), RXNTEXP(*), USRINI1(*), &
        USRINI2(*), KINRPAR(*), EPS, RWORK(*)
      integer(c_size_t), value :: LMODE
    end subroutine axial_start_export
  end interface

  ! The tube (classes 51, 52, 53, 56), the trickle bed (class 57) and the
  ! bubbling bed (class 58).
  procedure(axial_layout_export), bind(C, name='PFRVIDX') :: PFRVIDX
  procedure(axial_structure_export), bind(C, name='PFRASDR') :: PFRASDR
  procedure(axial_start_export), bind(C, name='PFRINI') :: PFRINI
  procedure(axial_layout_export), bind(C, name='TBRVIDX') :: TBRVIDX
  procedure(axial_structure_export), bind(C, name='TBRASDR') :: TBRASDR
  procedure(axial_start_export), bind(C, name='TBRINI') :: TBRINI
  procedure(axial_layout_export), bind(C, name='BFBVIDX') :: BFBVIDX
  procedure(axial_structure_export), bind(C, name='BFBASDR') :: BFBASDR
  procedure(axial_start_export), bind(C, name='BFBINI') :: BFBINI
end module kinrx_iface
