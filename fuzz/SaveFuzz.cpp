// The save reader on any text: never a crash, a hang or an exception, and
// whatever it reads saves, reads and saves again to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/PlayerPersistantData.h"
#include "platform/scene/JsonFields.h"

namespace {

[[noreturn]] void Broken(const std::string& what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "save round trip broken: %s\n  first:  %s\n  second: %s\n", what.c_str(), a.c_str(), b.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hg::PlayerPersistantData record;
  bool documentRead = false;
  (void)hg::ReadJson(text, record, false, &documentRead);
  if (!documentRead) return 0;
  // The game saves whatever it read, in full or in part.
  const std::string saved = hg::WriteJson(record);
  hg::PlayerPersistantData again;
  if (auto r = hg::ReadJson(saved, again); !r) Broken("a saved text does not read: " + r.Error(), saved, "");
  const std::string resaved = hg::WriteJson(again);
  if (resaved != saved) Broken("saving what was read gives another text", saved, resaved);
  return 0;
}
