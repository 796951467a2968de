#pragma once
// Progress bars beside countdown labels. A label whose text ends in a
// whole number of seconds ("Building: 12 sec") counts down; the longest
// time it showed since it appeared is taken as the full length, so the
// bar shows the share of time left at a glance.
#include <map>
#include <optional>
#include <string_view>

namespace hg {

class CountdownTracker {
 public:
  /// The seconds of a countdown text: the integer just before a final " sec".
  static std::optional<int> ParseSeconds(std::string_view text);

  /// Starts a frame: labels not seen during it forget their full length.
  void BeginFrame();
  /// The share of time left, in [0, 1], for the label `key` showing `text`;
  /// nothing when the text is not a countdown.
  std::optional<float> Observe(const void* key, std::string_view text);
  /// Drops the labels not seen since BeginFrame.
  void EndFrame();

 private:
  struct Entry {
    int full = 0;
    int last = 0;
    bool seen = false;
  };
  std::map<const void*, Entry> entries_;
};

}  // namespace hg
