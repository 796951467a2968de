#include "platform/scene/JsonFields.h"

#include "platform/scene/JsonReader.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/JsonWriter.h"

namespace hg {

std::string WriteJson(Record& record) {
  // Replacing bad UTF-8 rather than throwing: a save must always be writable.
  return JsonWriter::ToJson(record).dump(-1, ' ', false, OrderedJsonValue::error_handler_t::replace);
}

Result<void> ReadJson(std::string_view text, Record& into, bool strict, bool* documentRead) {
  if (documentRead) *documentRead = false;
  JsonValue root;
  // No depth limit: the reader only walks the record's own fields, so deep
  // nesting in a member it skips costs nothing.
  if (auto problem = ParseJsonText(text, root, 0)) {
    return Fail("invalid JSON: " + (problem->syntax ? problem->problem : problem->path + ": " + problem->problem));
  }
  if (documentRead) *documentRead = root.is_object();
  return JsonReader(root, strict).Read(into);
}

}  // namespace hg
