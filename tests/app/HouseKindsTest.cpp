// A building added in content alone (a site in the scene, a template and
// its tuning records) is a house kind like the shipped five: the state dump
// and the balance report show it with no code naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "app/BalanceRecorder.h"
#include "app/DayTable.h"
#include "buildings/HouseKinds.h"
#include "platform/scene/JsonValue.h"

namespace hg::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The shipped content with a farm: a plain house on a site of its own.
fs::path AssetsWithAFarm(const TempDir& dir) {
  const fs::path assets = dir.Path() / "assets";
  fs::copy(AssetsDir(), assets, fs::copy_options::recursive);
  std::ofstream(assets / "tuning" / "Farm.json")
      << R"([{"name": "FarmData", "type": "BasicHouseData", "Id": "Farm"},
             {"name": "FarmSiteData", "type": "HouseSpawnPointData", "HouseTemplate": "Farm", "WoodCost": 10}])";
  std::ofstream(assets / "templates" / "Farm.json")
      << R"({"name": "Farm", "root": {"name": "Farm", "tag": "House", "components": [
             {"type": "BasicHouse", "BasicHouseData": "FarmData"}, {"type": "InteractiveComponent"}]}})";
  const fs::path scene = assets / "scenes" / "village.json";
  std::string text = ReadFile(scene);
  const std::string bankSite = R"({"name": "Site.Bank")";
  const size_t at = text.find(bankSite);
  EXPECT_NE(at, std::string::npos);
  text.insert(at, R"({"name": "Site.Farm", "tag": "HouseSpawnPoint", "position": [0, 0, -16], "components": [
      {"type": "HouseSpawnPoint", "HouseSpawnPointData": "FarmSiteData", "basicHouseData": "FarmData"},
      {"type": "InteractiveComponent"}]},
    )");
  std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
  return assets;
}

TEST(HouseKinds, ABuildingAddedInContentAloneIsInTheDumpAndTheReport) {
  TempDir dir;
  const fs::path assets = AssetsWithAFarm(dir);
  auto run = RunGame("--headless --days 1 --set Game.dailyTime=10 --bot greedy --assets '" + assets.string() +
                     "' --data-dir '" + (dir.Path() / "data").string() + "' --report '" +
                     (dir.Path() / "report").string() + "' --state-out '" + (dir.Path() / "state.json").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;

  const OrderedJsonValue state = OrderedJsonValue::parse(ReadFile(dir.Path() / "state.json"));
  const auto& houses = state["houses"];
  ASSERT_TRUE(houses.contains("Farm")) << houses.dump();
  EXPECT_EQ(houses["Farm"]["kind"], "BasicHouse");
  EXPECT_EQ(houses["Farm"]["level"], 1);
  // The sites are served in scene order, so the farm comes before the bank.
  std::vector<std::string> ids;
  for (auto it = houses.begin(); it != houses.end(); ++it) ids.push_back(it.key());
  EXPECT_EQ(ids, (std::vector<std::string>{"MainHouse", "Sawmill", "Smithy", "TowersHouse", "Farm", "Bank"}));

  auto table = DayTable::FromCsv(ReadFile(dir.Path() / "report" / "days.csv"), "days.csv");
  ASSERT_TRUE(table.Ok()) << table.Error();
  EXPECT_EQ(BalanceRecorder::BuildingColumns(table.Value()),
            (std::vector<std::string>{"main_house", "sawmill", "smithy", "towers_house", "farm", "bank"}));
  const std::string page = ReadFile(dir.Path() / "report" / "report.html");
  EXPECT_NE(page.find("<td>farm</td>"), std::string::npos);  // the first-day table
  EXPECT_NE(page.find("</i>farm</span>"), std::string::npos);  // the levels chart's legend
}

TEST(HouseKinds, ColumnsAndLabelsComeFromTheId) {
  struct Case {
    const char* id;
    const char* column;
    const char* label;
  };
  const Case cases[] = {{"MainHouse", "main_house", "main house"},
                        {"Bank", "bank", "bank"},
                        {"TowersHouse", "towers_house", "towers house"},
                        {"Farm2House", "farm2_house", "farm2 house"},
                        {"UFOPad", "ufopad", "ufopad"}};
  for (const Case& c : cases) {
    const HouseKind kind = HouseKinds::Named(c.id);
    EXPECT_EQ(kind.id, c.id);
    EXPECT_EQ(kind.column, c.column) << c.id;
    EXPECT_EQ(kind.label, c.label) << c.id;
  }
}

}  // namespace
}  // namespace hg::test
