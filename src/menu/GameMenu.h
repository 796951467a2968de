#pragma once
// The game's menu: opened from the HUD's menu button, Esc or the back key.
// While it is open game time stands (time scale 0, the game's only pause)
// and touch goes to the menu alone (UiModal). Pages: the main page (resume,
// settings, help, credits, reset progress), the settings (volumes, mute,
// vibration, UI scale, fullscreen on a desktop, reduced motion), help on the day and night,
// the buildings and the controls, the credits, the kept saves (each with its
// day, wood, money and buildings' levels) with the confirmation of a
// restore, and the confirmation of a reset. Every page is built of buttons and labels below the menu's object,
// so a finger, the mouse and scripts reach it alike: page P is the object
// "Menu/PPage" ("click Menu/MainPage/Settings", "click Menu/SettingsPage/Master/Up").
// Once, after the first run's camera tour, the menu opens on the Consent page
// to ask whether anonymous play statistics may be sent (no until answered);
// the Settings page holds the same switch and "Delete my statistics".
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuTexts.h"
#include "persistence/GameSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Signal.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class SettingsStore;

class GameMenu : public Component {
 public:
  /// Help and credits.
  TuningRef<MenuTexts> texts;

  /// Opens the main page and pauses the game; nothing when already open.
  void Open();
  /// Closes the menu and gives the game back the time scale it had.
  void Close();
  /// The back key: opens a closed menu, leaves a page for the one it came
  /// from, and closes the menu from its main page.
  void Back();
  bool IsOpen() const;
  /// The page shown ("Main", "Settings", "Help", "HelpDayNight",
  /// "HelpBuildings", "HelpControls", "Credits", "Saves", "ConfirmRestore", "ConfirmReset",
  /// "Consent"); empty while closed.
  std::string Page() const;
  /// Shows page `name` of the open menu; a warning and no change for an unknown page.
  void ShowPage(const std::string& name);

  /// Settings as the menu changes them (bring them into range, store, apply).
  const GameSettings& Settings() const;
  void ChangeSettings(const GameSettings& s);
  /// Turns one on/off setting over and stores the settings.
  void Flip(bool GameSettings::*setting);

  /// The confirmed reset: the session keeps the save in its history and starts fresh.
  void ConfirmReset();
  /// The reset with the statistics' identity too: as ConfirmReset, and the
  /// statistics waiting are deleted under a new install id.
  void ConfirmResetWithStatistics();
  /// Opens the menu on the question about sharing statistics (unless already
  /// answered, or no player is there to ask: SettingsStore::AsksForConsent).
  void AskConsent();
  /// The player's answer: stored, the question is not asked again, the menu closes.
  void AnswerConsent(bool share);
  /// "Delete my statistics": what waits to be sent goes, a new install id is drawn.
  void DeleteStatistics();
  /// Kept saves the Saves page offers, newest first (at most kSaveSlots).
  static constexpr int kSaveSlots = 5;
  /// A tap on slot `slot` (0-based) of the Saves page: the confirmation
  /// page shows that save and asks; nothing for an empty slot.
  void AskRestore(int slot);
  /// The confirmation's Restore: the save asked for becomes the village.
  void ConfirmRestore();
  /// Makes the kept save shown in slot `slot` (0-based) the village at once; nothing for an empty slot.
  void RestoreSlot(int slot);

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  SceneObject& AddPage(const std::string& name, const std::string& title, const std::string& parent);
  void AddText(SceneObject& page, const std::string& name, const std::string& text, float size);
  UiButton& AddButton(SceneObject& row, const std::string& name, const std::string& caption, void (GameMenu::*fn)());
  UiButton& AddPageButton(SceneObject& page, const std::string& name, const std::string& caption,
                          const std::string& target);
  void AddStepper(SceneObject& page, const std::string& name, void (GameMenu::*down)(), void (GameMenu::*up)());
  void Refresh();
  /// Fills the Saves page's slots from the save history.
  void RefreshSaves();
  SettingsStore& Store();

  void MasterDown() { StepVolume(&GameSettings::MasterVolume, -1); }
  void MasterUp() { StepVolume(&GameSettings::MasterVolume, 1); }
  void EffectsDown() { StepVolume(&GameSettings::EffectsVolume, -1); }
  void EffectsUp() { StepVolume(&GameSettings::EffectsVolume, 1); }
  void MusicDown() { StepVolume(&GameSettings::MusicVolume, -1); }
  void MusicUp() { StepVolume(&GameSettings::MusicVolume, 1); }
  void UiScaleDown() { StepUiScale(-1); }
  void UiScaleUp() { StepUiScale(1); }
  void ToggleMute();
  void ToggleTheme();
  void ToggleVibration();
  void ToggleFullscreen();
  void ToggleReduceMotion();
  /// Quality: Auto, Low, Medium, High, then Auto again.
  void NextQuality();
  void ToggleStatistics();
  void ShareStatistics() { AnswerConsent(true); }
  void KeepStatistics() { AnswerConsent(false); }
  void ToggleBatterySaver();
  void AskReset() { ShowPage("ConfirmReset"); }
  void StepVolume(float GameSettings::*field, int direction);
  void StepUiScale(int direction);

  struct PageInfo {
    std::string name, parent;
    Ref<SceneObject> object;
  };
  Ref<SceneObject> screen_;
  std::vector<PageInfo> pages_;
  Ref<TextLabel> masterLabel_, effectsLabel_, musicLabel_, uiScaleLabel_;
  Ref<UiButton> muteButton_, themeButton_, vibrationButton_, fullscreenButton_, reduceMotionButton_,
      qualityButton_, statisticsButton_, batterySaverButton_;
  std::vector<Ref<UiButton>> saveButtons_;
  std::vector<int> saveIds_;  // the kept save each slot of the Saves page shows
  Ref<SceneObject> savesEmpty_;
  Ref<TextLabel> restoreLine_;  // the confirmation's words for the save asked for
  int askedSlot_ = -1;
  std::shared_ptr<SettingsStore> ownStore_;  // when the scene has none (tests of scenes alone)
  float resumeScale_ = 1;
  int subscription_ = 0;
  SignalConnection tourDone_;
};

}  // namespace hg
