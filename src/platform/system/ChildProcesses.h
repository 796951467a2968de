#pragma once
// Programs started beside this one (the balance batch's runs) and waited
// for. POSIX systems offer it; elsewhere starting one fails with a message.
#include <optional>
#include <string>
#include <vector>

namespace hg {

class ChildProcesses {
 public:
  /// How a started program ended.
  struct Ended {
    long id = 0;
    bool exited = false;  // false: ended by a signal
    int code = 0;         // the exit status, or the signal's number
  };
  /// Starts `program` with `args`, its output and errors into the file
  /// `log`; returns its id, or 0 with `error` set when it cannot start.
  static long Start(const std::string& program, const std::vector<std::string>& args, const std::string& log,
                    std::string& error);
  /// Waits for any started program to end; nothing, with `error` set,
  /// when waiting failed or none is left (an interrupted wait is retried).
  static std::optional<Ended> WaitAny(std::string& error);
};

}  // namespace hg
