#pragma once
// A navigation agent: moves its object over the baked NavSurface toward a
// destination, keeping clear of obstacles and of other agents, and turns the
// object toward its direction of travel.
//
// Setting a destination never clears the stopped flag: a stopped agent stands
// still (zero velocity, not pushed by others) until the flag is cleared, then
// walks to its latest destination. A destination off the surface stands for
// its nearest surface point; one that cannot be reached makes the agent walk
// as near as it can and stop there (PathStatus Partial). The destination and
// the stopped flag are kept while the object is inactive; when it is active
// again the agent takes up from where its object then stands.
#include <cstddef>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/nav/NavPath.h"

namespace hg {

class NavSystem;

class NavAgent final : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Orders a walk to `target` (world space) or, stopped, records it for
  /// later; false when `target` is not finite or the surface failed to bake.
  bool SetDestination(Vec3 target);
  /// The latest destination as given (not moved onto the surface).
  Vec3 Destination() const { return destination_; }
  /// Forgets the destination; the agent stops walking (stopped flag unchanged).
  void ResetPath();

  /// Top speed in metres per second (>= 0).
  float Speed() const { return speed_; }
  void SetSpeed(float metresPerSecond);
  /// Turning rate toward the direction of travel, degrees per second (>= 0).
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  /// Speed change per second, metres per second squared (>= 0).
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float metresPerSecondSquared);
  /// Radius kept from other agents, metres (> 0).
  float Radius() const { return radius_; }
  void SetRadius(float metres);
  float Height() const { return height_; }
  void SetHeight(float metres);
  /// The walk ends once the path left is at most this long, metres (>= 0).
  void SetStoppingDistance(float metres);

  bool IsStopped() const { return stopped_; }
  /// Stopping halts the agent where it stands; clearing the flag sends it on
  /// to its latest destination (if it has not reached it yet).
  void SetStopped(bool stopped);

  /// Current velocity in metres per second; zero while stopped, inactive or off the surface.
  Vec3 Velocity() const;
  /// Metres still to walk along the path (straight-line distance to the
  /// surface point of the destination while no path is followed); 0 without a destination.
  float RemainingDistance() const;
  /// True while the agent has a destination it has not reached and a path toward it.
  bool HasPath() const;
  /// True while the path to the latest destination is still being worked out
  /// (also before the surface is baked).
  bool PathPending() const;
  /// Whether the latest destination can be reached: Complete, Partial (the
  /// agent goes as near as it can) or Invalid (no destination, or the agent
  /// is not on a surface). Known as soon as the destination is set on an agent that is on the surface.
  NavPathStatus PathStatus() const { return status_; }
  /// True once the agent stands on the baked surface (active and baked).
  bool IsOnSurface() const { return crowdIndex_ >= 0; }

  /// Moves the object to `position` (onto its nearest surface point) at once;
  /// a walk in progress goes on from there. False when `position` is not finite.
  bool Warp(Vec3 position);

 private:
  friend class NavSystem;
  friend class NavAgentOrders;
  friend class NavAgentPasses;
  void ParamsChanged();

  // Authored.
  float speed_ = 3.5f;
  float angularSpeed_ = 120;
  float acceleration_ = 8;
  float radius_ = 0.5f;
  float height_ = 2;
  float stoppingDistance_ = 0;

  // Orders, kept across deactivation.
  bool hasDestination_ = false;
  Vec3 destination_;
  bool stopped_ = false;
  bool arrived_ = false;
  NavPathStatus status_ = NavPathStatus::Invalid;

  // Crowd state, managed by NavSystem.
  NavSystem* system_ = nullptr;  // the scene's system outlives every component
  int crowdIndex_ = -1;
  std::size_t listIndex_ = 0;
  bool registered_ = false;
  bool moving_ = false;          // a crowd move request is under way
  bool avoiding_ = false;        // the crowd steers it around others
  Vec3 target_;                  // surface point of the destination
  unsigned int targetRef_ = 0;
  Vec3 endPoint_;                // where the latest walk ended
  Vec3 held_;                    // where a stopped agent stands
  unsigned int heldRef_ = 0;
  Vec3 lastWritten_;             // node position the system wrote last
  Vec3 nearestAsked_;            // the latest destination looked up on the surface,
  unsigned int nearestRef_ = 0;  // the polygon
  Vec3 nearestPoint_;            // and point found for it,
  int nearestSerial_ = -1;       // on the surface of this serial
};

}  // namespace hg
