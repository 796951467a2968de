#pragma once
// Bare class names for messages ("Can't find object of type: Game").
#include <string>
#include <typeinfo>

namespace hg {

/// The demangled name of `info` without namespaces or template arguments' namespaces.
std::string BareTypeName(const std::type_info& info);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = BareTypeName(typeid(T));
  return name;
}

}  // namespace hg
