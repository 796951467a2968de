/*
 * Spawns programs through POSIX and collects their ends, one per WaitAny call. The id Start
 * returns is the process id, which WaitAny reports again in Ended, so a caller can match the two.
 * The wait takes any child of this process, including one started by other means.
 */
#include "platform/system/ChildProcesses.h"

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#define HG_HAS_SPAWN 1
#endif

namespace hg {

long ChildProcesses::Start(const std::string& program, const std::vector<std::string>& args, const std::string& log,
                           std::string& error) {
#if defined(HG_HAS_SPAWN)
  std::vector<char*> argv;
  std::string name = program;
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  // The pointers lead into these strings, so the vector must not grow after this loop and must
  // outlive the spawn call.
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Runs after the log is opened as descriptor 1, so both streams share one file offset and do not
  // overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = "cannot start " + program + ": " + std::strerror(failed);
    return 0;
  }
  return static_cast<long>(pid);
#else
  (void)args;
  (void)log;
  error = "cannot start " + program + ": this system does not start other programs";
  return 0;
#endif
}

std::optional<ChildProcesses::Ended> ChildProcesses::WaitAny(std::string& error) {
#if defined(HG_HAS_SPAWN)
  for (;;) {
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      error = std::string("waiting for the runs failed: ") + std::strerror(errno);
      return std::nullopt;
    }
    Ended e;
    e.id = static_cast<long>(done);
    e.exited = WIFEXITED(status);
    // An exit with status 3 gives exited true and code 3; an end by SIGKILL gives false and 9.
    e.code = e.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return e;
  }
#else
  error = "this system does not start other programs";
  return std::nullopt;
#endif
}

}  // namespace hg
