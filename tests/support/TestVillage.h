#pragma once
// The common ground of the village fixtures: the game's component registry,
// a content library filled from JSON, a scene built through the content
// loader with recorded haptics, exact fixed-step stepping and the scene JSON
// every village repeats (managers, walkable ground, units, effects).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"

namespace hg {
class ComponentRegistry;
class Citizen;
class Warrior;
}  // namespace hg

namespace hg::test {

/// The global registry with the game's components registered (once per process).
ComponentRegistry& GameRegistry();

/// JSON of a float vector: "[x,y,z]".
std::string Json(Vec3 v);

/// The "skins" field naming the five stage models "Skin0".."Skin4".
inline constexpr const char* kSkinList = R"("skins": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4"])";
/// JSON children "Skin0".."Skin4", each stage model with its own animation driver.
std::string SkinsJson();
/// Template JSON of a unit `name` (tag `tag`, none when ""): a NavAgent of
/// radius 0.3, then `components` (JSON members after a comma), five skins.
std::string UnitTemplateJson(const std::string& name, const std::string& tag, const std::string& components);
/// Template JSON of an empty object `name` (effects).
std::string EmptyTemplateJson(const std::string& name);
/// Template JSON of a floating "+1" marker `name` (PlusOneCoin with its Text label).
std::string PlusOneTemplateJson(const std::string& name);

/// The "Managers" object: EventManager, a Game of `dailyTime`-second phases
/// (none when unset), Player of "PlayerData", EntitiesManager,
/// VibrationManager, then `extra` (JSON components starting with a comma).
std::string ManagersJson(std::optional<float> dailyTime, const std::string& extra = "");
/// The "Ground" object: a 60 m by 60 m walkable surface in cells of 0.25 m.
std::string GroundJson();
/// A main house "MainHouse" at the origin filling the village from the
/// "Citizen" and "Warrior" templates at MainHouse/Spawn (`spawnFields`: JSON
/// members of the Spawn child after a comma, or "").
std::string SpawningMainHouseJson(const std::string& spawnFields = "");

class TestVillage {
 public:
  /// Silences console logging; every Step below advances `frameDt` seconds.
  explicit TestVillage(float frameDt);

  /// A new empty library over the game registry; seeds the game's random
  /// numbers first unless `seedRandom` is false.
  void NewContent(bool seedRandom = true);
  /// Adds `record` to the library under `name`.
  template <class T>
  void AddRecord(const std::shared_ptr<T>& record, const std::string& name) {
    record->Name = name;
    content->AddTuning(record);
  }
  /// Adds template JSON `json` from `file`; false (with a test failure) when it is refused.
  bool AddTemplate(const std::string& json, const std::string& file);
  /// Adds each of `jsons`; stops at the first refused (false, with a test failure).
  bool AddTemplates(const std::vector<std::string>& jsons, const std::string& file);

  /// A fresh scene, given `haptics` when set.
  Scene& NewScene();
  /// Builds `objects` (JSON objects separated by commas) from `file` into the
  /// scene, creation steps run; false (with a test failure) on a load error.
  bool BuildObjects(const std::string& objects, const std::string& file);
  /// A fresh scene (see NewScene) holding `objects` (see BuildObjects).
  bool BuildScene(const std::string& objects, const std::string& file);
  /// What the house data injector does at scene start: the house at `path`
  /// gets a built record of Id `path` at `level`.
  void InitHouse(const std::string& path, int level);

  void StepFrames(int frames);
  /// Steps the whole number of frames nearest to `seconds`.
  void StepSeconds(double seconds);
  /// Steps frames until `done` holds; false after `seconds` without.
  bool StepUntil(const std::function<bool()>& done, double seconds);

  /// The scene object at `path` (asserts that it exists).
  SceneObject& Named(const std::string& path) const;
  std::vector<Citizen*> Citizens() const;
  std::vector<Warrior*> Warriors() const;

  std::shared_ptr<ContentLibrary> content;
  std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
  std::unique_ptr<Scene> scene;  // destroyed before the library it copies from

 private:
  int FramesIn(double seconds) const;

  float frameDt_;
};

}  // namespace hg::test
