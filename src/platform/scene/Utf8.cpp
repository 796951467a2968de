/*
 * Walks bytes one UTF-8 sequence at a time, either to find the first bad offset or to build a
 * short quotation for a message. Both walks rest on one check that gives a sequence's length, or 0
 * where none is valid.
 */
#include "platform/scene/Utf8.h"

#include <cstdio>

namespace hg {
namespace {

// The length of the valid sequence starting at `at`, or 0.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  // Plain char may be signed, so bytes are compared as unsigned.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; testing this first keeps the reads below
  // in bounds.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::size_t> Utf8::FirstInvalidByte(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = SequenceAt(text, at);
    if (n == 0) return at;
    at += n;
  }
  return std::nullopt;
}

std::string Utf8::Quoted(std::string_view text, std::size_t limit) {
  std::string shown;
  std::size_t at = 0;
  // The limit counts bytes of the input, not of the result: one bad byte uses 1 but prints as four
  // characters.
  while (at < text.size() && at < limit) {
    const std::size_t n = SequenceAt(text, at);
    if (n == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[at]));
      shown += hex;
      ++at;
    } else {
      // With limit 80, a two-byte character starting at offset 79 is left out whole.
      if (at + n > limit) break;
      shown.append(text.substr(at, n));
      at += n;
    }
  }
  if (at < text.size()) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace hg
