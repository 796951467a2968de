#pragma once
// Draws the scene through its main camera: every MeshRenderer on an active
// object that can appear in the picture, lit by the active directional
// light and ambient lights, with a shadow map for the directional light,
// then faded and see-through models back to front. Copies of one model are
// drawn together (instanced). The scene may be drawn smaller than the
// window and stretched onto it. Needs a current OpenGL 3.3 context.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Colour.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Result.h"
#include "platform/render/AnimationSource.h"
#include "platform/render/AnimationState.h"
#include "platform/render/GpuModel.h"
#include "platform/render/LightBlend.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/ShadowMap.h"

namespace hg {

class MeshRenderer;
class Scene;

class SceneRenderer {
 public:
  struct Stats {
    /// Copies of models in the scene this frame, and those in the picture.
    int objects = 0;
    int drawn = 0;
    int drawCalls = 0;
    size_t triangles = 0;
    /// Side of the shadow map in texels (0: no shadows this frame).
    int shadowMapSize = 0;
    /// Lookups of the shadow filter a pixel (0: no shadows this frame).
    int shadowTaps = 0;
    /// Scale the scene was drawn at.
    float scale = 1;
    /// Pixels of each side of the storage a smaller picture is stretched
    /// from (0 while the scene is drawn at the window's size).
    int storageWidth = 0, storageHeight = 0;
  };
  /// What the active light rig gives: used for the sky and the overlay.
  using Lighting = SceneLighting;

  /// Builds the shaders and the shadow map; models load from `modelsFolder`
  /// on first use. `shadowMapSize` 0 sizes the map for the picture (see
  /// ShadowMap::SizeFor); otherwise its side in texels.
  static Result<std::unique_ptr<SceneRenderer>> Create(const std::string& modelsFolder, int shadowMapSize = 0);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws one frame of `scene` into the default framebuffer of `drawable`
  /// pixels; with `scale` in [0.25, 1) it is drawn at that fraction of each
  /// side and stretched over the framebuffer.
  void Render(Scene& scene, Vec2 drawable, float scale = 1);
  /// Turns the sun's shadows on or off (on by default).
  void SetShadows(bool on) { shadowsOn_ = on; }
  /// The shadows' detail: `taps` lookups a pixel (4, 1, or 0 for none) and
  /// `mapScale` in (0, 1] of the picture-sized map's side (a map of a fixed
  /// size keeps its size).
  void SetShadowDetail(int taps, float mapScale);
  const Stats& LastStats() const { return stats_; }
  /// The light rig of `scene` as the renderer reads it.
  static Lighting ReadLighting(Scene& scene);

  /// Where the scene is seen from: its main camera, or a fixed overview
  /// of the origin when it has none.
  struct View {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
    bool fromCamera = false;
    /// How far the eye has backed away from the camera's node to frame the
    /// screen's shape: the fog starts that much farther off.
    float backedAway = 0;
  };
  static View ViewOf(Scene& scene);
  ModelLibrary& Models() { return models_; }

  /// Readies the driver for every way a frame can be drawn on `drawable`
  /// pixels (opaque and see-through copies, shadows, and with `scaled`
  /// at a smaller scale and stretched too), so none of them stalls a frame of
  /// play with its first use. Draws a speck into the back buffer, which
  /// the next frame clears.
  void Warm(Vec2 drawable, bool scaled);

  /// Copies of one model drawn with one call: `range` -1 is the whole
  /// model (still copies), otherwise one limb group of posed copies.
  struct Batch {
    GpuModel* model;
    int range;
    size_t offset;  // bytes into the frame's instance buffer
    int count;
  };

 private:
  explicit SceneRenderer(const std::string& modelsFolder) : models_(modelsFolder) {}
  // One frame's draw calls and what they are seen and lit by.
  struct Submission {
    const std::vector<GpuModel::InstanceData>* data = nullptr;
    std::vector<Batch> shadow, opaque, blended;
    glm::mat4 cam{1}, sun{1};
    Lighting light;
    Vec3 camPos;
    float fogShift = 0;
    bool shadows = false;
    Vec2 drawable;
    float scale = 1;
  };
  // Uploads the copies and draws the passes: the sun's depth, then the
  // opaque and see-through copies, stretched when `scale` is below 1.
  void Submit(const Submission& frame);
  GpuModel* ModelFor(const MeshRenderer& mr);
  // One small copy through every pass of a frame with or without shadows,
  // at full size and (with `scaled`) smaller and stretched.
  void WarmPasses(Vec2 drawable, bool scaled, bool shadows);
  // Builds the program for frames without shadows (on the first such
  // frame: most games never draw one) and its driver code; false, and the
  // shadowed program stands in from then on, when the driver refuses it.
  bool MakeUnshadowed(Vec2 drawable);

  struct Tracked {
    std::weak_ptr<LifeToken> alive;
    double firstSeen = 0;
    AnimationState animation;
    bool seenThisFrame = false;
    bool probed = false;  // looked for the model's animation driver
    AnimationSource source;
  };

  ModelLibrary models_;
  std::map<std::string, std::unique_ptr<GpuModel>, std::less<>> gpuModels_;
  std::unordered_map<const MeshRenderer*, Tracked> tracked_;
  std::unique_ptr<ShaderProgram> lit_;
  std::unique_ptr<ShaderProgram> litUnshadowed_;  // made on the first frame without shadows
  bool unshadowedFailed_ = false;
  std::unique_ptr<ShaderProgram> depth_;
  std::unique_ptr<ShadowMap> shadow_;
  int fixedShadowSize_ = 0;
  bool shadowsOn_ = true;
  int shadowTaps_ = 4;
  float shadowMapScale_ = 1;
  bool modelLoaded_ = false;  // a model was loaded since the last frame ended
  unsigned instanceBuffer_ = 0;
  size_t instanceBytes_ = 0;
  SceneTarget target_;
  Vec2 targetFor_;  // the drawable size target_ was made for
  Stats stats_;
  LightBlend light_;
};

}  // namespace hg
