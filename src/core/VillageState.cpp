#include "core/VillageState.h"

namespace hg {

SceneObject* VillageState::Home() const {
  Component* house = Main.Holder();
  if (!house) return nullptr;
  // The spawn point is read live: one destroyed since the house woke leaves the house itself.
  const auto* figures = Main.Get();
  if (SceneObject* point = figures->spawnPoint.Get()) return point;
  return &house->Object();
}

}  // namespace hg
