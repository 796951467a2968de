// The countdown over a building at work carries its seconds as numbers,
// the time still to go and the work's whole time, so the bar under it shows
// how much is done: from the start of the work, and from where a resumed
// piece of work had got to.
#include <gtest/gtest.h>

#include <string>

#include "HouseVillage.h"
#include "buildings/HouseSpawnPoint.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

constexpr Vec3 kMainHouseAt{0, 0, 0};
constexpr Vec3 kSiteAt{6, 0, 0};

struct CountdownCase {
  const char* what;
  bool upgrade;        // the main house's 90 s upgrade, else the site's 20 s construction
  const char* resume;  // the work's seconds left as an earlier run saved them, or "" to start it now
  double after;        // seconds of game time since it started (or resumed)
  double left;         // what the countdown then carries
  double full;
};

TEST(WorkCountdownTest, TheLabelCarriesTheSecondsLeftOfTheWholeWork) {
  const CountdownCase cases[] = {
      {"a 90 s upgrade, 30 s in: a third done", true, "", 30.1, 60, 90},
      {"a 90 s upgrade, just started", true, "", 0.1, 90, 90},
      {"a 90 s upgrade resumed with 30 s left: two thirds done", true, "30.0", 0.1, 30, 90},
      {"a resumed upgrade first waits out its part second", true, "29.5", 0.6, 29, 90},
      {"a 20 s construction, 5 s in", false, "", 5.1, 15, 20},
      {"a 20 s construction resumed with 4 s left", false, "4.0", 0.1, 4, 20},
  };
  for (const CountdownCase& c : cases) {
    SCOPED_TRACE(c.what);
    HouseVillage v;
    v.mainHouseData->BuildingTime = 90;
    v.mainHouseData->UpgradingCost = 10;
    v.siteData->BuildingTime = 20;
    v.siteData->WoodCost = 10;
    const std::string resume = c.resume;
    if (!resume.empty()) {
      const std::string work = std::string(R"({"Works":[{"Id":")") + (c.upgrade ? "MainHouse" : "TestHouse") +
                               R"(","Kind":")" + (c.upgrade ? "Upgrade" : "Construction") + R"(","Money":)" +
                               (c.upgrade ? "10" : "0") + R"(,"Wood":)" + (c.upgrade ? "0" : "10") +
                               R"(,"TimeLeft":)" + resume + "}]}";
      ASSERT_TRUE(v.store->SetString(WorkUnderWayBook::kKey, work));
    }
    v.Build(MainHouseJson() + "," + SiteJson("Site", "[6,0,0]", "TestHouseData"), R"("Site")", "MainHouse");
    v.Step();
    const char* labelPath = c.upgrade ? "MainHouse/BuildingUI/TimeText" : "Site/TimeUI/TimeText";
    const TextLabel* label = v.scene->FindByPath(labelPath)->GetComponent<TextLabel>();
    if (resume.empty()) {
      EXPECT_FALSE(label->GetCountdown()) << "no countdown before the work starts";
      if (c.upgrade) {
        v.Tap(kMainHouseAt);
        ASSERT_TRUE(v.scene->FindByPath("MainHouse/Panel/UpgradeButton")->GetComponent<UiButton>()->Click());
      } else {
        v.Tap(kSiteAt);
        ASSERT_TRUE(v.scene->FindFirst<HouseSpawnPoint>()->BuildingInProcess());
      }
    }
    v.StepSeconds(c.after);
    ASSERT_TRUE(label->GetCountdown());
    EXPECT_EQ(label->GetCountdown()->left, c.left);
    EXPECT_EQ(label->GetCountdown()->full, c.full);
    EXPECT_FLOAT_EQ(label->GetCountdown()->ShareLeft(), static_cast<float>(c.left / c.full));
    if (c.upgrade) {
      EXPECT_EQ(label->Text(), "Building: " + std::to_string(static_cast<int>(c.left)) + " sec")
          << "the text says what the numbers say";
      v.StepSeconds(c.left + 0.5);
      EXPECT_FALSE(label->GetCountdown()) << "done: the label no longer counts down";
    }
  }
}

}  // namespace
}  // namespace hg::test
