/*
 * Changes one field of a loaded tuning record or scene component from a text such as
 * "PlayerData.WoodStartCount=10". The text is split into name, field and value, the value is
 * wrapped in a JSON object with that field as its only member, and the strict JSON reader applies
 * it to the target. Type checks and unknown-field errors thus come from the reader. Fields not
 * named keep their values.
 */
#include "platform/scene/ContentOverride.h"

#include <memory>
#include <string>

#include "platform/scene/ComponentRecord.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/Scene.h"

namespace hg {

Result<void> ContentOverride::Apply(std::string_view assignment, const ContentLibrary& library, Scene& scene) {
  std::string text(assignment);
  // The first "=" ends the field, so the value may hold more of them. In
  // "PlayerData.WoodStartCount=10" the dot is at 10 and the "=" at 25, so the field is the 14
  // characters from 11. A dot found only in the value, as in "A=1.5", is refused because it comes
  // after the "=".
  size_t eq = text.find('=');
  size_t dot = text.find('.');
  if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq) {
    return Fail("--set " + text + ": expected NAME.FIELD=VALUE");
  }
  std::string name = text.substr(0, dot);
  std::string field = text.substr(dot + 1, eq - dot - 1);
  std::string valueText = text.substr(eq + 1);
  JsonValue value = JsonValue::parse(valueText, nullptr, false);
  // Parsing without exceptions marks bad JSON as discarded. Objects and arrays are also kept as
  // their raw text, so only numbers, true, false, null and quoted strings arrive as JSON values.
  if (value.is_discarded() || value.is_object() || value.is_array()) value = valueText;  // a bare word is a string
  JsonValue doc = JsonValue::object();
  doc[field] = value;
  Record* target = nullptr;
  std::unique_ptr<ComponentRecord> componentRecord;
  auto rec = library.FindTuning(name);
  // A tuning record wins over a component type of the same name. The shared record is changed in
  // place, so its other holders see the new value.
  if (rec) {
    target = rec.get();
  } else {
    for (SceneObject* o : scene.Objects()) {
      for (const auto& c : o->Components()) {
        // Keeps the first match; later components of the same type are left alone. The wrapper is
        // declared outside the loops because target points to it until the read is done.
        if (!componentRecord && library.Registry().NameOf(*c) == name) componentRecord = std::make_unique<ComponentRecord>(*c);
      }
    }
    target = componentRecord.get();
  }
  if (!target) return Fail("--set " + text + ": no tuning record or component named \"" + name + "\"");
  JsonReader reader(doc, true);
  if (auto r = reader.Read(*target); !r) return Fail("--set " + text + ": " + r.Error());
  return {};
}

}  // namespace hg
