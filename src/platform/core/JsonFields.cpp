#include "platform/core/JsonFields.h"

#include "platform/core/JsonReader.h"
#include "platform/core/JsonWriter.h"

namespace hg {

std::string WriteJson(Record& record) {
  // Replacing bad UTF-8 rather than throwing: a save must always be writable.
  return JsonWriter::ToJson(record).dump(-1, ' ', false, OrderedJsonValue::error_handler_t::replace);
}

Result<void> ReadJson(std::string_view text, Record& into, bool strict) {
  JsonValue root;
  try {
    root = JsonValue::parse(text.begin(), text.end());
  } catch (const JsonValue::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string_view what = e.what();
    if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string_view::npos) {
      what.remove_prefix(close + 2);
    }
    return Fail("invalid JSON: " + std::string(what));
  }
  return JsonReader(root, strict).Read(into);
}

}  // namespace hg
