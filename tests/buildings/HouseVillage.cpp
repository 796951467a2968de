/*
 * Builds the small game scenes that the building tests play in, from JSON text assembled by string
 * concatenation. The constructor fills the content library with records and templates, and Build
 * then stores a starting save if one is needed, creates the scene and hands it the store and the
 * content. Components in the JSON name their records, templates and scene paths as text, so a name
 * written in one helper has to match the one registered or built elsewhere. After Build, tests
 * drive the scene with Tap and read results from the live record or from the stored text.
 */
#include "HouseVillage.h"

#include "app/GameSession.h"
#include "persistence/PlayerDataManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"

namespace hg::test {

// Without a record no model is made and the base step is skipped too, so BaseModel() stays null.
void TestHouse::OnAwake() {
  if (!BasicHouseData) return;
  // The hg:: prefix is needed because the inherited member of the same name hides the type here.
  BasicHouseModel = std::make_unique<hg::BasicHouseModel>(*BasicHouseData);
  BasicHouse::OnAwake();
}

namespace {

void EnsureGameContent() {
  // A function-local static runs its initialiser once per process, so every later village finds
  // the type already registered.
  static const bool registered = [] {
    ComponentRegistry& registry = GameRegistry();
    // These action names are the strings that HouseJson writes as clickAction; renaming one side
    // alone would leave the panel's buttons unbound.
    registry.Add<TestHouse>("TestHouse")
        .Action("Upgrade", &BasicHouse::Upgrade)
        .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI);
    return true;
  }();
  (void)registered;
}

}  // namespace

std::string HouseJson(const std::string& name, const std::string& type, const std::string& record,
                      const std::string& position, const std::string& fields, const std::string& children) {
  const std::string n = name;
  std::string skins;
  // For a house "A" this gives "A/Skins/S0","A/Skins/S1" and so on to S4, matching the five
  // children listed under Skins below.
  for (int i = 0; i < 5; ++i) skins += std::string(i ? "," : "") + "\"" + n + "/Skins/S" + std::to_string(i) + "\"";
  // The paths start at the house's own name, so they fit a house at the top level of the scene.
  // `position`, `fields` and `children` are pasted in as raw JSON, without quoting or escaping.
  return R"({"name":")" + n + R"(","tag":"House","position":)" + position + R"(,"components":[
      {"type":"Collider","halfExtents":[1,1,1]},
      {"type":"InteractiveComponent"},
      {"type":"ChangeSkinComponent","skins":[)" + skins + R"(]},
      {"type":"ShowEffectComponent"},
      {"type":")" + type + R"(","BasicHouseData":")" + record + R"(",
       "levelText":")" + n + R"(/Info/LevelText","costText":")" + n + R"(/Info/CostText",
       "buildingTimeText":")" + n + R"(/BuildingUI/TimeText","closeButton":")" + n + R"(/Panel/CloseButton",
       "upgradeButton":")" + n + R"(/Panel/UpgradeButton","upgradeUI":")" + n + R"(/Panel",
       "upgradingEffect":"Effect","infoUI":")" + n + R"(/Info","buildingUI":")" + n + R"(/BuildingUI")" +
         fields + R"(}],
    "children":[
      {"name":"Skins","children":[{"name":"S0"},{"name":"S1"},{"name":"S2"},{"name":"S3"},{"name":"S4"}]},
      {"name":"Info","children":[{"name":"LevelText","components":[{"type":"TextLabel"}]},
                                 {"name":"CostText","components":[{"type":"TextLabel"}]}]},
      {"name":"BuildingUI","active":false,"children":[{"name":"TimeText","components":[{"type":"TextLabel"}]}]},
      {"name":"Panel","children":[
        {"name":"UpgradeButton","components":[{"type":"UiButton","clickTarget":")" + n + R"(","clickComponent":")" + type +
         R"(","clickAction":"Upgrade"}]},
        {"name":"CloseButton","components":[{"type":"UiButton","clickTarget":")" + n + R"(","clickComponent":")" + type +
         R"(","clickAction":"HideUpgradeUI"}]}]})" + children + R"(]})";
}

std::string MainHouseJson() {
  // The one record is named twice, as the base house's record and as the main house's. CitizensB
  // is created before CitizensA although the text list names A first, so the labels are bound by
  // path and not by child order.
  return HouseJson("MainHouse", "MainHouse", "MainHouseData", "[0,0,0]",
                   R"(,"MainHouseData":"MainHouseData","CitizenTemplate":"Citizen","WarriorTemplate":"Warrior",
                       "spawnPosition":"MainHouse/Spawn","citizenCountTexts":["MainHouse/CitizensA","MainHouse/CitizensB"])",
                   R"(,{"name":"Spawn","position":[0,0,-3]},
                       {"name":"CitizensB","components":[{"type":"TextLabel"}]},
                       {"name":"CitizensA","components":[{"type":"TextLabel"}]})");
}

std::string SiteJson(const std::string& name, const std::string& position, const std::string& basicRecord,
                     const std::string& siteRecord) {
  const std::string& n = name;
  // TimeText starts out as "authored", which lets a test tell an untouched label from one the
  // countdown has written.
  return R"({"name":")" + n + R"(","tag":"HouseSpawnPoint","position":)" + position + R"(,"components":[
      {"type":"Collider","halfExtents":[1,1,1]},
      {"type":"InteractiveComponent"},
      {"type":"HouseSpawnPoint","HouseSpawnPointData":")" + siteRecord + R"(","basicHouseData":")" + basicRecord + R"(",
       "BuildUI":")" + n + R"(/BuildUI","woodCost":")" + n + R"(/BuildUI/WoodCost",
       "buildingTimeText":")" + n + R"(/TimeUI/TimeText","buildingTimeUI":")" + n + R"(/TimeUI"}],
    "children":[
      {"name":"BuildUI","children":[{"name":"WoodCost","components":[{"type":"TextLabel"}]}]},
      {"name":"TimeUI","active":false,"children":[{"name":"TimeText","components":[{"type":"TextLabel","text":"authored"}]}]}]})";
}

HouseVillage::HouseVillage() : TestVillage(kDt) {
  EnsureGameContent();
  NewContent(false);
  store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  gameData->FirstStart = false;
  // The Ids tie these records to entries in the saved HouseDatas list.
  mainHouseData->Id = "MainHouse";
  testHouseData->Id = "TestHouse";
  AddRecord(playerData, "PlayerData");
  AddRecord(gameData, "GameData");
  AddRecord(mainHouseData, "MainHouseData");
  AddRecord(testHouseData, "TestHouseData");
  AddRecord(siteData, "SiteData");
  // Units that register themselves, as the real ones do; they sleep and walk
  // nowhere in these scenes.
  for (const char* unit : {"Citizen", "Warrior"}) {
    const std::string json = std::string(R"({"name":")") + unit + R"(","root":{"name":")" + unit +
                             R"(","components":[{"type":")" + unit + R"("}]}})";
    AddTemplate(json, unit);
  }
  AddTemplate(EmptyTemplateJson("Effect"), "Effect");
  AddTemplate(R"({"name":"TestHouse","root":)" + HouseJson("TestHouse", "TestHouse", "TestHouseData", "[0,0,0]") + "}",
              "TestHouse");
  // Both lookups need the templates added above, so they come last.
  siteData->HouseTemplate.Set(content->FindTemplate("TestHouse"));
  siteData->BuildingEffect.Set(content->FindTemplate("Effect"));
}

// The scene goes first: its objects still use the store and the records.
HouseVillage::~HouseVillage() { scene.reset(); }

void HouseVillage::Save(const std::string& text) {
  EXPECT_TRUE(store->SetString("PlayerData", text));
  EXPECT_TRUE(store->Flush());
  // Keeps Build from replacing this text with the default save.
  saved_ = true;
}

void HouseVillage::Build(const std::string& objects, const std::string& sites, const std::string& mainHouse) {
  // The start counts are read here, so a test can change playerData before Build. Because Save
  // sets saved_, a second Build on the same village continues from the stored progress. With
  // firstLaunch set and nothing saved, the store stays empty.
  if (!saved_ && !firstLaunch) {
    Save(R"({"HouseDatas":[],"Money":)" + std::to_string(playerData->MoneyStartCount) + R"(,"Wood":)" +
         std::to_string(playerData->WoodStartCount) + R"(,"CurrentDay":1,"FirstStart":false})");
  }
  NewScene();
  // Both services are set before any object is created, so creation steps can already reach them.
  scene->SetService<PrefStore>(store);
  scene->SetService<ContentLibrary>(content);
  const std::string main = mainHouse.empty() ? "" : R"(,"MainHouse":")" + mainHouse + "\"";
  const std::string managers = ManagersJson(std::nullopt, R"(,{"type":"TutorialManager","GameData":"GameData"},
      {"type":"PlayerDataManager","GameData":"GameData"})");
  // The injector comes last, after the sites and the main house its paths refer to.
  BuildObjects(managers + R"(,
    {"name":"Camera","tag":"MainCamera","position":[0,0,-20],"components":[{"type":"ViewCamera"}]})" +
                   (objects.empty() ? "" : "," + objects) + R"(,
    {"name":"Injector","components":[{"type":"HouseDataInjector","PlayerDataManager":"Managers",
      "HouseSpawnPoints":[)" + sites + "]" + main + "}]}",
               "village");
}

Vec2 HouseVillage::ScreenOf(Vec3 world) {
  // Needs a built scene, since the camera comes from it; the depth in z is dropped.
  const Vec3 s = ViewCamera::Main(*scene)->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void HouseVillage::Tap(Vec3 world) {
  // Computed once, so press and release hit the same pixel. The two frames advance game time by 2
  // x 0.25 = 0.5 s, which a running countdown also sees.
  const Vec2 at = ScreenOf(world);
  Pointer::Of(*scene).Press(at);
  Step();
  Pointer::Of(*scene).Release(at);
  Step();
}

// A reference to the live record, valid only while the scene exists.
PlayerPersistantData& HouseVillage::Record() { return scene->FindFirst<PlayerDataManager>()->GetPlayerData(); }

// Reads the store, so changes to the live record appear here only once they have been saved.
std::string HouseVillage::SavedText() { return store->GetString("PlayerData", ""); }

}  // namespace hg::test
