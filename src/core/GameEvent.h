#pragma once
// What happened in the village, as one record: the feed's unit of news for
// whoever listens from outside the game (sound, the balance report, the
// journal). The game's own parts keep talking through the event hub.
#include <string>

#include "platform/scene/Math.h"

namespace hg {

/// Who dealt a killing blow.
enum class KillCause { None, Warrior, Cannonball };

enum class GameEventKind {
  TreeCut,               ///< a citizen finished cutting: amount = wood credited
  WoodDelivered,         ///< a citizen put its wood down at the main house
  SawmillCollected,      ///< the sawmill's store was collected: amount = wood
  Trade,                 ///< a bank trade: amount = money gained (<0: money spent on wood), wood = wood gained (<0: sold)
  ConstructionStarted,   ///< a site took its wood: subject = the building's name, amount = wood paid
  ConstructionFinished,  ///< a building stands on its site: subject = the building's name
  UpgradeStarted,        ///< subject = the house's name, amount = money paid, level = the level being left
  UpgradeFinished,       ///< subject = the house's name, level = the new level
  EnemySpawned,          ///< level = the enemy record's level
  CannonFired,           ///< a tower fired: position = the muzzle
  CannonballBlast,       ///< a cannonball burst: amount = enemies damaged
  UnitHit,               ///< a warrior or enemy took damage: subject "Warrior" or "Enemy", amount = damage
  EnemyKilled,           ///< cause = what killed it, amount = money rewarded
  WarriorKilled,         ///< a warrior fell
  TapDenied,             ///< a tap the game refused: subject = what was tapped, reason = what the player was told
  GoalReached,           ///< the goal line's goal can be paid for now: subject = the site or building
  NightStarted,          ///< dusk, before any night-start listener runs: amount = the day number
  DayStarted,            ///< dawn, before any day-start listener runs (the night's enemies still stand): amount = the new day number
};

struct GameEvent {
  GameEventKind kind;
  Vec3 position{};
  std::string subject;
  int amount = 0;
  int wood = 0;
  int level = 0;
  KillCause cause = KillCause::None;
  /// Why a tap was refused, as the player reads it; empty for other kinds.
  std::string reason = {};
};

/// Stable lower-case names ("tree_cut", "enemy_killed", ...) for files and logs.
const char* ToString(GameEventKind kind);
const char* ToString(KillCause cause);

}  // namespace hg
