// The scene loader on any file text, with the shipped tuning and templates:
// a clear message or a scene whose creation steps have run, never a crash, a
// hang or an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContent.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = hg::ParseContentJson(std::string_view(reinterpret_cast<const char*>(data), size), "scenes/fuzz.json");
  if (!doc) return 0;
  auto lib = hg::fuzz::ShippedContent();
  hg::Scene scene;
  hg::fuzz::SetServices(scene, lib);
  (void)lib->BuildScene(doc.Value(), "scenes/fuzz.json", scene);
  return 0;
}
