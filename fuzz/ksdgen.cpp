// Makes data-set seeds: runs each configuration file given (with the
// mechanism files beside it) through a pass that asks for the data set,
// and copies every data set written into the output directory.
//
//   ksdgen OUTDIR FILE.cfg...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "harness.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ksdgen OUTDIR FILE.cfg...\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  fs::create_directories(out);
  auto& s = kinrx_fuzz::scratch();
  int made = 0;
  for (int i = 2; i < argc; ++i) {
    const fs::path cfg = argv[i];
    s.clear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cfg.parent_path(), ec))
      if (e.path().extension() == ".mch" || e.path().extension() == ".MCH")
        fs::copy_file(e.path(), fs::path(s.dir()) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    std::ifstream f(cfg, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "CREATE BINARY SYSTEM = YES\n";
    s.write(std::string(kinrx_fuzz::kCfgName) + ".cfg", text);
    kinrx_fuzz::run_pass();
    for (const auto& e : fs::directory_iterator(s.dir(), ec)) {
      if (e.path().extension() != ".ksd") continue;
      fs::copy_file(e.path(), out / (cfg.stem().string() + "-" + std::to_string(i) + ".ksd"),
                    fs::copy_options::overwrite_existing, ec);
      ++made;
    }
  }
  std::cout << made << " data sets written to " << out << "\n";
  return 0;
}
