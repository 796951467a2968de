#pragma once
// SIGTERM, SIGINT and SIGHUP (a system shutting down, Ctrl+C, a closed
// terminal) ask the game to quit: the hosts see it between frames and end
// through the quit path, so the quit save and a run's outputs are written.
// A second such signal ends the process at once, as if none were caught.
namespace hg {

class QuitSignals {
 public:
  /// Catches the three signals from now on (replacing any handler, such as
  /// the window library's). Safe to call more than once.
  static void Install();
  /// The first signal caught since Install() (its number), or 0 for none.
  static int Received();
  /// Forgets a caught signal (tests), and catches the three again.
  static void Reset();
};

}  // namespace hg
