// What the real binary does with its data folder around it: one game per
// folder, quit signals ending a run through its quit path, and commands that
// only read leaving the folder as they found it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

namespace fs = std::filesystem;

// The leading space lets it be appended straight to other arguments. The single quotes keep a path
// with spaces as one word, so the path itself must hold no single quote.
std::string DataDirArg(const fs::path& d) { return " --data-dir '" + d.string() + "'"; }

// A file that cannot be opened reads as an empty string, so callers that care whether it exists
// must check that apart.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of `dir` with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(dir)) files.emplace_back(e.path().filename().string(), Slurp(e.path()));
  // A directory is listed in no fixed order; sorting makes two snapshots comparable.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DataFolder, ASecondGameNamesTheProcessHoldingTheFolderAndChangesNothing) {
  TempDir data;
  // The lock is taken in this test's own process, which is why the message is expected to name
  // getpid().
  auto held = DataDirLock::Take(data.Path(), DataDirLock::Wait::No);
  ASSERT_TRUE(held) << held.Error();
  // Taken after the lock, so whatever locking itself leaves in the folder is in both snapshots.
  const auto before = Contents(data.Path());

  auto second = RunGame("--headless --days 1" + DataDirArg(data.Path()));
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("process " + std::to_string(getpid())), std::string::npos) << second.err;
  EXPECT_EQ(Contents(data.Path()), before) << "no store, log or copy was touched";

  // --wait: it starts once the first game is gone.
  std::thread release([&] {
    // The pause gives the waiting game time to start and find the folder held. Assigning a failure
    // then replaces the held lock, which lets it go.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    held = Fail("released");
  });
  auto waited = RunGame("--headless --days 1 --wait" + DataDirArg(data.Path()));
  // The thread writes held, so it must be joined before the variable goes out of scope.
  release.join();
  EXPECT_EQ(waited.status, 0) << waited.err;
  EXPECT_TRUE(fs::exists(data.Path() / "prefs.sqlite"));
}

TEST(DataFolder, AQuitSignalEndsAHeadlessRunThroughItsQuitPath) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    TempDir data;
    const fs::path state = data.Path() / "state.json";
    const fs::path report = data.Path() / "report";
    // exec replaces the shell with the game, so the child's process id is the game's and the
    // signal reaches it directly. The length asked for is so great that the signal has to end the
    // run.
    const std::string command = "exec " + std::string(HG_TEST_BINARY) + " --headless --seconds 100000000 --bot greedy" +
                                " --state-out '" + state.string() + "' --report '" + report.string() + "'" +
                                DataDirArg(data.Path() / "d") + " >/dev/null 2>'" + (data.Path() / "err").string() + "'";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit keeps the child from running the test program's own
      // exit handlers and flushing its copied buffers.
      _exit(127);
    }
    // Playing once its store is open; the game has caught the signals by then.
    for (int i = 0; i < 3000 && !fs::exists(data.Path() / "d" / "prefs.sqlite.copy"); ++i) {
      // At most 3000 waits of 10 ms, about 30 seconds, before the test goes on regardless.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself; " << Slurp(data.Path() / "err");
    // The shell's convention for a signal, here returned by a normal exit: SIGTERM, 15, gives 143
    // and SIGINT, 2, gives 130.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_NE(Slurp(data.Path() / "err").find("the game quit as asked"), std::string::npos);
    EXPECT_NE(Slurp(state).find("\"day\""), std::string::npos) << "--state-out written";
    EXPECT_TRUE(fs::exists(report / "days.csv")) << "--report written";
    auto save = RunGame("--print-save" + DataDirArg(data.Path() / "d"));
    EXPECT_EQ(save.status, 0) << "the quit save: " << save.err;
  }
}

TEST(DataFolder, CommandsThatOnlyReadCreateMergeAndChangeNothing) {
  TempDir data;
  const fs::path none = data.Path() / "none";
  EXPECT_EQ(RunGame("--print-save" + DataDirArg(none)).status, 1);
  EXPECT_EQ(RunGame("--list-saves" + DataDirArg(none)).out, "No saves are kept yet.\n");
  EXPECT_FALSE(fs::exists(none)) << "no folder made";

  // A game killed after its save leaves the save in the write-ahead log.
  const fs::path dir = data.Path() / "d";
  fs::create_directories(dir);
  const std::string store = (dir / "prefs.sqlite").string();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // _exit runs while the store is still open, so its destructor is skipped. A proper close would
    // let SQLite merge the write-ahead log and remove it.
    auto s = PrefStore::Open(store);
    if (!s || !s.Value().SetString("PlayerData", "in the log") || !s.Value().Flush()) _exit(2);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string file = Slurp(store), log = Slurp(store + "-wal");
  // Guards the setup: with an empty log the comparisons below would prove nothing.
  ASSERT_FALSE(log.empty());

  auto printed = RunGame("--print-save" + DataDirArg(dir));
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "in the log\n");
  EXPECT_EQ(RunGame("--list-saves" + DataDirArg(dir)).status, 0);
  // Both files are compared byte for byte, since opening a store for writing could merge the log
  // even if no value changed.
  EXPECT_EQ(Slurp(store), file) << "the log was not merged into the store file";
  EXPECT_EQ(Slurp(store + "-wal"), log);
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.copy"));
  EXPECT_FALSE(fs::exists(dir / "hearthguard.log"));
}

}  // namespace
}  // namespace hg::test
