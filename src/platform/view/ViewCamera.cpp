/*
 * Turns a node's placement, a viewport and authored view settings into the projection that the
 * screen queries use. Fit, ViewRotation and EyePosition each work from the framing for the current
 * viewport, and Projection joins their results. Nothing derived is stored, so a change of node,
 * viewport or setting counts from the next call. The setters refuse or clamp bad values, while
 * authored ones are put right in Awake, which has to run before the projection is used.
 */
#include "platform/view/ViewCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {
constexpr float kMinFov = 1, kMaxFov = 179;
constexpr float kDefaultNear = 0.3f, kDefaultFar = 1000;

bool ClipPlanesValid(float nearClip, float farClip) {
  return std::isfinite(nearClip) && std::isfinite(farClip) && nearClip > 0 && farClip > nearClip;
}
}  // namespace

ViewCamera* ViewCamera::Main(Scene& scene) {
  // A tagged object without a camera is passed over, and the next tagged one is tried before the
  // fallback.
  for (SceneObject* o : scene.FindAllWithTag(kMainCameraTag)) {
    if (auto* cam = o->GetComponent<ViewCamera>()) return cam;
  }
  return scene.FindFirst<ViewCamera>();
}

void ViewCamera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Warning("ViewCamera: field of view must be a finite number of degrees; keeping " +
                 std::to_string(fieldOfView_));
    return;
  }
  fieldOfView_ = std::clamp(degrees, kMinFov, kMaxFov);
}

void ViewCamera::SetClipPlanes(float nearClip, float farClip) {
  if (!ClipPlanesValid(nearClip, farClip)) {
    Log::Warning("ViewCamera: clip planes need 0 < near < far; keeping the current ones");
    return;
  }
  nearClip_ = nearClip;
  farClip_ = farClip;
}

void ViewCamera::SetViewport(Vec2 pixels) {
  // Sides above zero keep the division x / y, from which the framing and the fit take their
  // aspect, defined.
  if (!(std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x > 0 && pixels.y > 0)) {
    Log::Warning("ViewCamera: viewport size must be positive; keeping the current one");
    return;
  }
  viewport_ = pixels;
}

void ViewCamera::SetFraming(std::vector<FramingStop> stops) {
  std::string problem;
  if (!Framing::Valid(stops, &problem)) {
    Log::Warning("ViewCamera: " + problem + "; keeping the current framing");
    return;
  }
  framing_ = std::move(stops);
}

Framing ViewCamera::CurrentFraming() const { return Framing::At(framing_, viewport_.x / viewport_.y); }

AspectFit ViewCamera::Fit() const {
  const Framing framing = CurrentFraming();
  // Clamped after the factor, since the product of two valid values can leave the range: 100
  // degrees times 2 becomes 179, not 200.
  const float fov = std::clamp(fieldOfView_ * framing.fieldOfViewFactor, kMinFov, kMaxFov);
  // A framed view has its angle for this shape already: it only backs away
  // to keep its width, for a wider angle would look past the ground below.
  const float widest = framing.pitch ? fov : AspectFit::kMaxFitFov;
  AspectFit fit = AspectFit::For(fov, minHorizontalFov_, viewport_.x / viewport_.y, widest);
  // The fit's own factor is at least 1, but the framing's may be lower, so the product can bring
  // the eye closer than authored: 1.2 * 0.5 = 0.6.
  fit.distanceFactor *= framing.distanceFactor;
  return fit;
}

Quat ViewCamera::ViewRotation() const {
  const SceneNode& node = Node();
  const Framing framing = CurrentFraming();
  if (!framing.pitch) return node.Rotation();
  const Vec3 f = node.Forward();
  // Forward has unit length, so -f.y is the sine of the angle below level: f.y = -0.5 gives 30
  // degrees. The clamp keeps a rounding error just past 1 from making asin return NaN.
  const float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f)) * (180.f / 3.14159265358979f);
  // The stop a screen sits on exactly gives the node's own turn, bit for
  // bit, so a view framed as authored draws as it always did.
  if (std::abs(pitch - *framing.pitch) < 1e-3f) return node.Rotation();
  const float yaw = std::atan2(f.x, f.z) * (180.f / 3.14159265358979f);
  return Quat::Euler(*framing.pitch, yaw, 0);
}

Vec3 ViewCamera::EyePosition() const {
  const SceneNode& node = Node();
  AspectFit fit = Fit();
  const Quat view = ViewRotation();
  const bool turned = !(view == node.Rotation());
  // Returned as it stands, because going out to the focus and back would add rounding.
  if (fit.distanceFactor == 1 && !turned) return node.Position();
  Vec3 forward = node.Forward();
  // The distance to what the camera looks at: the ground under its gaze,
  // or a village's width ahead when it looks level or up.
  constexpr float kLevelDistance = 30;
  // The slope limit keeps the division below from blowing up near level: the distance stays under
  // 20 times the node's height.
  const bool seesGround = forward.y < -0.05f && node.Position().y > 0;
  float toGround = seesGround ? node.Position().y / -forward.y : kLevelDistance;
  const Vec3 focus = node.Position() + forward * toGround;
  // Backing away along the view's forward, not the node's, keeps the focus in the centre after a
  // change of pitch. From height 10 with forward.y = -0.5 the focus is 20 away, and a factor of
  // 1.5 puts the eye 30 from it.
  return focus - (view * Vec3::Forward()) * (toGround * fit.distanceFactor);
}

ViewProjection ViewCamera::Projection() const {
  return ViewProjection(EyePosition(), ViewRotation(), Fit().fieldOfView, nearClip_, farClip_, viewport_);
}

Ray ViewCamera::ScreenPointToRay(Vec2 screen) const { return Projection().ScreenToRay(screen); }
Vec3 ViewCamera::WorldToScreenPoint(Vec3 world) const { return Projection().WorldToScreen(world); }
bool ViewCamera::IsOnScreen(Vec3 world) const { return Projection().IsOnScreen(world); }

void ViewCamera::Awake() { Sanitise(); }

void ViewCamera::VisitFields(FieldVisitor& v) {
  v.Field("fieldOfView", fieldOfView_);
  v.Field("nearClip", nearClip_);
  v.Field("farClip", farClip_);
  v.Field("minHorizontalFov", minHorizontalFov_);
  v.Field("framing", framing_);
}

// Authored values arrive unchecked; the projection needs sane ones, so bad
// content is reported and replaced before the first frame.
void ViewCamera::Sanitise() {
  if (!std::isfinite(fieldOfView_) || fieldOfView_ < kMinFov || fieldOfView_ > kMaxFov) {
    Log::Warning("ViewCamera on " + Object().Name() + ": field of view " + std::to_string(fieldOfView_) +
                 " is outside [1, 179] degrees; using " + (std::isfinite(fieldOfView_) ? "the nearest bound" : "60"));
    fieldOfView_ = std::isfinite(fieldOfView_) ? std::clamp(fieldOfView_, kMinFov, kMaxFov) : 60.f;
  }
  if (!std::isfinite(minHorizontalFov_) || minHorizontalFov_ < 0 || minHorizontalFov_ > 170) {
    Log::Warning("ViewCamera on " + Object().Name() + ": minHorizontalFov " + std::to_string(minHorizontalFov_) +
                 " is outside [0, 170] degrees; the view keeps its authored angle on every screen");
    minHorizontalFov_ = 0;
  }
  // One bad stop drops the whole list, as At needs every stop valid and in order.
  if (std::string problem; !Framing::Valid(framing_, &problem)) {
    Log::Warning("ViewCamera on " + Object().Name() + ": " + problem + "; the view keeps its authored pitch on every screen");
    framing_.clear();
  }
  // Both planes are replaced together: a default near of 0.3 beside an authored far of 0.2 would
  // still break the order.
  if (!ClipPlanesValid(nearClip_, farClip_)) {
    Log::Warning("ViewCamera on " + Object().Name() + ": clip planes need 0 < near < far; using 0.3 and 1000");
    nearClip_ = kDefaultNear;
    farClip_ = kDefaultFar;
  }
}

}  // namespace hg
