// Test support: one RXR_INTERFACE call from named arrays.  A fixture
// points the members at its own arrays (unset lists pass a zero word) and
// calls `call(request)`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/rxr_interface.h"

namespace kinrx_test {

// Gathers the long argument list of RXR_INTERFACE into members with defaults, so that a test sets
// just what its request reads. Scalars are held by value and passed by address, so what the
// routine stores in them can be read from the members afterwards. Arrays are borrowed pointers
// that the test owns and must keep alive through `call`, which swaps each null one for a shared
// block of zeros.
struct RxrCall {
  using I = std::int64_t;
  I nvl = 0, nrpt = 0, njpt = 0, ireq = 0;
  double *x = nullptr, *f = nullptr, *jacv = nullptr;
  // The size of each string is passed as its text length, here 48, 32, 10 and 4, so assigning
  // another string changes the length the routine sees.
  std::string rpttxt = std::string(48, ' '), modttl = std::string(32, ' '), moddesc = "Test block",
              mechid = "MECH";
  I ncomp = 0, nrxn = 0, nrev = 0, next = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0, nvpt = 0, nglb = 0;
  I *thermo = nullptr, *genopt = nullptr, *cfgopt = nullptr, *kinopt = nullptr, *rxnrec = nullptr;
  I *intrptr = nullptr, *intpptr = nullptr, *intridx = nullptr, *intpidx = nullptr;
  double *intrcoef = nullptr, *intpcoef = nullptr;
  I *sprptr = nullptr, *sprrxn = nullptr, *sprpos = nullptr, *sppptr = nullptr, *spprxn = nullptr,
    *spppos = nullptr;
  I *ordptr = nullptr, *ordidx = nullptr;
  double* ordexp = nullptr;
  I *extrxn = nullptr, *extngr = nullptr, *exgptr = nullptr, *exgidx = nullptr;
  double* exgmul = nullptr;
  I *actptr = nullptr, *actlst = nullptr, *usrcls = nullptr, *comptab = nullptr;
  double *mwcomp = nullptr, *atomcnt = nullptr, *kinrpar = nullptr;
  I *vidxtab = nullptr, *gptr = nullptr, *gidx = nullptr, *gnzptr = nullptr, *irow = nullptr, *jcol = nullptr,
    *sgrpw = nullptr;
  I *saptr = nullptr, *saidx = nullptr, *sbidx = nullptr, *scptr = nullptr, *scidx = nullptr, *sdidx = nullptr,
    *septr = nullptr, *seidx = nullptr, *sfptr = nullptr, *sfidx = nullptr, *sgptr = nullptr;
  I* dutab = nullptr;
  double* duwrk = nullptr;
  double eps = 1e-4;
  I liwk = 0;
  I* iwork = nullptr;
  I lrwk = 0;
  double* rwork = nullptr;
  // `call` does not reset nerr, so a count from one request is still there when the next starts.
  I lustd = 0, luerr = 0, nerr = 0;

  void call(I request) {
    // Both blocks are static and serve all unset lists in every call, so a list whose output
    // matters needs its own array, and an unset one must need at most 1024 words.
    static I zero[1024] = {};  // stands for any block a test leaves unset (THERMO, GENOPT, ...)
    static double rzero[1024] = {};
    const auto i = [](I* p) { return p != nullptr ? p : zero; };
    const auto r = [](double* p) { return p != nullptr ? p : rzero; };
    ireq = request;
    // The arguments given as plain `zero` have no member, so a test cannot supply them.
    RXR_INTERFACE(&nvl, &nrpt, &njpt, r(x), r(f), r(jacv), zero, zero, zero, zero, zero, zero, zero, &ireq,
                  rpttxt.data(), modttl.data(), moddesc.data(), mechid.data(), &ncomp, &nrxn, &nrev, &next,
                  &nextcf, &nexgrp, &ntexp, &nactcl, &nvpt, &nglb, i(thermo), i(genopt), i(cfgopt), i(kinopt),
                  i(rxnrec), i(intrptr), i(intpptr), i(intridx), i(intpidx), r(intrcoef), r(intpcoef), i(sprptr),
                  i(sprrxn), i(sprpos), i(sppptr), i(spprxn), i(spppos), i(ordptr), i(ordidx), r(ordexp),
                  i(extrxn), i(extngr), i(exgptr), i(exgidx), r(exgmul), i(actptr), i(actlst), i(usrcls),
                  i(comptab), r(mwcomp), r(atomcnt), zero, r(kinrpar), i(vidxtab), i(gptr), i(gidx), i(gnzptr),
                  i(irow), i(jcol), i(sgrpw), i(saptr), i(saidx), i(sbidx), i(scptr), i(scidx), i(sdidx),
                  i(septr), i(seidx), i(sfptr), i(sfidx), i(sgptr), i(dutab), r(duwrk), &eps, &liwk, i(iwork),
                  &lrwk, r(rwork), &lustd, &luerr, &nerr, rpttxt.size(), modttl.size(), moddesc.size(),
                  mechid.size());
  }
};

}  // namespace kinrx_test
