#pragma once
// A phone's application life as both hosts see it: the system sends the
// app to the background and brings it back, warns of low memory and ends
// it. Going to the background saves at once, as quitting does (work under
// way included), since the system may stop the app there without another
// word; game time and sound hold until it comes back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hg {

class GameSession;
class GameSound;

class AppLifecycle {
 public:
  enum class Change { Background, Foreground, LowMemory, Terminating };
  /// "background", "foreground", "low-memory" or "terminating" (the script's words); nothing for others.
  static std::optional<Change> Parse(std::string_view word);

  explicit AppLifecycle(GameSession& session) : session_(session) {}
  /// The sound to hold and resume (may be null).
  void SetSound(GameSound* sound);

  /// The window was hidden or shown; game time and sound hold while it is hidden.
  void SetWindowVisible(bool visible);
  /// To the background (saves at once, then holds time and sound) or back;
  /// a repeat of the state in force does nothing.
  void SetBackground(bool background);
  bool InBackground() const { return background_; }
  /// Whether the game is seen: its window shown and the app in the foreground.
  bool Shown() const { return windowVisible_ && !background_; }
  /// The system is short of memory: frees the heap's free pages and logs
  /// what was freed with `hostBytes` (what the host freed itself).
  void LowMemory(std::size_t hostBytes);
  /// The system ends the app: the quit callbacks (the quit save) run, once a session.
  void Terminate();

 private:
  void Apply();

  GameSession& session_;
  GameSound* sound_ = nullptr;
  bool windowVisible_ = true;
  bool background_ = false;
  bool shown_ = true;  // what the game and the sound were last told
};

}  // namespace hg
