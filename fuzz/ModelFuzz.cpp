// The model builder on any file text, including shipped models by name: a
// clear message or a mesh, never a crash, a hang or an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/ContentLibrary.h"
#include "platform/render/ModelLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = hg::ParseContentJson(std::string_view(reinterpret_cast<const char*>(data), size), "models/fuzz.json");
  if (!doc) return 0;
  const hg::ModelLibrary::Loader load = [](const std::string& name) -> hg::Result<hg::JsonValue> {
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) return hg::Fail("not a plain name");
    return hg::ParseJsonFile(std::string(HG_FUZZ_ASSETS_DIR) + "/models/" + name + ".json");
  };
  (void)hg::ModelLibrary::Build("fuzz", doc.Value(), load);
  return 0;
}
