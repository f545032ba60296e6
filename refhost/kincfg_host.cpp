/*
 * Gives every QVX_KINCFG argument its own byte buffer, sized from the argument table, and records
 * each one's address and byte size, plus a character length for the first five. The typed views
 * are built from those addresses and lengths, so a step that moves a buffer has to bind the views
 * again. A pass runs in this order: construct, set directory and name, call, then read the results
 * through the views or by address. The buffers belong to the object, and the guard check relies on
 * the recorded sizes matching them.
 */
#include "refhost/kincfg_host.h"

#include <cstring>

namespace refhost {

using kinrx::kKinCfgArgSpecs;
using kinrx::KINCFG_NARGS;

// Differs from the zero and blank bytes that arrays start with, so a stray clear or blank fill
// shows up in a guard.
static constexpr unsigned char kGuard = 0xA5;

// Each buffer is laid out as guard, payload, guard. The guard is counted in whole 8-byte words, so
// the payload keeps the alignment that the integer and real arguments need; guard_words = 2 puts
// 16 bytes on each side.
KinCfgHost::KinCfgHost(std::int64_t maxspl, std::size_t guard_words) : guard_(guard_words * 8) {
  store_.resize(KINCFG_NARGS);
  for (int k = 0; k < KINCFG_NARGS; ++k) {
    const auto& s = kKinCfgArgSpecs[k];
    // Spline arrays follow the capacity given by the caller, with one element more than maxspl;
    // the others take their fixed count from the table.
    std::size_t count = static_cast<std::size_t>(s.spline ? maxspl + 1 : s.count);
    std::size_t elem = s.elem;
    if (s.passed_len) elem = (k == 4) ? mechnam_len : lens_[k];
    if (k == 4) count = static_cast<std::size_t>(s.count);
    bytes_[k] = count * elem;
    store_[k].assign(bytes_[k] + 2 * guard_, 0);
    std::memset(store_[k].data(), kGuard, guard_);
    std::memset(store_[k].data() + guard_ + bytes_[k], kGuard, guard_);
    ptr_[k] = store_[k].data() + guard_;
  }
  // Character arguments start blank.
  for (int k = 0; k < KINCFG_NARGS; ++k)
    if (kKinCfgArgSpecs[k].kind == 'C') std::memset(ptr_[k], ' ', bytes_[k]);
  *static_cast<std::int64_t*>(ptr_[96]) = maxspl;
  // Must come last, once every address is final.
  rebind();
}

void KinCfgHost::rebind() { kinrx::kincfg_bind(views_, ptr_, lens_); }

// Rebuilds one character argument at a new length, padding short text with blanks and cutting long
// text: "demo" at length 32 gives 4 letters and 28 blanks. The assign can move the buffer, so the
// address is set again here and the caller must rebind. For the same reason text must not point
// into the buffer being replaced.
static void set_chr(std::vector<unsigned char>& st, std::size_t guard, std::size_t& len, void*& p,
                    std::string_view text, std::size_t newlen) {
  st.assign(newlen + 2 * guard, kGuard);
  p = st.data() + guard;
  std::memset(p, ' ', newlen);
  std::memcpy(p, text.data(), text.size() < newlen ? text.size() : newlen);
  len = newlen;
}

void KinCfgHost::set_dir(std::string_view dir, std::size_t len) {
  set_chr(store_[0], guard_, lens_[0], ptr_[0], dir, len);
  // The trailing guard is found from this size, so it has to change together with the buffer.
  bytes_[0] = len;
  rebind();
}

void KinCfgHost::set_name(std::string_view name, std::size_t len) {
  set_chr(store_[1], guard_, lens_[1], ptr_[1], name, len);
  bytes_[1] = len;
  rebind();
}

void KinCfgHost::call(std::int64_t imech, std::int64_t lustd, std::int64_t luerr) {
  *static_cast<std::int64_t*>(ptr_[5]) = imech;
  *static_cast<std::int64_t*>(ptr_[135]) = lustd;
  *static_cast<std::int64_t*>(ptr_[136]) = luerr;
  // The public lengths are picked up at each pass, but the buffers keep the size they got in the
  // constructor, so a length must not grow beyond its default.
  lens_[2] = title_len;
  lens_[3] = rcfgname_len;
  lens_[4] = mechnam_len;
  void* const kdims = ptr_[77];
  void* const kcompid = ptr_[78];
  // Redirects KDIMS and KCOMPID into the slot's columns for this pass only; slot 3, for example,
  // starts 2 * KDIMS_WORDS words into SLOTDIMS. A slot number out of range keeps the host's own
  // two arrays.
  if (keep_slots && imech >= 1 && imech <= kinrx::MAX_MECH) {
    ptr_[77] = static_cast<std::int64_t*>(ptr_[18]) + (imech - 1) * kinrx::KDIMS_WORDS;
    ptr_[78] = static_cast<std::int64_t*>(ptr_[19]) + (imech - 1) * kinrx::MAX_COMPONENTS;
  }
  call_kincfg(ptr_, lens_);
  // From here arg(78) and arg(79) give the host's own arrays again, so what a redirected pass
  // loaded is found in the slot columns.
  ptr_[77] = kdims;
  ptr_[78] = kcompid;
}

// Leaves the guards alone, but overwrites the slot arrays too, so mechanisms kept from earlier
// passes are lost.
void KinCfgHost::fill(unsigned char byte) {
  for (int k = 0; k < KINCFG_NARGS; ++k)
    if (k > 4 && k != 96 && k != 5 && k != 135 && k != 136) std::memset(ptr_[k], byte, bytes_[k]);
}

// Compares both guards byte by byte. With 16 guard bytes and an 80-byte payload, the trailing
// guard covers offsets 96 to 111. Without guards there is nothing to compare and the result is
// true; `which` is written only on damage.
bool KinCfgHost::guards_intact(std::string* which) const {
  for (int k = 0; k < KINCFG_NARGS; ++k) {
    const unsigned char* base = store_[k].data();
    for (std::size_t i = 0; i < guard_; ++i) {
      if (base[i] != kGuard || base[guard_ + bytes_[k] + i] != kGuard) {
        if (which) *which = kKinCfgArgSpecs[k].name;
        return false;
      }
    }
  }
  return true;
}

// Position in p is the argument number less one, so p[96] is argument 97. The casts must follow
// the parameter list of QVX_KINCFG: a wrong type fails to compile, but two swapped arguments of
// the same type go unnoticed. The lengths of the first five character arguments follow by value at
// the end.
void call_kincfg(void* const* p, const std::size_t* l) {
  QVX_KINCFG(static_cast<char*>(p[0]), static_cast<char*>(p[1]), static_cast<char*>(p[2]), static_cast<char*>(p[3]), static_cast<char*>(p[4]), static_cast<std::int64_t*>(p[5]), static_cast<std::int64_t*>(p[6]), static_cast<std::int64_t*>(p[7]), static_cast<std::int64_t*>(p[8]), static_cast<std::int64_t*>(p[9]), static_cast<std::int64_t*>(p[10]), static_cast<std::int64_t*>(p[11]), static_cast<std::int64_t*>(p[12]), static_cast<char*>(p[13]), static_cast<std::int64_t*>(p[14]), static_cast<double*>(p[15]), static_cast<std::int64_t*>(p[16]), static_cast<char*>(p[17]), static_cast<std::int64_t*>(p[18]), static_cast<std::int64_t*>(p[19]), static_cast<std::int64_t*>(p[20]), static_cast<std::int64_t*>(p[21]), static_cast<std::int64_t*>(p[22]), static_cast<std::int64_t*>(p[23]), static_cast<std::int64_t*>(p[24]), static_cast<std::int64_t*>(p[25]), static_cast<std::int64_t*>(p[26]), static_cast<std::int64_t*>(p[27]), static_cast<std::int64_t*>(p[28]), static_cast<std::int64_t*>(p[29]), static_cast<std::int64_t*>(p[30]), static_cast<double*>(p[31]), static_cast<double*>(p[32]), static_cast<std::int64_t*>(p[33]), static_cast<std::int64_t*>(p[34]), static_cast<std::int64_t*>(p[35]), static_cast<std::int64_t*>(p[36]), static_cast<std::int64_t*>(p[37]), static_cast<std::int64_t*>(p[38]), static_cast<std::int64_t*>(p[39]), static_cast<std::int64_t*>(p[40]), static_cast<double*>(p[41]), static_cast<std::int64_t*>(p[42]), static_cast<std::int64_t*>(p[43]), static_cast<std::int64_t*>(p[44]), static_cast<std::int64_t*>(p[45]), static_cast<std::int64_t*>(p[46]), static_cast<std::int64_t*>(p[47]), static_cast<std::int64_t*>(p[48]), static_cast<std::int64_t*>(p[49]), static_cast<std::int64_t*>(p[50]), static_cast<std::int64_t*>(p[51]), static_cast<std::int64_t*>(p[52]), static_cast<double*>(p[53]), static_cast<std::int64_t*>(p[54]), static_cast<std::int64_t*>(p[55]), static_cast<std::int64_t*>(p[56]), static_cast<std::int64_t*>(p[57]), static_cast<std::int64_t*>(p[58]), static_cast<double*>(p[59]), static_cast<double*>(p[60]), static_cast<std::int64_t*>(p[61]), static_cast<std::int64_t*>(p[62]), static_cast<std::int64_t*>(p[63]), static_cast<std::int64_t*>(p[64]), static_cast<std::int64_t*>(p[65]), static_cast<std::int64_t*>(p[66]), static_cast<double*>(p[67]), static_cast<double*>(p[68]), static_cast<std::int64_t*>(p[69]), static_cast<std::int64_t*>(p[70]), static_cast<std::int64_t*>(p[71]), static_cast<std::int64_t*>(p[72]), static_cast<std::int64_t*>(p[73]), static_cast<std::int64_t*>(p[74]), static_cast<std::int64_t*>(p[75]), static_cast<std::int64_t*>(p[76]), static_cast<std::int64_t*>(p[77]), static_cast<std::int64_t*>(p[78]), static_cast<std::int64_t*>(p[79]), static_cast<std::int64_t*>(p[80]), static_cast<char*>(p[81]), static_cast<std::int64_t*>(p[82]), static_cast<double*>(p[83]), static_cast<double*>(p[84]), static_cast<std::int64_t*>(p[85]), static_cast<double*>(p[86]), static_cast<double*>(p[87]), static_cast<double*>(p[88]), static_cast<double*>(p[89]), static_cast<double*>(p[90]), static_cast<double*>(p[91]), static_cast<double*>(p[92]), static_cast<double*>(p[93]), static_cast<char*>(p[94]), static_cast<std::int64_t*>(p[95]), static_cast<std::int64_t*>(p[96]), static_cast<std::int64_t*>(p[97]), static_cast<std::int64_t*>(p[98]), static_cast<double*>(p[99]), static_cast<std::int64_t*>(p[100]), static_cast<std::int64_t*>(p[101]), static_cast<double*>(p[102]), static_cast<double*>(p[103]), static_cast<double*>(p[104]), static_cast<char*>(p[105]), static_cast<char*>(p[106]), static_cast<char*>(p[107]), static_cast<std::int64_t*>(p[108]), static_cast<std::int64_t*>(p[109]), static_cast<char*>(p[110]), static_cast<std::int64_t*>(p[111]), static_cast<std::int64_t*>(p[112]), static_cast<std::int64_t*>(p[113]), static_cast<std::int64_t*>(p[114]), static_cast<std::int64_t*>(p[115]), static_cast<std::int64_t*>(p[116]), static_cast<std::int64_t*>(p[117]), static_cast<std::int64_t*>(p[118]), static_cast<std::int64_t*>(p[119]), static_cast<std::int64_t*>(p[120]), static_cast<std::int64_t*>(p[121]), static_cast<std::int64_t*>(p[122]), static_cast<char*>(p[123]), static_cast<char*>(p[124]), static_cast<char*>(p[125]), static_cast<char*>(p[126]), static_cast<std::int64_t*>(p[127]), static_cast<std::int64_t*>(p[128]), static_cast<double*>(p[129]), static_cast<double*>(p[130]), static_cast<double*>(p[131]), static_cast<std::int64_t*>(p[132]), static_cast<double*>(p[133]), static_cast<double*>(p[134]), static_cast<std::int64_t*>(p[135]), static_cast<std::int64_t*>(p[136]), static_cast<std::int64_t*>(p[137]), static_cast<double*>(p[138]), static_cast<double*>(p[139]), static_cast<double*>(p[140]), static_cast<double*>(p[141]), l[0], l[1], l[2], l[3], l[4]);
}

}  // namespace refhost
