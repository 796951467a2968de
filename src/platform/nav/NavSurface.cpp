/*
 * Announces the ground to the scene's NavSystem, which later collects its rectangle and settings
 * through FillInput.
 */
#include "platform/nav/NavSurface.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/nav/NavSystem.h"

namespace hg {

void NavSurface::VisitFields(FieldVisitor& v) {
  v.Field("size", size_);
  v.Field("cellSize", cellSize_);
  v.Field("agentRadius", agentRadius_);
  v.Field("agentHeight", agentHeight_);
  v.Field("maxClimb", maxClimb_);
}

void NavSurface::Awake() { NavSystem::Of(GetScene()).SurfaceAppeared(*this); }

NavBakeSettings NavSurface::Settings() const {
  NavBakeSettings s;
  s.CellSize = cellSize_;
  s.CellHeight = 0;
  s.AgentRadius = agentRadius_;
  s.AgentHeight = agentHeight_;
  s.MaxClimb = maxClimb_;
  return s;
}

void NavSurface::FillInput(NavBuildInput& input) const {
  Vec3 f = Node().Forward();
  // Yaw in degrees from the forward axis flattened onto the ground: (0, 0, 1) gives 0, (1, 0, 0)
  // gives 90. Facing almost straight up or down leaves no usable heading, so yaw is 0.
  float yaw = (f.x * f.x + f.z * f.z) > 1e-12f ? std::atan2(f.x, f.z) * 180.f / 3.14159265f : 0.f;
  input.AddGroundRectangle(Node().Position(), size_, yaw);
  input.Settings = Settings();
}

}  // namespace hg
