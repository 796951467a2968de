#pragma once
// Reading JSON text from files and saves without ever throwing or recursing:
// a hand-edited or damaged file can hold anything, and every fault in it
// must come back as a message naming where it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/JsonValue.h"

namespace hg {

/// Deepest nesting of arrays and objects that authored content may use. The
/// shipped files stay below 12; the loaders walk object trees recursively.
inline constexpr size_t kMaxContentJsonDepth = 64;

/// Why a text is not a usable JSON document.
struct JsonTextProblem {
  /// JSON path of the value at fault ("/objects/0/position/2"), "" when the
  /// fault is in the text itself (a syntax error).
  std::string path;
  /// What is wrong, e.g. "number 1e400 is out of range".
  std::string problem;
  /// Offset of the byte where reading stopped.
  size_t byte = 0;
  /// True when the text is not JSON at all (rather than JSON we refuse).
  bool syntax = false;
};

/// Parses `text` into `out`. Refuses, without throwing, text that is not JSON,
/// numbers outside a double's range, and arrays or objects nested deeper than
/// `maxDepth` (0: no limit; the parse itself never recurses). On failure `out`
/// is null and the problem is returned.
std::optional<JsonTextProblem> ParseJsonText(std::string_view text, JsonValue& out, size_t maxDepth);

/// The first array or object of `value` nested deeper than `maxDepth`, as a
/// problem; nothing when the value is within the limit. Never recurses.
std::optional<JsonTextProblem> CheckJsonDepth(const JsonValue& value, size_t maxDepth);

/// `j` as a float when it is a number inside the float range (so it converts
/// without overflow); nothing otherwise.
std::optional<float> JsonFloat(const JsonValue& j);

}  // namespace hg
