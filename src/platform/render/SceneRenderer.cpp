#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/LightSource.h"
#include "platform/scene/Log.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/render/AnimationSource.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/ModelPoser.h"
#include "platform/render/SceneShaders.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

// Without a camera in the scene the village is still worth seeing: look
// down on the origin from the south, as a designer would.
constexpr Vec3 kFallbackCameraPosition{0, 26, -30};
constexpr float kFallbackPitch = 42, kFallbackFov = 50;
// The shadow map covers the drawn objects, but never more than this radius:
// a far-flung object would otherwise blur every shadow.
constexpr float kMaxShadowRadius = 90;
constexpr float kFogStart = 90, kFogEnd = 240;

Vec3 Clamp01(Vec3 v) { return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f), std::clamp(v.z, 0.f, 1.f)}; }

struct Draw {
  GpuModel* model;
  glm::mat4 base;
  BodyPose pose;
  bool animated;
  glm::vec4 tint;
  glm::vec3 glow;
  bool shadows;
  float distance;
};

void DrawModel(ShaderProgram& program, const Draw& d, SceneRenderer::Stats& stats) {
  d.model->Bind();
  const auto& ranges = d.model->Ranges();
  if (!d.animated) {
    // Groups lie one after another in the buffer: a still model is one call.
    program.Set("uModel", d.base);
    int count = ranges.empty() ? 0 : ranges.back().first + ranges.back().count;
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++stats.drawCalls;
    stats.triangles += static_cast<size_t>(count / 3);
    return;
  }
  for (const GpuModel::Range& r : ranges) {
    program.Set("uModel", ModelPoser::GroupMatrix(d.base, d.pose, r.group, r.pivot));
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    ++stats.drawCalls;
    stats.triangles += static_cast<size_t>(r.count / 3);
  }
}

}  // namespace

Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(const std::string& modelsFolder, int shadowMapSize) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer(modelsFolder));
  using S = SceneShaders;
  auto lit = ShaderProgram::Build("lit", S::Source(S::Program::Lit, S::Stage::Vertex, S::Dialect::Desktop330),
                                  S::Source(S::Program::Lit, S::Stage::Fragment, S::Dialect::Desktop330));
  if (!lit) return Fail(lit.Error());
  auto depth = ShaderProgram::Build("shadow depth",
                                    S::Source(S::Program::ShadowDepth, S::Stage::Vertex, S::Dialect::Desktop330),
                                    S::Source(S::Program::ShadowDepth, S::Stage::Fragment, S::Dialect::Desktop330));
  if (!depth) return Fail(depth.Error());
  r->lit_ = std::move(lit).Value();
  r->depth_ = std::move(depth).Value();
  r->shadow_ = std::make_unique<ShadowMap>(shadowMapSize);
  if (!r->shadow_->Complete()) {
    Log::Warning("Renderer: the driver refused the shadow map; drawing without shadows");
    r->shadow_.reset();
  }
  return r;
}

SceneRenderer::Lighting SceneRenderer::ReadLighting(Scene& scene) {
  Lighting l;
  bool any = false;
  for (LightSource* s : scene.FindAll<LightSource>()) {
    Colour c = s->GetColour();
    Vec3 rgb = Vec3{c.r, c.g, c.b} * s->Intensity();
    any = true;
    if (s->GetKind() == LightSource::Kind::Ambient) {
      l.ambient += rgb;
    } else if (!l.hasSun) {
      l.direction = s->Node().Forward().Normalized();
      l.colour = rgb;
      l.hasSun = true;
    }
  }
  if (!any) {
    // A scene without a rig is lit plainly rather than drawn black.
    l.ambient = {0.5f, 0.5f, 0.5f};
    l.colour = {0.6f, 0.6f, 0.6f};
    l.direction = Quat::Euler(50, -30, 0) * Vec3::Forward();
    l.hasSun = true;
  }
  if (l.hasSun && l.direction == Vec3{}) l.direction = {0, -1, 0};
  l.sky = Clamp01(l.ambient * 1.05f + l.colour * 0.12f + Vec3{0.02f, 0.06f, 0.16f});
  return l;
}

SceneRenderer::View SceneRenderer::ViewOf(Scene& scene) {
  if (ViewCamera* c = ViewCamera::Main(scene)) {
    return {c->EyePosition(), c->Node().Rotation(), c->Fit().fieldOfView, c->NearClip(), c->FarClip(), true};
  }
  return {kFallbackCameraPosition, Quat::Euler(kFallbackPitch, 0, 0), kFallbackFov, 0.3f, 1000, false};
}

GpuModel* SceneRenderer::ModelFor(const MeshRenderer& mr) {
  const std::string& name = mr.Model();
  if (auto it = gpuModels_.find(name); it != gpuModels_.end()) return it->second.get();
  if (name.empty()) {
    Log::Warning("Renderer: the MeshRenderer on " + mr.Object().Name() + " names no model; it stays invisible");
    gpuModels_.emplace(name, nullptr);
    return nullptr;
  }
  auto mesh = models_.Get(name);
  if (!mesh) {
    Log::Warning("Renderer: " + mesh.Error() + "; objects showing it stay invisible");
    gpuModels_.emplace(name, nullptr);
    return nullptr;
  }
  return gpuModels_.emplace(name, std::make_unique<GpuModel>(mesh.Value())).first->second.get();
}

void SceneRenderer::Render(Scene& scene, Vec2 drawable) {
  stats_ = {};
  // Dusk and dawn switch the rig at once; the picture follows over a second.
  Lighting light = light_.Update(ReadLighting(scene), scene.Time().time);

  View view = ViewOf(scene);
  Vec3 camPos = view.position;
  CameraMatrices cam =
      CameraMatrices::Perspective(camPos, view.rotation, view.fieldOfView, view.nearClip, view.farClip, drawable);

  // Gather what to draw.
  const double now = scene.Time().time;
  std::vector<Draw> opaque, blended;
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (auto& [mr, t] : tracked_) t.seenThisFrame = false;
  for (MeshRenderer* mr : scene.FindAll<MeshRenderer>()) {
    GpuModel* model = ModelFor(*mr);
    if (!model) continue;
    Tracked& t = tracked_[mr];
    if (t.alive.expired()) t = Tracked{mr->WeakToken(), now, {}, false, false, {}};
    t.seenThisFrame = true;
    const SceneNode& node = mr->Node();
    glm::mat4 object = ModelMatrix(node.Position(), node.Rotation(), node.LossyScale());
    if (!t.probed) {
      t.probed = true;
      t.source = AnimationSource::Find(mr->Object());
    }
    BodyPose pose;
    auto driver = t.source.Read();
    bool animated = driver.has_value();
    if (driver) {
      t.animation.Observe(driver->trigger, driver->count, now);
      pose = t.animation.PoseAt(now);
    }
    Colour tint = mr->Tint();
    const ModelMesh& mesh = model->Mesh();
    for (const ModelPoser::Instance& inst : ModelPoser::Instances(mesh.motion, object, static_cast<float>(now - t.firstSeen))) {
      glm::vec3 where = glm::vec3(inst.base[3]);
      Draw d{model, inst.base, pose, animated, {tint.r, tint.g, tint.b, tint.a * inst.alpha}, ToGlm(mr->Glow()),
             mr->CastShadows(), glm::distance(where, ToGlm(camPos))};
      if (d.tint.a <= 0.003f) continue;
      ++stats_.objects;
      if (d.tint.a < 0.999f) {
        blended.push_back(d);
        continue;
      }
      opaque.push_back(d);
      if (d.shadows) {
        // The model's bounds, scaled: enough to frame the shadow map.
        float r = glm::length(glm::vec3(inst.base * glm::vec4(ToGlm(mesh.boundsMax - mesh.boundsMin), 0))) * 0.5f;
        lo = {std::min(lo.x, where.x - r), std::min(lo.y, where.y - r), std::min(lo.z, where.z - r)};
        hi = {std::max(hi.x, where.x + r), std::max(hi.y, where.y + r), std::max(hi.z, where.z + r)};
      }
    }
  }
  std::erase_if(tracked_, [](const auto& kv) { return !kv.second.seenThisFrame; });
  std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.model < b.model; });
  std::sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });

  // Shadow pass: the sun's view of everything that casts.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  // The game's camera looks along +z, which mirrors OpenGL's eye space, so
  // faces toward the viewer wind clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  CameraMatrices sun;
  bool shadows = shadow_ && light.hasSun && lo.x <= hi.x;
  if (shadows) {
    Vec3 centre = (lo + hi) * 0.5f;
    float radius = std::min(kMaxShadowRadius, std::max(1.f, (hi - lo).Length() * 0.5f));
    sun = CameraMatrices::LightView(centre, radius, light.direction);
    shadow_->BeginDepthPass();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.f);
    depth_->Use();
    depth_->Set("uLightViewProjection", sun.viewProjection);
    for (const Draw& d : opaque) {
      if (d.shadows) DrawModel(*depth_, d, stats_);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Main pass.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  glClearColor(light.sky.x, light.sky.y, light.sky.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  lit_->Use();
  lit_->Set("uViewProjection", cam.viewProjection);
  lit_->Set("uLightViewProjection", sun.viewProjection);
  lit_->Set("uLightDirection", ToGlm(light.direction));
  lit_->Set("uLightColour", ToGlm(light.hasSun ? light.colour : Vec3{}));
  lit_->Set("uAmbient", ToGlm(light.ambient));
  lit_->Set("uFogColour", ToGlm(light.sky));
  lit_->Set("uCameraPosition", ToGlm(camPos));
  lit_->Set("uFogRange", glm::vec2(kFogStart, kFogEnd));
  lit_->Set("uShadowStrength", shadows ? 1.f : 0.f);
  lit_->Set("uShadowMap", 0);
  if (shadow_) {
    shadow_->BindTexture(0);
    lit_->Set("uShadowTexel", glm::vec2(1.f / static_cast<float>(shadow_->Size())));
  }
  for (const Draw& d : opaque) {
    lit_->Set("uTint", d.tint);
    lit_->Set("uGlow", d.glow);
    DrawModel(*lit_, d, stats_);
  }
  if (!blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : blended) {
      lit_->Set("uTint", d.tint);
      lit_->Set("uGlow", d.glow);
      DrawModel(*lit_, d, stats_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

}  // namespace hg
