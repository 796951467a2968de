// Every refused tap in the shipped village answers in its own frame: the
// tap_denied event names the object and the reason the toast shows, a light
// haptic tick follows, what was tapped shakes, and nothing else changes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/PlayerGestures.h"
#include "buildings/BankHouse.h"
#include "buildings/HouseSpawnPoint.h"
#include "core/Player.h"
#include "interaction/NoticeManager.h"
#include "persistence/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

constexpr float kDt = 1.f / 20.f;

struct Denial {
  std::string object, reason;
  bool operator==(const Denial&) const = default;
};

void PrintTo(const Denial& d, std::ostream* os) { *os << d.object << ": " << d.reason; }

class RefusedTaps : public ::testing::Test {
 protected:
  void Start(const std::string& saved = "") {
    session = StartShippedVillage({.saved = saved});
    ASSERT_NE(session, nullptr);
    host = std::make_unique<HeadlessHost>(*session, kDt);
    session->Events().Subscribe([this](const GameEvent& e) {
      if (e.kind == GameEventKind::TapDenied) denials.push_back({e.subject, e.reason});
    });
  }
  Scene& scene() { return session->GetScene(); }
  void Wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) host->ScriptFrame();
  }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = scene().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// Taps `path` and returns the denial it raised (empty when none).
  Denial Tap(const std::string& path) {
    const size_t before = denials.size();
    EXPECT_EQ(TapObject(*host, Find(path)), TapOutcome::Tapped) << path;
    EXPECT_LE(denials.size(), before + 1) << "one answer a tap";
    return denials.size() > before ? denials.back() : Denial{};
  }
  int Ticks() const {
    int n = 0;
    for (HapticKind k : session->HapticsLog().requests) n += k == HapticKind::Light;
    return n;
  }
  std::string Toast() { return NoticeManager::In(scene())->Toast(); }
  Player& Wallet() { return *scene().FindFirst<Player>(); }

  std::unique_ptr<GameSession> session;
  std::unique_ptr<HeadlessHost> host;
  std::vector<Denial> denials;
};

// A first run, step by step: every tap the tutorial does not take says what
// to tap (or why to wait), and after it a site, a building at work and a
// greyed button each say what is missing.
TEST_F(RefusedTaps, EachRefusalSaysWhatIsMissing) {
  Start();
  Wait(0.5);  // the opening tour flies the camera
  EXPECT_EQ(Tap("Site.Sawmill"), (Denial{"Site.Sawmill", "Wait for the tour to end, then tap the bank's site"}));
  EXPECT_EQ(Toast(), "Wait for the tour to end, then tap the bank's site");
  EXPECT_TRUE(NoticeManager::In(scene())->Shaking(Find("Site.Sawmill/BuildUI")));
  Wait(8.5);
  EXPECT_EQ(Tap("Site.Sawmill"), (Denial{"Site.Sawmill", "Tap the bank's site first"}));
  EXPECT_EQ(Tap("MainHouse"), (Denial{"MainHouse", "Tap the bank's site first"}));
  // A drag of the view while touch is off.
  host->PointerPress({300, 300});
  host->ScriptFrame();
  host->PointerMove({500, 300});
  host->ScriptFrame();
  host->PointerRelease({500, 300});
  host->ScriptFrame();
  ASSERT_FALSE(denials.empty());
  EXPECT_EQ(denials.back(), (Denial{"Camera", "Tap the bank's site first"}));

  EXPECT_EQ(Tap("Site.Bank"), Denial{});  // pays its 10 wood
  EXPECT_EQ(Tap("Site.Sawmill"), (Denial{"Site.Sawmill", "The camera flies to the main house; tap it next"}));
  Wait(4);
  EXPECT_EQ(Tap("Site.Sawmill"), (Denial{"Site.Sawmill", "Tap the main house first"}));
  EXPECT_EQ(Tap("MainHouse"), Denial{});
  ASSERT_TRUE(host->ClickButton(*Find("MainHouse/UpgradeButton").GetComponent<UiButton>()));  // ends the tutorial

  // After the tutorial: a site without the wood, a building and a site at work.
  Wait(1);
  const int wood = Wallet().Wood;
  ASSERT_LT(wood, 10);
  EXPECT_EQ(Tap("Site.Sawmill"),
            (Denial{"Site.Sawmill", "Needs 10 wood, you have " + std::to_string(Wallet().Wood)}));
  EXPECT_FALSE(scene().FindByPath("Site.Sawmill")->GetComponent<HouseSpawnPoint>()->BuildingInProcess());
  EXPECT_EQ(Tap("MainHouse"), (Denial{"MainHouse", "Upgrading: 29 s left"}));
  EXPECT_EQ(Tap("Site.Bank"), (Denial{"Site.Bank", "Building: 5 s left"}));

  // A greyed button: the bank's sell button with too little wood.
  Wait(5);
  EXPECT_EQ(Tap("Bank"), Denial{});
  UiButton& sell = *Find("Bank/UpgradeUI/WoodToMoneyButton").GetComponent<UiButton>();
  ASSERT_FALSE(sell.Interactable());
  const int money = Wallet().Money;
  ASSERT_TRUE(host->ClickButton(sell));
  const int lot = Find("Bank").GetComponent<BankHouse>()->BankModel()->WoodCount();
  EXPECT_EQ(denials.back(),
            (Denial{"Bank", "Needs " + std::to_string(lot) + " wood, you have " + std::to_string(Wallet().Wood)}));
  EXPECT_EQ(Wallet().Money, money);

  EXPECT_EQ(Ticks(), static_cast<int>(denials.size()));
  Wait(NoticeManager::kToastSeconds);
  EXPECT_EQ(Toast(), "");
}

// The first dusk of a first run holds touch for 15 s: a tap says why and how long.
TEST_F(RefusedTaps, TheFirstNightSaysWhyTouchWaits) {
  Start();
  Wait(63);  // dusk at 60 s; the tutorial is still waiting for the bank's site
  EXPECT_EQ(Tap("Site.Sawmill"),
            (Denial{"Site.Sawmill", "Night falls: watch the warriors wake. Touch returns in 12 s"}));
}

// With reduced motion the answer keeps its words, cue and tick but nothing shakes.
TEST_F(RefusedTaps, ReducedMotionAnswersWithoutAShake) {
  Start();
  GameSettings s = session->Settings().Current();
  s.ReduceMotion = true;
  session->Settings().Change(s);
  Wait(0.5);
  EXPECT_EQ(Tap("Site.Sawmill").object, "Site.Sawmill");
  EXPECT_FALSE(NoticeManager::In(scene())->Shaking(Find("Site.Sawmill/BuildUI")));
  EXPECT_EQ(Ticks(), 1);
}

// The run's journal keeps each refusal with the object and the reason, and the tick.
TEST(RefusedTapJournal, RecordsTheObjectAndTheReason) {
  TempDir dir;
  const std::string script = dir.Write("tap.txt", "wait 0.5\ntap Site.Sawmill\nframes 2\n");
  const std::string journal = (dir.Path() / "events.jsonl").string();
  auto run = RunGame("--headless --script '" + script + "' --data-dir '" + (dir.Path() / "data").string() +
                     "' --events-out '" + journal + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(journal);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find("tap_denied") != std::string::npos || line.find("\"light\"") != std::string::npos) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("event":"tap_denied","subject":"Site.Sawmill")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"("reason":"Wait for the tour to end, then tap the bank's site")"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(R"("kind":"haptics","request":"light")"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace hg::test
