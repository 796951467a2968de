/*
 * Checks how a progress record goes into a preference store as JSON and comes back out, including
 * when the text is missing, damaged or only partly usable. Load builds a new record and uses the
 * caller's record only as a fallback, while Override lays the stored members over the caller's
 * record. Both return a value together with an error, the unreadable text and a flag for partial
 * reads, so a caller can go on playing and still set the text aside. Save only puts the text in
 * the store; flushing is left to the caller. Most tests run on a fresh in-memory store, and one
 * uses a file to cover reopening.
 */
#include "persistence/SaveExtension.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/PlayerPersistantData.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

// Houses are held by shared pointer, so tests can tell whether an entry is the same object or an
// equal copy.
std::shared_ptr<HouseData> House(std::string id, int level, bool built) {
  auto h = std::make_shared<HouseData>();
  h->Id = std::move(id);
  h->Level = level;
  h->WasBuilt = built;
  return h;
}

class SaveExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = PrefStore::OpenInMemory();
    // SetUp returns void, so ASSERT can stop the test here before the store is used, which a
    // constructor could not do.
    ASSERT_TRUE(s.Ok()) << s.Error();
    store_ = std::make_unique<PrefStore>(std::move(s).Value());
  }
  PrefStore& Store() { return *store_; }

  std::unique_ptr<PrefStore> store_;
};

TEST_F(SaveExtensionTest, SaveThenLoadGivesEqualRecordAcrossReopening) {
  // The process id keeps test runs that overlap from sharing a directory. Clearing it first
  // removes leftovers from an earlier process with the same id.
  const fs::path dir = fs::temp_directory_path() / ("hg_save_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite").string();

  PlayerPersistantData saved;
  saved.HouseDatas = {House("MainHouse", 4, true), House("quote\"back\\slash", 2, false), House("Bank", 1, true)};
  saved.Money = 25;
  saved.Wood = 7;
  saved.CurrentDay = 12;
  saved.FirstStart = false;
  {
    // The inner scope closes this store before the file is opened again, so the record has to come
    // from the file and not from the first connection.
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store.Ok()) << store.Error();
    ASSERT_TRUE(SaveExtension::Save(saved, "PlayerData", store.Value()).Ok());
    ASSERT_TRUE(store.Value().Flush());
  }
  auto store = PrefStore::Open(path);
  ASSERT_TRUE(store.Ok()) << store.Error();
  auto loaded = SaveExtension::Load("PlayerData", PlayerPersistantData{}, store.Value());
  // Cleaned up before the record is checked, because a failing ASSERT leaves the test at once and
  // would leave the directory behind.
  fs::remove_all(dir);

  ASSERT_TRUE(loaded.Ok()) << *loaded.Error;
  const PlayerPersistantData& r = loaded.Value;
  EXPECT_EQ(r.Money, 25);
  EXPECT_EQ(r.Wood, 7);
  EXPECT_EQ(r.CurrentDay, 12);
  EXPECT_FALSE(r.FirstStart);
  ASSERT_EQ(r.HouseDatas.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.HouseDatas[i]->Id, saved.HouseDatas[i]->Id);
    EXPECT_EQ(r.HouseDatas[i]->Level, saved.HouseDatas[i]->Level);
    EXPECT_EQ(r.HouseDatas[i]->WasBuilt, saved.HouseDatas[i]->WasBuilt);
    // The pointers must differ: loading creates new houses that match the saved ones field by
    // field.
    EXPECT_NE(r.HouseDatas[i], saved.HouseDatas[i]);
  }
}

TEST_F(SaveExtensionTest, SaveReplacesTextAndLeavesFlushingToTheCaller) {
  PlayerPersistantData r;
  r.Money = 1;
  ASSERT_TRUE(SaveExtension::Save(r, "PlayerData", Store()).Ok());
  r.Money = 2;
  r.HouseDatas.push_back(House("b", 2, true));
  ASSERT_TRUE(SaveExtension::Save(r, "PlayerData", Store()).Ok());
  EXPECT_EQ(Store().GetString("PlayerData"),
            R"({"HouseDatas":[{"Id":"b","Level":2,"WasBuilt":true}],"Money":2,"Wood":0,"CurrentDay":0,"FirstStart":true})");
  EXPECT_FALSE(Store().LastError().size());
}

TEST_F(SaveExtensionTest, MissingKeyGivesTheVeryDefaultBack) {
  PlayerPersistantData fallback;
  fallback.Money = 99;
  auto house = House("kept", 5, true);
  fallback.HouseDatas.push_back(house);

  auto loaded = SaveExtension::Load("PlayerData", std::move(fallback), Store());
  EXPECT_TRUE(loaded.Ok());
  // A missing key is not an error, so there is no text to set aside.
  EXPECT_FALSE(loaded.UnreadableText);
  EXPECT_EQ(loaded.Value.Money, 99);
  ASSERT_EQ(loaded.Value.HouseDatas.size(), 1u);
  // The same pointer comes back, so the fallback is handed through as it is, not rebuilt from its
  // fields.
  EXPECT_EQ(loaded.Value.HouseDatas[0], house);

  PlayerPersistantData value;
  value.Wood = 4;
  auto overridden = SaveExtension::Override("PlayerData", std::move(value), Store());
  EXPECT_TRUE(overridden.Ok());
  EXPECT_EQ(overridden.Value.Wood, 4);
}

TEST_F(SaveExtensionTest, LoadReadsIntoNewRecordWhileOverrideKeepsAbsentFields) {
  ASSERT_TRUE(Store().SetString("PlayerData", R"({"Wood":5,"HouseDatas":[{"Id":"x"}]})"));
  PlayerPersistantData base;
  base.Money = 99;
  base.FirstStart = false;
  // Copying the record copies only the pointers, so the copies passed to Load and Override below
  // share this house with the test.
  auto oldHouse = House("old", 3, true);
  base.HouseDatas.push_back(oldHouse);

  auto loaded = SaveExtension::Load("PlayerData", base, Store());
  ASSERT_TRUE(loaded.Ok()) << *loaded.Error;
  // The stored text has no Money, and Load gives the new record's 0 instead of the 99 in base.
  // Base would only be returned if the key were missing or the text unusable.
  EXPECT_EQ(loaded.Value.Money, 0);
  EXPECT_TRUE(loaded.Value.FirstStart);
  EXPECT_EQ(loaded.Value.Wood, 5);

  auto overridden = SaveExtension::Override("PlayerData", base, Store());
  ASSERT_TRUE(overridden.Ok()) << *overridden.Error;
  EXPECT_EQ(overridden.Value.Money, 99);
  EXPECT_FALSE(overridden.Value.FirstStart);
  EXPECT_EQ(overridden.Value.Wood, 5);
  ASSERT_EQ(overridden.Value.HouseDatas.size(), 1u);
  EXPECT_EQ(overridden.Value.HouseDatas[0]->Id, "x");
  // The house list is replaced as a whole, not merged by position. The stored house has no Level,
  // so it gets the default 1 and not the 3 of the house it replaces.
  EXPECT_EQ(overridden.Value.HouseDatas[0]->Level, 1);
  EXPECT_EQ(oldHouse->Level, 3);  // the replaced entry itself is untouched
}

// An unreadable save must neither crash nor be lost: the caller gets its
// default, the reason and the text to set aside; the store keeps the text.
class UnreadableSaveTest : public SaveExtensionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableSaveTest, GivesDefaultErrorAndTheText) {
  const std::string text = GetParam();
  ASSERT_TRUE(Store().SetString("PlayerData", text));
  PlayerPersistantData fallback;
  fallback.Money = 42;
  fallback.HouseDatas.push_back(House("kept", 2, true));

  auto loaded = SaveExtension::Load("PlayerData", fallback, Store());
  ASSERT_FALSE(loaded.Ok());
  EXPECT_FALSE(loaded.Partial);
  // rfind with position 0 tests for a prefix. The rest of the message depends on what is wrong
  // with the text.
  EXPECT_EQ(loaded.Error->rfind("the text saved under 'PlayerData' is unreadable: ", 0), 0u) << *loaded.Error;
  EXPECT_EQ(loaded.UnreadableText, text);
  EXPECT_EQ(loaded.Value.Money, 42);
  ASSERT_EQ(loaded.Value.HouseDatas.size(), 1u);
  EXPECT_EQ(loaded.Value.HouseDatas[0]->Id, "kept");

  auto overridden = SaveExtension::Override("PlayerData", fallback, Store());
  ASSERT_FALSE(overridden.Ok());
  EXPECT_EQ(overridden.UnreadableText, text);
  EXPECT_EQ(overridden.Value.Money, 42);  // valid members of a bad text are not applied
  EXPECT_EQ(overridden.Value.HouseDatas[0]->Id, "kept");

  EXPECT_EQ(Store().GetString("PlayerData"), text);
}

// The first text is cut off after a valid Money, "[]" is valid JSON but not an object, and 1e400
// is too large for a double. None of them may be read in part.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableSaveTest,
                         ::testing::Values(R"({"Money":5,)", "", "[]", R"({"Money":1e400})"));

// A JSON object with a field that does not fit is read in part: Load gives the
// fields that fit, the bad one at its default, the reason naming it and the
// text to set aside. Override still applies nothing of such a text.
TEST_F(SaveExtensionTest, AFieldThatDoesNotFitIsLeftAtItsDefault) {
  const std::string text = R"({"Money":5,"HouseDatas":[{"Id":"b","Level":"high","WasBuilt":true}],"CurrentDay":4})";
  ASSERT_TRUE(Store().SetString("PlayerData", text));
  PlayerPersistantData fallback;
  fallback.Money = 42;

  auto loaded = SaveExtension::Load("PlayerData", fallback, Store());
  // Ok is false even though most of the record was restored. A caller has to look at Partial to
  // tell this from a text that gave nothing.
  ASSERT_FALSE(loaded.Ok());
  EXPECT_TRUE(loaded.Partial);
  EXPECT_EQ(*loaded.Error,
            "the text saved under 'PlayerData' is unreadable: /HouseDatas/0/Level: expected an integer, got string");
  EXPECT_EQ(loaded.UnreadableText, text);
  EXPECT_EQ(loaded.Value.Money, 5);
  // CurrentDay stands after the bad Level in the text, so this shows that reading goes on past the
  // first problem.
  EXPECT_EQ(loaded.Value.CurrentDay, 4);
  ASSERT_EQ(loaded.Value.HouseDatas.size(), 1u);
  EXPECT_EQ(loaded.Value.HouseDatas[0]->Id, "b");
  // "high" is refused and the new house keeps its default level 1, while its Id and WasBuilt are
  // still taken.
  EXPECT_EQ(loaded.Value.HouseDatas[0]->Level, 1);
  EXPECT_TRUE(loaded.Value.HouseDatas[0]->WasBuilt);

  auto overridden = SaveExtension::Override("PlayerData", fallback, Store());
  ASSERT_FALSE(overridden.Ok());
  // Money 5 fits, yet Override returns the caller's 42: one bad field is enough for it to leave
  // the record alone.
  EXPECT_EQ(overridden.Value.Money, 42);
}

}  // namespace
}  // namespace hg
