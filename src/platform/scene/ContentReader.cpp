/*
 * Extends the strict JSON reader for authored content, where a field may name something that is
 * not loaded yet. References are collected as slot, name and path, and the caller binds them after
 * the read. Two helpers serve loaders: one splits a reader's joined message into lines, the other
 * strips members the loader has read itself.
 */
#include "platform/scene/ContentReader.h"

#include "platform/scene/Ref.h"

namespace hg {

void ContentReader::Reference(std::string_view name, RefSlot& slot) {
  std::string path;
  const JsonValue* j = Member(name, path);
  // A missing or null member leaves the slot as it is and notes nothing to bind.
  if (!j || j->is_null()) return;
  if (!j->is_string()) {
    AddError(path, "expected the name of a " + slot.TargetTypeName() + " (a string), got " + j->type_name());
    return;
  }
  // The slot is kept as a raw pointer, so the record that holds it must stay alive and in place
  // until the caller has bound it.
  refs_.push_back({&slot, j->get<std::string>(), path});
}

void ContentReader::AddErrors(std::vector<std::string>& errors, const std::string& file, const std::string& at,
                              const std::string& message) {
  size_t begin = 0;
  // With file "f.json" and at "/2", the message "/a: x; /b: y" becomes "f.json: /2/a: x" and
  // "f.json: /2/b: y". The last piece ends at the message's size, so begin then passes it and the
  // loop stops.
  while (begin < message.size()) {
    size_t end = message.find("; ", begin);
    if (end == std::string::npos) end = message.size();
    errors.push_back(file + ": " + at + message.substr(begin, end - begin));
    begin = end + 2;
  }
}

JsonValue ContentReader::WithoutMembers(const JsonValue& j, std::initializer_list<const char*> names) {
  JsonValue copy = j;
  // Erasing a name the object does not have does nothing, so optional members can be listed too.
  for (const char* n : names) copy.erase(n);
  return copy;
}

}  // namespace hg
