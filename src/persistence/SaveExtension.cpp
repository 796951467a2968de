/*
 * Holds the half of the JSON save and load that needs no concrete type: it works through the
 * Record base, while the header's templates construct and move the records. Failures come back as
 * text naming the key, and nothing here flushes the store.
 */
#include "persistence/SaveExtension.h"

#include "platform/scene/JsonFields.h"

namespace hg {

Result<void> SaveExtension::SaveRecord(Record& value, std::string_view id, PrefStore& store) {
  if (store.SetString(id, WriteJson(value))) return {};
  return Fail("cannot save '" + std::string(id) + "': " + store.LastError());
}

Result<void> SaveExtension::ReadText(const std::string& text, Record& into, bool* documentRead) {
  // Lenient: a text from an older or newer build may lack or add members.
  return ReadJson(text, into, false, documentRead);
}

std::string SaveExtension::ReadFailure(std::string_view id, const std::string& why) {
  return "cannot read '" + std::string(id) + "' from the preference store: " + why;
}

std::string SaveExtension::ParseFailure(std::string_view id, const std::string& why) {
  return "the text saved under '" + std::string(id) + "' is unreadable: " + why;
}

}  // namespace hg
