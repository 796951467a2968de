#include "platform/scene/ContentLibrary.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/UiButton.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

/// Lets the record readers walk a component's authored fields.
class ComponentRecord final : public Record {
 public:
  explicit ComponentRecord(Component& c) : c_(c) {}
  void VisitFields(FieldVisitor& v) override { c_.VisitFields(v); }

 private:
  Component& c_;
};

struct PendingRef {
  RefSlot* slot;
  std::string target;
  std::string path;
};

/// Reads authored fields; reference fields are noted for resolution once the
/// whole tree exists.
class ContentReader final : public JsonReader {
 public:
  ContentReader(const JsonValue& root, std::vector<PendingRef>& refs) : JsonReader(root, true), refs_(refs) {}
  void Reference(std::string_view name, RefSlot& slot) override {
    std::string path;
    const JsonValue* j = Member(name, path);
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
      AddError(path, "expected the name of a " + slot.TargetTypeName() + " (a string), got " + j->type_name());
      return;
    }
    refs_.push_back({&slot, j->get<std::string>(), path});
  }

 private:
  std::vector<PendingRef>& refs_;
};

/// Adds each problem of a record reader's message ("<path>: <problem>"
/// joined by "; ") as its own line, its path placed under `at`.
void AddReaderErrors(std::vector<std::string>& errors, const std::string& file, const std::string& at,
                     const std::string& message) {
  size_t begin = 0;
  while (begin < message.size()) {
    size_t end = message.find("; ", begin);
    if (end == std::string::npos) end = message.size();
    errors.push_back(file + ": " + at + message.substr(begin, end - begin));
    begin = end + 2;
  }
}

JsonValue WithoutMembers(const JsonValue& j, std::initializer_list<const char*> names) {
  JsonValue copy = j;
  for (const char* n : names) copy.erase(n);
  return copy;
}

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
    if (!cur || slash == std::string_view::npos) return cur;
    path = path.substr(slash + 1);
  }
}

class TreeBuilder {
 public:
  TreeBuilder(const ContentLibrary& lib, Scene& scene, std::string file, bool relative, std::vector<std::string>& errors)
      : lib_(lib), scene_(scene), file_(std::move(file)), relative_(relative), errors_(errors) {}

  SceneObject* Build(const JsonValue& j, const std::string& path, SceneObject* parent) {
    if (!j.is_object()) {
      Error(path, "expected an object");
      return nullptr;
    }
    std::string name;
    if (j.contains("name") && j["name"].is_string()) {
      name = j["name"].get<std::string>();
    } else {
      Error(path + "/name", "every object needs a name (a string)");
    }
    SceneObject& o = scene_.CreateObject(name, parent);
    if (!root_) root_ = &o;
    for (const auto& [key, value] : j.items()) {
      std::string at = path + "/" + key;
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "tag") {
        if (value.is_string()) o.SetTag(value.get<std::string>()); else Error(at, "expected a string");
      } else if (key == "active") {
        if (value.is_boolean()) o.SetActive(value.get<bool>()); else Error(at, "expected true or false");
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 v;
        if (!ReadVec3(value, at, v)) continue;
        if (key == "position") o.Node().SetLocalPosition(v);
        if (key == "rotation") o.Node().SetLocalRotation(Quat::Euler(v.x, v.y, v.z));
        if (key == "scale") o.Node().SetLocalScale(v);
      } else {
        Error(at, "unknown member");
      }
    }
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
        for (size_t i = 0; i < kids.size(); ++i) Build(kids[i], path + "/children/" + std::to_string(i), &o);
      }
    }
    return &o;
  }

  void Resolve() {
    for (const PendingRef& r : refs_) {
      switch (r.slot->Kind()) {
        case RefKind::Object:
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
    for (auto& [button, path] : buttons_) BindButton(*button, path);
  }

 private:
  void Error(const std::string& path, const std::string& problem) { errors_.push_back(file_ + ": " + path + ": " + problem); }

  bool ReadVec3(const JsonValue& v, const std::string& at, Vec3& out) {
    if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const JsonValue& e) { return e.is_number(); })) {
      Error(at, "expected an array of 3 numbers");
      return false;
    }
    auto x = JsonFloat(v[0]), y = JsonFloat(v[1]), z = JsonFloat(v[2]);
    if (!x || !y || !z) {
      Error(at, "expected 3 numbers within the float range, got " + v.dump());
      return false;
    }
    out = {*x, *y, *z};
    return true;
  }

  SceneObject* FindObject(std::string_view path) {
    return relative_ ? FindRelative(*root_, path) : scene_.FindByPath(path);
  }

  void AddComponent(SceneObject& o, const JsonValue& j, const std::string& path) {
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
    JsonValue fields = WithoutMembers(j, {"type"});
    ComponentRecord record(c);
    ContentReader reader(fields, refs_);
    size_t firstRef = refs_.size();
    // The reader's paths start at the component; prefix ours.
    if (auto r = reader.Read(record); !r) AddReaderErrors(errors_, file_, path, r.Error());
    for (size_t i = firstRef; i < refs_.size(); ++i) refs_[i].path = path + refs_[i].path;
    if (auto* b = dynamic_cast<UiButton*>(&c)) buttons_.emplace_back(b, path);
  }

  void BindButton(UiButton& b, const std::string& path) {
    if (b.Binding().action.empty()) return;
    SceneObject* target = b.Binding().target.empty() ? &b.Object() : FindObject(b.Binding().target);
    if (!target) {
      Error(path + "/clickTarget", "no object \"" + b.Binding().target + "\"");
      return;
    }
    const auto* type = lib_.Registry().FindComponent(b.Binding().component);
    if (!type) {
      Error(path + "/clickComponent", "unknown component type \"" + b.Binding().component + "\"");
      return;
    }
    Component* c = type->findOn(*target);
    if (!c) {
      Error(path + "/clickComponent", "object \"" + target->Name() + "\" has no " + b.Binding().component);
      return;
    }
    auto action = type->actions.find(b.Binding().action);
    if (action == type->actions.end()) {
      Error(path + "/clickAction", b.Binding().component + " has no action \"" + b.Binding().action + "\"");
      return;
    }
    Ref<Component> ref(c);
    auto fn = action->second;
    b.BindClick([ref, fn] {
      if (Component* live = ref.Get()) fn(*live);
    });
  }

  const ContentLibrary& lib_;
  Scene& scene_;
  std::string file_;
  bool relative_;
  std::vector<std::string>& errors_;
  SceneObject* root_ = nullptr;
  std::vector<PendingRef> refs_;
  std::vector<std::pair<UiButton*, std::string>> buttons_;
};

Result<void> Joined(const std::vector<std::string>& errors) {
  if (errors.empty()) return {};
  std::string msg;
  for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + e;
  return Fail(msg);
}

// Documents parsed elsewhere get the limit files get when read: the builders
// walk object trees recursively.
Result<void> CheckDepth(const JsonValue& doc, const std::string& file) {
  if (auto problem = CheckJsonDepth(doc, kMaxContentJsonDepth)) return Fail(file + ": " + problem->path + ": " + problem->problem);
  return {};
}

std::vector<std::string> JsonFilesIn(const fs::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

Result<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path + ": cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Result<JsonValue> ParseJsonFile(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return Fail(text.Error());
  return ParseContentJson(text.Value(), path);
}

Result<JsonValue> ParseContentJson(std::string_view text, const std::string& path) {
  JsonValue doc;
  if (auto problem = ParseJsonText(text, doc, kMaxContentJsonDepth)) {
    // Where the parser gave up is what a designer needs to find the fault.
    if (problem->syntax) return Fail(path + ": not valid JSON (near byte " + std::to_string(problem->byte) + ")");
    return Fail(path + ": " + problem->path + ": " + problem->problem);
  }
  return doc;
}

std::shared_ptr<ContentLibrary> ContentLibrary::Empty(const ComponentRegistry& registry) {
  return std::shared_ptr<ContentLibrary>(new ContentLibrary(registry));
}

Result<std::shared_ptr<ContentLibrary>> ContentLibrary::Load(const std::string& assetsDir,
                                                             const ComponentRegistry& registry) {
  auto lib = Empty(registry);
  std::vector<std::string> errors;
  // Templates may name each other, and tuning records may name templates, so
  // add them all before reading the records and checking the templates.
  std::vector<std::pair<std::string, JsonValue>> docs;
  for (const auto& file : JsonFilesIn(fs::path(assetsDir) / "templates")) {
    auto j = ParseJsonFile(file);
    if (!j) {
      errors.push_back(j.Error());
      continue;
    }
    const JsonValue& doc = j.Value();
    if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() || !doc.contains("root")) {
      errors.push_back(file + ": /: a template needs \"name\" (a string) and \"root\" (an object)");
      continue;
    }
    std::string name = doc["name"].get<std::string>();
    if (lib->templates_.count(name)) {
      errors.push_back(file + ": /name: a second template named \"" + name + "\"");
      continue;
    }
    lib->templates_[name] = std::make_shared<ObjectTemplate>(name, file, doc["root"], lib);
    docs.emplace_back(file, doc);
  }
  for (const auto& file : JsonFilesIn(fs::path(assetsDir) / "tuning")) {
    auto doc = ParseJsonFile(file);
    if (!doc) {
      errors.push_back(doc.Error());
    } else if (auto r = lib->AddTuningRecords(doc.Value(), file); !r) {
      errors.push_back(r.Error());
    }
  }
  for (const auto& [file, doc] : docs) {
    Scene scratch;
    std::vector<std::string> errs;
    SceneObject* root = lib->BuildTree(doc["root"], file, "/root", scratch, nullptr, true, errs);
    (void)root;
    errors.insert(errors.end(), errs.begin(), errs.end());
  }
  if (auto r = Joined(errors); !r) return Fail(r.Error());
  return lib;
}

Result<void> ContentLibrary::AddTuningRecords(const JsonValue& doc, const std::string& file) {
  if (auto r = CheckDepth(doc, file); !r) return r;
  std::vector<std::string> errors;
  auto one = [&](const JsonValue& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string() || !j.contains("name") || !j["name"].is_string()) {
      errors.push_back(file + ": " + path + ": a tuning record needs \"name\" and \"type\" (strings)");
      return;
    }
    std::string type = j["type"].get<std::string>();
    const auto* entry = registry_.FindTuning(type);
    if (!entry) {
      errors.push_back(file + ": " + path + "/type: unknown tuning type \"" + type + "\"");
      return;
    }
    auto record = entry->create();
    record->Name = j["name"].get<std::string>();
    JsonValue fields = WithoutMembers(j, {"type", "name"});
    std::vector<PendingRef> refs;
    ContentReader reader(fields, refs);
    if (auto r = reader.Read(*record); !r) AddReaderErrors(errors, file, path, r.Error());
    // A record may name templates (a site's building, an effect) and records read before it.
    for (const PendingRef& ref : refs) {
      bool bound = false;
      if (ref.slot->Kind() == RefKind::Template) {
        bound = ref.slot->BindTemplate(FindTemplate(ref.target));
        if (!bound) errors.push_back(file + ": " + path + ref.path + ": no template \"" + ref.target + "\"");
      } else if (ref.slot->Kind() == RefKind::Tuning) {
        auto target = FindTuning(ref.target);
        bound = target && ref.slot->BindTuning(target);
        if (!bound) {
          errors.push_back(file + ": " + path + ref.path + ": no " + ref.slot->TargetTypeName() + " record \"" + ref.target +
                           "\" read before this one");
        }
      } else {
        errors.push_back(file + ": " + path + ref.path + ": a tuning record cannot refer to scene objects");
      }
    }
    if (tuning_.count(record->Name)) errors.push_back(file + ": " + path + "/name: a second record named \"" + record->Name + "\"");
    tuning_[record->Name] = record;
  };
  if (doc.is_array()) {
    for (size_t i = 0; i < doc.size(); ++i) one(doc[i], "/" + std::to_string(i));
  } else {
    one(doc, "");
  }
  return Joined(errors);
}

std::shared_ptr<TuningAsset> ContentLibrary::FindTuning(std::string_view name) const {
  auto it = tuning_.find(name);
  return it == tuning_.end() ? nullptr : it->second;
}

std::shared_ptr<ObjectTemplate> ContentLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

void ContentLibrary::AddTuning(std::shared_ptr<TuningAsset> record) { tuning_[record->Name] = std::move(record); }

Result<void> ContentLibrary::AddTemplate(const JsonValue& doc, const std::string& file) {
  if (auto r = CheckDepth(doc, file); !r) return r;
  if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() || !doc.contains("root")) {
    return Fail(file + ": /: a template needs \"name\" (a string) and \"root\" (an object)");
  }
  std::string name = doc["name"].get<std::string>();
  templates_[name] = std::make_shared<ObjectTemplate>(name, file, doc["root"], weak_from_this());
  Scene scratch;
  std::vector<std::string> errs;
  BuildTree(doc["root"], file, "/root", scratch, nullptr, true, errs);
  if (!errs.empty()) templates_.erase(name);
  return Joined(errs);
}

SceneObject* ContentLibrary::BuildTree(const JsonValue& json, const std::string& file, const std::string& path,
                                       Scene& scene, SceneObject* parent, bool relative,
                                       std::vector<std::string>& errors) const {
  TreeBuilder builder(*this, scene, file, relative, errors);
  SceneObject* root = builder.Build(json, path, parent);
  if (root) builder.Resolve();
  return root;
}

Result<void> ContentLibrary::LoadScene(const std::string& file, Scene& scene, const std::vector<std::string>& overrides) {
  auto doc = ParseJsonFile(file);
  if (!doc) return Fail(doc.Error());
  return BuildScene(doc.Value(), file, scene, overrides);
}

Result<void> ContentLibrary::BuildScene(const JsonValue& doc, const std::string& file, Scene& scene,
                                        const std::vector<std::string>& overrides) {
  if (auto r = CheckDepth(doc, file); !r) return r;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    return Fail(file + ": /objects: a scene needs an array of objects");
  }
  std::vector<std::string> errors;
  for (const auto& [key, value] : doc.items()) {
    if (key != "objects") errors.push_back(file + ": /" + key + ": unknown member");
  }
  TreeBuilder builder(*this, scene, file, false, errors);
  // Refs: a creation step may destroy a later root at once.
  std::vector<Ref<SceneObject>> roots;
  const JsonValue& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    if (SceneObject* o = builder.Build(objects[i], "/objects/" + std::to_string(i), nullptr)) roots.emplace_back(o);
  }
  builder.Resolve();
  if (!errors.empty()) return Joined(errors);
  for (const auto& o : overrides) {
    if (auto r = ApplyOverride(o, scene); !r) errors.push_back(r.Error());
  }
  if (!errors.empty()) return Joined(errors);
  for (const auto& root : roots) {
    if (root) scene.Awaken(*root);
  }
  return {};
}

Result<void> ContentLibrary::ApplyOverride(std::string_view assignment, Scene& scene) {
  std::string text(assignment);
  size_t eq = text.find('=');
  size_t dot = text.find('.');
  if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq) {
    return Fail("--set " + text + ": expected NAME.FIELD=VALUE");
  }
  std::string name = text.substr(0, dot);
  std::string field = text.substr(dot + 1, eq - dot - 1);
  std::string valueText = text.substr(eq + 1);
  JsonValue value = JsonValue::parse(valueText, nullptr, false);
  if (value.is_discarded() || value.is_object() || value.is_array()) value = valueText;  // a bare word is a string
  JsonValue doc = JsonValue::object();
  doc[field] = value;
  Record* target = nullptr;
  std::unique_ptr<ComponentRecord> componentRecord;
  if (auto rec = FindTuning(name)) {
    target = rec.get();
  } else {
    for (SceneObject* o : scene.Objects()) {
      for (const auto& c : o->Components()) {
        if (!componentRecord && registry_.NameOf(*c) == name) componentRecord = std::make_unique<ComponentRecord>(*c);
      }
    }
    target = componentRecord.get();
  }
  if (!target) return Fail("--set " + text + ": no tuning record or component named \"" + name + "\"");
  JsonReader reader(doc, true);
  if (auto r = reader.Read(*target); !r) return Fail("--set " + text + ": " + r.Error());
  return {};
}

ObjectTemplate::ObjectTemplate(std::string name, std::string file, JsonValue root,
                               std::weak_ptr<const ContentLibrary> library)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)), library_(std::move(library)) {}

SceneObject& ObjectTemplate::Instantiate(Scene& scene, Vec3 position, Quat rotation, SceneObject* parent) const {
  auto lib = library_.lock();
  assert(lib && "ObjectTemplate::Instantiate after its content library was released");
  std::vector<std::string> errors;
  SceneObject* root = lib->BuildTree(root_, file_, "/root", scene, parent, true, errors);
  assert(root && errors.empty() && "templates are checked when content loads");
  for (const auto& e : errors) Log::Warning(e);
  root->Node().SetPosition(position);
  root->Node().SetRotation(rotation);
  scene.Awaken(*root);
  return *root;
}

}  // namespace hg
