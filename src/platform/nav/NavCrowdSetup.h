#pragma once
// Setting a DetourCrowd up on the baked surface, and carrying a crowd's
// agents over into a larger one (Detour cannot enlarge a crowd).
class dtCrowd;
class dtNavMesh;

namespace hg {

class NavCrowdSetup {
 public:
  /// Sets `crowd` up on `nav` for `capacity` agents none wider than
  /// `maxRadius`, with the avoidance presets agents use; false when Detour refuses.
  static bool Init(dtCrowd& crowd, dtNavMesh& nav, int capacity, float maxRadius);
  /// Puts the agents of `from`'s first `slots` slots into the same slots of
  /// the empty, larger `into`, each with its position, velocity, path and
  /// goal, so walks go on undisturbed.
  static void TakeAgents(dtCrowd& from, int slots, dtCrowd& into);
};

}  // namespace hg
