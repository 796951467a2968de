// The back-up kept when progress is reset, and bringing it back.
#include <gtest/gtest.h>

#include "persistence/ProgressBackup.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

const char* kOld = R"({"HouseDatas":[],"Money":25,"Wood":40,"CurrentDay":3,"FirstStart":false})";
const char* kNew = R"({"HouseDatas":[],"Money":10,"Wood":12,"CurrentDay":1,"FirstStart":true})";

TEST(ProgressBackup, ResetKeepsTheSaveAndRestoreSwapsItBack) {
  PrefStore store = PrefStore::OpenInMemory().Value();
  ASSERT_TRUE(store.SetString("PlayerData", kOld) && store.Flush());

  ASSERT_TRUE(ProgressBackup::KeepAndClear(store).Ok());
  EXPECT_FALSE(store.HasKey("PlayerData"));
  EXPECT_EQ(store.GetString("PlayerData.backup"), kOld);
  EXPECT_TRUE(store.HasKey("PlayerData.backup.time"));

  // The new village saves; restoring brings the old one back and keeps the new one.
  ASSERT_TRUE(store.SetString("PlayerData", kNew) && store.Flush());
  ASSERT_TRUE(ProgressBackup::Restore(store).Ok());
  EXPECT_EQ(store.GetString("PlayerData"), kOld);
  EXPECT_EQ(store.GetString("PlayerData.backup"), kNew);
}

TEST(ProgressBackup, NothingToKeepOrRestore) {
  PrefStore store = PrefStore::OpenInMemory().Value();
  // A reset before anything was saved changes nothing.
  ASSERT_TRUE(ProgressBackup::KeepAndClear(store).Ok());
  EXPECT_FALSE(store.HasKey("PlayerData.backup"));

  auto restored = ProgressBackup::Restore(store);
  ASSERT_FALSE(restored.Ok());
  EXPECT_NE(restored.Error().find("no back-up"), std::string::npos) << restored.Error();

  // A back-up with no current save: it becomes the save, and no back-up is left.
  ASSERT_TRUE(store.SetString("PlayerData.backup", kOld) && store.Flush());
  ASSERT_TRUE(ProgressBackup::Restore(store).Ok());
  EXPECT_EQ(store.GetString("PlayerData"), kOld);
  EXPECT_FALSE(store.HasKey("PlayerData.backup"));
}

}  // namespace
}  // namespace hg::test
