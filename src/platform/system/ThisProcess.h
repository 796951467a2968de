#pragma once
// The running program as the system knows it: where its file is and how
// much memory it holds. Linux answers through /proc; elsewhere the
// fallbacks below hold.
#include <string>

namespace hg {

class ThisProcess {
 public:
  /// The program's own file, for starting copies of it; `argv0` when the system cannot tell.
  static std::string ProgramPath(const char* argv0);
  /// Resident memory in KiB; 0 when the system cannot tell.
  static long ResidentKiB();
};

}  // namespace hg
