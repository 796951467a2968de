/*
 * Hangs a hidden text label above its object and decides on each update whether it shows. Awake
 * builds the label and keeps one reference to its text and one to its object; Update does nothing
 * until both exist. It then asks Affordable, which weighs the player's wood or money against the
 * price of the site or building on the same object. That lookup is cached in mutable members, so
 * the const query can refresh it.
 */
#include "buildings/AffordableBadge.h"

#include <cmath>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "buildings/HouseSpawnPoint.h"
#include "buildings/HouseSpawnPointData.h"
#include "core/GameData.h"
#include "core/IGameDataHolder.h"
#include "core/Player.h"
#include "platform/scene/MotionPreference.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"

namespace hg {
namespace {
// Turns cycles into radians: at 1.2 pulses a second, one full pulse takes about 0.83 s.
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void AffordableBadge::VisitFields(FieldVisitor& v) {
  v.Field("height", height_);
  v.Field("text", text_);
}

void AffordableBadge::Awake() {
  SceneObject& o = GetScene().CreateObject("AffordableBadge", &Object());
  o.Node().SetLocalPosition({0, height_, 0});
  auto& label = o.AddComponent<TextLabel>();
  label.SetText(text_);
  label.SetColour({1, 0.85f, 0.25f, 1});
  label.SetWorldSpace(true);
  label.SetFontSize(40);
  o.SetActive(false);
  GetScene().Awaken(o);
  badge_.Set(&label);
  badgeObject_.Set(&o);
}

bool AffordableBadge::Affordable() const {
  const Player* player = Player::Instance();
  if (!player) return false;
  // The tutorial shows the way itself; a badge would point elsewhere.
  if (auto* holder = GetScene().FindFirst<IGameDataHolder>()) {
    if (const GameData* d = holder->HeldGameData(); d && d->FirstStart) return false;
  }
  // While neither reference is live the search repeats on each call, so a component that appears
  // later is still found.
  if (const size_t n = Object().Components().size(); n != componentsSeen_ || (!site_ && !house_)) {
    componentsSeen_ = n;
    site_.Set(Object().GetComponent<HouseSpawnPoint>());
    house_.Set(Object().GetComponent<BasicHouse>());
  }
  // A site decides alone: the building is looked at only when the object has no site.
  if (auto* site = site_.Get()) {
    if (site->BuildingInProcess() || !site->HouseSpawnPointData || !site->House()) return false;
    return player->Wood >= site->HouseSpawnPointData->WoodCost;
  }
  if (auto* house = house_.Get()) {
    const BasicHouseModel* model = house->Model();
    if (!model || !model->HasData() || model->BuildingInProcess() || house->UpgradePanelShown()) return false;
    if (model->Level() >= BasicHouseModel::kMaxLevel) return false;
    return player->Money >= model->UpgradingCost();
  }
  return false;
}

bool AffordableBadge::Shown() const { return badgeObject_ && badgeObject_->ActiveSelf(); }

void AffordableBadge::Update() {
  if (!badgeObject_ || !badge_) return;
  const bool show = Affordable();
  if (badgeObject_->ActiveSelf() != show) badgeObject_->SetActive(show);
  if (!show) return;
  // A slow breath between half and full brightness, bobbing a little; at
  // full brightness and still for a player who asked for less motion.
  const float phase = MotionPreference::ReducedIn(GetScene())
                          ? 1.f
                          : std::sin(static_cast<float>(GetScene().Time().time) * kTwoPi * kPulseHz);
  Colour c = badge_->GetColour();
  // The sine runs from -1 to 1, so alpha runs from 0.5 to 1. With less motion the phase stays 1,
  // which gives alpha 1 and, at the default height of 7, a still badge at 7.25.
  c.a = 0.75f + 0.25f * phase;
  badge_->SetColour(c);
  badgeObject_->Node().SetLocalPosition({0, height_ + 0.25f * phase, 0});
}

}  // namespace hg
