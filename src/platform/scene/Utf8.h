#pragma once
// Text from outside (the command line, scripts, saves) is bytes that may not
// be UTF-8; what the game writes as JSON or shows must be. These say where
// such text goes wrong and shorten it for a message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hg {

class Utf8 {
 public:
  /// The offset of the first byte that does not begin or continue a valid
  /// UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF
  /// count as invalid), or nothing when all of `text` is valid.
  static std::optional<std::size_t> FirstInvalidByte(std::string_view text);
  static bool Valid(std::string_view text) { return !FirstInvalidByte(text); }
  /// `text` as a message may quote it: whole when at most `limit` bytes,
  /// else its first `limit` bytes (cut between characters) and "... (N
  /// bytes)". Bytes that are not UTF-8 are shown as \xHH.
  static std::string Quoted(std::string_view text, std::size_t limit = 80);
};

}  // namespace hg
