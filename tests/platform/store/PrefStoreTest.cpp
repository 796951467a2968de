#include "platform/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hg {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have names such as "Crashes/PrefStoreCrashTest", and a slash would be
    // taken as a folder separator in the path below.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("hg_prefstore_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  PrefStore OpenStore() {
    auto store = PrefStore::Open(path_);
    EXPECT_TRUE(store.Ok()) << store.Error();
    // The store is moved out of the result, so the caller owns it and its scope decides when it
    // closes.
    return std::move(store).Value();
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(PrefStoreTest, FlushedTextsSurviveReopening) {
  {
    PrefStore store = OpenStore();
    EXPECT_FALSE(store.HasKey("PlayerData"));
    ASSERT_TRUE(store.SetString("PlayerData", "first"));
    ASSERT_TRUE(store.SetString("PlayerData", "second"));  // replaces
    // An empty text is a stored value: after reopening it reads as "" and HasKey is true, while a
    // missing key gives nullopt.
    ASSERT_TRUE(store.SetString("Other", ""));
    // Visible before the flush in the same session.
    EXPECT_EQ(store.GetString("PlayerData"), "second");
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush());  // nothing pending is not a failure
  }
  PrefStore store = OpenStore();
  EXPECT_TRUE(store.HasKey("PlayerData"));
  EXPECT_EQ(store.GetString("PlayerData"), "second");
  EXPECT_EQ(store.GetString("Other"), "");
  EXPECT_TRUE(store.HasKey("Other"));
  EXPECT_EQ(store.GetString("Missing"), std::nullopt);
  EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("PlayerData", "fallback"), "second");
}

TEST_F(PrefStoreTest, OnlyFlushedSetsAreKeptAfterReopening) {
  {
    PrefStore store = OpenStore();
    ASSERT_TRUE(store.SetString("PlayerData", "old"));
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.SetString("PlayerData", "unflushed"));
    ASSERT_TRUE(store.SetString("NewKey", "unflushed"));
  }
  // The first store went out of scope with two sets pending. Closing does not flush them, so the
  // old text is back and the new key is absent.
  PrefStore store = OpenStore();
  EXPECT_EQ(store.GetString("PlayerData"), "old");
  EXPECT_FALSE(store.HasKey("NewKey"));
}

// The process dies without running any destructor, with or without having
// flushed: the store then holds exactly the old or exactly the new text.
struct CrashCase {
  const char* name;
  bool flushBeforeCrash;
  bool expectNew;
};

// Combines the store fixture with the crash parameters, so each case gets its own folder and
// path_.
class PrefStoreCrashTest : public PrefStoreTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(PrefStoreCrashTest, CrashLeavesOldOrNewTextWhole) {
  const std::string oldText(300000, 'o');
  const std::string newText(500000, 'n');  // spans many pages
  {
    PrefStore store = OpenStore();
    ASSERT_TRUE(store.SetString("PlayerData", oldText));
    ASSERT_TRUE(store.Flush());
  }
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child opens its own connection for the same reason.
    auto store = PrefStore::Open(path_);
    // The child reports through its exit code, because a failed assertion there would not reach
    // the parent's test result: 2 is a failed open or set, 3 a failed flush.
    if (!store || !store.Value().SetString("PlayerData", newText) || !store.Value().SetString("Second", "x")) _exit(2);
    if (GetParam().flushBeforeCrash && !store.Value().Flush()) _exit(3);
    _exit(0);  // no destructors, no rollback: as if the process was killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Confirms that the child got through its steps; otherwise finding the old text would prove
  // nothing.
  ASSERT_EQ(WEXITSTATUS(status), 0);

  PrefStore store = OpenStore();
  EXPECT_EQ(store.GetString("PlayerData"), GetParam().expectNew ? newText : oldText);
  // Both keys were set before the same flush, so they must appear together or not at all.
  EXPECT_EQ(store.HasKey("Second"), GetParam().expectNew);
}

INSTANTIATE_TEST_SUITE_P(Crashes, PrefStoreCrashTest,
                         ::testing::Values(CrashCase{"BeforeFlush", false, false}, CrashCase{"AfterFlush", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, FileStoreUsesWriteAheadLog) {
  PrefStore store = OpenStore();
  EXPECT_EQ(store.JournalMode(), "wal");
  auto memory = PrefStore::OpenInMemory();
  ASSERT_TRUE(memory.Ok()) << memory.Error();
  // An in-memory SQLite database has no file to log beside and cannot use the write-ahead log.
  EXPECT_EQ(memory.Value().JournalMode(), "memory");
}

TEST_F(PrefStoreTest, KeysAndValuesAreStoredVerbatim) {
  // Each text serves as key and as part of its value. The one with a NUL is built with its length,
  // 3 + 1 + 6 = 10, as a plain C string would end after "nul".
  const std::vector<std::string> texts = {
      "Robert'); DROP TABLE prefs;--",
      "\"quoted\" and 'single'",
      "?1 ?2 :name @x $y % _ * \\",
      std::string("nul\0inside", 10),
      "ünïcødé ✓",
      "",
  };
  {
    PrefStore store = OpenStore();
    // An unrelated key that would vanish if the first text were run as SQL.
    ASSERT_TRUE(store.SetString("Marker", "still here"));
    for (size_t i = 0; i < texts.size(); ++i) {
      // The index makes the values differ, so two keys mixed up by the store would be noticed.
      ASSERT_TRUE(store.SetString(texts[i], "value of " + std::to_string(i) + " " + texts[i])) << store.LastError();
    }
    ASSERT_TRUE(store.Flush());
  }
  PrefStore store = OpenStore();
  EXPECT_EQ(store.GetString("Marker"), "still here");
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store.GetString(texts[i]), "value of " + std::to_string(i) + " " + texts[i]) << "key #" << i;
  }
  EXPECT_FALSE(store.HasKey("nul"));  // the key is not cut at the NUL byte
}

TEST_F(PrefStoreTest, InMemoryStoresAreSeparate) {
  auto a = PrefStore::OpenInMemory();
  auto b = PrefStore::OpenInMemory();
  ASSERT_TRUE(a.Ok() && b.Ok());
  ASSERT_TRUE(a.Value().SetString("k", "v"));
  // Even flushed data stays within its own store; b must not see it.
  ASSERT_TRUE(a.Value().Flush());
  EXPECT_EQ(a.Value().GetString("k"), "v");
  EXPECT_FALSE(b.Value().HasKey("k"));
}

TEST_F(PrefStoreTest, OpenFailsWithMessageNamingThePath) {
  // The parent folders do not exist, and opening is expected to fail rather than create them.
  const std::string missingDir = (dir_ / "no" / "such" / "dir" / "prefs.sqlite").string();
  const std::string notAStore = (dir_ / "garbage.sqlite").string();
  // The file exists and can be read, but its bytes do not form an SQLite header.
  std::ofstream(notAStore) << std::string(4096, 'x');

  for (const std::string& path : {missingDir, notAStore}) {
    auto store = PrefStore::Open(path);
    ASSERT_FALSE(store.Ok()) << path;
    EXPECT_NE(store.Error().find(path), std::string::npos) << store.Error();
  }
}

// No file of this process may grow past `bytes` while it lives: the store's
// log meets what a full disk does to it, without a disk to fill.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    previousSignal_ = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, previousSignal_);
  }

 private:
  rlimit before_{};
  sighandler_t previousSignal_;
};

TEST_F(PrefStoreTest, SavingGoesOnOnceAFullDiskGivesRoomAgain) {
  PrefStore store = OpenStore();
  // Every save differs all through, as a village's does: a page left as it
  // was would not be written again.
  auto big = [](int n) { return std::string(60 * 1024, static_cast<char>('a' + n % 26)); };
  ASSERT_TRUE(store.SetString("PlayerData", big(0)));
  ASSERT_TRUE(store.Flush());
  // A reader on an old snapshot (a backup tool, the sqlite3 shell) keeps the
  // log from starting over, so every save makes it longer.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    FileSizeLimit limit(400 * 1024);
    bool failed = false;
    for (int i = 1; i < 20 && !failed; ++i) {
      ASSERT_TRUE(store.SetString("PlayerData", big(i)));
      failed = !store.Flush();
      if (failed) store.Discard();  // as the game's save writer does
    }
    ASSERT_TRUE(failed) << "the log never reached the limit";
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    // The log is full of saves no one copied into the store file; the next
    // save copies them and empties the log before writing, and it fits again.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(store.SetString("PlayerData", big(20 + i))) << store.LastError();
      ASSERT_TRUE(store.Flush()) << "save " << i << " after the disk was full: " << store.LastError();
    }
  }
  PrefStore reopened = OpenStore();
  EXPECT_EQ(reopened.GetString("PlayerData", ""), big(22));
}

}  // namespace
}  // namespace hg
