#pragma once
// The level's walkable ground, on the ground object: a flat rectangle centred
// on the object's node and turned with its yaw. The scene's NavSystem bakes
// it, together with every NavObstacle, once the scene has been created.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/nav/NavBuildInput.h"

namespace hg {

class NavSurface final : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  /// Extent of the ground in world metres along the node's x and z axes (node scale not applied).
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 metres) { size_ = metres; }
  /// Bake settings from the authored fields (cell height: half the cell size).
  NavBakeSettings Settings() const;
  /// The setters take effect at the bake; changes after it are not seen.
  void SetCellSize(float metres) { cellSize_ = metres; }
  void SetAgentRadius(float metres) { agentRadius_ = metres; }
  void SetAgentHeight(float metres) { agentHeight_ = metres; }
  void SetMaxClimb(float metres) { maxClimb_ = metres; }

  /// Adds this ground rectangle and the settings to `input`.
  void FillInput(NavBuildInput& input) const;

 private:
  friend class NavSystem;
  Vec2 size_{100, 100};
  float cellSize_ = 0.25f;
  float agentRadius_ = 0.5f;
  float agentHeight_ = 2;
  float maxClimb_ = 0.4f;
  int bakeSerial_ = -1;  // the NavSystem bake that included this surface
};

}  // namespace hg
