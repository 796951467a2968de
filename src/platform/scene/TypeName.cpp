/*
 * Demangles a type's name through the C++ ABI and cuts off its leading namespaces.
 */
#include "platform/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace hg {

std::string BareTypeName(const std::type_info& info) {
  int status = 0;
  // The demangler returns a malloc'ed buffer, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                  std::free);
  // Falls back to the raw name when demangling fails.
  std::string full = status == 0 && demangled ? demangled.get() : info.name();
  // Strip namespaces outside template arguments: "hg::Game" -> "Game".
  std::string out;
  int depth = 0;
  size_t segmentStart = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // For "hg::Game" the colons at 2 and 3 move the start to 4. Colons within angle brackets are
    // passed over.
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      segmentStart = i + 2;
      ++i;
    }
  }
  out = full.substr(segmentStart);
  return out;
}

}  // namespace hg
