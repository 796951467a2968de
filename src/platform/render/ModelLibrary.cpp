/*
 * Loads JSON model descriptions, builds them into meshes and remembers the outcome by name. Get
 * looks in the cache first, then reads the file and passes it to Build with a loader for included
 * models. Build runs a Builder whose Append walks the parts, sending primitives to MeshBuilder and
 * calling itself through Include for nested models, all into one shared mesh. Motion is read from
 * the outermost description alone, after its parts, and the bounds are measured last. The first
 * problem met stops the build and becomes the error.
 */
#include "platform/render/ModelLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonText.h"
#include "platform/render/MeshBuilder.h"

namespace hg {
namespace {

// Deep enough for a stage that includes the previous stage that includes a
// shared roof; a longer chain is almost surely a mistake.
constexpr int kMaxIncludeDepth = 8;
// Three sides are the fewest that enclose an area. The upper limit bounds the cost of a part: a
// sphere of 64 segments has 32 rings and 3968 triangles.
constexpr int kMinSegments = 3, kMaxSegments = 64;

// The working state of one Build call, shared by every nested Append. It refers to the caller's
// loader and mesh, so it must not outlive them. Build fills it as an aggregate, so the order of
// the fields matters. Groups and pivots are keyed by name across all included models, which is how
// parts of different files end up in the same group.
struct Builder {
  const ModelLibrary::Loader& load;
  std::vector<std::string> stack;  // models being built, outermost first
  ModelMesh& mesh;
  std::map<std::string, size_t> groupIndex;
  std::set<std::string> pivotSet;
  std::string error;

  // Keeps only the first message, and returns false so that callers can report and leave in one
  // statement.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }

  // Finds or creates a group. The returned reference holds only until the next group is created,
  // since that can reallocate mesh.groups; for the same reason groupIndex stores positions rather
  // than pointers.
  std::vector<MeshVertex>& Group(const std::string& name) {
    auto it = groupIndex.find(name);
    if (it == groupIndex.end()) {
      it = groupIndex.emplace(name, mesh.groups.size()).first;
      mesh.groups.push_back({name, {}, {}});
    }
    return mesh.groups[it->second].vertices;
  }

  // A missing key counts as success and leaves `out` alone, so callers put the default there
  // beforehand. ReadVec3 and ReadString follow the same rule.
  bool ReadNumber(const JsonValue& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(where + "." + key, "expected a number");
    auto f = JsonFloat(*it);
    if (!f) return Fail(where + "." + key, "expected a number within the float range, got " + it->dump());
    out = *f;
    return true;
  }

  bool ReadVec3(const JsonValue& obj, const char* key, Vec3& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
      return Fail(where + "." + key, "expected three numbers [x, y, z]");
    }
    auto x = JsonFloat((*it)[0]), y = JsonFloat((*it)[1]), z = JsonFloat((*it)[2]);
    if (!x || !y || !z) return Fail(where + "." + key, "expected finite numbers, got " + it->dump());
    // Written only once all three numbers are good, so a failure never leaves a half-read vector.
    out = {*x, *y, *z};
    return true;
  }

  bool ReadString(const JsonValue& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(where + "." + key, "expected a string");
    out = it->get<std::string>();
    return true;
  }

  /// Adds every part of `desc` placed by `outer`; `forcedGroup` (non-empty)
  /// moves its body parts into that group.
  bool Append(const std::string& name, const JsonValue& desc, const PartPlacement& outer,
              const std::string& forcedGroup) {
    const std::string file = "models/" + name + ".json";
    if (!desc.is_object()) return Fail(file, "a model is a JSON object with \"parts\"");
    auto parts = desc.find("parts");
    if (parts == desc.end() || !parts->is_array()) return Fail(file + ": parts", "expected an array of parts");

    // Pivots must be handled before the parts: the loop below recurses into included models, and
    // the first pivot recorded for a name is kept.
    if (auto pivots = desc.find("pivots"); pivots != desc.end()) {
      if (!pivots->is_object()) return Fail(file + ": pivots", "expected an object of group names to [x, y, z]");
      for (auto it = pivots->begin(); it != pivots->end(); ++it) {
        Vec3 p;
        // Wrapped in an object because ReadVec3 looks its value up by key.
        JsonValue holder = {{"p", it.value()}};
        if (!ReadVec3(holder, "p", p, file + ": pivots." + it.key())) return false;
        // Makes sure the group exists before its pivot is set, as no part may have used it yet.
        Group(it.key());
        // Outer models are built first, so their own pivots win over those
        // of the models they include.
        if (pivotSet.insert(it.key()).second) mesh.groups[groupIndex[it.key()]].pivot = outer.Apply(p);
      }
    }

    for (size_t i = 0; i < parts->size(); ++i) {
      const JsonValue& part = (*parts)[i];
      const std::string where = file + ": parts[" + std::to_string(i) + "]";
      if (!part.is_object()) return Fail(where, "expected an object");
      std::string shape, group, model;
      Vec3 position, rotation, size = Vec3::One(), scale = Vec3::One(), colour{0.8f, 0.8f, 0.8f};
      float segments = 8;
      if (!ReadString(part, "shape", shape, where) || !ReadString(part, "group", group, where) ||
          !ReadString(part, "model", model, where) || !ReadVec3(part, "position", position, where) ||
          !ReadVec3(part, "rotation", rotation, where) || !ReadVec3(part, "size", size, where) ||
          !ReadVec3(part, "scale", scale, where) || !ReadVec3(part, "colour", colour, where) ||
          !ReadNumber(part, "segments", segments, where)) {
        return false;
      }
      // Zero is allowed and flattens the shape. Mirroring is done with a negative scale on an
      // included model instead.
      if (size.x < 0 || size.y < 0 || size.z < 0) return Fail(where + ".size", "sizes cannot be negative");
      // A part that names its own group keeps it. If a model is included with group "armR", its
      // unnamed parts join "armR" while a part marked "head" stays in "head".
      if (!forcedGroup.empty() && group.empty()) group = forcedGroup;
      colour = {std::clamp(colour.x, 0.f, 1.f), std::clamp(colour.y, 0.f, 1.f), std::clamp(colour.z, 0.f, 1.f)};
      // Clamped as a float: a huge authored count must not overflow the int.
      int seg = static_cast<int>(std::clamp(segments, float{kMinSegments}, float{kMaxSegments}));

      PartPlacement local{position, Quat::Euler(rotation.x, rotation.y, rotation.z), Vec3::One()};
      // The offset goes through the whole outer placement. With outer position (10, 0, 0), scale 2
      // and no rotation, a part at (1, 0, 0) lands at (12, 0, 0) and is drawn twice as large.
      PartPlacement at{outer.Apply(local.position), outer.rotation * local.rotation, outer.scale};
      if (shape == "model") {
        if (model.empty()) return Fail(where + ".model", "an included model needs a \"model\" name");
        // Scales multiply down the chain of includes: 2 outside and 0.5 inside give 1.
        at.scale = outer.scale.Scale(scale);
        if (!Include(model, at, group, where)) return false;
        continue;
      }
      // The builder lives for this one part, so its reference into mesh.groups is gone before
      // another group can be added.
      MeshBuilder b(Group(group));
      if (shape == "box") {
        b.Box(size, colour, at);
      } else if (shape == "plane") {
        b.Plane(size, colour, at);
      } else if (shape == "cylinder") {
        b.Cylinder(size, seg, colour, at);
      } else if (shape == "disc") {
        b.Disc(size, seg, colour, at);
      } else if (shape == "cone") {
        b.Cone(size, seg, colour, at);
      } else if (shape == "sphere") {
        b.Sphere(size, seg, colour, at);
      } else if (shape == "capsule") {
        b.Capsule(size, seg, colour, at);
      } else {
        return Fail(where + ".shape", "unknown shape \"" + shape +
                                          "\" (box, cylinder, disc, cone, sphere, capsule, plane or model)");
      }
    }
    return true;
  }

  // Guards the recursion before loading anything. The stack starts with the root model, so a chain
  // holds at most 8 models, the root included. The name is popped afterwards, so a model may
  // appear several times side by side and only a true cycle is refused. Each include calls the
  // loader again.
  bool Include(const std::string& model, const PartPlacement& at, const std::string& group,
               const std::string& where) {
    if (std::find(stack.begin(), stack.end(), model) != stack.end()) {
      return Fail(where + ".model", "\"" + model + "\" includes itself");
    }
    if (static_cast<int>(stack.size()) >= kMaxIncludeDepth) {
      return Fail(where + ".model", "models nest deeper than " + std::to_string(kMaxIncludeDepth));
    }
    auto desc = load(model);
    if (!desc) return Fail(where + ".model", desc.Error());
    stack.push_back(model);
    bool ok = Append(model, desc.Value(), at, group);
    stack.pop_back();
    return ok;
  }

  bool ReadMotion(const std::string& name, const JsonValue& desc) {
    auto it = desc.find("motion");
    if (it == desc.end()) return true;
    const std::string where = "models/" + name + ".json: motion";
    if (!it->is_object()) return Fail(where, "expected an object with a \"kind\"");
    std::string kind;
    if (!ReadString(*it, "kind", kind, where)) return false;
    ModelMotion& m = mesh.motion;
    // Each kind sets its own defaults here, before the fields are read, so that values in the file
    // override them.
    if (kind == "bob") {
      m.kind = ModelMotion::Kind::Bob;
    } else if (kind == "spin") {
      m.kind = ModelMotion::Kind::Spin;
      m.amount = 90;
    } else if (kind == "expand") {
      m.kind = ModelMotion::Kind::Expand;
      m.amount = 0.2f;
      m.to = 1.5f;
    } else if (kind == "burst") {
      m.kind = ModelMotion::Kind::Burst;
    } else {
      return Fail(where + ".kind", "unknown motion \"" + kind + "\" (bob, spin, expand or burst)");
    }
    // Read as a float because ReadNumber fills nothing else. It is clamped before the cast below,
    // so a huge count stays within int; 2.7 becomes 2 and 0 becomes 1.
    float count = static_cast<float>(m.count);
    if (!ReadNumber(*it, "duration", m.duration, where) || !ReadNumber(*it, "amount", m.amount, where) ||
        !ReadNumber(*it, "to", m.to, where) || !ReadNumber(*it, "count", count, where) ||
        !ReadNumber(*it, "speed", m.speed, where) || !ReadNumber(*it, "up", m.up, where) ||
        !ReadNumber(*it, "gravity", m.gravity, where)) {
      return false;
    }
    if (auto f = it->find("fade"); f != it->end()) {
      if (!f->is_boolean()) return Fail(where + ".fade", "expected true or false");
      m.fade = f->get<bool>();
    }
    // ModelPoser divides the age by the duration.
    if (m.duration <= 0) return Fail(where + ".duration", "must be more than 0 seconds");
    m.count = static_cast<int>(std::clamp(count, 1.f, 256.f));
    m.up = std::clamp(m.up, 0.f, 1.f);
    return true;
  }
};

}  // namespace

Result<ModelMesh> ModelLibrary::Build(const std::string& name, const JsonValue& description, const Loader& load) {
  ModelMesh mesh;
  mesh.name = name;
  // The stack begins with the model's own name, so that including itself, directly or through
  // others, is caught.
  Builder b{load, {name}, mesh, {}, {}, {}};
  b.Group("");  // the body comes first, even when it stays empty
  if (!b.Append(name, description, PartPlacement{}, "") || !b.ReadMotion(name, description)) return Fail(b.error);
  // Empty groups only cost a draw call.
  std::erase_if(mesh.groups, [](const MeshGroup& g) { return g.vertices.empty(); });
  // The first vertex seeds both corners. Starting from zero would stretch the box to the origin: a
  // model lying between y 2 and 3 would get a minimum of 0.
  bool first = true;
  for (const MeshGroup& g : mesh.groups) {
    for (const MeshVertex& v : g.vertices) {
      if (first) {
        mesh.boundsMin = mesh.boundsMax = v.position;
        first = false;
      }
      mesh.boundsMin = {std::min(mesh.boundsMin.x, v.position.x), std::min(mesh.boundsMin.y, v.position.y),
                        std::min(mesh.boundsMin.z, v.position.z)};
      mesh.boundsMax = {std::max(mesh.boundsMax.x, v.position.x), std::max(mesh.boundsMax.y, v.position.y),
                        std::max(mesh.boundsMax.z, v.position.z)};
    }
  }
  return mesh;
}

// Failures are cached like successes, so after one failure later calls return the same error
// without reading the file again. Included models are parsed afresh and get no cache entry of
// their own.
Result<std::shared_ptr<const ModelMesh>> ModelLibrary::Get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const std::string key(name);
  Loader load = [this](const std::string& model) -> Result<JsonValue> {
    // Names are plain file names: anything that could leave the folder is refused.
    if (model.empty() || model.find_first_of("/\\") != std::string::npos || model.find("..") != std::string::npos) {
      return Fail("model name \"" + model + "\" is not a plain file name");
    }
    std::string path = folder_ + "/" + model + ".json";
    if (!std::filesystem::exists(path)) return Fail("no model \"" + model + "\" (" + path + ")");
    return ParseJsonFile(path);
  };
  // A placeholder that each of the three branches below replaces.
  Result<std::shared_ptr<const ModelMesh>> result = Fail("");
  auto desc = load(key);
  if (!desc) {
    result = Fail(desc.Error());
  } else if (auto mesh = Build(key, desc.Value(), load); !mesh) {
    result = Fail(mesh.Error());
  } else {
    result = std::shared_ptr<const ModelMesh>(std::make_shared<ModelMesh>(std::move(mesh).Value()));
  }
  return cache_.emplace(key, std::move(result)).first->second;
}

// Drops only the library's share; a mesh still held elsewhere lives on.
void ModelLibrary::Forget(std::string_view name) {
  // A failure stays remembered, so a bad model is still reported once.
  if (auto it = cache_.find(name); it != cache_.end() && it->second) cache_.erase(it);
}

std::vector<std::string> ModelLibrary::ListModels() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields no entries instead of throwing, so the
  // list is empty.
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace hg
