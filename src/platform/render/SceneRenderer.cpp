#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/LightSource.h"
#include "platform/scene/Log.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/system/Heap.h"
#include "platform/render/AnimationSource.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/ModelPoser.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/ViewFrustum.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

// The shaders' first line follows the context the window made.
SceneShaders::Dialect Dialect() {
  return epoxy_is_desktop_gl() ? SceneShaders::Dialect::Desktop330 : SceneShaders::Dialect::Es300;
}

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
  glm::vec3 centre;  // bounding sphere, world units
  float radius;
};

using Batch = SceneRenderer::Batch;

GpuModel::InstanceData Instance(const glm::mat4& m, const Draw& d) {
  GpuModel::InstanceData i{};
  const float* f = &m[0][0];
  std::copy(f, f + 16, i.model);
  i.tint[0] = d.tint.r, i.tint[1] = d.tint.g, i.tint[2] = d.tint.b, i.tint[3] = d.tint.a;
  i.glow[0] = d.glow.r, i.glow[1] = d.glow.g, i.glow[2] = d.glow.b;
  return i;
}

// Groups runs of consecutive draws of one model into batches, appending
// their copies to `data`. With `keepOrder` (see-through models, drawn back
// to front) posed copies are not merged, as that would draw their limbs
// out of order.
void AppendBatches(const std::vector<const Draw*>& draws, bool keepOrder, std::vector<GpuModel::InstanceData>& data,
                   std::vector<Batch>& out) {
  size_t i = 0;
  while (i < draws.size()) {
    const Draw& first = *draws[i];
    size_t j = i + 1;
    while (j < draws.size() && draws[j]->model == first.model && draws[j]->animated == first.animated &&
           !(keepOrder && first.animated)) {
      ++j;
    }
    const auto& ranges = first.model->Ranges();
    if (!first.animated) {
      out.push_back({first.model, -1, data.size() * sizeof(GpuModel::InstanceData), static_cast<int>(j - i)});
      for (size_t k = i; k < j; ++k) data.push_back(Instance(draws[k]->base, *draws[k]));
    } else {
      for (size_t r = 0; r < ranges.size(); ++r) {
        out.push_back({first.model, static_cast<int>(r), data.size() * sizeof(GpuModel::InstanceData),
                       static_cast<int>(j - i)});
        for (size_t k = i; k < j; ++k) {
          const Draw& d = *draws[k];
          data.push_back(Instance(ModelPoser::GroupMatrix(d.base, d.pose, ranges[r].group, ranges[r].pivot), d));
        }
      }
    }
    i = j;
  }
}

void DrawBatches(const std::vector<Batch>& batches, unsigned instances, SceneRenderer::Stats& stats) {
  for (const Batch& b : batches) {
    b.model->Bind(instances, b.offset);
    int first = 0, count = b.model->VertexCount();
    if (b.range >= 0) {
      const GpuModel::Range& r = b.model->Ranges()[static_cast<size_t>(b.range)];
      first = r.first;
      count = r.count;
    }
    if (count == 0) continue;
    glDrawArraysInstanced(GL_TRIANGLES, first, count, b.count);
    ++stats.drawCalls;
    stats.triangles += static_cast<size_t>(count / 3) * static_cast<size_t>(b.count);
  }
}

// The box of world points the camera sees up to `distance`: the corners of
// its frustum cut there.
void FrustumBox(const glm::mat4& viewProjection, float nearClip, float farClip, float distance, Vec3& lo, Vec3& hi) {
  glm::mat4 inv = glm::inverse(viewProjection);
  // Depth in normalised device coordinates of the cut, for a perspective
  // projection from nearClip to farClip.
  float d = std::clamp(distance, nearClip, farClip);
  float zNdc = (farClip + nearClip - 2 * farClip * nearClip / d) / (farClip - nearClip);
  lo = {1e30f, 1e30f, 1e30f};
  hi = {-1e30f, -1e30f, -1e30f};
  for (float x : {-1.f, 1.f}) {
    for (float y : {-1.f, 1.f}) {
      for (float z : {-1.f, zNdc}) {
        glm::vec4 p = inv * glm::vec4(x, y, z, 1);
        glm::vec3 w = glm::vec3(p) / p.w;
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
      }
    }
  }
}

}  // namespace

Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(const std::string& modelsFolder, int shadowMapSize) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer(modelsFolder));
  using S = SceneShaders;
  auto lit = ShaderProgram::Build("lit", S::Source(S::Program::Lit, S::Stage::Vertex, Dialect()),
                                  S::Source(S::Program::Lit, S::Stage::Fragment, Dialect()));
  if (!lit) return Fail(lit.Error());
  auto depth = ShaderProgram::Build("shadow depth",
                                    S::Source(S::Program::ShadowDepth, S::Stage::Vertex, Dialect()),
                                    S::Source(S::Program::ShadowDepth, S::Stage::Fragment, Dialect()));
  if (!depth) return Fail(depth.Error());
  r->lit_ = std::move(lit).Value();
  r->depth_ = std::move(depth).Value();
  r->fixedShadowSize_ = shadowMapSize;
  r->shadow_ = std::make_unique<ShadowMap>(shadowMapSize > 0 ? shadowMapSize : 1024);
  if (!r->shadow_->Complete()) {
    Log::Warning("Renderer: the driver refused the shadow map; drawing without shadows");
    r->shadow_.reset();
  }
  glGenBuffers(1, &r->instanceBuffer_);
  return r;
}

SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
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
    const Vec3 eye = c->EyePosition();
    return {eye, c->ViewRotation(), c->Fit().fieldOfView, c->NearClip(), c->FarClip(), true,
            (eye - c->Node().Position()).Length()};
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
  auto gpu = std::make_unique<GpuModel>(*mesh.Value());
  // The vertices now live on the GPU; the library need not keep them too.
  models_.Forget(name);
  modelLoaded_ = true;
  return gpuModels_.emplace(name, std::move(gpu)).first->second.get();
}

void SceneRenderer::Render(Scene& scene, Vec2 drawable, float scale) {
  stats_ = {};
  // Dusk and dawn switch the rig at once; the picture follows over a second.
  Lighting light = light_.Update(ReadLighting(scene), scene.Time().time);

  View view = ViewOf(scene);
  Vec3 camPos = view.position;
  CameraMatrices cam =
      CameraMatrices::Perspective(camPos, view.rotation, view.fieldOfView, view.nearClip, view.farClip, drawable);
  const ViewFrustum frustum(cam.viewProjection);

  // Gather what to draw.
  const double now = scene.Time().time;
  std::vector<Draw> opaque, blended;
  // What casts shadows, and the part of it in the picture: the shadow map
  // is framed on what the player can see of it.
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
    const glm::vec3 boundsCentre = ToGlm((mesh.boundsMin + mesh.boundsMax) * 0.5f);
    const float boundsRadius = model->Radius();
    for (const ModelPoser::Instance& inst : ModelPoser::Instances(mesh.motion, object, static_cast<float>(now - t.firstSeen))) {
      glm::vec3 where = glm::vec3(inst.base[3]);
      Draw d{model, inst.base, pose, animated, {tint.r, tint.g, tint.b, tint.a * inst.alpha}, ToGlm(mr->Glow()),
             mr->CastShadows(), glm::distance(where, ToGlm(camPos)), {}, 0};
      if (d.tint.a <= 0.003f) continue;
      ++stats_.objects;
      // A sphere round the model's bounds, as large as its largest scale;
      // limbs swing a little past the resting pose's bounds.
      float grow = std::max({glm::length(glm::vec3(inst.base[0])), glm::length(glm::vec3(inst.base[1])),
                             glm::length(glm::vec3(inst.base[2]))});
      d.centre = glm::vec3(inst.base * glm::vec4(boundsCentre, 1));
      d.radius = boundsRadius * grow * (animated ? 1.25f : 1.f) + 0.05f;
      if (d.tint.a < 0.999f) {
        blended.push_back(d);
        continue;
      }
      opaque.push_back(d);
    }
  }
  std::erase_if(tracked_, [](const auto& kv) { return !kv.second.seenThisFrame; });
  // Copies of a model together, for instancing; small models first and
  // large ones (the ground) last, so the depth test spares the large
  // ones' hidden pixels the lighting.
  std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    if (a.model != b.model) {
      float ra = a.model->Radius(), rb = b.model->Radius();
      return ra != rb ? ra < rb : a.model < b.model;
    }
    return a.animated < b.animated;
  });
  std::sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });

  // The picture's copies, and the casters of the sun's shadows (out of
  // sight too: one may throw its shadow into view).
  std::vector<const Draw*> seenOpaque, seenBlended, casters;
  for (const Draw& d : opaque) {
    if (frustum.Sees(d.centre, d.radius)) {
      seenOpaque.push_back(&d);
      if (d.shadows) {
        lo = {std::min(lo.x, d.centre.x - d.radius), std::min(lo.y, d.centre.y - d.radius),
              std::min(lo.z, d.centre.z - d.radius)};
        hi = {std::max(hi.x, d.centre.x + d.radius), std::max(hi.y, d.centre.y + d.radius),
              std::max(hi.z, d.centre.z + d.radius)};
      }
    }
    if (d.shadows) casters.push_back(&d);
  }
  for (const Draw& d : blended) {
    if (frustum.Sees(d.centre, d.radius)) seenBlended.push_back(&d);
  }
  stats_.drawn = static_cast<int>(seenOpaque.size() + seenBlended.size());

  bool shadows = shadow_ && shadowsOn_ && shadowTaps_ > 0 && light.hasSun && lo.x <= hi.x;
  CameraMatrices sun;
  if (shadows) {
    // Only the ground the camera sees (up to where the fog has all but
    // hidden it) needs shadows: a large caster such as the ground itself
    // must not stretch the map over the whole village.
    Vec3 seenLo, seenHi;
    FrustumBox(cam.viewProjection, view.nearClip, view.farClip, kFogEnd + view.backedAway, seenLo, seenHi);
    lo = {std::max(lo.x, seenLo.x), std::max(lo.y, seenLo.y), std::max(lo.z, seenLo.z)};
    hi = {std::min(hi.x, seenHi.x), std::min(hi.y, seenHi.y), std::min(hi.z, seenHi.z)};
    shadows = lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
  }
  if (shadows) {
    Vec3 centre = (lo + hi) * 0.5f;
    float radius = std::min(kMaxShadowRadius, std::max(1.f, (hi - lo).Length() * 0.5f));
    sun = CameraMatrices::LightView(centre, radius, light.direction);
    // Sized for the picture as drawn: a scene drawn at a lower scale has
    // fewer pixels to receive shadows, and the sun's pass shrinks with it.
    if (fixedShadowSize_ == 0)
      shadow_->Resize(ShadowMap::SizeFor(drawable * std::clamp(scale, 0.25f, 1.f) * shadowMapScale_));
    shadows = shadow_->Complete();
  }

  if (!shadows && !litUnshadowed_ && !unshadowedFailed_) MakeUnshadowed(drawable);

  // Every copy of the frame goes up in one buffer.
  std::vector<GpuModel::InstanceData> data;
  data.reserve(opaque.size() * 2 + blended.size() + casters.size());
  Submission frame;
  if (shadows) {
    // Casters outside the sun's box would be clipped anyway; skipping them
    // spares the depth pass their vertices.
    const ViewFrustum sunBox(sun.viewProjection);
    std::erase_if(casters, [&](const Draw* d) { return !sunBox.Sees(d->centre, d->radius); });
    AppendBatches(casters, false, data, frame.shadow);
  }
  AppendBatches(seenOpaque, false, data, frame.opaque);
  AppendBatches(seenBlended, true, data, frame.blended);
  frame.data = &data;
  frame.cam = cam.viewProjection;
  frame.sun = sun.viewProjection;
  frame.light = light;
  frame.camPos = camPos;
  frame.fogShift = view.backedAway;
  frame.shadows = shadows;
  frame.drawable = drawable;
  frame.scale = scale;
  Submit(frame);
  if (modelLoaded_) {
    // Reading a model's file and its vertices went through many small
    // blocks, freed now between blocks that stay; glibc would keep their
    // pages. Models load in the first frames and when a new kind appears.
    modelLoaded_ = false;
    Heap::Trim();
  }
}

void SceneRenderer::Submit(const Submission& f) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = f.data->size() * sizeof(GpuModel::InstanceData);
  if (bytes > instanceBytes_) instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
  // A fresh store each frame, so the driver need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.data->data());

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
  if (f.shadows) {
    stats_.shadowMapSize = shadow_->Size();
    stats_.shadowTaps = shadowTaps_ >= 4 ? 4 : 1;
    shadow_->BeginDepthPass();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.f);
    depth_->Use();
    depth_->Set("uLightViewProjection", f.sun);
    DrawBatches(f.shadow, instanceBuffer_, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Main pass, into the window's corner when the scene is drawn smaller
  // than the window, then stretched over it.
  const Vec2 drawable = f.drawable;
  const float scale = std::clamp(f.scale, 0.25f, 1.f);
  int width = static_cast<int>(drawable.x), height = static_cast<int>(drawable.y);
  bool stretched = false;
  if (drawable != targetFor_) {
    // A new window size: storage made for the old one would be the wrong shape.
    target_.Release();
    targetFor_ = drawable;
  }
  if (scale < 0.999f) {
    int w = std::max(1, static_cast<int>(std::lround(drawable.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(drawable.y * scale)));
    stretched = target_.Begin(w, h);
    if (stretched) {
      width = w;
      height = h;
      stats_.scale = scale;
    }
  } else {
    target_.Release();
  }
  stats_.storageWidth = target_.StorageWidth();
  stats_.storageHeight = target_.StorageHeight();
  if (!stretched) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  const Lighting& light = f.light;
  glClearColor(light.sky.x, light.sky.y, light.sky.z, 1);
  // A smaller picture takes the window's corner; the stretch covers the rest.
  if (stretched) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Without a shadow map this frame, the program that makes no lookups into it.
  ShaderProgram& lit = f.shadows || !litUnshadowed_ ? *lit_ : *litUnshadowed_;
  lit.Use();
  lit.Set("uViewProjection", f.cam);
  lit.Set("uLightViewProjection", f.sun);
  lit.Set("uLightDirection", ToGlm(light.direction));
  lit.Set("uLightColour", ToGlm(light.hasSun ? light.colour : Vec3{}));
  lit.Set("uAmbient", ToGlm(light.ambient));
  lit.Set("uFogColour", ToGlm(light.sky));
  lit.Set("uCameraPosition", ToGlm(f.camPos));
  lit.Set("uFogRange", glm::vec2(kFogStart + f.fogShift, kFogEnd + f.fogShift));
  lit.Set("uShadowStrength", f.shadows ? 1.f : 0.f);
  lit.Set("uShadowTaps", shadowTaps_ >= 4 ? 4.f : 1.f);
  lit.Set("uShadowMap", 0);
  if (shadow_) {
    shadow_->BindTexture(0);
    lit.Set("uShadowTexel", glm::vec2(1.f / static_cast<float>(shadow_->StorageSize())));
    lit.Set("uShadowExtent", shadow_->Extent());
  }
  DrawBatches(f.opaque, instanceBuffer_, stats_);
  if (!f.blended.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(f.blended, instanceBuffer_, stats_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (stretched) {
    glViewport(0, 0, static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    target_.Finish(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
  }
}

void SceneRenderer::Warm(Vec2 drawable, bool scaled) {
  bool shadows = false;
  if (shadow_) {
    if (fixedShadowSize_ == 0) shadow_->Resize(ShadowMap::SizeFor(drawable));
    shadows = shadow_->Complete();
  }
  WarmPasses(drawable, scaled, shadows);
  stats_ = {};
}

void SceneRenderer::SetShadowDetail(int taps, float mapScale) {
  shadowTaps_ = std::max(0, taps);
  shadowMapScale_ = std::clamp(mapScale, 0.25f, 1.f);
}

bool SceneRenderer::MakeUnshadowed(Vec2 drawable) {
  using S = SceneShaders;
  auto program = ShaderProgram::Build("lit without shadows",
                                      S::Source(S::Program::LitUnshadowed, S::Stage::Vertex, Dialect()),
                                      S::Source(S::Program::LitUnshadowed, S::Stage::Fragment, Dialect()));
  if (!program) {
    // The shadowed program draws these frames as well, lookups and all.
    Log::Warning("Renderer: " + program.Error() + "; frames without shadows use the shadowed program");
    unshadowedFailed_ = true;
    return false;
  }
  litUnshadowed_ = std::move(program).Value();
  // Its driver code is built now, in one go, rather than at each of its
  // first draws on each target; the frame under way keeps its figures.
  const Stats kept = stats_;
  WarmPasses(drawable, true, false);
  stats_ = kept;
  ShaderProgram::ReleaseCompiler();
  return true;
}

void SceneRenderer::WarmPasses(Vec2 drawable, bool scaled, bool shadows) {
  // The software driver builds its code for a draw on the first use of each
  // combination of program, target and state, which takes longer than a
  // frame; one small triangle through each pass builds all of it here.
  ModelMesh mesh;
  mesh.name = "speck";
  MeshGroup group;
  const Vec3 towardCamera{0, 0, -1}, white{1, 1, 1};
  group.vertices = {{{-0.01f, -0.01f, 0.5f}, towardCamera, white},
                    {{0, 0.01f, 0.5f}, towardCamera, white},
                    {{0.01f, -0.01f, 0.5f}, towardCamera, white}};
  mesh.groups.push_back(std::move(group));
  GpuModel speck(mesh);
  Draw copy{};
  copy.tint = {1, 1, 1, 0.5f};
  std::vector<GpuModel::InstanceData> data{Instance(glm::mat4(1), copy)};
  Submission frame;
  frame.data = &data;
  frame.shadow = frame.opaque = frame.blended = {Batch{&speck, -1, 0, 1}};
  frame.drawable = drawable;
  frame.shadows = shadows;
  // Smaller first: the last pass leaves the window as a frame at full size does.
  if (scaled) {
    frame.scale = 0.95f;
    Submit(frame);
  }
  frame.scale = 1;
  Submit(frame);
}

}  // namespace hg
