/*
 * Works in two passes over the JSON. Build walks the tree depth first, making each object before
 * its components and children, while AddComponent queues references in refs_ and buttons in
 * buttons_. Resolve then looks the queued names up, so a reference may name an object that comes
 * later in the content. Faults are appended to the caller's error list and the walk goes on, so
 * one run can report many problems. Resolve empties neither queue, so a second call would bind and
 * report everything again.
 */
#include "platform/scene/SceneTreeBuilder.h"

#include <algorithm>

#include "platform/scene/ButtonBinder.h"
#include "platform/scene/ComponentRecord.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/UiButton.h"

namespace hg {
namespace {

// Only the first segment may name the root itself: under a root "Door", both "Door/Handle" and
// "./Handle" start at the root, while "Handle" goes straight to the search below it. Each further
// segment is searched for below the object found so far.
SceneObject* FindRelative(SceneObject& root, std::string_view path) {
  SceneObject* cur = nullptr;
  bool first = true;
  while (true) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    if (first) {
      cur = seg == root.Name() || seg == "." ? &root : root.FindDescendant(seg);
      first = false;
    } else {
      cur = cur->FindDescendant(seg);
    }
    // The null test keeps the next round from calling through a missing object; no slash means
    // that this was the last segment.
    if (!cur || slash == std::string_view::npos) return cur;
    path = path.substr(slash + 1);
  }
}

}  // namespace

SceneObject* SceneTreeBuilder::Build(const JsonValue& j, const std::string& path, SceneObject* parent) {
  if (!j.is_object()) {
    Error(path, "expected an object");
    return nullptr;
  }
  std::string name;
  if (j.contains("name") && j["name"].is_string()) {
    name = j["name"].get<std::string>();
  } else {
    // The object is still made, with an empty name, so faults further down its tree are reported
    // too.
    Error(path + "/name", "every object needs a name (a string)");
  }
  SceneObject& o = scene_.CreateObject(name, parent);
  // Set before the children are built, so the outermost object stays the start of relative paths.
  if (!root_) root_ = &o;
  for (const auto& [key, value] : j.items()) {
    std::string at = path + "/" + key;
    // These are handled outside the loop; skipping them keeps them from being reported as unknown.
    if (key == "name" || key == "components" || key == "children") continue;
    if (key == "tag") {
      if (value.is_string()) o.SetTag(value.get<std::string>()); else Error(at, "expected a string");
    } else if (key == "active") {
      if (value.is_boolean()) o.SetActive(value.get<bool>()); else Error(at, "expected true or false");
    } else if (key == "position" || key == "rotation" || key == "scale") {
      Vec3 v;
      // ReadVec3 has already reported the fault, and the object keeps the transform it had.
      if (!ReadVec3(value, at, v)) continue;
      if (key == "position") o.Node().SetLocalPosition(v);
      if (key == "rotation") o.Node().SetLocalRotation(Quat::Euler(v.x, v.y, v.z));
      if (key == "scale") o.Node().SetLocalScale(v);
    } else {
      Error(at, "unknown member");
    }
  }
  // Components wait until the loop is done, so the tag, active flag and transform are set first,
  // whatever the member order in the JSON.
  if (j.contains("components")) {
    const JsonValue& comps = j["components"];
    if (!comps.is_array()) {
      Error(path + "/components", "expected an array");
    } else {
      for (size_t i = 0; i < comps.size(); ++i) AddComponent(o, comps[i], path + "/components/" + std::to_string(i));
    }
  }
  if (j.contains("children")) {
    const JsonValue& kids = j["children"];
    if (!kids.is_array()) {
      Error(path + "/children", "expected an array");
    } else {
      // A child that is not an object is reported and skipped; its siblings are still built.
      for (size_t i = 0; i < kids.size(); ++i) Build(kids[i], path + "/children/" + std::to_string(i), &o);
    }
  }
  return &o;
}

void SceneTreeBuilder::Resolve() {
  for (const ContentReader::PendingRef& r : refs_) {
    switch (r.slot->Kind()) {
      case RefKind::Object:
      // Both kinds look up an object by path; the slot itself decides whether that object fits.
      case RefKind::Component: {
        SceneObject* target = FindObject(r.target);
        if (!target) {
          Error(r.path, "no object \"" + r.target + "\"");
        } else if (!r.slot->BindObject(target)) {
          Error(r.path, "object \"" + r.target + "\" has no " + r.slot->TargetTypeName());
        }
        break;
      }
      case RefKind::Tuning: {
        auto rec = lib_.FindTuning(r.target);
        if (!rec) {
          Error(r.path, "no tuning record \"" + r.target + "\"");
        } else if (!r.slot->BindTuning(rec)) {
          Error(r.path, "tuning record \"" + r.target + "\" is not a " + r.slot->TargetTypeName());
        }
        break;
      }
      case RefKind::Template: {
        auto t = lib_.FindTemplate(r.target);
        if (!t) Error(r.path, "no template \"" + r.target + "\""); else r.slot->BindTemplate(t);
        break;
      }
    }
  }
  // The lambda gives buttons the same lookup, relative or scene-wide, that references use.
  ButtonBinder binder(lib_.Registry(), file_, errors_);
  for (auto& [button, path] : buttons_) binder.Bind(*button, path, [this](std::string_view p) { return FindObject(p); });
}

SceneObject* SceneTreeBuilder::BuildResolved(const ContentLibrary& library, const JsonValue& j, const std::string& file,
                                             const std::string& path, Scene& scene, SceneObject* parent, bool relative,
                                             std::vector<std::string>& errors) {
  SceneTreeBuilder builder(library, scene, file, relative, errors);
  SceneObject* root = builder.Build(j, path, parent);
  // Without a root nothing was queued, and a relative lookup would have no object to start from.
  if (root) builder.Resolve();
  return root;
}

void SceneTreeBuilder::Error(const std::string& path, const std::string& problem) {
  errors_.push_back(file_ + ": " + path + ": " + problem);
}

bool SceneTreeBuilder::ReadVec3(const JsonValue& v, const std::string& at, Vec3& out) {
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const JsonValue& e) { return e.is_number(); })) {
    Error(at, "expected an array of 3 numbers");
    return false;
  }
  auto x = JsonFloat(v[0]), y = JsonFloat(v[1]), z = JsonFloat(v[2]);
  // A number such as 1e300 passes the test above but does not fit a float. `out` is written only
  // when all three fit.
  if (!x || !y || !z) {
    Error(at, "expected 3 numbers within the float range, got " + v.dump());
    return false;
  }
  out = {*x, *y, *z};
  return true;
}

SceneObject* SceneTreeBuilder::FindObject(std::string_view path) {
  // Relative lookup dereferences root_, so Build must have made an object first.
  return relative_ ? FindRelative(*root_, path) : scene_.FindByPath(path);
}

void SceneTreeBuilder::AddComponent(SceneObject& o, const JsonValue& j, const std::string& path) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    Error(path, "a component needs a \"type\" (a string)");
    return;
  }
  std::string type = j["type"].get<std::string>();
  const auto* entry = lib_.Registry().FindComponent(type);
  if (!entry) {
    Error(path + "/type", "unknown component type \"" + type + "\"");
    return;
  }
  Component& c = o.AddComponent(entry->create());
  // "type" has served its purpose here and is no field of the component, so the reader must not
  // see it.
  JsonValue fields = ContentReader::WithoutMembers(j, {"type"});
  ComponentRecord record(c);
  ContentReader reader(fields, refs_);
  // Marks where this component's references begin, as earlier ones already carry their full path.
  // With 5 queued before and 2 read now, only entries 5 and 6 get the prefix.
  size_t firstRef = refs_.size();
  // The reader's paths start at the component; prefix ours.
  if (auto r = reader.Read(record); !r) ContentReader::AddErrors(errors_, file_, path, r.Error());
  for (size_t i = firstRef; i < refs_.size(); ++i) refs_[i].path = path + refs_[i].path;
  // Queued for Resolve because a click may target an object that is not built yet.
  if (auto* b = dynamic_cast<UiButton*>(&c)) buttons_.emplace_back(b, path);
}

}  // namespace hg
