#include "platform/scene/JsonText.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace hg {
namespace {

// Member names inside a JSON path follow the JSON Pointer escapes.
std::string Segment(std::string_view key) {
  std::string out;
  for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return out;
}

// A path through a deep document would fill the screen: its first steps
// are enough to find the place.
constexpr size_t kShownSegments = 8;

std::string JoinPath(const std::vector<std::string>& segments) {
  std::string path;
  for (size_t i = 0; i < segments.size() && i < kShownSegments; ++i) path += "/" + segments[i];
  if (segments.size() > kShownSegments) path += "/...";
  return path.empty() ? "/" : path;
}

std::string TooDeep(size_t maxDepth) { return "nested deeper than " + std::to_string(maxDepth) + " levels"; }

// Builds the document as the library's own builder does, while keeping the
// path of the value being read and refusing nesting past the limit.
class BoundedBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<JsonValue>;

  BoundedBuilder(JsonValue& out, size_t maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

  bool null() { return Scalar() && dom_.null(); }
  bool boolean(bool v) { return Scalar() && dom_.boolean(v); }
  bool number_integer(JsonValue::number_integer_t v) { return Scalar() && dom_.number_integer(v); }
  bool number_unsigned(JsonValue::number_unsigned_t v) { return Scalar() && dom_.number_unsigned(v); }
  bool number_float(JsonValue::number_float_t v, const JsonValue::string_t& s) {
    return Scalar() && dom_.number_float(v, s);
  }
  bool string(JsonValue::string_t& v) { return Scalar() && dom_.string(v); }
  bool binary(JsonValue::binary_t& v) { return Scalar() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool key(JsonValue::string_t& k) {
    levels_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() { return Close() && dom_.end_object(); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_array() { return Close() && dom_.end_array(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    JsonTextProblem p;
    p.byte = position;
    if (ex.id == 406) {  // a number the library cannot hold
      p.path = Path();
      p.problem = "number " + token + " is out of range";
    } else {
      std::string_view what = ex.what();
      // Drop the library's "[json.exception.parse_error.101] " prefix.
      if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string_view::npos) {
        what.remove_prefix(close + 2);
      }
      p.problem = std::string(what);
      p.syntax = true;
    }
    problem_ = std::move(p);
    return false;
  }

  std::optional<JsonTextProblem>& Problem() { return problem_; }

 private:
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
  };

  // The path of the value about to be read.
  std::string Path() const {
    std::vector<std::string> segments;
    segments.reserve(levels_.size());
    for (const Level& l : levels_) segments.push_back(l.array ? std::to_string(l.index) : Segment(l.key));
    return JoinPath(segments);
  }

  bool Scalar() {
    Advance();
    return true;
  }
  // A value has been read: inside an array the next one has the next index
  // (moved only now, so Path() names a value while it is being read).
  void Advance() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  bool Open(bool array) {
    if (maxDepth_ && levels_.size() >= maxDepth_) {
      problem_ = JsonTextProblem{Path(), TooDeep(maxDepth_), 0, false};
      return false;
    }
    levels_.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    Advance();
    return true;
  }

  Dom dom_;
  size_t maxDepth_;
  std::vector<Level> levels_;
  std::optional<JsonTextProblem> problem_;
};

}  // namespace

std::optional<JsonTextProblem> ParseJsonText(std::string_view text, JsonValue& out, size_t maxDepth) {
  out = nullptr;
  BoundedBuilder builder(out, maxDepth);
  bool ok = false;
  try {
    ok = JsonValue::sax_parse(text.begin(), text.end(), &builder);
  } catch (const JsonValue::exception& e) {
    // The builder does not throw; this only guards against a library change.
    builder.Problem() = JsonTextProblem{"", e.what(), 0, true};
  }
  if (ok) return std::nullopt;
  out = nullptr;
  if (!builder.Problem()) builder.Problem() = JsonTextProblem{"", "not a JSON document", 0, true};
  return builder.Problem();
}

std::optional<JsonTextProblem> CheckJsonDepth(const JsonValue& value, size_t maxDepth) {
  if (!value.is_structured() || maxDepth == 0) return std::nullopt;
  struct Frame {
    const JsonValue* v;
    JsonValue::const_iterator it;
    size_t index;
    std::string segment;  // how this value is reached from its parent
  };
  std::vector<Frame> stack;
  stack.push_back({&value, value.cbegin(), 0, ""});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.it == top.v->cend()) {
      stack.pop_back();
      continue;
    }
    const JsonValue& child = *top.it;
    std::string segment = top.v->is_object() ? Segment(top.it.key()) : std::to_string(top.index);
    ++top.it;
    ++top.index;
    if (!child.is_structured()) continue;
    if (stack.size() >= maxDepth) {
      std::vector<std::string> segments;
      for (size_t i = 1; i < stack.size(); ++i) segments.push_back(stack[i].segment);
      segments.push_back(segment);
      return JsonTextProblem{JoinPath(segments), TooDeep(maxDepth), 0, false};
    }
    stack.push_back({&child, child.cbegin(), 0, std::move(segment)});
  }
  return std::nullopt;
}

std::optional<float> JsonFloat(const JsonValue& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace hg
