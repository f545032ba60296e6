// Fault injection switch shared by every refhost service.
#include "refhost/faults.h"

#include <map>
#include <mutex>
#include <string>

namespace refhost {
namespace {

struct Fault {
  std::int64_t skip = 0;  // calls still to pass before `next` applies
  std::int64_t next = 0;  // calls still to fail
  bool always = false;
  std::int64_t injected = 0;
};

std::mutex& fault_mutex() {
  static std::mutex m;
  return m;
}

// Callers hold fault_mutex() for as long as they use the map or a reference into it. The
// transparent comparator lets find() take a string_view without building a string.
std::map<std::string, Fault, std::less<>>& faults() {
  static std::map<std::string, Fault, std::less<>> f;
  return f;
}

// Drops trailing blanks so that padded and unpadded forms of a name share one entry.
std::string_view key(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

}  // namespace

void fail_next(std::string_view name, std::int64_t count) {
  std::lock_guard<std::mutex> lk(fault_mutex());
  auto& f = faults()[std::string(key(name))];
  f.skip = 0;
  f.next = count > 0 ? count : 0;
}

// With skip 2 and count 1, two calls pass, the third fails and later ones pass, unless the always
// flag is set. That flag and the injected count are left as they were.
void fail_after(std::string_view name, std::int64_t skip, std::int64_t count) {
  std::lock_guard<std::mutex> lk(fault_mutex());
  auto& f = faults()[std::string(key(name))];
  f.skip = skip > 0 ? skip : 0;
  f.next = count > 0 ? count : 0;
}

void fail_always(std::string_view name, bool on) {
  std::lock_guard<std::mutex> lk(fault_mutex());
  faults()[std::string(key(name))].always = on;
}

void clear_faults() {
  std::lock_guard<std::mutex> lk(fault_mutex());
  faults().clear();
}

bool should_fail(std::string_view name) {
  std::lock_guard<std::mutex> lk(fault_mutex());
  auto& m = faults();
  if (m.empty()) return false;
  auto it = m.find(key(name));
  if (it == m.end()) return false;
  Fault& f = it->second;
  // The permanent switch wins and leaves skip and next untouched, so a pending sequence resumes
  // once it is turned off.
  if (f.always) {
    ++f.injected;
    return true;
  }
  if (f.next > 0 && f.skip > 0) {
    --f.skip;
    return false;
  }
  if (f.next > 0) {
    --f.next;
    ++f.injected;
    return true;
  }
  return false;
}

// Uses find() so that asking about an unknown name adds no entry. The count goes back to 0 after
// clear_faults().
std::int64_t injected_count(std::string_view name) {
  std::lock_guard<std::mutex> lk(fault_mutex());
  auto it = faults().find(key(name));
  return it == faults().end() ? 0 : it->second.injected;
}

}  // namespace refhost
