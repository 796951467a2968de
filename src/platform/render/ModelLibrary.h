#pragma once
// The game's models, described as data in assets/models/NAME.json and built
// into flat-shaded meshes on first use.
//
// A description:
//   {"parts": [PART, ...],
//    "pivots": {"armR": [x, y, z], ...},     optional: where groups turn
//    "motion": {"kind": "bob" | "spin" | "expand" | "burst", ...}}  optional
// PART:
//   {"shape": "box" | "cylinder" | "cone" | "sphere" | "capsule" | "plane",
//    "size": [x, y, z],        full extents of the shape's box (default 1 1 1)
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//    "colour": [r, g, b] (0..1), "segments": N (round shapes, default 8),
//    "group": "armR"}          optional: the body part it animates with
//   {"shape": "model", "model": "NAME", "position", "rotation",
//    "scale": [x, y, z]}       every part of another model, placed as a whole
//                              (its groups and pivots come along)
// motion fields: "duration" (s), "amount" (bob height, spin degrees/s,
// expand start scale), "to" (expand end scale), "count", "speed", "up",
// "gravity" (burst), "fade" (bool).
// Models are in world units (metres), y up, origin on the ground at the
// object's position. Units face +z (the way they walk); buildings show
// their door on -z, toward the village's camera.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/JsonValue.h"
#include "platform/scene/Result.h"
#include "platform/render/ModelMesh.h"

namespace hg {

class ModelLibrary {
 public:
  /// Models are read from `folder` (assets/models).
  explicit ModelLibrary(std::string folder) : folder_(std::move(folder)) {}

  /// The model named `name`, loading and building it on first use. Fails
  /// with the file, the JSON path and the problem; a failure is remembered,
  /// so a bad model is reported once.
  Result<std::shared_ptr<const ModelMesh>> Get(std::string_view name);
  /// Lets go of the built model `name` once its user keeps its own copy
  /// (the renderer's is on the GPU); a later Get builds it again.
  void Forget(std::string_view name);

  /// Builds a model from an already parsed description; `load` resolves
  /// the names of included models (test seam; Get reads files).
  using Loader = std::function<Result<JsonValue>(const std::string& name)>;
  static Result<ModelMesh> Build(const std::string& name, const JsonValue& description, const Loader& load);

  /// Names of every model file in the folder, sorted.
  std::vector<std::string> ListModels() const;

 private:
  std::string folder_;
  std::map<std::string, Result<std::shared_ptr<const ModelMesh>>, std::less<>> cache_;
};

}  // namespace hg
