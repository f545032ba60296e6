// Test support: one configuration pass over files written into a scratch
// directory, with the message units pointed at buffers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

namespace kinrx_test {

constexpr std::int64_t kStd = 61;
constexpr std::int64_t kErr = 62;

class CfgPass {
 public:
  explicit CfgPass(std::string name = "T", std::int64_t maxspl = 20)
      : name_(std::move(name)), host_(std::make_unique<refhost::KinCfgHost>(maxspl, 4)) {
    static int seq = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kinrx-test-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    std::filesystem::create_directories(dir_);
    host_->set_dir(dir_.string() + "/", 200);
    host_->set_name(name_);
  }
  ~CfgPass() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  CfgPass(const CfgPass&) = delete;
  CfgPass& operator=(const CfgPass&) = delete;

  // Writes <dir>/<file> with the given text.
  void write(const std::string& file, std::string_view text) const {
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }
  void cfg(std::string_view text) const { write(name_ + ".cfg", text); }
  // Copies <dir>/<name>.cfg and, when there is one, <dir>/<name>.mch of the
  // pass's name into the scratch directory.
  void load(const std::string& dir) const {
    cfg(read_file(dir + "/" + name_ + ".cfg"));
    if (std::filesystem::exists(dir + "/" + name_ + ".mch")) write(name_ + ".mch", read_file(dir + "/" + name_ + ".mch"));
  }
  // The whole of a file ("" when it cannot be read).
  static std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Runs one pass into slot imech; returns the error count.
  std::int64_t run(std::int64_t imech = 1) {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    host_->call(imech, kStd, kErr);
    std_ = refhost::unit_buffer(kStd);
    err_ = refhost::unit_buffer(kErr);
    return host_->nerr();
  }

  refhost::KinCfgHost& host() { return *host_; }
  kinrx::KinCfg& v() { return host_->v(); }
  const std::string& out() const { return std_; }
  const std::string& err() const { return err_; }
  std::filesystem::path dir() const { return dir_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::filesystem::path dir_;
  std::unique_ptr<refhost::KinCfgHost> host_;
  std::string std_, err_;
};

// Number of times `needle` occurs in `hay`.
inline int count_of(const std::string& hay, std::string_view needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace kinrx_test
