/*
 * Builds the pause menu in code and runs it: a hidden modal screen holds named pages, and showing
 * one hides the others. Opening stops game time and closing gives it back. Setting handlers copy
 * the current settings, change the copy and hand it to the store; a subscription to that store
 * then rewrites the captions, so handlers never touch labels. Kept saves are listed when their
 * page is shown, and a tapped slot passes through a confirmation page. Restoring and resetting are
 * only requested here, from the scene's FreshStart service, which carries them out.
 */
#include "menu/GameMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <iterator>

#include "core/TourCompletedSignal.h"
#include "menu/FreshStart.h"
#include "menu/StatisticsKeeper.h"
#include "persistence/SettingsStore.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TextTable.h"
#include "platform/scene/UiButton.h"
#include "platform/scene/UiModal.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveHistory.h"
#include "platform/store/StoreOpener.h"

namespace hg {
namespace {
constexpr float kTitleSize = 36, kTextSize = 22;
constexpr float kVolumeStep = 0.1f, kUiScaleStep = 0.1f;

// Rounds to the nearest whole percent, so 0.8 with "Music" gives "Music 80%". snprintf cuts a text
// that would not fit the buffer.
std::string Percent(const char* what, float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %d%%", what, static_cast<int>(std::lround(value * 100)));
  return buf;
}

// How a kept save reads in the list: its day, wood and money, then the
// level of each building it has built ("Day 9, 120 wood, 45 money" over
// "main house 3, sawmill 2"); a text that does not read as a save shows
// when it was kept instead.
std::string SaveCaption(const SavedCopy& c) {
  // Joins characters 0-9 and 11-15 with a space, so a time shaped YYYY-MM-DDThh:mm:ss loses its T
  // and its seconds. The length check matters because substr throws when its start lies past the
  // end.
  const std::string kept = c.Time.size() >= 16 ? c.Time.substr(0, 10) + " " + c.Time.substr(11, 5) : c.Time;
  std::string caption;
  // The last argument turns exceptions off: unreadable text gives a discarded value, which is not
  // an object and so takes the else branch.
  JsonValue save = JsonValue::parse(c.Text, nullptr, false);
  // Both amounts must be present as whole numbers; if either is not, the caption falls back to the
  // time the copy was kept.
  if (save.is_object() && save.value("Wood", JsonValue()).is_number_integer() &&
      save.value("Money", JsonValue()).is_number_integer()) {
    // A save without its own day borrows the day recorded with the copy.
    const int day = save.value("CurrentDay", c.Day);
    caption = "Day " + std::to_string(day) + ", " + std::to_string(save["Wood"].get<long long>()) + " wood, " +
              std::to_string(save["Money"].get<long long>()) + " money";
    // The buildings in the order a village raises them, then any other.
    static const std::vector<std::pair<std::string, std::string>> kNames{
        {"MainHouse", "main house"}, {"Sawmill", "sawmill"}, {"Smithy", "smithy"}, {"TowersHouse", "towers house"},
        {"Bank", "bank"}};
    // Pairs of sort position and finished text, such as {1, "sawmill 2"}.
    std::vector<std::pair<int, std::string>> levels;
    const JsonValue houses = save.value("HouseDatas", JsonValue::array());
    // A HouseDatas that is not an array counts as empty, so the caption keeps its first line and
    // gets no second one.
    for (const JsonValue& h : houses.is_array() ? houses : JsonValue::array()) {
      if (!h.is_object() || !h.value("WasBuilt", false) || !h.value("Id", JsonValue()).is_string()) continue;
      const std::string id = h["Id"].get<std::string>();
      const auto known = std::find_if(kNames.begin(), kNames.end(), [&](const auto& n) { return n.first == id; });
      // The index in kNames is the sort key. An unknown id gets the index one past the end, 5,
      // which places it after the bank at 4, and it is shown under its raw id.
      const int order = static_cast<int>(known - kNames.begin());
      const std::string name = known != kNames.end() ? known->second : id;
      levels.emplace_back(order, name + " " + std::to_string(h.value("Level", 1)));
    }
    // Stable, so buildings that share key 5 stay in the save's order. Bank 1, Sawmill 2, MainHouse
    // 3 carry keys 4, 1, 0 and come out as "main house 3, sawmill 2, bank 1".
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string line;
    for (const auto& l : levels) line += (line.empty() ? "" : ", ") + l.second;
    if (!line.empty()) caption += "\n" + line;
  } else {
    caption = (c.Day > 0 ? "Day " + std::to_string(c.Day) + ", " : std::string()) + kept;
  }
  // An ordinary good save needs no remark; other reasons follow in brackets, as in "(before
  // restore)".
  if (c.Reason != SaveHistory::kGoodSave) caption += " (" + c.Reason + ")";
  return caption;
}

// `english` in the language of the scene's text table (English without one).
std::string Tr(const Scene& scene, const std::string& english) {
  // The English text itself is the lookup key, so rewording a caption in this file also changes
  // the key its translation is found by.
  const auto* texts = scene.GetService<TextTable>();
  return texts ? texts->Get(english) : english;
}

// An empty setting reads as auto. The first letter is raised by ASCII arithmetic, which needs a
// lower-case a-z letter there: "low" becomes "Quality: Low".
std::string QualityCaption(const std::string& quality) {
  std::string shown = quality.empty() ? "auto" : quality;
  shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
  return "Quality: " + shown;
}
}  // namespace

void GameMenu::VisitFields(FieldVisitor& v) { v.Field("texts", texts); }

// The scene's store wins whenever there is one. Otherwise the menu makes its own on first use and
// keeps it, so that later calls see the same settings.
SettingsStore& GameMenu::Store() {
  if (auto* s = GetScene().GetService<SettingsStore>()) return *s;
  if (!ownStore_) ownStore_ = std::make_shared<SettingsStore>(nullptr);
  return *ownStore_;
}

// Adds a hidden page under the screen and records it in pages_. The name is the key for ShowPage
// and must be unique; the parent is the page Back leads to, and an empty parent makes Back close
// the menu.
SceneObject& GameMenu::AddPage(const std::string& name, const std::string& title, const std::string& parent) {
  SceneObject& page = GetScene().CreateObject(name + "Page", screen_.Get());
  page.SetActive(false);
  pages_.push_back({name, parent, Ref<SceneObject>(page)});
  AddText(page, "Title", Tr(GetScene(), title), kTitleSize);
  return page;
}

// The row's object name matters where Awake looks a row up again with FindDescendant, as it does
// for "Empty" and "Save".
void GameMenu::AddText(SceneObject& page, const std::string& name, const std::string& text, float size) {
  SceneObject& row = GetScene().CreateObject(name, &page);
  auto& label = row.AddComponent<TextLabel>();
  label.SetText(Tr(GetScene(), text));
  label.SetFontSize(size);
}

// The handler is a member function called on this menu. Buttons whose caption depends on a setting
// are made with an empty one, which Refresh fills in.
UiButton& GameMenu::AddButton(SceneObject& row, const std::string& name, const std::string& caption,
                              void (GameMenu::*fn)()) {
  SceneObject& o = GetScene().CreateObject(name, &row);
  auto& b = o.AddComponent<UiButton>();
  b.SetCaption(Tr(GetScene(), caption));
  b.BindClick([this, fn] { (this->*fn)(); });
  return b;
}

// The target is looked up at the click, not here, so a button may name a page that is added later,
// as the main page's buttons do.
UiButton& GameMenu::AddPageButton(SceneObject& page, const std::string& name, const std::string& caption,
                                  const std::string& target) {
  SceneObject& o = GetScene().CreateObject(name, &page);
  auto& b = o.AddComponent<UiButton>();
  b.SetCaption(Tr(GetScene(), caption));
  // The name is captured by value because the reference passed in does not outlive the building of
  // the page.
  b.BindClick([this, target] { ShowPage(target); });
  return b;
}

// The name decides which label member receives the value text. A stepper with a name not listed at
// the end would work its buttons but show no value, because Refresh writes through those members.
void GameMenu::AddStepper(SceneObject& page, const std::string& name, void (GameMenu::*down)(),
                          void (GameMenu::*up)()) {
  // One row: "−", the value, "+".
  SceneObject& row = GetScene().CreateObject(name, &page);
  AddButton(row, "Down", "\u2212", down);
  SceneObject& value = GetScene().CreateObject("Value", &row);
  Ref<TextLabel> label(value.AddComponent<TextLabel>());
  label->SetFontSize(kTextSize + 2);
  AddButton(row, "Up", "+", up);
  if (name == "Master") masterLabel_ = label;
  if (name == "Effects") effectsLabel_ = label;
  if (name == "Music") musicLabel_ = label;
  if (name == "UiScale") uiScaleLabel_ = label;
}

// Builds the whole menu once, hidden. The screen comes first, then the pages, and last the signal
// and store subscriptions with a first Refresh, by which time the labels and buttons it writes to
// exist.
void GameMenu::Awake() {
  SceneObject& screen = GetScene().CreateObject("Screen", &Object());
  screen.AddComponent<UiModal>();
  screen.SetActive(false);
  // Must be set before the first AddPage, which hangs its page under screen_.
  screen_.Set(&screen);

  SceneObject& main = AddPage("Main", "Paused", "");
  AddButton(main, "Resume", "Resume", &GameMenu::Close);
  AddPageButton(main, "Settings", "Settings", "Settings");
  AddPageButton(main, "Help", "Help", "Help");
  AddPageButton(main, "Credits", "Credits", "Credits");
  AddPageButton(main, "Saves", "Kept saves", "Saves");
  AddButton(main, "ResetProgress", "Reset progress", &GameMenu::AskReset);

  SceneObject& settings = AddPage("Settings", "Settings", "Main");
  AddStepper(settings, "Master", &GameMenu::MasterDown, &GameMenu::MasterUp);
  AddStepper(settings, "Effects", &GameMenu::EffectsDown, &GameMenu::EffectsUp);
  AddStepper(settings, "Music", &GameMenu::MusicDown, &GameMenu::MusicUp);
  // Switches go two to a row.
  SceneObject& sound = GetScene().CreateObject("Sound", &settings);
  muteButton_.Set(&AddButton(sound, "Mute", "", &GameMenu::ToggleMute));
  themeButton_.Set(&AddButton(sound, "Theme", "", &GameMenu::ToggleTheme));
  AddStepper(settings, "UiScale", &GameMenu::UiScaleDown, &GameMenu::UiScaleUp);
  SceneObject& device = GetScene().CreateObject("Device", &settings);
  vibrationButton_.Set(&AddButton(device, "Vibration", "", &GameMenu::ToggleVibration));
  fullscreenButton_.Set(&AddButton(device, "Fullscreen", "", &GameMenu::ToggleFullscreen));
  SceneObject& motion = GetScene().CreateObject("Motion", &settings);
  reduceMotionButton_.Set(&AddButton(motion, "ReduceMotion", "", &GameMenu::ToggleReduceMotion));
  qualityButton_.Set(&AddButton(settings, "Quality", "", &GameMenu::NextQuality));
  SceneObject& privacy = GetScene().CreateObject("Privacy", &settings);
  statisticsButton_.Set(&AddButton(privacy, "Statistics", "", &GameMenu::ToggleStatistics));
  AddButton(privacy, "DeleteStatistics", "Delete my statistics", &GameMenu::DeleteStatistics);
  // 30 frames a second instead of 60.
  SceneObject& power = GetScene().CreateObject("Power", &settings);
  batterySaverButton_.Set(&AddButton(power, "BatterySaver", "", &GameMenu::ToggleBatterySaver));
  AddPageButton(settings, "Back", "Back", "Main");

  SceneObject& help = AddPage("Help", "Help", "Main");
  AddPageButton(help, "DayNight", "Day and night", "HelpDayNight");
  AddPageButton(help, "Buildings", "Buildings", "HelpBuildings");
  AddPageButton(help, "Controls", "Controls", "HelpControls");
  AddPageButton(help, "Back", "Back", "Main");

  // Static because the page table below holds references into the chosen texts, so the empty
  // fallback has to outlive the expression that picks it.
  static const MenuTexts kNoTexts;
  const MenuTexts& t = texts ? *texts : kNoTexts;
  if (!texts) Log::Warning("GameMenu on '" + Object().Name() + "' has no texts; help and credits are empty");
  struct TextPage {
    const char *name, *title, *parent;
    const std::vector<std::string>& lines;
  };
  for (const TextPage& p : {TextPage{"HelpDayNight", "Day and night", "Help", t.HelpDayNight},
                            TextPage{"HelpBuildings", "Buildings", "Help", t.HelpBuildings},
                            TextPage{"HelpControls", "Controls", "Help", t.HelpControls},
                            TextPage{"Credits", "Credits", "Main", t.Credits}}) {
    SceneObject& page = AddPage(p.name, p.title, p.parent);
    // Rows are named from one: Line1, Line2 and so on. A page without lines still gets its title
    // and Back button.
    for (size_t i = 0; i < p.lines.size(); ++i) AddText(page, "Line" + std::to_string(i + 1), p.lines[i], kTextSize);
    AddPageButton(page, "Back", "Back", p.parent);
  }

  // The saves the game kept (the last few, one a day, and those set aside):
  // a tap makes one the village, keeping the village of now first.
  SceneObject& saves = AddPage("Saves", "Kept saves", "Main");
  AddText(saves, "Empty", "No saves are kept yet.", kTextSize);
  savesEmpty_.Set(saves.FindDescendant("Empty"));
  // A fixed set of buttons is made once; RefreshSaves gives them captions and hides those without
  // a save.
  for (int slot = 0; slot < kSaveSlots; ++slot) {
    SceneObject& o = GetScene().CreateObject("Save" + std::to_string(slot + 1), &saves);
    auto& b = o.AddComponent<UiButton>();
    // Captures the slot number, not a save id: the id behind a slot changes whenever the list is
    // read again.
    b.BindClick([this, slot] { AskRestore(slot); });
    saveButtons_.emplace_back(&b);
  }
  AddPageButton(saves, "Back", "Back", "Main");

  // Restoring replaces the village of now: the player sees which save and says so.
  SceneObject& restore = AddPage("ConfirmRestore", "Restore this save?", "Saves");
  AddText(restore, "Save", "", kTextSize);
  // Kept so that AskRestore can write the chosen save's caption into this row, which starts empty.
  restoreLine_.Set(restore.FindDescendant("Save")->GetComponent<TextLabel>());
  AddText(restore, "Line1", "The village of now is kept first: Kept saves brings it back.", kTextSize);
  AddButton(restore, "Restore", "Restore", &GameMenu::ConfirmRestore);
  AddPageButton(restore, "Cancel", "Cancel", "Saves");

  SceneObject& confirm = AddPage("ConfirmReset", "Reset progress?", "Main");
  AddText(confirm, "Line1", "The village, the wood, the money and the days start over, with the tutorial.", kTextSize);
  AddText(confirm, "Line2",
          "The village is saved and kept first: Kept saves in this menu brings it back.",
          kTextSize);
  AddButton(confirm, "Reset", "Reset progress", &GameMenu::ConfirmReset);
  AddButton(confirm, "ResetWithStatistics", "Reset progress and the statistics' id",
            &GameMenu::ConfirmResetWithStatistics);
  AddPageButton(confirm, "Cancel", "Cancel", "Main");

  // The one question, asked after the first run's tour; leaving it (back) answers nothing.
  SceneObject& consent = AddPage("Consent", "Share play statistics?", "");
  AddText(consent, "Line1",
          "May Hearthguard send anonymous play statistics (the days and levels played) to help balance the game?",
          kTextSize);
  AddText(consent, "Line2", "Nothing about you or your device is sent. Settings changes this at any time.", kTextSize);
  SceneObject& answers = GetScene().CreateObject("Answers", &consent);
  AddButton(answers, "Share", "Share", &GameMenu::ShareStatistics);
  AddButton(answers, "DontShare", "Don't share", &GameMenu::KeepStatistics);
  // Global signals outlive scenes: the listener drops out with this menu.
  tourDone_ = TourCompletedSignal::Instance().AddListener(WeakToken(), [this] { AskConsent(); });

  // The one path from a changed setting to its caption: the handlers below call no Refresh of
  // their own.
  subscription_ = Store().Subscribe([this](const GameSettings&) { Refresh(); });
  Refresh();
}

// Reads the store and the text table again, so captions pick up what changed since Awake.
void GameMenu::Start() { Refresh(); }

// The store's callback captures this menu, so it must be removed before the menu goes. Zero marks
// that no subscription is held.
void GameMenu::OnDestroy() {
  if (subscription_) Store().Unsubscribe(subscription_);
  subscription_ = 0;
  tourDone_.Disconnect();
}

void GameMenu::Update() {
  // Something else giving the game its time back (the game shown again after
  // being hidden) must not run the village behind the open menu.
  if (IsOpen() && GetScene().Time().timeScale != 0) {
    // Remembers the newly set scale before stopping time again, so Close resumes at that value. If
    // the game was opened at 1 and something then sets 2, closing gives 2.
    resumeScale_ = GetScene().Time().timeScale;
    GetScene().SetTimeScale(0);
  }
}

bool GameMenu::IsOpen() const { return screen_ && screen_->ActiveSelf(); }

// The IsOpen check is needed because Close hides the screen alone: the last page stays active
// beneath it and would otherwise still be reported.
std::string GameMenu::Page() const {
  if (!IsOpen()) return {};
  for (const PageInfo& p : pages_) {
    if (p.object && p.object->ActiveSelf()) return p.name;
  }
  return {};
}

void GameMenu::Open() {
  // A second Open must not go further: it would read the menu's own scale of 0 and lose the one to
  // resume.
  if (!screen_ || IsOpen()) return;
  float scale = GetScene().Time().timeScale;
  // If time already stood still, there is no running speed to return to, so closing resumes at 1.
  resumeScale_ = scale > 0 ? scale : 1;
  GetScene().SetTimeScale(0);
  // Comes before ShowPage, which ignores calls while the screen is hidden.
  screen_->SetActive(true);
  ShowPage("Main");
  Log::Info("Menu opened; the game is paused");
}

void GameMenu::Close() {
  if (!IsOpen()) return;
  screen_->SetActive(false);
  GetScene().SetTimeScale(resumeScale_);
  Log::Info("Menu closed");
}

// One step towards the game: HelpControls goes to Help, then Main, then closes. With the menu
// closed, the same call opens it.
void GameMenu::Back() {
  if (!IsOpen()) {
    Open();
    return;
  }
  std::string page = Page();
  for (const PageInfo& p : pages_) {
    if (p.name != page) continue;
    if (p.parent.empty()) {
      Close();
    } else {
      ShowPage(p.parent);
    }
    return;
  }
  // Reached when the screen is open but no listed page is active; closing keeps the player from
  // being stuck on an empty, paused screen.
  Close();
}

void GameMenu::ShowPage(const std::string& name) {
  if (!IsOpen()) return;
  const PageInfo* wanted = nullptr;
  for (const PageInfo& p : pages_) {
    if (p.name == name) wanted = &p;
  }
  // Checked before any page is switched, so an unknown name leaves the current page in view.
  if (!wanted) {
    Log::Warning("Menu: no page \"" + name + "\"");
    return;
  }
  for (const PageInfo& p : pages_) {
    // Compares addresses within pages_, so exactly one entry is switched on and the rest off.
    if (p.object) p.object->SetActive(&p == wanted);
  }
  // The list is read on every visit, so saves kept since the last one appear. This is also the one
  // place that replaces saveIds_.
  if (name == "Saves") RefreshSaves();
  Refresh();
}

// Keeps saveIds_ and saveButtons_ in step: the id at an index belongs to the button at that index,
// which AskRestore and RestoreSlot depend on.
void GameMenu::RefreshSaves() {
  saveIds_.clear();
  if (auto* store = GetScene().GetService<PrefStore>()) {
    auto copies = SaveHistory(*store, StoreOpener::kSaveKey).List();
    // A failed read is logged and then treated as an empty list, so the page shows its "no saves"
    // row.
    if (!copies) Log::Warning("Menu: the kept saves cannot be read (" + copies.Error() + ")");
    for (const SavedCopy& c : copies ? copies.Value() : std::vector<SavedCopy>{}) {
      if (static_cast<int>(saveIds_.size()) == kSaveSlots) break;
      // Skipped without using up a slot. For copies 7, 6 (damaged) and 5, saveIds_ becomes {7, 5}
      // and the first two buttons are shown.
      if (c.Reason == "damaged") continue;
      // The size before the push is the slot being filled, so the caption has to be set ahead of
      // push_back.
      if (UiButton* b = saveButtons_[saveIds_.size()].Get()) b->SetCaption(SaveCaption(c));
      saveIds_.push_back(c.Id);
    }
  }
  for (size_t slot = 0; slot < saveButtons_.size(); ++slot) {
    if (UiButton* b = saveButtons_[slot].Get()) b->Object().SetActive(slot < saveIds_.size());
  }
  if (SceneObject* empty = savesEmpty_.Get()) empty->SetActive(saveIds_.empty());
}

// Notes the slot and asks for confirmation; nothing is restored yet. The slot stays good while the
// confirmation is shown, since the list is reread only on going to the Saves page.
void GameMenu::AskRestore(int slot) {
  if (slot < 0 || slot >= static_cast<int>(saveIds_.size())) return;
  askedSlot_ = slot;
  if (TextLabel* line = restoreLine_.Get()) {
    // Reuses the tapped button's caption, so the player confirms the same text they chose.
    const UiButton* b = saveButtons_[static_cast<size_t>(slot)].Get();
    line->SetText(b ? b->Caption() : std::string());
  }
  ShowPage("ConfirmRestore");
}

void GameMenu::ConfirmRestore() {
  if (askedSlot_ < 0) return;
  // Clears the remembered slot as it is taken, so a second press of Restore before the scene
  // reloads asks for nothing.
  RestoreSlot(std::exchange(askedSlot_, -1));
}

void GameMenu::RestoreSlot(int slot) {
  // The slot must lie within the ids last listed, not merely within the buttons, as some buttons
  // may have no save.
  if (slot < 0 || slot >= static_cast<int>(saveIds_.size())) return;
  auto* fresh = GetScene().GetService<FreshStart>();
  if (!fresh) {
    Log::Warning("Menu: this game cannot restore a kept save; progress is kept");
    ShowPage("Main");
    return;
  }
  Log::Info("Menu: kept save " + std::to_string(saveIds_[slot]) + " asked for");
  // Only a request: the menu stays open and time stays stopped until the service acts between
  // frames.
  fresh->RequestRestore(saveIds_[slot]);
}

// The cast is there because Store() may have to create the fallback store. The result refers to
// the store's own value, so callers that change something copy it first.
const GameSettings& GameMenu::Settings() const { return const_cast<GameMenu*>(this)->Store().Current(); }

void GameMenu::ChangeSettings(const GameSettings& s) { Store().Change(s); }

// The field picks which volume to change and direction is +1 or -1. From 0.72, up gives 0.82, then
// 8.2, rounded to 8, so 0.8; down from there gives 0.7.
void GameMenu::StepVolume(float GameSettings::*field, int direction) {
  GameSettings s = Settings();
  // Steps land on tenths, whatever value they start from.
  s.*field = std::round((s.*field + kVolumeStep * static_cast<float>(direction)) * 10) / 10;
  ChangeSettings(s);
}

void GameMenu::StepUiScale(int direction) {
  GameSettings s = Settings();
  // Rounding to tenths here too keeps float error from building up over repeated steps.
  s.UiScale = std::round((s.UiScale + kUiScaleStep * static_cast<float>(direction)) * 10) / 10;
  ChangeSettings(s);
}

// Flips whichever switch the member pointer names in a copy, then hands the copy over whole, so
// the change goes through the store and reaches its subscribers.
void GameMenu::Flip(bool GameSettings::*setting) {
  GameSettings s = Settings();
  s.*setting = !(s.*setting);
  ChangeSettings(s);
}

void GameMenu::ToggleMute() { Flip(&GameSettings::Mute); }

void GameMenu::ToggleTheme() { Flip(&GameSettings::Theme); }

void GameMenu::ToggleVibration() { Flip(&GameSettings::Vibration); }

void GameMenu::ToggleReduceMotion() { Flip(&GameSettings::ReduceMotion); }

// Not a plain Flip: using this switch also counts as an answer, so AskConsent will not raise the
// question afterwards.
void GameMenu::ToggleStatistics() {
  GameSettings s = Settings();
  s.ShareStatistics = !s.ShareStatistics;
  s.StatisticsAsked = true;
  ChangeSettings(s);
}

void GameMenu::AskConsent() {
  // Asks nothing when the store does not call for consent or an answer is already recorded.
  if (!Store().AsksForConsent() || Settings().StatisticsAsked) return;
  // Has to come before ShowPage, which does nothing on a closed menu. Open briefly selects Main,
  // and the next line replaces it; if the menu was already open, only the page changes.
  Open();
  ShowPage("Consent");
  Log::Info("Menu: asking whether play statistics may be shared");
}

// Either answer sets StatisticsAsked, so a refusal is remembered as firmly as a yes. Closing
// afterwards starts the game's time again.
void GameMenu::AnswerConsent(bool share) {
  GameSettings s = Settings();
  s.ShareStatistics = share;
  s.StatisticsAsked = true;
  ChangeSettings(s);
  Log::Info(share ? "Menu: play statistics are shared" : "Menu: play statistics are not shared");
  Close();
}

void GameMenu::DeleteStatistics() {
  auto* keeper = GetScene().GetService<StatisticsKeeper>();
  if (!keeper) {
    Log::Warning("Menu: this game keeps no statistics to delete");
    return;
  }
  // The success line is logged only when the keeper reports that it did forget.
  if (keeper->ForgetStatistics()) Log::Info("Menu: the statistics were deleted; a new anonymous id is drawn");
}

void GameMenu::ToggleFullscreen() { Flip(&GameSettings::Fullscreen); }

// Steps through auto, low, medium, high and back to auto. A value not in the list leaves at at 4,
// and (4 + 1) % 4 = 1 picks low, the same step as from auto; this covers the empty setting, which
// is shown as Auto.
void GameMenu::NextQuality() {
  static const char* const kOrder[] = {"auto", "low", "medium", "high"};
  GameSettings s = Settings();
  size_t at = 0;
  while (at < std::size(kOrder) && s.Quality != kOrder[at]) ++at;
  s.Quality = kOrder[(at + 1) % std::size(kOrder)];
  ChangeSettings(s);
}

void GameMenu::ToggleBatterySaver() {
  GameSettings s = Settings();
  // Any rate other than 30 counts as saver off, matching the test in Refresh. From 120 the first
  // press gives 30 and the next gives 60, not 120.
  s.FrameRate = s.FrameRate == 30 ? 60 : 30;
  ChangeSettings(s);
}

// Rewrites the setting captions from the store's current values. The null checks let it run when a
// label or button is absent.
void GameMenu::Refresh() {
  const GameSettings& s = Settings();
  const Scene& scene = GetScene();
  auto OnOff = [&scene](const char* what, bool on) { return Tr(scene, what) + Tr(scene, on ? ": on" : ": off"); };
  // This local name hides the free function, hence the qualified call. The translated string lives
  // until that call returns, so its c_str() stays valid.
  auto Percent = [&scene](const char* what, float value) { return ::hg::Percent(Tr(scene, what).c_str(), value); };
  if (masterLabel_) masterLabel_->SetText(Percent("Master", s.MasterVolume));
  if (effectsLabel_) effectsLabel_->SetText(Percent("Effects", s.EffectsVolume));
  if (musicLabel_) musicLabel_->SetText(Percent("Music", s.MusicVolume));
  if (uiScaleLabel_) uiScaleLabel_->SetText(Percent("Interface", s.UiScale));
  // Inverted because the button speaks of sound while the setting is Mute: Mute true reads "Sound:
  // off".
  if (muteButton_) muteButton_->SetCaption(OnOff("Sound", !s.Mute));
  if (themeButton_) themeButton_->SetCaption(OnOff("Theme", s.Theme));
  if (vibrationButton_) vibrationButton_->SetCaption(OnOff("Vibration", s.Vibration));
  if (reduceMotionButton_) reduceMotionButton_->SetCaption(OnOff("Reduce motion", s.ReduceMotion));
  if (qualityButton_) qualityButton_->SetCaption(QualityCaption(s.Quality));
  if (statisticsButton_) statisticsButton_->SetCaption(OnOff("Share statistics", s.ShareStatistics));
  if (batterySaverButton_) batterySaverButton_->SetCaption(OnOff("Battery saver", s.FrameRate == 30));
  if (fullscreenButton_) {
    fullscreenButton_->SetCaption(OnOff("Fullscreen", s.Fullscreen));
    // Only a desktop window can cover the screen; a phone always does.
    fullscreenButton_->Object().SetActive(Store().OffersFullscreen());
  }
}

// Changes no progress itself. Without the service it returns to the main page, so the player is
// not left on a confirmation that can do nothing.
void GameMenu::ConfirmReset() {
  auto* fresh = GetScene().GetService<FreshStart>();
  if (!fresh) {
    Log::Warning("Menu: this game cannot start fresh; progress is kept");
    ShowPage("Main");
    return;
  }
  Log::Info("Menu: progress reset asked for");
  fresh->RequestFreshStart();
}

void GameMenu::ConfirmResetWithStatistics() {
  // Runs before the reset is requested, and its outcome is not checked: a game without a
  // statistics keeper still goes on to the reset.
  DeleteStatistics();
  ConfirmReset();
}

}  // namespace hg
