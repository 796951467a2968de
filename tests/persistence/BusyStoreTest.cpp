// Saving while another process (here: another connection) holds the store's
// write lock: no frame waits for it, nothing is lost, the newest text wins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameSession.h"
#include "core/Game.h"
#include "core/Player.h"
#include "persistence/PlayerDataManager.h"
#include "persistence/SaveWriter.h"
#include "platform/scene/Log.h"
#include "platform/store/SaveHistory.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

class BusyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hg_busy_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    session_.reset();
    fs::remove_all(dir_);
  }
  std::shared_ptr<PrefStore> Open() { return std::make_shared<PrefStore>(PrefStore::Open(path_).Value()); }
  void Seed(const std::string& text) {
    auto s = Open();
    ASSERT_TRUE(s->SetString("PlayerData", text));
    ASSERT_TRUE(s->Flush());
  }
  void StartGame() {
    store_ = Open();
    SessionConfig config;
    config.assetsDir = HG_PERSISTENCE_TEST_ASSETS;
    config.scenePath = config.assetsDir + "/scenes/managers.json";
    config.store = store_;
    config.overrides = {"Game.dailyTime=10"};
    auto started = GameSession::Start(config);
    ASSERT_TRUE(started.Ok()) << started.Error();
    session_ = std::move(started).Value();
  }
  void StepUntil(double time) {
    while (session_->GetScene().Time().time + 1e-9 < time) session_->Step(0.25f);
  }
  // What another process would read: the committed save.
  std::string Committed() { return Open()->GetString("PlayerData", ""); }
  std::vector<std::string> History() {
    auto s = Open();
    std::vector<std::string> texts;
    auto copies = SaveHistory(*s, "PlayerData").List();
    for (const SavedCopy& c : copies.Value()) texts.push_back(c.Reason + ":" + c.Text);
    return texts;
  }

  fs::path dir_;
  std::string path_;
  std::shared_ptr<PrefStore> store_;
  std::unique_ptr<GameSession> session_;
};

// Holds the write lock as another process would, until released.
struct LockHolder {
  PrefStore store;
  explicit LockHolder(const std::string& path) : store(PrefStore::Open(path).Value()) {
    EXPECT_TRUE(store.SetString("Holder", "x"));  // opens a write transaction
  }
  void Release() { store.Discard(); }
};

TEST_F(BusyStoreTest, UnreadableSaveIsNotOverwrittenWhileItCannotBeKept) {
  const std::string corrupt = R"({"Money":"lots")";
  Seed(corrupt);
  LogCapture log;
  LockHolder holder(path_);
  StartGame();
  EXPECT_EQ(log.CountContaining("cannot be kept yet"), 1);
  StepUntil(10);  // dusk: the save cannot be written
  EXPECT_EQ(Committed(), corrupt);
  holder.Release();
  StepUntil(20);  // dawn: the text is kept, then the new game is saved
  EXPECT_NE(Committed().find("\"CurrentDay\":2"), std::string::npos) << Committed();
  EXPECT_EQ(History().back(), "unreadable:" + corrupt);

  // A second unreadable text later is kept beside the first, not over it.
  session_.reset();
  Seed(R"({"Wood":)");
  StartGame();
  session_->Quit();
  int unreadable = 0;
  for (const std::string& t : History()) unreadable += t.rfind("unreadable:", 0) == 0;
  EXPECT_EQ(unreadable, 2);
}

TEST_F(BusyStoreTest, BusySaveWaitsOnlyMillisecondsAndIsRetriedUntilTheNewestTextLands) {
  LogCapture log;
  StartGame();
  StepUntil(1);
  LockHolder holder(path_);
  session_->GetScene().FindFirst<Player>()->IncreaseMoney(5);
  StepUntil(10);  // dusk
  StepUntil(20);  // dawn
  EXPECT_EQ(Committed(), "");
  // The dusk's and dawn's saves and the retries between them all failed;
  // none waited longer than a frame can afford.
  const int attempts = 2 + static_cast<int>(10 / PlayerDataManager::kRetrySeconds);
  EXPECT_LE(store_->BusyWaitedMs(), attempts * SaveWriter::kFrameWaitMs);
  EXPECT_EQ(log.CountContaining("Progress could not be saved"), 1);
  holder.Release();
  // Saved by a retry, well before the next dusk, with everything that happened.
  StepUntil(20 + PlayerDataManager::kRetrySeconds + 0.5);
  EXPECT_NE(Committed().find(R"("Money":15,"Wood":10,"CurrentDay":2,)"), std::string::npos) << Committed();
  EXPECT_EQ(log.CountContaining("Progress saved again after"), 1);
  EXPECT_EQ(log.CountContaining("Progress could not be saved"), 1);
}

}  // namespace
}  // namespace hg
