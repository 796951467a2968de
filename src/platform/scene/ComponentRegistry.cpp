/*
 * Looks up registered types by authored name, and names by class. A failed type lookup gives null,
 * which callers must check.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/scene/TypeName.h"

namespace hg {

ComponentRegistry& ComponentRegistry::Global() {
  // Built on the first call, so static initialisers elsewhere can register in any order.
  static ComponentRegistry registry;
  return registry;
}

const ComponentRegistry::ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : &it->second;
}

const ComponentRegistry::TuningType* ComponentRegistry::FindTuning(std::string_view name) const {
  auto it = tunings_.find(name);
  return it == tunings_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const Component& c) const {
  // A subclass not itself registered gets its own class name, not its base's.
  auto it = names_.find(std::type_index(typeid(c)));
  return it == names_.end() ? BareTypeName(typeid(c)) : it->second;
}

}  // namespace hg
