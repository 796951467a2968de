#pragma once
// The C library's heap: giving freed memory back to the system, and how
// large blocks are taken. glibc offers both; elsewhere they do nothing.

namespace hg {

class Heap {
 public:
  /// Returns the heap's free pages to the system; true when the C library can.
  static bool Trim();
  /// Blocks of at least `bytes` are mapped on their own, so freeing one
  /// gives it back at once (glibc's threshold otherwise climbs after the
  /// first large free); true when the C library can.
  static bool MapBlocksFrom(int bytes);
};

}  // namespace hg
