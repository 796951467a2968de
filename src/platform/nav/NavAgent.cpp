/*
 * Keeps an agent's settings and orders and leaves the walking to the scene's NavSystem. Orders are
 * stored in the agent before the system is told, so a call made while system_ is still null is
 * recorded rather than lost. Enabling and disabling only register and unregister the agent; its
 * destination and stopped flag stay.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/nav/NavSystem.h"

namespace hg {

void NavAgent::VisitFields(FieldVisitor& v) {
  v.Field("speed", speed_);
  v.Field("angularSpeed", angularSpeed_);
  v.Field("acceleration", acceleration_);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("stoppingDistance", stoppingDistance_);
}

void NavAgent::Awake() { system_ = &NavSystem::Of(GetScene()); }

void NavAgent::OnEnable() {
  // Covers an enable that comes before Awake has set the system.
  if (!system_) system_ = &NavSystem::Of(GetScene());
  system_->Register(*this);
}

void NavAgent::OnDisable() {
  if (system_) system_->Unregister(*this);
}

bool NavAgent::SetDestination(Vec3 target) {
  // Refused before any field changes, so an earlier destination stands.
  if (!target.IsFinite()) return false;
  destination_ = target;
  hasDestination_ = true;
  // A new order must clear this, or HasPath would stay false and SetStopped(false) would not
  // resume the walk.
  arrived_ = false;
  // Not awakened yet: the order waits for the surface like any other.
  if (!system_) return true;
  return system_->RequestDestination(*this);
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  status_ = NavPathStatus::Invalid;
  if (system_) system_->ClearPath(*this);
}

void NavAgent::SetSpeed(float v) {
  speed_ = v;
  ParamsChanged();
}
void NavAgent::SetAngularSpeed(float v) { angularSpeed_ = v; }
void NavAgent::SetAcceleration(float v) {
  acceleration_ = v;
  ParamsChanged();
}
void NavAgent::SetRadius(float v) {
  radius_ = v;
  ParamsChanged();
}
void NavAgent::SetHeight(float v) {
  height_ = v;
  ParamsChanged();
}
void NavAgent::SetStoppingDistance(float v) { stoppingDistance_ = v; }

void NavAgent::ParamsChanged() {
  if (system_) system_->ParamsChanged(*this);
}

void NavAgent::SetStopped(bool stopped) {
  // Repeating the current state does nothing, so a walk under way is not requested again.
  if (stopped == stopped_) return;
  stopped_ = stopped;
  if (!system_) return;
  if (stopped) {
    system_->Hold(*this);
  } else if (hasDestination_ && !arrived_) {
    // Asks afresh for the stored destination, which may have changed while the agent was stopped.
    system_->RequestDestination(*this);
  }
}

Vec3 NavAgent::Velocity() const { return system_ ? system_->VelocityOf(*this) : Vec3{}; }

float NavAgent::RemainingDistance() const { return system_ ? system_->RemainingDistanceOf(*this) : 0.f; }

bool NavAgent::HasPath() const {
  return crowdIndex_ >= 0 && hasDestination_ && !arrived_ && status_ != NavPathStatus::Invalid;
}

// Before the system is known, a recorded destination counts as pending.
bool NavAgent::PathPending() const { return system_ ? system_->PathPendingOf(*this) : hasDestination_; }

bool NavAgent::Warp(Vec3 position) {
  if (!position.IsFinite()) return false;
  // Relocate is handed no position, so the node has to be moved first.
  Node().SetPosition(position);
  if (!system_) return true;
  return system_->Relocate(*this);
}

}  // namespace hg
