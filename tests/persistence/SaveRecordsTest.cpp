// The stored text of the save record: exact format and reading it back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "persistence/HouseData.h"
#include "persistence/PlayerPersistantData.h"
#include "platform/scene/JsonFields.h"

namespace hg {
namespace {

// Sets all three fields, so a house in an expected text does not depend on the construction
// defaults.
std::shared_ptr<HouseData> House(std::string id, int level, bool built) {
  auto h = std::make_shared<HouseData>();
  h->Id = std::move(id);
  h->Level = level;
  h->WasBuilt = built;
  return h;
}

struct FormatCase {
  // Used as the last part of the test's name. GoogleTest wants it unique within the suite and made
  // of letters and digits only.
  const char* name;
  // Changes a default-constructed record, so a case names only the members that differ from the
  // defaults.
  std::function<void(PlayerPersistantData&)> fill;
  const char* text;
};

class SaveFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SaveFormatTest, WritesExactTextAndReadsItBack) {
  PlayerPersistantData record;
  GetParam().fill(record);
  const std::string text = WriteJson(record);
  // The literal text is checked before reading back. A round trip alone would still pass if writer
  // and reader changed together, and saves already stored would then no longer load.
  EXPECT_EQ(text, GetParam().text);

  PlayerPersistantData back;
  ASSERT_TRUE(ReadJson(text, back).Ok());
  EXPECT_EQ(WriteJson(back), text) << "save, read, save again: the same text";
  EXPECT_EQ(back.Money, record.Money);
  EXPECT_EQ(back.Wood, record.Wood);
  EXPECT_EQ(back.CurrentDay, record.CurrentDay);
  EXPECT_EQ(back.FirstStart, record.FirstStart);
  // Must stay an ASSERT, because the loop below indexes both lists by the same position.
  ASSERT_EQ(back.HouseDatas.size(), record.HouseDatas.size());
  for (size_t i = 0; i < back.HouseDatas.size(); ++i) {
    EXPECT_EQ(back.HouseDatas[i]->Id, record.HouseDatas[i]->Id);
    EXPECT_EQ(back.HouseDatas[i]->Level, record.HouseDatas[i]->Level);
    EXPECT_EQ(back.HouseDatas[i]->WasBuilt, record.HouseDatas[i]->WasBuilt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaveFormatTest,
    ::testing::Values(
        FormatCase{"Fresh", [](PlayerPersistantData&) {},
                   R"({"HouseDatas":[],"Money":0,"Wood":0,"CurrentDay":0,"FirstStart":true})"},
        FormatCase{"TwoHousesInListOrder",
                   [](PlayerPersistantData& r) {
                     // The order is deliberately not alphabetical: Sawmill must stay ahead of
                     // Bank.
                     r.HouseDatas = {House("Sawmill", 3, true), House("Bank", 1, false)};
                     r.Money = 25;
                     r.Wood = 140;
                     r.CurrentDay = 3;
                     r.FirstStart = false;
                   },
                   R"({"HouseDatas":[{"Id":"Sawmill","Level":3,"WasBuilt":true},{"Id":"Bank","Level":1,"WasBuilt":false}],)"
                   R"("Money":25,"Wood":140,"CurrentDay":3,"FirstStart":false})"},
        FormatCase{"NegativeAndDuplicateStoredAsIs",
                   [](PlayerPersistantData& r) {
                     // Writing and reading neither clamp negative numbers nor merge houses with
                     // the same Id. Replacing unusable amounts is left to the code that loads a
                     // game.
                     r.HouseDatas = {House("a", -2, false), House("a", 0, true)};
                     r.Money = -5;
                     r.CurrentDay = -1;
                   },
                   R"({"HouseDatas":[{"Id":"a","Level":-2,"WasBuilt":false},{"Id":"a","Level":0,"WasBuilt":true}],)"
                   R"("Money":-5,"Wood":0,"CurrentDay":-1,"FirstStart":true})"},
        FormatCase{"EscapesInId",
                   [](PlayerPersistantData& r) { r.HouseDatas = {House("say \"hi\" \\ back\nslash\t\x01", 1, false)}; },
                   R"({"HouseDatas":[{"Id":"say \"hi\" \\ back\nslash\t\u0001","Level":1,"WasBuilt":false}],)"
                   R"("Money":0,"Wood":0,"CurrentDay":0,"FirstStart":true})"},
        FormatCase{"IntExtremes",
                   [](PlayerPersistantData& r) {
                     r.HouseDatas = {House("", 2147483647, true)};
                     r.Money = 2147483647;
                     // Written as a subtraction because 2147483648 does not fit a 32-bit int, so
                     // the minus sign would be applied to a wider type.
                     r.Wood = -2147483647 - 1;
                   },
                   R"({"HouseDatas":[{"Id":"","Level":2147483647,"WasBuilt":true}],)"
                   R"("Money":2147483647,"Wood":-2147483648,"CurrentDay":0,"FirstStart":true})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRecordsTest, ConstructionDefaults) {
  HouseData h;
  // This is also the Id a house gets when its stored object has none, as the empty object in the
  // next test shows.
  EXPECT_EQ(h.Id, "a");
  EXPECT_EQ(h.Level, 1);
  EXPECT_FALSE(h.WasBuilt);
}

TEST(SaveRecordsTest, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
  PlayerPersistantData r;
  // Gems, Colour and Extra are unknown at different levels and of different types. None of them
  // may cause an error or disturb the known members beside them.
  ASSERT_TRUE(ReadJson(R"({"Gems":12,"Money":25,"HouseDatas":[{"Id":"Smithy","Colour":"red"},{}],"Extra":[1]})", r).Ok());
  EXPECT_EQ(r.Money, 25);
  EXPECT_EQ(r.Wood, 0);
  EXPECT_EQ(r.CurrentDay, 0);
  EXPECT_TRUE(r.FirstStart);
  // The empty object still counts as a house, filled entirely with defaults.
  ASSERT_EQ(r.HouseDatas.size(), 2u);
  EXPECT_EQ(r.HouseDatas[0]->Id, "Smithy");
  EXPECT_EQ(r.HouseDatas[0]->Level, 1);
  EXPECT_FALSE(r.HouseDatas[0]->WasBuilt);
  EXPECT_EQ(r.HouseDatas[1]->Id, "a");
}

struct BadTextCase {
  const char* name;
  const char* text;
  const char* error;  // the whole message, or its start for parse errors
};

class BadSaveTextTest : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(BadSaveTextTest, ReportsPathAndProblem) {
  PlayerPersistantData r;
  auto result = ReadJson(GetParam().text, r);
  ASSERT_FALSE(result.Ok());
  // Only the start is compared, since a parse error goes on with a column and details that come
  // from the JSON parser.
  EXPECT_EQ(result.Error().rfind(GetParam().error, 0), 0u) << result.Error();
}

// The path names the failing member with indexes from 0, so /HouseDatas/1 is the second entry, the
// 7. A value of the wrong type is reported by its path alone. Text that cannot be parsed starts
// with "invalid JSON:", and so does a number beyond a double such as -1e999, though its path is
// still given.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadSaveTextTest,
    ::testing::Values(
        BadTextCase{"LevelAsString", R"({"HouseDatas":[{"Id":"b","Level":"2"}]})",
                    "/HouseDatas/0/Level: expected an integer, got string"},
        BadTextCase{"HouseNotObject", R"({"HouseDatas":[{"Id":"b"},7]})", "/HouseDatas/1: expected an object, got number 7"},
        BadTextCase{"FirstStartAsNumber", R"({"FirstStart":0})", "/FirstStart: expected true or false, got number 0"},
        BadTextCase{"IdAsNull", R"({"HouseDatas":[{"Id":null}]})", "/HouseDatas/0/Id: expected a string, got null"},
        BadTextCase{"Truncated", R"({"HouseDatas":[{"Id":"b","Lev)", "invalid JSON: parse error at line 1, column "},
        BadTextCase{"Empty", "", "invalid JSON: parse error at line 1, column "},
        BadTextCase{"NumberBeyondDouble", R"({"PlayerData":1,"Money":1e400})",
                    "invalid JSON: /Money: number 1e400 is out of range"},
        BadTextCase{"NumberBeyondDoubleInAHouse", R"({"HouseDatas":[{"Id":"b"},{"Level":-1e999}]})",
                    "invalid JSON: /HouseDatas/1/Level: number -1e999 is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hg
