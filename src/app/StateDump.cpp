#include "app/StateDump.h"

#include <cmath>

#include "core/Game.h"
#include "core/Player.h"
#include "interaction/TutorialManager.h"
#include "platform/core/Scene.h"

namespace hg {

int CurrentDayOf(const Scene& scene) {
  const Game* game = scene.FindFirst<Game>();
  return game ? game->CurrentDay : 0;
}

OrderedJsonValue BuildStateDump(const Scene& scene) {
  OrderedJsonValue j = OrderedJsonValue::object();
  // Rounded to the microsecond, so a sum of float frame times prints as the
  // time a reader expects (120 rather than 119.99999999998).
  j["time"] = std::round(scene.Time().time * 1e6) / 1e6;
  const Game* game = scene.FindFirst<Game>();
  j["day"] = game ? game->CurrentDay : 0;
  j["phase"] = game && !game->DayIsNow() ? "night" : "day";
  const Player* player = scene.FindFirst<Player>();
  j["wood"] = player ? player->Wood : 0;
  j["money"] = player ? player->Money : 0;
  const TutorialManager* tutorial = scene.FindFirst<TutorialManager>();
  j["firstStart"] = tutorial && tutorial->GameData ? tutorial->GameData->FirstStart : true;
  return j;
}

}  // namespace hg
