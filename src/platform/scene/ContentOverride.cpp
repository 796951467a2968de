/*
 * Turns one NAME.FIELD=VALUE text into a one-member JSON object and reads it onto the named record
 * or component, so the value goes through the JSON reader's own field checks. The text is checked
 * and split first, then the value parsed, then the target looked up; a failure in these steps
 * returns before the target is touched.
 */
#include "platform/scene/ContentOverride.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/scene/ComponentRecord.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Utf8.h"

namespace hg {

namespace {

// A number the JSON reader refuses for its size (1e400) is still a number to
// whoever typed it, not a word.
bool NumberOutOfRange(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // Only overflow counts: 1e400 gives infinity with ERANGE, while 1e-400 may set ERANGE too but
  // stays finite, and the word inf sets no error.
  return end == text.c_str() + text.size() && errno == ERANGE && std::isinf(v);
}

}  // namespace

Result<void> ContentOverride::Apply(std::string_view assignment, const ContentLibrary& library, Scene& scene) {
  std::string text(assignment);
  // Messages quote the assignment shortened: a value may be any size.
  const std::string shown = Utf8::Quoted(text);
  if (auto bad = Utf8::FirstInvalidByte(text)) {
    return Fail("--set " + shown + ": byte " + std::to_string(*bad + 1) + " is not UTF-8 text");
  }
  size_t eq = text.find('=');
  size_t dot = text.find('.');
  // The first dot and the first equals sign split the text, so the value may hold more of either:
  // A.B=1.5 gives A, B and 1.5, while A=1.5 is refused because its dot comes after the sign.
  if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq) {
    return Fail("--set " + shown + ": expected NAME.FIELD=VALUE");
  }
  std::string name = text.substr(0, dot);
  std::string field = text.substr(dot + 1, eq - dot - 1);
  std::string valueText = text.substr(eq + 1);
  if (NumberOutOfRange(valueText)) return Fail("--set " + shown + ": the number " + Utf8::Quoted(valueText) + " is out of range");
  JsonValue value = JsonValue::parse(valueText, nullptr, false);
  if (value.is_discarded() || value.is_object() || value.is_array()) value = valueText;  // a bare word is a string
  JsonValue doc = JsonValue::object();
  doc[field] = value;
  Record* target = nullptr;
  std::unique_ptr<ComponentRecord> componentRecord;
  // A tuning record hides a component type of the same name.
  auto rec = library.FindTuning(name);
  if (rec) {
    target = rec.get();
  } else {
    for (SceneObject* o : scene.Objects()) {
      for (const auto& c : o->Components()) {
        if (!componentRecord && library.Registry().NameOf(*c) == name) componentRecord = std::make_unique<ComponentRecord>(*c);
      }
    }
    target = componentRecord.get();
  }
  if (!target) return Fail("--set " + shown + ": no tuning record or component named \"" + Utf8::Quoted(name) + "\"");
  // Strict, so an unknown field name is an error instead of being skipped.
  JsonReader reader(doc, true);
  if (auto r = reader.Read(*target); !r) return Fail("--set " + shown + ": " + r.Error());
  return {};
}

}  // namespace hg
