/*
 * Keeps templates and tuning records in two maps keyed by name, and passes itself to the scene and
 * override code as the place where names are looked up. Load fills the templates first, then reads
 * the tuning files in path order, and last builds each template into a throwaway scene to find its
 * errors. Problems from these steps are gathered and returned together, so one run shows a
 * designer the whole list. Lookups hand out shared pointers to the stored entries, not copies, so
 * a change to a record is seen by whoever holds it.
 */
#include "platform/scene/ContentLibrary.h"

#include <filesystem>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentOverride.h"
#include "platform/scene/ContentReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTreeBuilder.h"
#include "platform/scene/TemplateTree.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

bool IsTemplateDoc(const JsonValue& doc) {
  return doc.is_object() && doc.contains("name") && doc["name"].is_string() && doc.contains("root");
}

std::shared_ptr<const TemplateTree> TreeOf(const JsonValue& doc) {
  return std::make_shared<const TemplateTree>(TemplateTree{doc["root"]});
}

}  // namespace

// The constructor is private, so a library is made here and is owned by a shared_ptr from the
// start. AddTemplate relies on that: weak_from_this gives an empty pointer for an object no
// shared_ptr owns.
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
  for (const auto& file : JsonFilesIn((fs::path(assetsDir) / "templates").string())) {
    auto j = ParseJsonFile(file);
    if (!j) {
      errors.push_back(j.Error());
      continue;
    }
    const JsonValue& doc = j.Value();
    if (!IsTemplateDoc(doc)) {
      errors.push_back(file + ": /: a template needs \"name\" (a string) and \"root\" (an object)");
      continue;
    }
    std::string name = doc["name"].get<std::string>();
    // Files come in path order, so the first file to use a name keeps it and the later one is
    // reported and left out.
    if (lib->templates_.count(name)) {
      errors.push_back(file + ": /name: a second template named \"" + name + "\"");
      continue;
    }
    // The template receives the library as a back pointer. The library already owns the template
    // through this map, so a second owning pointer the other way would keep both alive for good.
    lib->templates_[name] = std::make_shared<ObjectTemplate>(name, file, TreeOf(doc), lib);
    // Keeps the parsed document for the trial build below, which can only run once the templates
    // and tuning records are in place.
    docs.emplace_back(file, doc);
  }
  for (const auto& file : JsonFilesIn((fs::path(assetsDir) / "tuning").string())) {
    auto doc = ParseJsonFile(file);
    if (!doc) {
      errors.push_back(doc.Error());
    } else if (auto r = lib->AddTuningRecords(doc.Value(), file); !r) {
      errors.push_back(r.Error());
    }
  }
  for (const auto& [file, doc] : docs) {
    // A new scene for each template keeps the objects of one trial build out of the next. Only the
    // errors are kept; the scene is dropped at the end of the loop step.
    Scene scratch;
    std::vector<std::string> errs;
    SceneTreeBuilder::BuildResolved(*lib, doc["root"], file, "/root", scratch, nullptr, true, errs);
    errors.insert(errors.end(), errs.begin(), errs.end());
  }
  if (auto r = JoinContentErrors(errors); !r) return Fail(r.Error());
  return lib;
}

Result<void> ContentLibrary::AddTuningRecords(const JsonValue& doc, const std::string& file) {
  if (auto r = CheckContentDepth(doc, file); !r) return r;
  std::vector<std::string> errors;
  // Reads one record. The path is empty for a file holding a single record and "/2" for the third
  // entry of an array, so a bad type there is reported at "/2/type".
  auto one = [&](const JsonValue& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string() || !j.contains("name") || !j["name"].is_string()) {
      errors.push_back(file + ": " + path + ": a tuning record needs \"name\" and \"type\" (strings)");
      return;
    }
    std::string type = j["type"].get<std::string>();
    const auto* entry = registry_.FindTuning(type);
    // Without a known type there is nothing to create, so the record is not stored and later
    // references to its name fail as well.
    if (!entry) {
      errors.push_back(file + ": " + path + "/type: unknown tuning type \"" + type + "\"");
      return;
    }
    auto record = entry->create();
    record->Name = j["name"].get<std::string>();
    // The reader below is strict and reports members that the record does not list. "type" and
    // "name" are used up here, so they are taken out first. The copy must stay alive as long as
    // the reader, which only refers to it.
    JsonValue fields = ContentReader::WithoutMembers(j, {"type", "name"});
    std::vector<ContentReader::PendingRef> refs;
    ContentReader reader(fields, refs);
    // A failed read does not end the work on this record: the references noted so far are still
    // bound, and the record is still stored. That way one bad field does not also cause "no
    // record" errors in later records that name it.
    if (auto r = reader.Read(*record); !r) ContentReader::AddErrors(errors, file, path, r.Error());
    // A record may name templates (a site's building, an effect) and records read before it.
    for (const ContentReader::PendingRef& ref : refs) {
      bool bound = false;
      if (ref.slot->Kind() == RefKind::Template) {
        bound = ref.slot->BindTemplate(FindTemplate(ref.target));
        if (!bound) errors.push_back(file + ": " + path + ref.path + ": no template \"" + ref.target + "\"");
      } else if (ref.slot->Kind() == RefKind::Tuning) {
        // Only records stored so far can be found, and this one is stored after its references are
        // bound. A record in b.json can therefore name one in a.json, but not the other way round.
        auto target = FindTuning(ref.target);
        // Finding the name is not enough: the slot may turn the record down, and that gives the
        // same message, which names the type the slot wants.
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
    // On a duplicate name the later record replaces the earlier one in the map, besides being
    // reported.
    tuning_[record->Name] = record;
  };
  if (doc.is_array()) {
    // Entries are read in array order, so an entry may refer to those above it in the same file.
    for (size_t i = 0; i < doc.size(); ++i) one(doc[i], "/" + std::to_string(i));
  } else {
    one(doc, "");
  }
  return JoinContentErrors(errors);
}

std::shared_ptr<TuningAsset> ContentLibrary::FindTuning(std::string_view name) const {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string.
  auto it = tuning_.find(name);
  return it == tuning_.end() ? nullptr : it->second;
}

std::shared_ptr<ObjectTemplate> ContentLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

// The record must not be null, since its Name is the key. std::move is only a cast here; the
// pointer is moved by the assignment, after record->Name has chosen the entry. A record with the
// same name is replaced without an error.
void ContentLibrary::AddTuning(std::shared_ptr<TuningAsset> record) { tuning_[record->Name] = std::move(record); }

Result<void> ContentLibrary::AddTemplate(const JsonValue& doc, const std::string& file) {
  if (auto r = CheckContentDepth(doc, file); !r) return r;
  if (!IsTemplateDoc(doc)) {
    return Fail(file + ": /: a template needs \"name\" (a string) and \"root\" (an object)");
  }
  std::string name = doc["name"].get<std::string>();
  // The template goes into the map before the trial build, so the build runs against a library
  // that already holds it. A failed build takes the name out again.
  templates_[name] = std::make_shared<ObjectTemplate>(name, file, TreeOf(doc), weak_from_this());
  Scene scratch;
  std::vector<std::string> errs;
  SceneTreeBuilder::BuildResolved(*this, doc["root"], file, "/root", scratch, nullptr, true, errs);
  if (!errs.empty()) templates_.erase(name);
  return JoinContentErrors(errs);
}

Result<void> ContentLibrary::LoadScene(const std::string& file, Scene& scene,
                                       const std::vector<std::string>& overrides) const {
  auto doc = ParseJsonFile(file);
  if (!doc) return Fail(doc.Error());
  return SceneLoader::Build(*this, doc.Value(), file, scene, overrides);
}

Result<void> ContentLibrary::BuildScene(const JsonValue& doc, const std::string& file, Scene& scene,
                                        const std::vector<std::string>& overrides) const {
  return SceneLoader::Build(*this, doc, file, scene, overrides);
}

Result<void> ContentLibrary::ApplyOverride(std::string_view assignment, Scene& scene) const {
  return ContentOverride::Apply(assignment, *this, scene);
}

}  // namespace hg
