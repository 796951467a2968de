#include "scenery/SkinLevels.h"

#include <algorithm>

#include "scenery/AnimDriver.h"

namespace hg {
namespace {

// Authored lists can be short (the rules assume five stages): the highest
// stage there is stands in for the missing ones, so exactly one model shows.
int Clamped(int index, size_t size) { return std::min(index, static_cast<int>(size) - 1); }

void HideAll(const std::vector<Ref<SceneObject>>& skins) {
  for (const auto& s : skins) {
    if (SceneObject* o = s.Get()) o->SetActive(false);
  }
}

}  // namespace

int SkinLevels::BuildingIndex(int level) {
  switch (level) {
    case 1:
    case 2:
      return 0;
    case 3:
    case 4:
      return 1;
    case 5:
    case 6:
      return 2;
    case 7:
    case 8:
      return 3;
    default:
      return 4;
  }
}

int SkinLevels::UnitIndex(int level) {
  if (level < 1) return 0;
  return (std::min(level, 2 * kUnitStages) - 1) / 2;
}

SceneObject* SkinLevels::ShowBuildingSkin(const std::vector<Ref<SceneObject>>& skins, int level) {
  if (skins.empty()) return nullptr;
  HideAll(skins);
  // Level 7 gives index 3; with two skins Clamped cuts it to 1. The empty check above keeps
  // Clamped from returning -1.
  SceneObject* shown = skins[Clamped(BuildingIndex(level), skins.size())].Get();
  if (shown) shown->SetActive(true);
  return shown;
}

bool SkinLevels::ShowUnitSkin(const std::vector<Ref<SceneObject>>& skins, int level, Ref<AnimDriver>& anim) {
  if (skins.size() < 2) return false;
  HideAll(skins);
  SceneObject* shown = skins[Clamped(UnitIndex(level), skins.size())].Get();
  if (!shown) {
    // The old driver may sit on a model just hidden, so the reference is cleared.
    anim.Set(nullptr);
    return true;
  }
  shown->SetActive(true);
  anim.Set(shown->GetComponentInChildren<AnimDriver>(true));
  return true;
}

}  // namespace hg
