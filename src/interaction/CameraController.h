#pragma once
// One-finger panning of the view: a drag slides the camera over the ground
// plane (world x and z only, height and rotation untouched) and keeps it
// inside an authored rectangle. It follows the interactivity switch on the
// camera's own object, so panning stops while a panel is open or the
// tutorial flies the camera.
#include "interaction/InteractiveComponent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace hg {

class Pointer;

class CameraController : public Component {
 public:
  /// Finds the InteractiveComponent on the camera's own object (a missing one is a content fault, logged).
  void Awake() override;
  /// Takes the camera's height into startPosition.y.
  void Start() override;
  /// One drag step: a press records the pointer, a held pointer moves the
  /// camera by -delta × speed × dt on x and z (speed times the view's
  /// distance factor for the screen's shape), then clamps it into the bounds.
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

  /// Slides the camera over the ground until `world` is at the middle of
  /// the view (within the pan rectangle), over `seconds` of game time; at
  /// once with 0 seconds or for a player who asked for less motion.
  void LookAt(Vec3 world, float seconds);

  /// World units per screen pixel per second of frame time.
  float Speed() const { return speed; }
  /// Centre of the pan rectangle as authored (y: the camera's height once started).
  Vec3 StartPosition() const { return startPosition; }
  /// Size of the pan rectangle (x extent, 0, z extent), centred on StartPosition().
  Vec3 BoundsSize() const { return {xMax - xMin, 0, zMax - zMin}; }

 private:
  void AnswerRefusedTouch(const Pointer& pointer);

  float speed = 0;
  float xMax = 0;
  float xMin = 0;
  float zMax = 0;
  float zMin = 0;
  Vec2 currentPos;
  Vec2 previousPos;
  Vec3 startPosition;
  Ref<InteractiveComponent> interactiveComponent;
};

}  // namespace hg
