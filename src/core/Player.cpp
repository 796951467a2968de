#include "core/Player.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/EventManager.h"
#include "core/Saturating.h"
#include "platform/scene/Log.h"

namespace hg {
namespace {

// A huge reward or a negative cost can never overflow; a decrease stops at 0.
int Taken(int amount, int value) { return std::max(0, SaturatingSub(amount, value)); }

}  // namespace

void Player::VisitFields(FieldVisitor& v) {
  // The amounts are not authored: they come from the record, then the save.
  v.Field("PlayerData", PlayerData);
}

void Player::Awake() {
  if (!PlayerData) {
    Log::Warning("Player has no PlayerData record; wood and money start at 0");
    return;
  }
  Wood = PlayerData->WoodStartCount;
  Money = PlayerData->MoneyStartCount;
}

void Player::IncreaseMoney(int value) {
  Money = SaturatingAdd(Money, value);
  if (auto* hub = EventManager::Instance()) hub->MoneyUpdateEvent();
}

void Player::DecreaseMoney(int value) {
  Money = Taken(Money, value);
  if (auto* hub = EventManager::Instance()) hub->MoneyUpdateEvent();
}

void Player::IncreaseWood(int value) {
  Wood = SaturatingAdd(Wood, value);
  if (auto* hub = EventManager::Instance()) hub->WoodUpdateEvent();
}

void Player::DecreaseWood(int value) {
  Wood = Taken(Wood, value);
  if (auto* hub = EventManager::Instance()) hub->WoodUpdateEvent();
}

}  // namespace hg
