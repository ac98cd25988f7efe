#include "companions/interrupt_cleanup.hpp"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace x2q {

namespace {

// Fixed storage: the handler may only read memory that is never reallocated.
// A run holds two or three temporaries at once; the oldest slot is reused
// when all are taken.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kRoom = 4096;
struct Slot {
  std::atomic<bool> used{false};
  char name[kRoom] = {};
};
std::array<Slot, kSlots> g_slots;
std::size_t g_next = 0;
std::atomic<int> g_group{0};

void on_interrupt(int sig) {
  const int group = g_group.load();
  if (group > 0) ::kill(-group, SIGKILL);
  for (Slot& s : g_slots)
    if (s.used.load()) ::unlink(s.name);
  // Ends as the signal would have ended the run, so a caller sees the signal.
  std::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void install_interrupt_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGTERM);
  for (int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    // A signal ignored when the run began (nohup, a background job) stays ignored.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

void track_temporary(const std::string& name) {
  if (name.size() >= kRoom) return;
  Slot& s = g_slots[g_next];
  g_next = (g_next + 1) % kSlots;
  s.used.store(false);
  std::memcpy(s.name, name.c_str(), name.size() + 1);
  s.used.store(true);
}

void forget_temporary(const std::string& name) {
  for (Slot& s : g_slots)
    if (s.used.load() && name == s.name) s.used.store(false);
}

void set_running_group(int pgid) { g_group.store(pgid); }

}  // namespace x2q
