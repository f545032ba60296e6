// kinrx: the reference host program.
//
//   kinrx COMMAND [--units SI|ENGLISH|REFERENCE] [--user-lib LIB]... PATH/NAME
//   kinrx --help
//
// A run works on the configuration NAME in the directory PATH.  Before
// anything else it makes sure PATH is a directory it can write in; then it
// opens the history file PATH/NAME.his (the "ERR" unit), removes the outputs
// that a previous run of the same configuration left, and runs the command.
// Messages appear once on the terminal (the "STD" unit); the history keeps
// them all.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "refhost/dispatch.h"
#include "refhost/driver.h"
#include "refhost/driver_tank.h"
#include "refhost/driver_bfb.h"
#include "refhost/driver_trickle.h"
#include "refhost/driver_tube.h"
#include "refhost/files.h"
#include "refhost/kincfg_host.h"
#include "refhost/kinchk_host.h"
#include "refhost/messages.h"
#include "refhost/text.h"
#include "refhost/unittab.h"
#include "refhost/units.h"

namespace {

namespace fs = std::filesystem;

// Exit codes every command shares.  A command adds its own in its table row.
constexpr int kExitErrors = 1;  // errors counted, or PATH missing or not writable
constexpr int kExitUsage = 2;   // no command, an unknown one, a bad option or argument

// PATH/ and NAME of a run.
struct Target {
  std::string dir;   // empty (the working directory) or ending in a separator
  std::string name;  // without ".cfg"
};

int check(const Target& t);
int solve(const Target& t);
std::int64_t read_configuration(refhost::KinCfgHost& host, const Target& t, std::int64_t lustd, std::int64_t luerr);

// The commands, one row each, in the order --help lists them.  A command
// runs once PATH has been checked, the history file opened and its outputs
// of the previous run removed.
struct Command {
  const char* name;
  int (*run)(const Target& t);
  const char* outputs;  // extensions of the files it writes and replaces, blank-separated
  const char* help;     // what it does; lines separated by '\n'
  const char* exits;    // its exit codes
};
const Command kCommands[] = {
    {"check", check, "kin",
     "read PATH/NAME.cfg (with the .mch and .ksd files it names), show the\n"
     "messages and leave the .kin and .ksd files the configuration asks for",
     "0 no error counted, 1 errors counted"},
    {"solve", solve, "kin rpt var",
     "read PATH/NAME.cfg as check does, then solve the reactor block by\n"
     "Newton's method; write its report to PATH/NAME.rpt and the variable\n"
     "listing (position, block, component or reaction, fixed or free,\n"
     "value) to PATH/NAME.var",
     "0 converged, 1 configuration errors, 2 no convergence"},
};

// The blank-separated words of a list.
std::vector<std::string_view> words(std::string_view list) {
  std::vector<std::string_view> w;
  for (std::size_t p = 0; p < list.size();) {
    const std::size_t b = list.find(' ', p);
    const std::size_t e = b == std::string_view::npos ? list.size() : b;
    if (e > p) w.push_back(list.substr(p, e - p));
    p = e + 1;
  }
  return w;
}

void usage(std::FILE* f) {
  std::fputs("usage: kinrx COMMAND [--units SI|ENGLISH|REFERENCE] [--user-lib LIB]... PATH/NAME\n"
             "       kinrx --help\n"
             "\n"
             "commands:\n",
             f);
  for (const Command& c : kCommands) {
    std::fprintf(f, "  %-8s", c.name);
    for (const char* p = c.help; *p != '\0';) {
      const char* nl = std::strchr(p, '\n');
      const int n = static_cast<int>(nl != nullptr ? nl - p : static_cast<std::ptrdiff_t>(std::strlen(p)));
      std::fprintf(f, "%s%.*s\n", p == c.help ? "" : "          ", n, p);
      p += n + (nl != nullptr ? 1 : 0);
    }
    std::fprintf(f, "          replaces");
    for (std::string_view ext : words(c.outputs))
      std::fprintf(f, " PATH/NAME.%.*s", static_cast<int>(ext.size()), ext.data());
    std::fprintf(f, " of an earlier run\n          exit %s\n", c.exits);
  }
  std::fputs("\n"
             "options:\n"
             "  --units SET  the host unit set that values given with a unit are\n"
             "               converted into: SI (the default), ENGLISH or REFERENCE\n"
             "  --user-lib LIB\n"
             "               load the shared library LIB, whose user-kinetics\n"
             "               routines the run then finds by name (repeatable)\n"
             "  --help       this text (exit 0)\n"
             "\n"
             "Every run writes the history file PATH/NAME.his (all its messages).\n"
             "Every command also exits 1 when PATH does not exist or cannot be\n"
             "written, and 2 without a command or on an unknown command, option or\n"
             "argument.\n",
             f);
}

// PATH as the user gave it, for messages.
std::string shown_dir(const Target& t) {
  if (t.dir.empty()) return ".";
  return t.dir.size() > 1 ? t.dir.substr(0, t.dir.size() - 1) : t.dir;
}

bool parse_target(const std::string& spec, Target& t) {
  t.dir.clear();
  t.name = spec;
  // PATH/NAME as the platform writes paths (text.h): on Windows a
  // backslash separates directories too.
  const std::size_t leaf = refhost::path_leaf(spec);
  t.dir = spec.substr(0, leaf);
  t.name = spec.substr(leaf);
  if (t.name.size() > 4 && t.name.compare(t.name.size() - 4, 4, ".cfg") == 0) t.name.resize(t.name.size() - 4);
  if (t.name.empty()) {
    std::fprintf(stderr, "kinrx: no configuration name in '%s'\n", spec.c_str());
    return false;
  }
  return true;
}

// PATH must be a directory that the run can write in; anything else is said
// plainly before anything is tried.
bool usable_dir(const Target& t) {
  const std::string shown = shown_dir(t);
  const fs::path where = t.dir.empty() ? fs::path(".") : fs::path(t.dir);
  std::error_code ec;
  const fs::file_status st = fs::status(where, ec);
  if (st.type() == fs::file_type::not_found) {
    std::fprintf(stderr, "kinrx: %s: no such directory\n", shown.c_str());
    return false;
  }
  if (ec) {
    std::fprintf(stderr, "kinrx: %s: cannot be read (%s)\n", shown.c_str(), ec.message().c_str());
    return false;
  }
  if (st.type() != fs::file_type::directory) {
    std::fprintf(stderr, "kinrx: %s: not a directory\n", shown.c_str());
    return false;
  }
#if defined(_WIN32)
  // Windows knows no search permission on a directory (X_OK is refused).
  constexpr int kAccess = W_OK;
#else
  constexpr int kAccess = W_OK | X_OK;
#endif
  if (::access(where.string().c_str(), kAccess) != 0) {
    std::fprintf(stderr, "kinrx: %s: cannot write in this directory (%s)\n", shown.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// Extensions of the files a configuration reads: never an output.
constexpr std::string_view kInputs[] = {"cfg", "mch", "ksd"};

// Removes PATH/NAME.<ext> for each extension of the blank-separated list of
// outputs, the file that the library's open would find (a name that differs
// only in case counts), and says so in one line.  A file that cannot be
// removed is named and left; the pass then reports that it cannot write it.
void replace_outputs(const Target& t, std::string_view outputs) {
  std::string removed;
  for (std::string_view ext : words(outputs)) {
    bool input = false;
    for (std::string_view in : kInputs) input = input || ext == in;
    if (input) continue;
    const std::string path = refhost::resolve_path(t.dir, t.name, ext);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (st.type() == fs::file_type::not_found) continue;
    if (st.type() != fs::file_type::regular && st.type() != fs::file_type::symlink) {
      refhost::host_message(" kinrx: " + path + " is not a file of an earlier run; left in place.");
      continue;
    }
    if (!fs::remove(path, ec) || ec) {
      refhost::host_message(" kinrx: " + path + " of an earlier run cannot be removed (" + ec.message() + ").");
      continue;
    }
    removed += removed.empty() ? "" : ", ";
    removed += path;
  }
  if (!removed.empty()) refhost::host_message(" Replacing the outputs of the previous run: " + removed + ".");
}

// The start of every run: PATH checked, the history file opened on luerr
// (the terminal is connected to the other message unit).  False (the
// reason said) when the run cannot go on.
bool begin_run(const Target& t, std::int64_t luerr) {
  if (!usable_dir(t)) return false;
  const std::string history = t.dir + t.name + ".his";
  refhost::unit_connect_stdout(luerr, false);
  if (const int rc = refhost::unit_open(luerr, history, refhost::OpenMode::WriteUnknown, false); rc != 0) {
    // A directory that refuses a new file although its permissions allow
    // one (a read-only file system, a privileged user) is still the
    // directory's fault.
    std::error_code ec;
    if (!fs::exists(history, ec) && (rc == EACCES || rc == EPERM || rc == EROFS))
      std::fprintf(stderr, "kinrx: %s: cannot write in this directory (%s)\n", shown_dir(t).c_str(), std::strerror(rc));
    else
      std::fprintf(stderr, "kinrx: %s: the history file cannot be written (%s)\n", history.c_str(),
                   rc > 1 ? std::strerror(rc) : "already open");
    return false;
  }
  return true;
}

int check(const Target& t) {
  const std::int64_t lustd = refhost::unit_for_purpose("STD");
  const std::int64_t luerr = refhost::unit_for_purpose("ERR");
  refhost::KinCfgHost host;
  const std::int64_t nerr = read_configuration(host, t, lustd, luerr);
  refhost::unit_close(luerr);
  std::printf(" %s: %lld error%s\n", t.name.c_str(), static_cast<long long>(nerr), nerr == 1 ? "" : "s");
  return nerr == 0 ? 0 : 1;
}

// The configuration pass and the model check of a run; the error count.
std::int64_t read_configuration(refhost::KinCfgHost& host, const Target& t, std::int64_t lustd, std::int64_t luerr) {
  host.keep_slots = true;
  host.set_dir(t.dir, t.dir.size() < 80 ? 80 : t.dir.size());
  host.set_name(t.name, t.name.size() < 32 ? 32 : t.name.size());
  host.call(1, lustd, luerr);
  // A configuration that was read without errors is checked against its
  // mechanism set; the check's errors count as the pass's.
  if (host.nerr() == 0) refhost::call_kinchk(host, t.name, lustd, luerr);
  return host.nerr();
}

constexpr int kExitNoConvergence = 2;

int solve(const Target& t) {
  const std::int64_t lustd = refhost::unit_for_purpose("STD");
  const std::int64_t luerr = refhost::unit_for_purpose("ERR");
  refhost::KinCfgHost host;
  const std::int64_t nerr = read_configuration(host, t, lustd, luerr);
  if (nerr != 0) {
    refhost::unit_close(luerr);
    std::printf(" %s: %lld error%s\n", t.name.c_str(), static_cast<long long>(nerr), nerr == 1 ? "" : "s");
    return kExitErrors;
  }
  const std::int64_t cls = host.v().CFGOPT(5);
  refhost::TankFamily tank;
  refhost::TubeFamily tube;
  refhost::TrickleFamily trickle;
  refhost::BedFamily bed;
  refhost::ReactorFamily* family = nullptr;
  if (cls == 54) family = &tank;
  else if (cls == 51 || cls == 52 || cls == 56) family = &tube;
  else if (cls == 57) family = &trickle;
  else if (cls == 58) family = &bed;
  if (family == nullptr) {
    refhost::host_message(lustd, luerr,
                          " kinrx solve: reactor class " + std::to_string(cls) +
                              " cannot be solved yet (the stirred tank, class 54, the tubes, classes 51, 52"
                              " and 56, the trickle bed, class 57, and the bubbling bed, class 58, can).");
    refhost::unit_close(luerr);
    return kExitErrors;
  }
  refhost::BlockRun run;
  run.cfg = &host;
  run.lustd = lustd;
  run.luerr = luerr;
  run.report_path = t.dir + t.name + ".rpt";
  run.modttl = t.name;
  run.moddesc = std::string(std::string_view(host.v().TITLE.p, host.v().TITLE.len));
  const refhost::SolveOutcome out = refhost::solve_block(run, *family);
  std::string var;
  if (!run.names.blocks.empty() && static_cast<std::int64_t>(run.x.size()) == run.nvar) {
    var = t.dir + t.name + ".var";
    if (!refhost::write_var_listing(var, run.x, run.fixed, run.names)) {
      refhost::host_message(lustd, luerr, " kinrx: " + var + " cannot be written.");
      var.clear();
    }
  }
  refhost::unit_close(luerr);
  switch (out.status) {
    case refhost::SolveStatus::Converged:
      std::printf(" %s: converged; report %s%s%s\n", t.name.c_str(), run.report_path.c_str(),
                  var.empty() ? "" : ", variables ", var.c_str());
      return 0;
    case refhost::SolveStatus::NoConvergence:
      std::printf(" %s: no convergence%s%s\n", t.name.c_str(), var.empty() ? "" : "; variables ", var.c_str());
      return kExitNoConvergence;
    default:
      std::printf(" %s: the block cannot be solved as configured\n", t.name.c_str());
      return kExitErrors;
  }
}

const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// The user-kinetics libraries of --user-lib, loaded once PATH is known to
// be usable (a library that cannot be loaded ends the run, exit 1).
std::vector<std::string> g_user_libs;

bool load_user_libs() {
  for (const std::string& lib : g_user_libs) {
    std::string why;
    if (!refhost::load_user_library(lib, &why)) {
      refhost::host_message(" kinrx: the user library " + lib + " cannot be loaded: " + why + ".");
      return false;
    }
  }
  return true;
}

bool unit_set_option(const std::string& set) {
  if (refhost::set_unit_set(set)) return true;
  std::fprintf(stderr, "kinrx: unknown unit set '%s' (SI, ENGLISH or REFERENCE)\n", set.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return kExitUsage;
  }
  const std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    usage(stdout);
    return 0;
  }
  const Command* command = find_command(cmd);
  if (command == nullptr) {
    std::fprintf(stderr, "kinrx: unknown command '%s'\n", cmd.c_str());
    usage(stderr);
    return kExitUsage;
  }
  std::string spec;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--units" && i + 1 < argc) {
      if (!unit_set_option(argv[++i])) return kExitUsage;
    } else if (arg.rfind("--units=", 0) == 0) {
      if (!unit_set_option(arg.substr(8))) return kExitUsage;
    } else if (arg == "--user-lib" && i + 1 < argc) {
      g_user_libs.emplace_back(argv[++i]);
    } else if (arg.rfind("--user-lib=", 0) == 0 && arg.size() > 11) {
      g_user_libs.push_back(arg.substr(11));
    } else if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    } else if (spec.empty() && !arg.empty() && arg[0] != '-') {
      spec = arg;
    } else {
      std::fprintf(stderr, "kinrx: unexpected argument '%s'\n", arg.c_str());
      return kExitUsage;
    }
  }
  if (spec.empty()) {
    usage(stderr);
    return kExitUsage;
  }
  Target t;
  if (!parse_target(spec, t)) return kExitUsage;
  if (!begin_run(t, refhost::unit_for_purpose("ERR"))) return kExitErrors;
  // A run that ends before the configuration is read leaves the outputs of
  // the previous run as they are.
  if (!load_user_libs()) {
    refhost::unit_close(refhost::unit_for_purpose("ERR"));
    return kExitErrors;
  }
  replace_outputs(t, command->outputs);
  return command->run(t);
}
