#include "config/reader.h"

namespace kinrx {

Reader& reader() {
  static Reader r;
  return r;
}

void kincfg_pass(KinCfg&) {}

}  // namespace kinrx
