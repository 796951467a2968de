// The tuning loader on any file text: a clear message or records, never a
// crash, a hang or an exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzContent.h"
#include "platform/scene/JsonValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = hg::ParseContentJson(std::string_view(reinterpret_cast<const char*>(data), size), "tuning/fuzz.json");
  if (!doc) return 0;
  auto lib = hg::fuzz::EmptyContent();
  (void)lib->AddTuningRecords(doc.Value(), "tuning/fuzz.json");
  return 0;
}
