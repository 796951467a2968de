// A phone's app life in the headless game, raised by scripts as the system
// would raise it: the background saves at once (work under way included),
// holds game time and sound, the foreground resumes them, terminating saves
// and ends the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "AppTestSupport.h"
#include "platform/scene/JsonValue.h"
#include "platform/store/DataDir.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

std::string DataDirArg(const TempDir& d) { return " --data-dir '" + d.Path().string() + "'"; }

// A village past its tutorial, with money for the main house's upgrade.
void PrepareVillage(const TempDir& data) {
  auto prep = RunGame("--headless --set Game.dailyTime=1 --seconds 20 --state-out /dev/null" + DataDirArg(data));
  ASSERT_EQ(prep.status, 0) << prep.err;
}

JsonValue StoredWork(const TempDir& data) {
  auto store = PrefStore::Open((data.Path() / DataDir::StoreFileName).string());
  EXPECT_TRUE(store.Ok()) << store.Error();
  if (!store.Ok()) return JsonValue();
  auto text = store.Value().Read("WorkUnderWay");
  EXPECT_TRUE(text.Ok() && text.Value()) << "no work under way stored";
  return text.Ok() && text.Value() ? JsonValue::parse(*text.Value()) : JsonValue();
}

TEST(AppLifecycle, GoingToTheBackgroundSavesTheWorkUnderWayAtOnce) {
  // The run is killed in the background (abort: no quit save), as a phone's
  // system may do; what the background saved is all there is.
  struct Case {
    const char* name;
    const char* change;
    bool saved;
  };
  for (const Case& c : {Case{"sent to the background", "app background\n", true}, Case{"left in front", "", false}}) {
    SCOPED_TRACE(c.name);
    TempDir data;
    PrepareVillage(data);
    const std::string script = data.Write("upgrade.txt", std::string("wait 0.5\n"
                                                                     "tap MainHouse\n"
                                                                     "frames 2\n"
                                                                     "click MainHouse/UpgradeButton\n"
                                                                     "wait 3\n"
                                                                     "expect houses.MainHouse.upgrading == true\n") +
                                                             c.change + "abort\n");
    auto run = RunGame("--headless --script '" + script + "' --state-out /dev/null" + DataDirArg(data));
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue work = StoredWork(data);
    bool upgrade = false;
    for (const JsonValue& w : work["Works"]) {
      if (w["Id"] == "MainHouse" && w["Kind"] == "Upgrade") {
        upgrade = true;
        // Saved three seconds into the upgrade, not when it was paid for.
        EXPECT_NEAR(w["TimeLeft"].get<double>(), 27.0, 0.1) << work.dump();
      }
    }
    EXPECT_EQ(upgrade, c.saved) << work.dump();
  }
}

// Seconds `from` to `to` of a 48 kHz 16-bit stereo WAV: its RMS, full scale 1.
double Rms(const std::vector<char>& wav, double from, double to) {
  const size_t first = 44 + static_cast<size_t>(from * 48000) * 4, last = 44 + static_cast<size_t>(to * 48000) * 4;
  double sum = 0;
  size_t n = 0;
  for (size_t i = first; i + 1 < last && i + 1 < wav.size(); i += 2, ++n) {
    auto v = static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8);
    sum += static_cast<double>(v) * v;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) / 32768 : 0;
}

TEST(AppLifecycle, TheBackgroundHoldsTimeAndSoundUntilTheForeground) {
  TempDir data;
  const std::string wav = (data.Path() / "mix.wav").string();
  const std::string script = data.Write("life.txt",
                                        "wait 1\n"
                                        "app background\n"
                                        "expect timeScale == 0\n"
                                        "wait 1\n"
                                        "expect time < 1.05\n"
                                        "app low-memory\n"
                                        "app foreground\n"
                                        "expect timeScale == 1\n"
                                        "wait 1\n"
                                        "expect time > 1.9\n"
                                        // The menu open when the app goes: it stays paused on coming back.
                                        "back\n"
                                        "app background\n"
                                        "app foreground\n"
                                        "expect timeScale == 0\n"
                                        "back\n"
                                        "expect timeScale == 1\n");
  auto run = RunGame("--headless --script '" + script + "' --audio-out '" + wav + "' --state-out /dev/null" +
                     DataDirArg(data));
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_GT(Rms(bytes, 0.2, 0.95), 0.005) << "the theme plays from the start";
  EXPECT_EQ(Rms(bytes, 1.05, 1.95), 0) << "silent in the background";
  EXPECT_GT(Rms(bytes, 2.05, 2.95), 0.005) << "back in the foreground";
}

TEST(AppLifecycle, TerminatingSavesAndEndsTheRun) {
  TempDir data;
  const std::string script = data.Write("end.txt", "wait 1\napp terminating\nwait 100\n");
  auto run = RunGame("--headless -v --script '" + script + "' --state-out -" + DataDirArg(data));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(JsonValue::parse(run.out)["time"].get<double>(), 1.0, 0.02) << "the rest of the script never ran";
  EXPECT_NE(run.err.find("App: terminated by the system"), std::string::npos) << run.err;
  EXPECT_NE(RunGame("--print-save" + DataDirArg(data)).out.find("\"CurrentDay\":1"), std::string::npos);

  auto bad = RunGame("--headless --script '" + data.Write("bad.txt", "app sleep\n") + "'" + DataDirArg(data));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("app needs one of background"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace hg::test
