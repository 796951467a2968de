// The analytics outbox of real runs: what the day/night cycle and the level
// events report is what the outbox keeps, in order, and a run killed at any
// moment leaves a readable prefix of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "analytics/LevelStartSignal.h"
#include "app/GameSession.h"
#include "core/Game.h"
#include "platform/store/AnalyticsOutbox.h"
#include "platform/store/DataDir.h"
#include "platform/store/PrefStore.h"

extern char** environ;

namespace hg::test {
namespace {

std::vector<std::string> Bodies(const std::string& storePath) {
  auto outbox = AnalyticsOutbox::Open(storePath, {}, 1000);
  EXPECT_TRUE(outbox) << outbox.Error();
  if (!outbox) return {};
  auto rows = outbox.Value()->Oldest(100000);
  EXPECT_TRUE(rows) << rows.Error();
  std::vector<std::string> bodies;
  if (rows) {
    for (const auto& row : rows.Value()) bodies.push_back(row.body);
  }
  return bodies;
}

// The outbox's rows as another reader sees them now; 0 while it cannot tell.
std::int64_t RowsNow(const std::string& storePath) {
  if (!std::filesystem::exists(storePath)) return 0;
  sqlite3* db = nullptr;
  std::int64_t rows = 0;
  if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM analytics_outbox", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
      rows = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
  return rows;
}

// The player of the data folder at `dir` has agreed to share statistics.
void ShareStatistics(const std::filesystem::path& dir) {
  auto store = PrefStore::Open(DataDir::StorePath(dir).string());
  ASSERT_TRUE(store) << store.Error();
  ASSERT_TRUE(store.Value().SetString("Settings", "{\"ShareStatistics\":true,\"StatisticsAsked\":true}"));
  ASSERT_TRUE(store.Value().Flush());
}

std::string Progression(const char* status, int level) {
  return std::string("{\"service\":\"progression\",\"call\":\"Progression\",\"status\":\"") + status +
         "\",\"name\":\"Level " + std::to_string(level) + "\"}";
}

// What a run reports from its start through `switches` phase changes.
std::vector<std::string> ReportedThrough(int switches) {
  std::vector<std::string> expected = {"{\"service\":\"progression\",\"call\":\"Initialise\"}",
                                       "{\"service\":\"social\",\"call\":\"Initialise\"}",
                                       "{\"service\":\"social\",\"call\":\"ActivateApp\"}", Progression("Start", 1)};
  // Each dusk and each dawn completes the level of the day that just ended.
  for (int k = 1; k <= switches; ++k) expected.push_back(Progression("Complete", (k + 1) / 2));
  return expected;
}

TEST(AnalyticsOutboxRun, ThreeNightsLeaveExactlyWhatTheCycleAndTheLevelEventsReported) {
  TempDir data;
  ShareStatistics(data.Path());
  SessionConfig config;
  config.assetsDir = AssetsDir();
  config.scenePath = AssetsDir() + "/scenes/village.json";
  config.dataDir = data.Path().string();
  auto session = GameSession::Start(config);
  ASSERT_TRUE(session) << session.Error();
  // Three days and three nights: to the third dawn.
  const Game* game = session.Value()->GetScene().FindFirst<Game>();
  ASSERT_NE(game, nullptr);
  auto stepUntil = [&](auto done) {
    for (int frame = 0; frame < 1000000 && !done(); ++frame) session.Value()->Step(1.0f / 60.0f);
  };
  stepUntil([&] { return game->CurrentDay == 4; });
  LevelStartSignal::Instance().Dispatch(4);

  std::vector<std::string> expected = ReportedThrough(6);
  expected.push_back("{\"service\":\"metrics\",\"call\":\"ReportEvent\",\"name\":\"level_start\",\"params\":{\"level_number\":4}}");
  expected.push_back("{\"service\":\"metrics\",\"call\":\"Flush\"}");
  expected.push_back("{\"service\":\"social\",\"call\":\"LogAppEvent\",\"name\":\"level_start\",\"params\":{\"level_number\":4}}");
  EXPECT_EQ(Bodies(session.Value()->OutboxPath()), expected);
  // The outbox is a file of its own: an upload can never hold the lock a save waits for.
  sqlite3* store = nullptr;
  ASSERT_EQ(sqlite3_open_v2(session.Value()->StorePath().c_str(), &store, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* tables = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(store, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'analytics%'", -1, &tables, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(tables), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(tables, 0), 0);
  sqlite3_finalize(tables);
  sqlite3_close(store);
}

TEST(AnalyticsOutboxRun, WithoutThePlayersYesNothingEntersTheOutboxAndTheJournalHearsEverything) {
  TempDir data;
  SessionConfig config;
  config.assetsDir = AssetsDir();
  config.scenePath = AssetsDir() + "/scenes/village.json";
  config.dataDir = data.Path().string();
  auto session = GameSession::Start(config);
  ASSERT_TRUE(session) << session.Error();
  for (int frame = 0; frame < 60; ++frame) session.Value()->Step(1.0f / 60.0f);
  LevelStartSignal::Instance().Dispatch(2);
  EXPECT_EQ(Bodies(session.Value()->OutboxPath()), std::vector<std::string>{});
  ASSERT_FALSE(session.Value()->AnalyticsLog().empty()) << "the game's own clients hear every call";
  EXPECT_EQ(session.Value()->AnalyticsLog().back().name, "level_start");

  // Said yes in Settings: the next calls are kept; "Delete my statistics" empties it under a new id.
  GameSettings yes = session.Value()->Settings().Current();
  yes.ShareStatistics = true;
  session.Value()->Settings().Change(yes);
  LevelStartSignal::Instance().Dispatch(3);
  ASSERT_EQ(Bodies(session.Value()->OutboxPath()).size(), 3u) << "metrics, flush and social";
  const std::string before = session.Value()->Outbox()->InstallId();
  EXPECT_TRUE(session.Value()->ForgetStatistics());
  EXPECT_EQ(Bodies(session.Value()->OutboxPath()), std::vector<std::string>{});
  EXPECT_NE(session.Value()->Outbox()->InstallId(), before);
}

TEST(AnalyticsOutboxRun, ARunKilledMidwayLeavesAReadablePrefixOfWhatItReported) {
  TempDir data;
  ShareStatistics(data.Path());
  const std::string store = DataDir::OutboxPath(data.Path()).string();
  const std::string binary = HG_TEST_BINARY;
  const std::string dataArg = "--data-dir=" + data.Path().string();
  std::vector<const char*> argv = {binary.c_str(), "--headless", "--days", "40", dataArg.c_str(), "--state-out",
                                   "/dev/null", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, const_cast<char**>(argv.data()), environ), 0);
  // Killed once the outbox holds the first switches, wherever the run is then.
  // Looked at read-only, and only once the game has made its store: the
  // game must find the store as it left it.
  std::int64_t seen = 0;
  for (int i = 0; i < 20000 && seen < 7; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    seen = std::max(seen, RowsNow(store));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

  const std::vector<std::string> bodies = Bodies(store);
  const std::vector<std::string> full = ReportedThrough(80);
  ASSERT_GE(bodies.size(), 7u);
  ASSERT_LE(bodies.size(), full.size());
  EXPECT_EQ(bodies, std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(bodies.size())));
}

}  // namespace
}  // namespace hg::test
