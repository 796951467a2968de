#pragma once
// The player's settings as the preference store keeps them: one key,
// "Settings", holding the JSON text of GameSettings (never inside the saved
// progress). A session owns one; the menu changes the settings through it
// and the hosts listen, so the window, the sound and the haptics follow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/GameSettings.h"

namespace hg {

class PrefStore;

class SettingsStore {
 public:
  static constexpr const char* kKey = "Settings";
  /// Where a stored text that could not be read is kept aside.
  static constexpr const char* kUnreadableKey = "Settings.unreadable";

  /// `store` may be null: the settings then live for this run only.
  explicit SettingsStore(std::shared_ptr<PrefStore> store) : store_(std::move(store)) {}

  /// Reads the stored settings. No key: the defaults. A text that cannot be
  /// read: the defaults, with a warning naming the key and the problem (the
  /// text is kept under kUnreadableKey). Members missing from the text keep
  /// their defaults; values out of range are brought into range with a warning.
  void Load();
  const GameSettings& Current() const { return current_; }
  /// Replaces the settings (brought into range), writes and flushes them and
  /// tells every listener. False, with a warning, when the store refuses the
  /// write; the new settings still hold for this run.
  bool Change(const GameSettings& settings);

  /// Whether the host has a window that fullscreen applies to (a desktop).
  bool OffersFullscreen() const { return offersFullscreen_; }
  void SetOffersFullscreen(bool on) { offersFullscreen_ = on; }
  /// Whether a player is there to ask about sharing statistics (a window
  /// without a script or a bot); headless runs and tests are never asked.
  bool AsksForConsent() const { return asksForConsent_; }
  void SetAsksForConsent(bool on) { asksForConsent_ = on; }

  using Listener = std::function<void(const GameSettings&)>;
  /// Calls `fn` after every change; returns an id for Unsubscribe.
  int Subscribe(Listener fn);
  void Unsubscribe(int id);

 private:
  std::shared_ptr<PrefStore> store_;
  GameSettings current_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
  bool offersFullscreen_ = false;
  bool asksForConsent_ = false;
};

}  // namespace hg
