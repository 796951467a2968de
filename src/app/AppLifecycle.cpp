/*
 * Combines two host inputs, window visibility and background state, into one shown flag, and
 * passes changes of it to the sound and the session's social hook. SetWindowVisible and
 * SetBackground store their input, then call Apply, which compares the result with what was last
 * told. The scene's pause follows the background state alone, so it still happens when the window
 * was already hidden.
 */
#include "app/AppLifecycle.h"

#include "app/GameSession.h"
#include "app/GameSound.h"
#include "platform/scene/Log.h"
#include "platform/system/Heap.h"

namespace hg {

std::optional<AppLifecycle::Change> AppLifecycle::Parse(std::string_view word) {
  if (word == "background") return Change::Background;
  if (word == "foreground") return Change::Foreground;
  if (word == "low-memory") return Change::LowMemory;
  if (word == "terminating") return Change::Terminating;
  return std::nullopt;
}

void AppLifecycle::SetSound(GameSound* sound) {
  sound_ = sound;
  // Apply speaks only on changes, so a sound attached while hidden has to be told here.
  if (sound_ && !shown_) sound_->SetHidden(true);
}

void AppLifecycle::SetWindowVisible(bool visible) {
  windowVisible_ = visible;
  Apply();
}

void AppLifecycle::SetBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) {
    session_.GetScene().Pause(true);
    Log::Info("App: to the background; progress saved as at quit, time and sound held");
  } else {
    Log::Info("App: back in the foreground");
    session_.GetScene().Pause(false);
  }
  Apply();
}

void AppLifecycle::Apply() {
  const bool shown = Shown();
  // With the window hidden first and the background notice second, shown is false both times and
  // the second call stops here.
  if (shown == shown_) return;
  shown_ = shown;
  if (sound_) sound_->SetHidden(!shown);
  // The game hears of it as the social SDK's screens hiding or showing it:
  // its time stops while hidden and runs again once shown, unless the menu is open.
  session_.Social().SetGameShown(shown);
}

void AppLifecycle::LowMemory(std::size_t hostBytes) {
  const bool trimmed = Heap::Trim();
  Log::Info("App: low memory; freed " + std::to_string(hostBytes / 1024) + " KB of rebuildable caches" +
            (trimmed ? " and the heap's free pages" : ""));
}

void AppLifecycle::Terminate() {
  session_.Quit();
  Log::Info("App: terminated by the system; progress saved as at quit");
}

}  // namespace hg
