// The village on every shape of screen, from a phone held upright to a wide
// window, checked from the interface's own layout data: the HUD holds to
// the edges, buttons are finger-sized and on screen, nothing is drawn over
// anything else, text is readable and the whole village is in view. The
// screenshots of every size stay in the build's test-output folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/JsonValue.h"
#include "platform/render/Screenshot.h"
#include "WindowGameFixture.h"

namespace hg {
namespace {

struct Box {
  float x, y, w, h;
  bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Inside(const Box& o) const {
    const float e = 0.5f;  // rounding of drawn rectangles
    return x >= o.x - e && y >= o.y - e && x + w <= o.x + o.w + e && y + h <= o.y + o.h + e;
  }
};

Box BoxOf(const JsonValue& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

std::string Describe(const JsonValue& e) { return e["path"].get<std::string>() + " " + e["rect"].dump(); }

// Everything the layout promises, for one frame's dump.
void CheckLayout(const JsonValue& d, const std::string& size) {
  SCOPED_TRACE(size);
  const Box screen{0, 0, d["screen"][0].get<float>(), d["screen"][1].get<float>()};
  const Box safe = BoxOf(d["safeArea"]);
  const float dp = d["dpScale"].get<float>();
  // The HUD lies in a band along its edge, no deeper than this.
  const float band = 160 * dp * d["uiScale"].get<float>();
  std::vector<const JsonValue*> screenItems, worldGroups;
  int hud = 0;
  for (const JsonValue& e : d["elements"]) {
    const std::string kind = e["kind"].get<std::string>(), path = e["path"].get<std::string>();
    const Box r = BoxOf(e["rect"]);
    const bool world = e["world"].get<bool>();
    if (path.rfind("HUD/", 0) == 0) {
      ++hud;
      const std::string edge = e["edge"].get<std::string>();
      EXPECT_TRUE(r.Inside(safe)) << Describe(e);
      if (edge == "top") EXPECT_LE(r.y + r.h, safe.y + band) << Describe(e);
      else if (edge == "bottom") EXPECT_GE(r.y, safe.y + safe.h - band) << Describe(e);
      else if (edge == "left") EXPECT_LE(r.x + r.w, safe.x + band) << Describe(e);
      else if (edge == "right") EXPECT_GE(r.x, safe.x + safe.w - band) << Describe(e);
      else ADD_FAILURE() << "a HUD element anchored to no edge: " << Describe(e);
    }
    if (kind == "button" && e["interactable"].get<bool>()) {
      EXPECT_GE(r.w, 48 * dp - 0.5f) << Describe(e);
      EXPECT_GE(r.h, 48 * dp - 0.5f) << Describe(e);
      EXPECT_TRUE(r.Inside(screen)) << Describe(e);
    }
    if (kind == "label") {
      EXPECT_GE(e["textDp"].get<float>(), world ? 12 - 1e-3f : 14 - 1e-3f) << Describe(e);
    }
    if (!world && kind != "backdrop" && kind != "panel") screenItems.push_back(&e);
    if (world && kind == "backdrop") worldGroups.push_back(&e);
    if (!world && (kind == "backdrop" || kind == "panel")) {
      EXPECT_TRUE(r.Inside(screen)) << Describe(e);
    }
  }
  EXPECT_GE(hud, 6) << "the HUD's counters, day and timer were not drawn";
  // Nothing on the screen's own layer covers anything else, and the
  // labels over two buildings never run into each other.
  for (const auto* items : {&screenItems, &worldGroups}) {
    for (size_t i = 0; i < items->size(); ++i) {
      for (size_t j = i + 1; j < items->size(); ++j) {
        EXPECT_FALSE(BoxOf((*(*items)[i])["rect"]).Overlaps(BoxOf((*(*items)[j])["rect"])))
            << Describe(*(*items)[i]) << " overlaps " << Describe(*(*items)[j]);
      }
    }
  }
  // A screen panel keeps the HUD clear.
  for (const JsonValue& p : d["elements"]) {
    if (p["world"].get<bool>() || p["kind"].get<std::string>() != "backdrop") continue;
    for (const JsonValue& e : d["elements"]) {
      if (e["path"].get<std::string>().rfind("HUD/", 0) != 0) continue;
      EXPECT_FALSE(BoxOf(p["rect"]).Overlaps(BoxOf(e["rect"]))) << Describe(p) << " covers " << Describe(e);
    }
  }
}

class WindowGameLayoutTest : public WindowGameFixture {
 protected:
  // One windowed run of `script` at `size`, its screenshot kept as `shot`.
  JsonValue Run(const std::string& size, const std::string& script, const std::string& shot,
                const std::string& start = "", const std::string& extra = "") {
    const std::string layout = (dir_ / "layout.json").string();
    fs::create_directories(OutputDir());
    const std::string png = (OutputDir() / (shot + ".png")).string();
    GameRun r = WindowGame("--script " + Write("script.txt", script) + " --size " + (start.empty() ? size : start) +
                           " --screenshot " + png + " --layout-out " + layout + " --state-out /dev/null" + extra);
    if (skipped_) return {};
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("clicking it directly"), std::string::npos) << r.output;
    std::ifstream in(layout);
    JsonValue d = JsonValue::parse(in, nullptr, false);
    EXPECT_FALSE(d.is_discarded()) << "no layout written at " << size << ":\n" << r.output;
    if (d.is_discarded()) return {};
    RecordProperty(shot, png);
    std::cout << "screenshot: " << png << "\n";
    return d;
  }
  static fs::path OutputDir() { return fs::path(HG_TEST_OUTPUT_DIR) / "window-layout"; }
};

struct Shape {
  const char* size;
  float w, h;
};
const Shape kShapes[] = {
    {"720x1280", 720, 1280}, {"1080x2400", 1080, 2400}, {"1280x720", 1280, 720}, {"2400x1080", 2400, 1080}};

TEST_F(WindowGameLayoutTest, EveryShapeOfScreenKeepsTheHudOnItsEdgesAndTheVillageInView) {
  PrepareVillage();
  for (const Shape& s : kShapes) {
    // The village as it opens: every house in view.
    JsonValue start = Run(s.size, "frames 3\n", std::string("start-") + s.size);
    if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
    if (start.is_null()) continue;
    ASSERT_EQ(start["screen"][0].get<float>(), s.w) << "the display could not hold a window of " << s.size;
    ASSERT_EQ(start["screen"][1].get<float>(), s.h) << "the display could not hold a window of " << s.size;
    CheckLayout(start, std::string("start ") + s.size);
    EXPECT_GE(start["houses"].size(), 5u);
    for (const JsonValue& h : start["houses"]) EXPECT_TRUE(h["inView"].get<bool>()) << s.size << " " << h.dump();

    // A short day: the main house's panel opened by a tap, its buttons
    // pressed where they are drawn.
    JsonValue day = Run(s.size,
                        "wait 0.5\ntap MainHouse\nframes 2\nclick MainHouse/CloseButton\nwait 0.3\n"
                        "tap MainHouse\nframes 2\nexpect money >= 0\n",
                        std::string("panel-") + s.size);
    if (day.is_null()) continue;
    CheckLayout(day, std::string("panel ") + s.size);
    bool panelShown = false;
    for (const JsonValue& e : day["elements"]) panelShown |= e["path"].get<std::string>() == "MainHouse/UpgradeUI/UpgradeButton";
    EXPECT_TRUE(panelShown) << s.size << ": the main house's panel did not open";
  }
}

// A phone turned mid-game: the next frames are laid out for the new shape,
// with the panel open and every check holding.
TEST_F(WindowGameLayoutTest, TurningTheScreenMidGameLaysEverythingOutAgain) {
  PrepareVillage();
  JsonValue d = Run("720x1280", "wait 0.3\ntap MainHouse\nframes 2\nresize 720 1280\nframes 3\n", "turned-720x1280",
                    "1280x720");
  if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
  ASSERT_FALSE(d.is_null());
  ASSERT_EQ(d["screen"][0].get<float>(), 720);
  ASSERT_EQ(d["screen"][1].get<float>(), 1280);
  CheckLayout(d, "turned");
  for (const JsonValue& h : d["houses"]) EXPECT_TRUE(h["inView"].get<bool>()) << h.dump();
}

// A phone's notch and its gesture bar: the HUD keeps below the one, panels
// clear of both.
TEST_F(WindowGameLayoutTest, ANotchKeepsTheHudInTheSafeArea) {
  PrepareVillage();
  JsonValue d = Run("720x1280", "wait 0.3\ntap MainHouse\nframes 2\n", "notch-720x1280", "", " --safe-area 90,0,40,0");
  if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
  ASSERT_FALSE(d.is_null());
  EXPECT_EQ(d["safeArea"][1].get<float>(), 90);
  EXPECT_EQ(d["safeArea"][3].get<float>(), 1280 - 90 - 40);
  CheckLayout(d, "notch");
}

// A house at work on a phone held upright and on a wide screen: its
// countdown's bar shows the share of the upgrade done, a third of its 90 s
// after 30 s, under the label that says so, and the layout still holds.
TEST_F(WindowGameLayoutTest, AnUpgradeThirtySecondsInShowsAThirdDone) {
  for (const char* size : {"720x1280", "1280x720"}) {
    fs::remove_all(dir_ / "data");  // a fresh village: the last run's upgrade would resume
    PrepareVillage();
    JsonValue d = Run(size,
                      "wait 0.5\ntap MainHouse\nframes 2\nclick MainHouse/UpgradeButton\n"
                      "timescale 30\nwait 1.01\ntimescale 1\nframes 2\n",
                      std::string("upgrading-") + size, "",
                      " --set MainHouseData.BuildingTime=90 --set MainHouseData.UpgradingCost=0");
    if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
    if (d.is_null()) continue;
    CheckLayout(d, std::string("upgrading ") + size);
    const JsonValue* label = nullptr;
    for (const JsonValue& e : d["elements"]) {
      if (e["path"].get<std::string>() == "MainHouse/BuildingUI/BuildingTimeText") label = &e;
    }
    ASSERT_NE(label, nullptr) << size << ": no countdown over the main house";
    EXPECT_EQ((*label)["text"].get<std::string>(), "Building: 60 sec") << size;
    ASSERT_TRUE(label->contains("countdown")) << size << " " << label->dump();
    const JsonValue& c = (*label)["countdown"];
    EXPECT_EQ(c["left"].get<double>(), 60) << size;
    EXPECT_EQ(c["full"].get<double>(), 90) << size;
    EXPECT_NEAR(c["shareLeft"].get<double>(), 2.0 / 3, 1e-6) << size;
    const Box text = BoxOf((*label)["rect"]), bar = BoxOf(c["bar"]);
    EXPECT_GE(bar.y, text.y + text.h) << size << ": the bar lies under its text";
    EXPECT_NEAR(bar.x + bar.w / 2, text.x + text.w / 2, 1) << size;
    EXPECT_GE(bar.w, text.w) << size;
  }
}

// The menu's pages on every shape of screen and behind a notch: the page lies
// in the safe area, its buttons are finger-sized, its text readable, and
// nothing of it is drawn over anything else of it.
void CheckMenu(const JsonValue& d, const std::string& what) {
  SCOPED_TRACE(what);
  const Box safe = BoxOf(d["safeArea"]);
  const float dp = d["dpScale"].get<float>();
  std::vector<const JsonValue*> items;
  int buttons = 0;
  for (const JsonValue& e : d["elements"]) {
    if (e["path"].get<std::string>().rfind("Menu/", 0) != 0) continue;
    const std::string kind = e["kind"].get<std::string>();
    const Box r = BoxOf(e["rect"]);
    EXPECT_TRUE(r.Inside(safe)) << Describe(e);
    if (kind == "button") {
      ++buttons;
      EXPECT_GE(r.w, 48 * dp - 0.5f) << Describe(e);
      EXPECT_GE(r.h, 48 * dp - 0.5f) << Describe(e);
    }
    if (kind == "label") {
      EXPECT_GE(e["textDp"].get<float>(), 14 - 1e-3f) << Describe(e);
    }
    if (kind != "panel") items.push_back(&e);
  }
  EXPECT_GE(buttons, 1) << "the menu's page was not drawn";
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_FALSE(BoxOf((*items[i])["rect"]).Overlaps(BoxOf((*items[j])["rect"])))
          << Describe(*items[i]) << " overlaps " << Describe(*items[j]);
    }
  }
}

TEST_F(WindowGameLayoutTest, TheMenuFitsEveryShapeOfScreen) {
  PrepareVillage();
  const struct {
    const char* page;
    const char* clicks;
  } pages[] = {{"main", ""},
               {"settings", "click Menu/MainPage/Settings\n"},
               {"credits", "click Menu/MainPage/Credits\n"},
               {"reset", "click Menu/MainPage/ResetProgress\n"}};
  for (const Shape& s : kShapes) {
    for (const auto& p : pages) {
      const std::string what = std::string(p.page) + " " + s.size;
      JsonValue d = Run(s.size, std::string("wait 0.3\nclick HUD/MenuButton\n") + p.clicks + "frames 2\n",
                        std::string("menu-") + p.page + "-" + s.size);
      if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
      if (d.is_null()) continue;
      CheckMenu(d, what);
    }
  }
  JsonValue notch = Run("720x1280", "wait 0.3\nclick HUD/MenuButton\nclick Menu/MainPage/Settings\nframes 2\n",
                        "menu-settings-notch-720x1280", "", " --safe-area 90,0,40,0");
  ASSERT_FALSE(notch.is_null());
  CheckMenu(notch, "settings behind a notch");
}

}  // namespace
}  // namespace hg
