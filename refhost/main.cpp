// kinrx: the reference host program.
//
//   kinrx check [--units SI|ENGLISH|REFERENCE] PATH/NAME
//
// reads PATH/NAME.cfg into mechanism slot 1 and exits 0 when no error was
// counted, 1 otherwise.  Messages appear once on the terminal (the "STD"
// unit); the history file PATH/NAME.his (the "ERR" unit) keeps them all.
#include <cstdio>
#include <cstring>
#include <string>

#include "refhost/kincfg_host.h"
#include "refhost/kinchk_host.h"
#include "refhost/unittab.h"
#include "refhost/units.h"

namespace {

void usage(std::FILE* f) {
  std::fprintf(f,
               "usage: kinrx check [--units SI|ENGLISH|REFERENCE] PATH/NAME\n"
               "\n"
               "  check   read PATH/NAME.cfg (with the .mch and .ksd files it names),\n"
               "          show the messages and leave the .kin and .ksd files the\n"
               "          configuration asks for; exit 0 without errors, 1 otherwise.\n"
               "  --units the host unit set the values are converted into (default SI).\n");
}

int check(const std::string& spec) {
  std::string dir, name = spec;
  const auto slash = spec.find_last_of('/');
  if (slash != std::string::npos) {
    dir = spec.substr(0, slash + 1);
    name = spec.substr(slash + 1);
  }
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cfg") == 0) name.resize(name.size() - 4);
  if (name.empty()) {
    std::fprintf(stderr, "kinrx: no configuration name in '%s'\n", spec.c_str());
    return 2;
  }
  const std::int64_t lustd = refhost::unit_for_purpose("STD");
  const std::int64_t luerr = refhost::unit_for_purpose("ERR");
  const std::string history = dir + name + ".his";
  refhost::unit_connect_stdout(luerr, false);
  if (refhost::unit_open(luerr, history, refhost::OpenMode::WriteUnknown, false) != 0) {
    std::fprintf(stderr, "kinrx: cannot write the history file '%s'\n", history.c_str());
    return 2;
  }
  refhost::KinCfgHost host;
  host.keep_slots = true;
  host.set_dir(dir, dir.size() < 80 ? 80 : dir.size());
  host.set_name(name, name.size() < 32 ? 32 : name.size());
  host.call(1, lustd, luerr);
  // A configuration that was read without errors is checked against its
  // mechanism set; the check's errors count as the pass's.
  if (host.nerr() == 0) refhost::call_kinchk(host, name, lustd, luerr);
  refhost::unit_close(luerr);
  const std::int64_t nerr = host.nerr();
  std::printf(" %s: %lld error%s\n", name.c_str(), static_cast<long long>(nerr), nerr == 1 ? "" : "s");
  return nerr == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    usage(stdout);
    return 0;
  }
  if (cmd != "check") {
    std::fprintf(stderr, "kinrx: unknown command '%s'\n", cmd.c_str());
    usage(stderr);
    return 2;
  }
  std::string spec;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--units" && i + 1 < argc) {
      const std::string set = argv[++i];
      if (!refhost::set_unit_set(set)) {
        std::fprintf(stderr, "kinrx: unknown unit set '%s' (SI, ENGLISH or REFERENCE)\n", set.c_str());
        return 2;
      }
    } else if (arg.rfind("--units=", 0) == 0) {
      if (!refhost::set_unit_set(arg.substr(8))) {
        std::fprintf(stderr, "kinrx: unknown unit set '%s' (SI, ENGLISH or REFERENCE)\n", arg.c_str() + 8);
        return 2;
      }
    } else if (arg == "--help") {
      usage(stdout);
      return 0;
    } else if (spec.empty() && arg[0] != '-') {
      spec = arg;
    } else {
      std::fprintf(stderr, "kinrx: unexpected argument '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (spec.empty()) {
    usage(stderr);
    return 2;
  }
  return check(spec);
}
