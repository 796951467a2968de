/*
 * Writes the Player's wood and money into two HUD labels, once at start and again each time the
 * hub raises the matching list. Each update reads the amount afresh, and a missing player or label
 * leaves the text as it was.
 */
#include "core/UIManager.h"

#include <string>

#include "core/EventManager.h"
#include "core/Player.h"

namespace hg {

void UIManager::VisitFields(FieldVisitor& v) {
  v.Field("moneyCount", moneyCount);
  v.Field("woodCount", woodCount);
}

void UIManager::Awake() {
  if (auto* hub = EventManager::Instance()) {
    hub->onMoneyUpdate().Subscribe(this, &UIManager::UpdateMoney);
    hub->onWoodUpdate().Subscribe(this, &UIManager::UpdateWood);
  }
}

void UIManager::Start() {
  UpdateMoney();
  UpdateWood();
}

void UIManager::OnDestroy() {
  // The same pairs that Awake subscribed; with the hub already gone there is no list to leave.
  if (auto* hub = EventManager::Instance()) {
    hub->onMoneyUpdate().Unsubscribe(this, &UIManager::UpdateMoney);
    hub->onWoodUpdate().Unsubscribe(this, &UIManager::UpdateWood);
  }
}

void UIManager::UpdateMoney() {
  Player* player = Player::Instance();
  if (player && moneyCount) moneyCount->SetText(std::to_string(player->Money));
}

void UIManager::UpdateWood() {
  Player* player = Player::Instance();
  if (player && woodCount) woodCount->SetText(std::to_string(player->Wood));
}

void UIManager::StartInit() {
  UpdateMoney();
  UpdateWood();
}

}  // namespace hg
