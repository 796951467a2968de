#include "core/Player.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/EventManager.h"
#include "platform/core/Log.h"

namespace hg {
namespace {

// Sums are taken in 64 bits so a huge reward or a negative cost can never
// overflow; the result is kept inside the int range.
int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int Added(int amount, int value) { return Saturate(std::int64_t{amount} + value); }
int Taken(int amount, int value) { return Saturate(std::max<std::int64_t>(0, std::int64_t{amount} - value)); }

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
  Money = Added(Money, value);
  if (auto* hub = EventManager::Instance()) hub->MoneyUpdateEvent();
}

void Player::DecreaseMoney(int value) {
  Money = Taken(Money, value);
  if (auto* hub = EventManager::Instance()) hub->MoneyUpdateEvent();
}

void Player::IncreaseWood(int value) {
  Wood = Added(Wood, value);
  if (auto* hub = EventManager::Instance()) hub->WoodUpdateEvent();
}

void Player::DecreaseWood(int value) {
  Wood = Taken(Wood, value);
  if (auto* hub = EventManager::Instance()) hub->WoodUpdateEvent();
}

}  // namespace hg
