// The configuration reader: its persistent state, the current statement
// and the hooks through which the statement handlers plug into the pass.
#pragma once

#include <string_view>

#include "common/fstr.h"
#include "config/kincfg_args.h"

namespace kinrx {

// One statement as the host's statement reader delivers it, with the unit
// and file name of the file it came from (the configuration file, or a
// mechanism file while one is read).
struct Stmt {
  fint unit = 0;
  char file[40];         // name shown in messages ("<name>.cfg")
  char words[5][4];      // five 4-character words
  char text[80];
  fint len = 0;          // length of text
  fint a = 0, b = 0;     // value columns
  fint c = 0, d = 0;     // index-field columns
  fint h1 = 0, h2 = 0;   // host words, passed back unchanged
  fint line = 0;         // running line number
  fint eof = 0;

  std::string_view word(int k) const { return {words[k - 1], 4}; }  // k = 1..5
  std::string_view txt() const { return {text, static_cast<flen>(len < 0 ? 0 : (len > 80 ? 80 : len))}; }
  std::string_view value() const { return fsub({text, 80}, a, b); }
  std::string_view index() const { return fsub({text, 80}, c, d); }
};

// Host unit of one quantity class kept by the unit set-up.
struct HostUnit {
  fint index = 0;
  fint cls = 0;
  freal factor = 1.0;
  freal offset = 0.0;
};

// Quantity classes of the unit set-up, in the order of its table.
enum UnitQty : int {
  UQ_MOLFLOW, UQ_TEMP, UQ_PRES, UQ_MOLENTH, UQ_MOLVOL, UQ_MASSFLOW, UQ_VOLFLOW, UQ_DENS, UQ_LENGTH,
  UQ_VOLUME, UQ_TIME, UQ_COUNT
};

// State kept by the reader from one call to the next.
struct Reader {
  fint cfgunit = 0;
  char cfgfile[40];      // "<CFGNAME>.cfg"
  Stmt st;               // current statement of the configuration file
  char value[40];        // word value scratch
  char unitfld[16];      // unit field scratch
  fint unitidx = 0, unitcls = 0;
  char dsname[40];       // data set name of the last system data set statement
  char rptfmtx[8];       // report-format text
  char sysid[10];        // system identifier
  fint rxndef[7] = {};   // default reaction attributes RKIND TYPE TCODE UCLASS UEXKIND rate-variable HETE
  bool dsloaded = false;   // first data-set flag: a kinetic system data set was loaded
  bool dsflag2 = false;    // second data-set flag, handed to the mechanism statement
  fint incmat = 0;       // incidence-matrix flag
  fint scalrad = 0;      // scaling-radical component (host identifier)
  fint marker = 0;       // 0 before the first kinetic-statement call, -1 after
  fint pssmode = 20;     // pseudo-steady-state mode word handed to the mechanism block
  fint kparint = 0;      // further integer passed to the kinetic-statement handler
  fint v1 = 0, v2 = 0;   // thermodynamic handler words copied into THERMO 13 and 14
  char thermwork[80];    // work field of the thermodynamic handler
  HostUnit units[UQ_COUNT];
  fint idx_c = 0, idx_f = 0, idx_k = 0, idx_r = 0;  // unit indices of C, F, K, R

  // Component, feed and output statements.
  fint flowunit = 0;     // unit index of the flow-rate statement (0: host unit)
  fint compbas = 0;      // composition basis
  fint compunit[3] = {}; // composition unit index of the molar, mass and volume flow classes
  bool sumreq = false;   // mechanism summary requested
  bool ksdreq = false;   // data set write requested
  bool mechfile = false; // a mechanism file was read in this pass
  bool rxnblock = false; // a reaction mechanism block was read in this pass
  bool end_of_read = false; // the pass reached the end-of-read processing

  // End-of-read processing.
  freal spgrav[MAX_COMPONENTS] = {};  // specific gravity of each component, kept until the next pass
};

Reader& reader();

// Boxes of the configuration statements: first to LUSTD then LUERR, with
// the "Reading "<CFGNAME>" configuration file." line.  cfg_error counts one
// error in NERR.
void cfg_error(KinCfg& a, std::initializer_list<std::string_view> lines);
void cfg_warning(KinCfg& a, std::initializer_list<std::string_view> lines);
// CFGNAME without trailing blanks.
std::string_view cfg_name(const KinCfg& a);
// LINE right-aligned in six columns, into out (at least 7 bytes).
std::string_view line6(char* out, fint line);

// What a statement handler tells the loop.
enum class Next { Read, StopReading, Return };

// Statement handlers of the reader's test order, each defined by the file
// that owns the statement.
using Handler = Next (*)(KinCfg&, Reader&, Stmt&);

#define KINRX_HANDLERS(H) \
  H(model_type) H(title) H(system_data_set) H(model_derivs) H(reactor_geometry) H(scaling_option)           \
  H(conc_scale_factor) H(heat_balance) H(calc_effective_temp) H(calc_surface_temp) H(heat_of_reaction)        \
  H(htc_params) H(catalyst_shape) H(coke_effect) H(reactor_class) H(reactor_phase) H(reactor_length)          \
  H(reactor_diameter) H(inside_diameter) H(outside_diameter) H(reactor_volume) H(default_reaction_type)       \
  H(void_fraction) H(eff_catalyst_diameter) H(catalyst_density) H(kinetic_param_source) H(stream_conc_type)   \
  H(conc_var_type) H(debug_level) H(enforce_atom_balance) H(lmtd_method) H(report_interval) H(report_format)  \
  H(reco_spline_placement) H(reco_model_name) H(default_reaction_class) H(power_func_method)                  \
  H(power_func_threshold) H(real_r1) H(real_r2) H(real_r3) H(real_r4) H(trace_level) H(number_of_splines)    \
  H(spline_point_location) H(spline_poly_order) H(number_of_reco_splines) H(reco_spline_point_location)      \
  H(reco_spline_poly_order) H(reaction_incidence_matrix) H(reaction_check_level) H(interp_point_location)    \
  H(component_list) H(reaction_mechanism) H(feed_flow_rate) H(feed_temperature) H(feed_pressure)             \
  H(feed_composition) H(interp_components) H(report_profile_components) H(component_profile)                 \
  H(filter_component_profile) H(gen_spreadsheet_profile) H(gen_ascii_ksd) H(flow_factor_outlet)              \
  H(mechanism_model) H(mechanism_summary) H(model_build_level) H(comp_names_in_summary)                      \
  H(create_binary_system) H(system_identifier)

namespace stmt {
#define KINRX_DECLARE_HANDLER(n) Next n(KinCfg&, Reader&, Stmt&);
KINRX_HANDLERS(KINRX_DECLARE_HANDLER)
#undef KINRX_DECLARE_HANDLER
}  // namespace stmt

// The kinetic option and parameter statement handler (fallback 3).  It
// reads numeric rows from st.unit and advances st.line.  accepted is set
// when the statement was taken; ierr non-zero when it found errors.
void KPARSTMT(KinCfg& a, Reader& r, Stmt& st, fint& accepted, fint& ierr);

// Handlers the kinetic-statement handler passes statements to: the
// user-kinetics statements (first word "USER") and the activity-class
// statements (first word "ACTI").  Same protocol as KPARSTMT.
void USRSTMT(KinCfg& a, Reader& r, Stmt& st, fint& accepted, fint& ierr);
void ACTSTMT(KinCfg& a, Reader& r, Stmt& st, fint& accepted, fint& ierr);

// The end-of-read processing of a pass without reading errors.
void kincfg_end_of_read(KinCfg& a, Reader& r);

// Steps of the end-of-read processing: the network post-processing and the
// activity classes (ierr counts their errors), the reaction-set checks, and
// the kinetic summary file.
void KINPOST(KinCfg& a, Reader& r, fint& ierr);
void ACTCLS(KinCfg& a, Reader& r, fint& ierr);
void KINRCHK(KinCfg& a, Reader& r, fint& ierr);
void KINSUMRPT(KinCfg& a, Reader& r, fint& ierr);

// Closes the configuration file of the pass; false (with its box) when
// the close failed.
bool kincfg_close(KinCfg& a, Reader& r);

// One configuration pass over the bound arguments.
void kincfg_pass(KinCfg& a);

}  // namespace kinrx
