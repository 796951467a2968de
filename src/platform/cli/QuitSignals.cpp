#include "platform/cli/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace hg {
namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void OnSignal(int signal) {
  int none = 0;
  received.compare_exchange_strong(none, signal);
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the second signal finds the default action and ends the
  // process, for a quit path that does not end. SA_RESTART: reads and
  // writes under way are not cut short by the first.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() { return received.load(std::memory_order_relaxed); }

void QuitSignals::Reset() {
  received.store(0);
  Install();
}

}  // namespace hg
