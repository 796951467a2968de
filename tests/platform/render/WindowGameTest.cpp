// The game in a real window: the village played for a few seconds under a
// script that opens the main house's panel and clicks its upgrade button
// through the drawn interface, with screenshots by day and by night. Runs
// on the desktop's display, else under Xvfb; skipped (saying why) only when
// neither can be had.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/JsonValue.h"
#include "platform/render/Screenshot.h"
#include "WindowGameFixture.h"

namespace hg {
namespace {

class WindowGameTest : public WindowGameFixture {};

struct Look {
  double meanLuma = 0;
  double lumaDeviation = 0;
  size_t colours = 0;
};

Look LookAt(const Image& img) {
  Look l;
  std::set<uint32_t> colours;
  double sum = 0, sum2 = 0;
  const size_t n = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &img.rgba[i * 4];
    double y = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    sum += y;
    sum2 += y * y;
    colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
  }
  l.meanLuma = sum / static_cast<double>(n);
  l.lumaDeviation = std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - l.meanLuma * l.meanLuma));
  l.colours = colours.size();
  return l;
}

double ShareOfDifferentPixels(const Image& a, const Image& b) {
  size_t differ = 0, n = a.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]);
    differ += d > 24 ? 1 : 0;
  }
  return static_cast<double>(differ) / static_cast<double>(n);
}

TEST_F(WindowGameTest, PanelClickTakesEffectAndNightLooksUnlikeDay) {
  PrepareVillage();
  const std::string day = (dir_ / "day.png").string(), night = (dir_ / "night.png").string();
  const std::string state = (dir_ / "state.json").string();
  // The upgrade button is pressed and released where it is drawn, through
  // the window's own input path.
  std::string dayScript = Write("day.txt",
                                "wait 0.5\n"
                                "tap MainHouse\n"
                                "frames 2\n"
                                "click MainHouse/UpgradeButton\n"
                                "wait 0.5\n"
                                "expect houses.MainHouse.upgrading == true\n");
  GameRun d =
      WindowGame("-v --script " + dayScript + " --screenshot " + day + " --size 1280x720 --state-out " + state);
  if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
  ASSERT_EQ(d.status, 0) << d.output;
  // The button was on screen and clicked there, not behind the interface's back.
  EXPECT_EQ(d.output.find("clicking it directly"), std::string::npos) << d.output;
  // A click the interface took is in the state: the upgrade runs and is paid.
  std::ifstream in(state);
  JsonValue s = JsonValue::parse(in);
  EXPECT_TRUE(s["houses"]["MainHouse"]["upgrading"].get<bool>());
  EXPECT_EQ(s["money"].get<int>(), 10 - s["houses"]["MainHouse"]["cost"].get<int>());

  // Dusk blends the light over a second: the picture is taken once it is done.
  std::string nightScript =
      Write("night.txt", "wait 2.5\nexpect phase == \"night\"\nwait 1.2\nexpect phase == \"night\"\n");
  GameRun n = WindowGame("--script " + nightScript + " --set Game.dailyTime=2 --screenshot " + night +
                     " --size 1280x720 --state-out /dev/null");
  ASSERT_EQ(n.status, 0) << n.output;

  auto dayImg = Screenshot::ReadPng(day);
  auto nightImg = Screenshot::ReadPng(night);
  ASSERT_TRUE(dayImg.Ok()) << dayImg.Error();
  ASSERT_TRUE(nightImg.Ok()) << nightImg.Error();
  ASSERT_EQ(dayImg.Value().width, 1280);
  ASSERT_EQ(dayImg.Value().height, 720);
  Look dl = LookAt(dayImg.Value()), nl = LookAt(nightImg.Value());
  // Not blank: a lit village has many colours and real contrast.
  EXPECT_GT(dl.colours, 500u);
  EXPECT_GT(dl.lumaDeviation, 8);
  EXPECT_GT(nl.colours, 200u);
  // Night is darker and most of the picture changes.
  EXPECT_LT(nl.meanLuma, dl.meanLuma - 40) << "day " << dl.meanLuma << ", night " << nl.meanLuma;
  EXPECT_GT(ShareOfDifferentPixels(dayImg.Value(), nightImg.Value()), 0.5);
}

// A phone's OpenGL ES 3 context and the desktop's 3.3 core one draw the
// same village, by day and by night: the renderer, its shaders and the
// interface speak both dialects. Each run starts from a fresh village.
TEST_F(WindowGameTest, EsAndDesktopContextsDrawTheSameDayAndNight) {
  struct Moment {
    const char* name;
    std::string args;
  };
  const Moment moments[] = {
      {"day", "--script " + Write("day.txt", "wait 0.5\n")},
      {"night", "--set Game.dailyTime=2 --script " + Write("night.txt", "wait 3.7\nexpect phase == \"night\"\n")},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    Image pictures[2];
    const char* apis[2] = {"desktop", "es"};
    for (int i = 0; i < 2; ++i) {
      fs::remove_all(dir_ / "data");
      const std::string png = (dir_ / (std::string(m.name) + "-" + apis[i] + ".png")).string();
      GameRun r = WindowGame("-v --gl " + std::string(apis[i]) + " " + m.args + " --screenshot " + png +
                             " --size 640x360 --state-out /dev/null");
      if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
      ASSERT_EQ(r.status, 0) << r.output;
      // The log names the context in force.
      EXPECT_EQ(r.output.find("(OpenGL ES 3.") != std::string::npos, i == 1) << r.output;
      auto img = Screenshot::ReadPng(png);
      ASSERT_TRUE(img.Ok()) << img.Error();
      pictures[i] = std::move(img).Value();
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    double sum = 0;
    for (size_t b = 0; b < pictures[0].rgba.size(); ++b) sum += std::abs(pictures[0].rgba[b] - pictures[1].rgba[b]);
    EXPECT_LT(sum / static_cast<double>(pictures[0].rgba.size()), 1.0);
    EXPECT_LT(ShareOfDifferentPixels(pictures[0], pictures[1]), 0.005);
    EXPECT_GT(LookAt(pictures[1]).colours, 200u) << "the ES picture is not blank";
  }
}

// --frame-stats: a row for every frame a script plays, each drawn, its parts
// adding up to its time.
TEST_F(WindowGameTest, FrameStatsHaveARowForEveryFrameWithItsParts) {
  const std::string csv = (dir_ / "frames.csv").string();
  GameRun r = WindowGame("--script " + Write("second.txt", "wait 1\n") + " --frame-stats " + csv +
                         " --size 360x640 --state-out /dev/null");
  if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame,at_s,frame_ms,events_ms,update_ms,physics_ms,render_ms,swap_ms,wait_ms,drawn");
  int rows = 0;
  double lastAt = -1;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    std::vector<double> v;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], rows);
    EXPECT_GT(v[1], lastAt);
    lastAt = v[1];
    double parts = 0;
    for (int k = 3; k <= 8; ++k) {
      EXPECT_GE(v[k], 0);
      parts += v[k];
    }
    EXPECT_NEAR(parts, v[2], 0.5);
    EXPECT_GT(v[6], 0) << "the frame was drawn";
    EXPECT_EQ(v[9], 1);
    ++rows;
  }
  EXPECT_EQ(rows, 60) << "one second of 1/60 s frames";

  GameRun bad = Game("--frame-stats " + (dir_ / "none" / "frames.csv").string() + " --seconds 0", false);
  EXPECT_EQ(bad.status, 2) << "checked before the run, as every output is";
  EXPECT_NE(bad.output.find("frames.csv"), std::string::npos) << bad.output;
}

// A phone's app life through SDL's own events, raised by the script as the
// system raises them: the background holds the game, low memory frees the
// interface's font atlas, which the next frame makes again, so the picture
// is the one a run without the warning draws.
TEST_F(WindowGameTest, AppEventsHoldTheGameAndLowMemoryFreesWhatTheNextFrameRebuilds) {
  Image pictures[2];
  for (int warned = 0; warned < 2; ++warned) {
    SCOPED_TRACE(warned ? "low memory" : "no warning");
    fs::remove_all(dir_ / "data");
    const std::string png = (dir_ / ("life-" + std::to_string(warned) + ".png")).string();
    const std::string script = Write("life.txt", std::string("wait 0.5\n"
                                                             "app background\n"
                                                             "expect timeScale == 0\n"
                                                             "wait 1\n"
                                                             "expect time < 0.55\n") +
                                                     (warned ? "app low-memory\n" : "") +
                                                     "app foreground\n"
                                                     "expect timeScale == 1\n"
                                                     "wait 0.5\n");
    GameRun r = WindowGame("-v --script " + script + " --screenshot " + png + " --size 640x360 --state-out /dev/null");
    if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("App: to the background; progress saved"), std::string::npos) << r.output;
    if (warned) {
      EXPECT_NE(r.output.find("App: low memory; freed "), std::string::npos) << r.output;
    }
    EXPECT_EQ(r.output.find("freed 0 KB"), std::string::npos) << "the atlas was on the GPU to be freed";
    auto img = Screenshot::ReadPng(png);
    ASSERT_TRUE(img.Ok()) << img.Error();
    pictures[warned] = std::move(img).Value();
  }
  EXPECT_LT(ShareOfDifferentPixels(pictures[0], pictures[1]), 0.001);
  EXPECT_GT(LookAt(pictures[1]).colours, 200u);

  // Terminating saves and ends the run where it is.
  fs::remove_all(dir_ / "data");
  const std::string state = (dir_ / "state.json").string();
  GameRun end = WindowGame("-v --script " + Write("end.txt", "wait 0.5\napp terminating\nwait 60\n") +
                           " --size 640x360 --state-out " + state);
  ASSERT_EQ(end.status, 0) << end.output;
  EXPECT_NE(end.output.find("App: terminated by the system"), std::string::npos) << end.output;
  std::ifstream in(state);
  EXPECT_NEAR(JsonValue::parse(in)["time"].get<double>(), 0.5, 0.05);
}

// The window's sound as the device gets it, written at the frame clock;
// without a device the game goes on silent.
TEST_F(WindowGameTest, AudioOutWritesTheWindowsMix) {
  const std::string wav = (dir_ / "window.wav").string();
  std::string script = Write("second.txt", "wait 1\n");
  GameRun r = WindowGame("-v --script " + script + " --audio-out " + wav + " --size 640x360 --state-out /dev/null");
  if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // One second of 48 kHz 16-bit stereo: sixty frames of 1/60 s.
  EXPECT_EQ(bytes.size() - 44, 48000u * 4);
  double sum = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    sum += static_cast<double>(v) * v;
  }
  EXPECT_GT(sum, 0) << "the theme and the bed play from the start";
}

// The menu in a window at a phone's size and a desktop's: opened from the
// HUD's button and used through its drawn buttons alone, as a finger would.
TEST_F(WindowGameTest, MenuIsReachableByTouchAtPhoneAndDesktopSizes) {
  PrepareVillage();
  if (!prefix_.empty()) prefix_ = "xvfb-run -a -s '-screen 0 1280x1280x24' ";
  std::string script = Write("menu.txt",
                             "wait 0.5\n"
                             "click HUD/MenuButton\n"
                             "expect menu.page == \"Main\"\n"
                             "click Menu/MainPage/Settings\n"
                             "click Menu/SettingsPage/Master/Down\n"
                             "click Menu/SettingsPage/Vibration\n"
                             "click Menu/SettingsPage/Back\n"
                             "click Menu/MainPage/Help\n"
                             "click Menu/HelpPage/Controls\n"
                             "click Menu/HelpControlsPage/Back\n"
                             "click Menu/HelpPage/Back\n"
                             "click Menu/MainPage/Credits\n"
                             "click Menu/CreditsPage/Back\n"
                             "click Menu/MainPage/Resume\n"
                             "frames 2\n"
                             "expect menu.open == false\n"
                             "expect timeScale == 1\n");
  for (const char* size : {"720x1280", "1280x720"}) {
    SCOPED_TRACE(size);
    GameRun r = WindowGame(std::string("-v --script ") + script + " --size " + size + " --state-out /dev/null");
    if (skipped_) GTEST_SKIP() << "no window could be opened:\n" << skipWhy_;
    ASSERT_EQ(r.status, 0) << r.output;
    // Every button was drawn on screen and pressed there.
    EXPECT_EQ(r.output.find("clicking it directly"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[warning]"), std::string::npos) << r.output;
  }
}

// Window-mode runs that fail before any window opens (no display needed).
TEST_F(WindowGameTest, BadOptionsAndMissingContentFailWithAMessage) {
  GameRun size = Game("--size 12x7 --seconds 0", false);
  EXPECT_EQ(size.status, 2);
  EXPECT_NE(size.output.find("--size"), std::string::npos) << size.output;
  for (const char* bad : {"1,2,3", "10,0,0,-5", "a,b,c,d", "1,2,3,4,5"}) {
    GameRun r = Game(std::string("--safe-area ") + bad + " --seconds 0", false);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.output.find("--safe-area"), std::string::npos) << r.output;
  }
  GameRun gl = Game("--gl vulkan --seconds 0", false);
  EXPECT_EQ(gl.status, 2);
  EXPECT_NE(gl.output.find("--gl"), std::string::npos) << gl.output;
  GameRun scene = Game("--scene " + (dir_ / "none.json").string() + " --seconds 0", false);
  EXPECT_EQ(scene.status, 2) << scene.output;
}

}  // namespace
}  // namespace hg
