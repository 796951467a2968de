// The script's hold command keeps a button down as a finger does: on the
// shipped bank it repeats the sale at the bank's pace, one journal trade each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "core/Player.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

TEST(BankHoldScript, HoldingTheSellButtonRepeatsTheSale) {
  // The bank built, past the tutorial, with wood to sell and nothing else to spend it on.
  auto session = StartShippedVillage(
      {.saved = R"({"HouseDatas":[{"Id":"Bank","Level":1,"WasBuilt":true}],"Money":0,"Wood":500,"CurrentDay":2,"FirstStart":false})"});
  ASSERT_NE(session, nullptr);
  int trades = 0;
  session->Events().Subscribe([&](const GameEvent& e) { trades += e.kind == GameEventKind::Trade; });
  HeadlessHost host(*session, 1.f / 20.f);
  auto play = [&](const char* lines) {
    auto script = Script::Parse(lines, "hold.txt");
    ASSERT_TRUE(script.Ok()) << script.Error();
    ScriptPlayer player(host);
    player.Play(script.Value());
    EXPECT_EQ(player.Failure(), "");
  };
  play("wait 0.5\ntap Bank\nframes 2\n");
  const int money = session->GetScene().FindFirst<Player>()->Money;
  play("hold Bank/UpgradeUI/WoodToMoneyButton 1\nframes 20\n");
  // The press, then repeats 0.5 s and 0.9 s into the hold; nothing after the release.
  EXPECT_EQ(trades, 3);
  EXPECT_EQ(session->GetScene().FindFirst<Player>()->Money, money + 3);
}

}  // namespace
}  // namespace hg::test
