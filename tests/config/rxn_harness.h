// Test support of the reaction store, parser and mechanism tests: the
// configuration arguments with a loaded component list, the message units
// on buffers, and reaction mechanism blocks read from scratch files.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/mechfile.h"
#include "config/reader.h"
#include "host/host.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"

namespace rxn_test {

constexpr std::int64_t kStd = 71;
constexpr std::int64_t kErr = 72;
constexpr std::int64_t kUnit = 73;

class Harness {
 public:
  // comps: the reactor components, by host abbreviation.
  explicit Harness(const std::vector<std::string>& comps = {}, bool micrev = true)
      : host_(std::make_unique<refhost::KinCfgHost>(20, 4)) {
    static int seq = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kinrx-rxn-" + std::to_string(::getpid()) + "-" + std::to_string(++seq));
    std::filesystem::create_directories(dir_);
    host_->set_name("T");
    kinrx::KinCfg& a = v();
    *a.LUSTD = kStd;
    *a.LUERR = kErr;
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    *a.NERR = 0;
    *a.IMECH = 1;
    *a.NRXDIR = *a.NRXN = *a.NEXT = *a.NEXTCF = *a.NEXGRP = *a.NPSS = *a.NEQL = 0;
    a.KINOPT(1) = micrev ? 1 : 0;
    a.KDIMS(1) = 0;
    a.SPCPOS(1) = 0;
    kinrx::Reader& r = kinrx::reader();
    const std::int64_t def[7] = {1, 1, 101, 0, 0, 1, 0};
    std::memcpy(r.rxndef, def, sizeof def);
    r.pssmode = 20;
    r.rxnblock = false;
    r.marker = 0;
    if (!comps.empty()) set_components(comps);
  }
  ~Harness() {
    refhost::unit_close(kUnit);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void set_components(const std::vector<std::string>& comps) {
    kinrx::KinCfg& a = v();
    const std::int64_t n = static_cast<std::int64_t>(comps.size());
    for (std::int64_t i = 1; i <= n; ++i) {
      std::int64_t ierr = 0;
      const std::string& c = comps[static_cast<std::size_t>(i - 1)];
      QVM_COMPLOAD(c.data(), &a.KCOMPID(i), &ierr, c.size());
      if (ierr != 0) throw std::runtime_error("unknown test component " + c);
    }
    a.KDIMS(1) = n;
    std::int64_t ierr = 0, pos = 0;
    QVM_GETCHONS(&n, a.KCOMPID.p, a.ATOMCNT.p, &ierr);
    QVM_SPCIDX(&n, a.KCOMPID.p, "H2O", &pos, 3);
    a.SPCPOS(1) = pos;
  }

  kinrx::KinCfg& v() { return host_->v(); }
  refhost::KinCfgHost& host() { return *host_; }

  // Opens text as a file on kUnit.
  void open(const std::string& text, const std::string& file = "block.txt") {
    refhost::unit_close(kUnit);
    const auto path = dir_ / file;
    std::ofstream(path, std::ios::binary) << text;
    if (refhost::unit_open(kUnit, path.string(), refhost::OpenMode::ReadOld, false) != 0)
      throw std::runtime_error("cannot open " + path.string());
    line = 0;
  }

  // Reads one reaction mechanism block from text (the lines after the
  // "REACTION MECHANISM" statement); returns the block's error count.
  std::int64_t block(const std::string& text) {
    open(text);
    return read_block();
  }
  std::int64_t read_block() {
    kinrx::MechBlock b;
    b.unit = kUnit;
    b.line = &line;
    b.file = "T.cfg";
    b.slot = "MYSLOT";
    const std::int64_t e = kinrx::RXNMECH(v(), kinrx::reader(), b);
    eof = b.eof;
    return e;
  }

  // The next line of the open file (what a caller would read next).
  std::string next_line() {
    std::string s;
    if (!refhost::unit_read_line(kUnit, s)) return "<eof>";
    return s;
  }

  std::string out() const { return refhost::unit_buffer(kStd); }
  std::string err() const { return refhost::unit_buffer(kErr); }
  void clear_units() {
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
  }

  // Name i of a character array, trailing blanks removed.
  static std::string name(const kinrx::StrArr& s, std::int64_t i) {
    std::string n(s(i), s.len);
    n.erase(n.find_last_not_of(' ') + 1);
    return n;
  }

  std::filesystem::path dir() const { return dir_; }
  std::int64_t line = 0;
  bool eof = false;

 private:
  std::unique_ptr<refhost::KinCfgHost> host_;
  std::filesystem::path dir_;
};

// The text lines of the first box (indent removed), starting after the
// "Reading" line and its empty line, up to the empty line before the rule.
inline std::vector<std::string> first_box(const std::string& unit) {
  std::vector<std::string> l;
  {
    std::size_t p = 0;
    while (p <= unit.size()) {
      const std::size_t q = unit.find('\n', p);
      if (q == std::string::npos) {
        if (p < unit.size()) l.push_back(unit.substr(p));
        break;
      }
      l.push_back(unit.substr(p, q - p));
      p = q + 1;
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].find("  Reading \"") == std::string::npos) continue;
    std::size_t k = i + 1;
    if (k < l.size() && l[k].empty()) ++k;
    for (; k < l.size(); ++k) {
      if (l[k].empty() && k + 1 < l.size() && l[k + 1].find("+----") != std::string::npos) break;
      out.push_back(l[k].size() >= 5 ? l[k].substr(5) : std::string());
    }
    break;
  }
  return out;
}

inline int count_of(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace rxn_test
