#include "persistence/SettingsStore.h"

#include "persistence/SaveExtension.h"
#include "platform/scene/Log.h"
#include "platform/store/PrefStore.h"

namespace hg {

void SettingsStore::Load() {
  current_ = GameSettings();
  if (!store_) return;
  // Applied onto the defaults, so settings stored by an older game that
  // lacked a member keep that member's default.
  auto loaded = SaveExtension::Override(kKey, GameSettings(), *store_);
  if (!loaded.Ok()) {
    std::string kept;
    if (loaded.UnreadableText) {
      // What was kept aside before stays for whoever looks into it.
      auto aside = store_->UnusedKey(kUnreadableKey);
      if (aside && store_->SetString(aside.Value(), *loaded.UnreadableText) && store_->Flush()) {
        kept = "; the text is kept under \"" + aside.Value() + "\"";
      }
    }
    Log::Warning("Settings could not be read (" + *loaded.Error + "); the defaults are used" + kept);
    return;
  }
  current_ = loaded.Value;
  for (const std::string& field : current_.Clamp()) {
    Log::Warning(std::string("Settings: \"") + kKey + "\" field " + field + " is out of range; it is brought into range");
  }
}

bool SettingsStore::Change(const GameSettings& settings) {
  current_ = settings;
  current_.Clamp();
  bool ok = true;
  if (store_) {
    auto hold = store_->Hold();  // not inside a save the store thread is writing
    GameSettings copy = current_;
    auto saved = SaveExtension::Save(copy, kKey, *store_);
    if (!saved) {
      Log::Warning("Settings could not be saved: " + saved.Error());
      ok = false;
    } else if (!store_->Flush()) {
      Log::Warning("Settings could not be saved: " + store_->LastError());
      ok = false;
    }
  }
  // A listener may unsubscribe while told; walk a copy.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) fn(current_);
  return ok;
}

int SettingsStore::Subscribe(Listener fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void SettingsStore::Unsubscribe(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace hg
