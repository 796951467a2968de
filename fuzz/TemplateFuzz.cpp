// The template loader on any file text, and the copy of a template it
// accepts: a clear message or objects, never a crash, a hang or an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContent.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = hg::ParseContentJson(std::string_view(reinterpret_cast<const char*>(data), size), "templates/fuzz.json");
  if (!doc) return 0;
  auto lib = hg::fuzz::EmptyContent();
  if (!lib->AddTemplate(doc.Value(), "templates/fuzz.json")) return 0;
  if (auto t = lib->FindTemplate(doc.Value().at("name").get<std::string>())) {
    hg::Scene scene;
    hg::fuzz::SetServices(scene, lib);
    t->Instantiate(scene, {}, hg::Quat::Identity());
  }
  return 0;
}
