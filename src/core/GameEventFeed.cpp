/*
 * Keeps a list of numbered listeners and calls them one after another inside Publish, so an event
 * has been fully handled when the call returns. The static Emit overloads look the feed up first,
 * through a given scene or the current one, and drop the event when there is none, so callers need
 * no check of their own. The ToString overloads map event kinds and kill causes to fixed strings.
 */
#include "core/GameEventFeed.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace hg {

std::uint64_t GameEventFeed::Subscribe(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  // Ids count up from 1 and are not handed out again after an Unsubscribe, so a stale id cannot
  // remove a later listener.
  return nextId_++;
}

void GameEventFeed::Unsubscribe(std::uint64_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void GameEventFeed::Publish(const GameEvent& event) const {
  if (listeners_.empty()) return;
  // A listener may subscribe or unsubscribe while it runs.
  auto snapshot = listeners_;
  // Runs over the copy: a listener removed during this loop still gets this event, and one added
  // during it waits for the next.
  for (const auto& [id, listener] : snapshot) listener(event);
}

void GameEventFeed::Emit(const Scene& scene, const GameEvent& event) {
  if (auto* feed = scene.GetService<GameEventFeed>()) feed->Publish(event);
}

void GameEventFeed::Emit(const GameEvent& event) {
  if (const Scene* scene = Scene::Current()) Emit(*scene, event);
}

const char* ToString(GameEventKind kind) {
  switch (kind) {
    case GameEventKind::TreeCut: return "tree_cut";
    case GameEventKind::WoodDelivered: return "wood_delivered";
    case GameEventKind::SawmillCollected: return "sawmill_collected";
    case GameEventKind::Trade: return "trade";
    case GameEventKind::ConstructionStarted: return "construction_started";
    case GameEventKind::ConstructionFinished: return "construction_finished";
    case GameEventKind::UpgradeStarted: return "upgrade_started";
    case GameEventKind::UpgradeFinished: return "upgrade_finished";
    case GameEventKind::EnemySpawned: return "enemy_spawned";
    case GameEventKind::CannonFired: return "cannon_fired";
    case GameEventKind::CannonballBlast: return "cannonball_blast";
    case GameEventKind::UnitHit: return "unit_hit";
    case GameEventKind::EnemyKilled: return "enemy_killed";
    case GameEventKind::WarriorKilled: return "warrior_killed";
    case GameEventKind::TapDenied: return "tap_denied";
    case GameEventKind::GoalReached: return "goal_reached";
    case GameEventKind::NightStarted: return "night_started";
    case GameEventKind::DayStarted: return "day_started";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

const char* ToString(KillCause cause) {
  switch (cause) {
    case KillCause::None: return "none";
    case KillCause::Warrior: return "warrior";
    case KillCause::Cannonball: return "cannonball";
  }
  return "unknown";
}

}  // namespace hg
