/*
 * Opens stores through StoreOpener after their files were damaged, removed, linked, swapped or
 * locked, and checks which save comes out. A test usually writes a save with Save or SaveAndDie,
 * changes the files behind the store's back, then starts a LogCapture and opens again, so the log
 * holds only what that last opening said. Results show in three places: the PlayerData value, the
 * log lines, and what was moved aside, either as files or as entries of SaveHistory. Directories a
 * and b under one temporary root stand for two separate stores.
 */
#include "platform/store/StoreOpener.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/store/AnalyticsOutbox.h"
#include "platform/store/SaveHistory.h"
#include "platform/store/StoreCopyFile.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

class StoreOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hg_opener_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(Dir("a"));
    fs::create_directories(Dir("b"));
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path Dir(const std::string& name) const { return root_ / name; }
  fs::path StoreFile(const std::string& name) const { return Dir(name) / "prefs.sqlite"; }

  // Failures are reported with EXPECT because the ASSERT macros return without a value and do not
  // compile in a function that returns one.
  PrefStore Open(const std::string& name) {
    auto store = StoreOpener::Open(Dir(name));
    EXPECT_TRUE(store.Ok()) << store.Error();
    return std::move(store).Value();
  }
  // The store closes when this returns, which folds the log into the file, so no -wal is left
  // beside it.
  void Save(const std::string& name, const std::string& text) {
    PrefStore store = Open(name);
    ASSERT_TRUE(store.SetString("PlayerData", text));
    ASSERT_TRUE(store.Flush());
  }
  // Saves `text` and dies at once, as a killed game: the log stays beside the file.
  void SaveAndDie(const std::string& name, const std::string& text) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = StoreOpener::Open(Dir(name));
      // _exit skips destructors, so the store is never closed and its log is not folded in. The
      // exit code is how the child tells the parent of a failure.
      if (!store || !store.Value().SetString("PlayerData", text) || !store.Value().Flush()) _exit(2);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(StoreFile(name).string() + "-wal"));
  }
  std::vector<std::string> KeptAside(PrefStore& store) {
    std::vector<std::string> texts;
    auto copies = SaveHistory(store, "PlayerData").List();
    for (const SavedCopy& c : copies.Value()) {
      if (c.Reason != SaveHistory::kGoodSave) texts.push_back(c.Reason + ":" + c.Text);
    }
    return texts;
  }
  // Files moved aside (their -wal and -shm companions not counted).
  std::vector<fs::path> FilesContaining(const std::string& name, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(Dir(name))) {
      const std::string file = e.path().filename().string();
      // Only the ending counts: a log moved aside under a name that starts with
      // prefs.sqlite-wal.set-aside- has -wal inside its name, not at its end, and is still found.
      if (file.find(part) != std::string::npos && !file.ends_with("-shm") && !file.ends_with("-wal")) {
        found.push_back(e.path());
      }
    }
    return found;
  }

  fs::path root_;
};

void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void Scribble(const fs::path& file) {
  // Opening for both in and out keeps the contents; out alone would empty the file. The size stays
  // the same, so the damage shows only in the pages.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4096);  // the header of the table's first page
  f << std::string(64, '\x5a');
}

TEST_F(StoreOpenerTest, UnusableStoreFileIsMovedAsideAndTheLastSaveCarriesOn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    bool madeByTheGame;  // so the copy beside it holds the last save
  };
  const Case cases[] = {
      {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'x'); }, false},
      {"truncated", Truncate, true},
      {"malformed", Scribble, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Dir("a"));
    fs::create_directories(Dir("a"));
    if (c.madeByTheGame) {
      PrefStore store = Open("a");
      // Enough keys for several pages, so the damage lands in the table.
      for (int i = 0; i < 200; ++i) ASSERT_TRUE(store.SetString("Filler" + std::to_string(i), std::string(100, 'f')));
      ASSERT_TRUE(store.SetString("PlayerData", "day 9"));
      ASSERT_TRUE(store.Flush());
    }
    c.spoil(StoreFile("a"));
    const auto spoiledSize = fs::file_size(StoreFile("a"));

    LogCapture log;
    PrefStore store = Open("a");
    // The fresh store is announced in every row, also where the save comes back from the copy.
    EXPECT_EQ(log.CountContaining("a fresh store starts"), 1);
    auto aside = FilesContaining("a", "prefs.sqlite.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), spoiledSize);  // moved, never deleted
    // The first row never had a store, so there is no copy to take a save from.
    EXPECT_EQ(store.GetString("PlayerData"), c.madeByTheGame ? std::optional<std::string>("day 9") : std::nullopt);
    ASSERT_TRUE(store.SetString("PlayerData", "day 10"));
    ASSERT_TRUE(store.Flush());
  }
}

TEST_F(StoreOpenerTest, AStoreDeletedEmptiedOrLinkedAwayComesBackFromTheCopy) {
  const fs::path elsewhere = root_ / "elsewhere";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* says;
  };
  const Case cases[] = {
      {"deleted", [](const fs::path& f) { fs::remove(f); }, "is missing"},
      {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }, "was empty"},
      {"a dangling link",
       [&](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink(elsewhere / "prefs.sqlite", f);
       },
       "was a symbolic link"},
      {"a link to a store elsewhere",
       [&](const fs::path& f) {
         // The link leads to a working store with day 9 in it, and the opener still must not use
         // it.
         fs::rename(f, elsewhere / "prefs.sqlite");
         fs::create_symlink(elsewhere / "prefs.sqlite", f);
       },
       "was a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all deletes a link itself and not what it points to, so the other directory is
    // cleared separately.
    fs::remove_all(Dir("a"));
    fs::remove_all(elsewhere);
    fs::create_directories(Dir("a"));
    fs::create_directories(elsewhere);
    Save("a", "day 9");
    c.spoil(StoreFile("a"));
    // Names in the other directory after the damage and before the opening: none, or just
    // prefs.sqlite in the last row.
    const auto outside = [&] {
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(elsewhere)) names.push_back(e.path().filename().string());
      return names;
    }();

    LogCapture log;
    {
      PrefStore store = Open("a");
      EXPECT_EQ(log.CountContaining(c.says), 1);
      EXPECT_EQ(log.CountContaining("restored from the copy beside it"), 1);
      EXPECT_EQ(store.GetString("PlayerData"), "day 9");
      EXPECT_FALSE(fs::is_symlink(StoreFile("a")));
      ASSERT_TRUE(store.SetString("PlayerData", "day 10"));
      ASSERT_TRUE(store.Flush());
    }
    // Nothing was made or written through the link.
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(elsewhere)) after.push_back(e.path().filename().string());
    EXPECT_EQ(after, outside);
    EXPECT_EQ(Open("a").GetString("PlayerData"), "day 10");
  }
}

TEST_F(StoreOpenerTest, ForeignLogIsMovedAsideAndTheStoresOwnSaveKept) {
  Save("a", "mine, day 5");
  SaveAndDie("b", "theirs, day 171");
  // SQLite checks a log by its own checksums and not by which database it came from, so it can
  // replay b's pages into a's file.
  fs::copy_file(StoreFile("b").string() + "-wal", StoreFile("a").string() + "-wal");

  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_EQ(store.GetString("PlayerData"), "mine, day 5");
  EXPECT_EQ(log.CountContaining("brought a save this store never wrote"), 1);
  EXPECT_EQ(KeptAside(store), std::vector<std::string>{"set-aside log:theirs, day 171"});
  EXPECT_EQ(FilesContaining("a", "prefs.sqlite-wal.set-aside-").size(), 1u);
}

TEST_F(StoreOpenerTest, StaleLogBesideANewerFileDoesNotTurnTheSaveBack) {
  SaveAndDie("a", "day 3");
  const fs::path oldLog = root_ / "old-wal";
  fs::copy_file(StoreFile("a").string() + "-wal", oldLog);
  Save("a", "day 7");  // this start takes in the log, and closing folds it into the file
  ASSERT_FALSE(fs::exists(StoreFile("a").string() + "-wal"));
  // The log was once this store's own, but replaying it now would take the save from day 7 back to
  // day 3.
  fs::copy_file(oldLog, StoreFile("a").string() + "-wal");

  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_EQ(store.GetString("PlayerData"), "day 7");
  EXPECT_EQ(log.CountContaining("brought a save this store never wrote"), 1);
}

TEST_F(StoreOpenerTest, OwnLogAfterACrashIsTakenInQuietly) {
  Save("a", "day 1");
  SaveAndDie("a", "day 2");
  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_EQ(store.GetString("PlayerData"), "day 2");
  // The message after << is evaluated only when the check fails, so Lines()[0] is not read from an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  EXPECT_TRUE(KeptAside(store).empty());
}

TEST_F(StoreOpenerTest, AFileThatHoldsOnlyTheAnalyticsOutboxIsAStore) {
  {
    // No preference is set here, so the file has the outbox's data and no save.
    auto outbox = AnalyticsOutbox::Open(StoreFile("a").string(), {}, 1);
    ASSERT_TRUE(outbox.Ok()) << outbox.Error();
    ASSERT_TRUE(outbox.Value()->Append("{\"event\":1}", 0));
  }
  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  EXPECT_TRUE(FilesContaining("a", "unreadable").empty());
  EXPECT_EQ(AnalyticsOutbox::Open(StoreFile("a").string(), {}, 1).Value()->Count(), 1);
}

TEST_F(StoreOpenerTest, ReplacedStoreFileIsUsedAndTheReplacedSaveKept) {
  Save("a", "day 40");
  Save("b", "a backup, day 12");
  // Only the database file is replaced. What lies beside it stays, and day 40 survives only there.
  fs::copy_file(StoreFile("b"), StoreFile("a"), fs::copy_options::overwrite_existing);

  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_EQ(store.GetString("PlayerData"), "a backup, day 12");
  EXPECT_EQ(log.CountContaining("the file was replaced or restored"), 1);
  EXPECT_EQ(KeptAside(store), std::vector<std::string>{"before the store was replaced:day 40"});
}

TEST_F(StoreOpenerTest, AStoreHeldByAnotherProgramStillOpensWithItsSave) {
  {
    // A store of a build that gave stores no identity yet.
    PrefStore old = PrefStore::Open(StoreFile("a").string()).Value();
    ASSERT_TRUE(old.SetString("PlayerData", "day 8"));
    ASSERT_TRUE(old.Flush());
  }
  PrefStore holder = PrefStore::Open(StoreFile("a").string()).Value();
  ASSERT_TRUE(holder.SetString("Holder", "x"));  // holds the write lock
  {
    LogCapture log;
    PrefStore store = Open("a");
    EXPECT_EQ(store.GetString("PlayerData"), "day 8");
    EXPECT_EQ(log.CountContaining("identity cannot be written yet"), 1);
  }
  // Gives up the pending write and with it the lock, so the next opening can write the identity it
  // had to put off.
  holder.Discard();
  LogCapture log;
  PrefStore store = Open("a");
  EXPECT_EQ(store.GetString("PlayerData"), "day 8");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  EXPECT_TRUE(store.HasKey(std::string(StoreOpener::kIdKey)));
}

TEST_F(StoreOpenerTest, TheCopyBesideTheStoreIsNotWrittenThroughALink) {
  const fs::path victim = Dir("b") / "victim";
  std::ofstream(victim) << "keep";
  Save("a", "day 1");
  fs::create_symlink(victim, StoreFile("a").string() + ".copy.tmp");
  Save("a", "day 2");
  std::ifstream in(victim);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep");
  // exists follows links and the victim is still there, so false means that the link itself is
  // gone.
  EXPECT_FALSE(fs::exists(StoreFile("a").string() + ".copy.tmp"));
  auto copy = StoreCopyFile::Read(StoreCopyFile::PathFor(StoreFile("a")));
  ASSERT_TRUE(copy && copy.Value());
  // The copy was still made, not skipped because of the link.
  EXPECT_EQ(copy.Value()->Committed, "day 2");
}

}  // namespace
}  // namespace hg
