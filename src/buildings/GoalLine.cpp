#include "buildings/GoalLine.h"

#include <algorithm>
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "buildings/HouseSpawnPoint.h"
#include "buildings/HouseSpawnPointData.h"
#include "core/GameEventFeed.h"
#include "core/Player.h"
#include "interaction/CameraController.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/TutorialManager.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

// The words a site or building shows the player: its prompt's title or its
// name board, else its id.
std::string ShownName(const SceneObject& o, const char* label, const std::string& fallback) {
  if (const SceneObject* l = o.FindDescendant(label)) {
    if (const auto* text = l->GetComponent<TextLabel>(); text && !text->Text().empty()) return text->Text();
  }
  return fallback;
}

}  // namespace

float GoalLine::Goal::Share() const {
  if (price <= 0) return 1;
  return std::clamp(static_cast<float>(held) / static_cast<float>(price), 0.f, 1.f);
}

void GoalLine::VisitFields(FieldVisitor& v) {
  v.Field("line", line);
  v.Field("bar", bar);
}

void GoalLine::Awake() { Show(false); }

GoalLine::Goal GoalLine::Choose() const {
  Goal best;
  const TutorialManager* tutorial = GetScene().FindFirst<TutorialManager>();
  if (tutorial && tutorial->GameData && tutorial->GameData->FirstStart) return best;
  // While touch is off (a panel open, the first night's wait) the line steps
  // aside: the panel has the screen, and a tap on the line could not follow.
  const CameraController* camera = GetScene().FindFirst<CameraController>();
  const InteractiveComponent* touch = camera ? camera->Object().GetComponent<InteractiveComponent>() : nullptr;
  if (touch && !touch->Interactive()) return best;
  const Player* wallet = GetScene().FindFirst<Player>();
  if (!wallet) return best;
  std::vector<Goal> goals;
  for (HouseSpawnPoint* site : GetScene().FindAll<HouseSpawnPoint>()) {
    if (site->BuildingInProcess() || !site->Data() || site->Data()->WasBuilt || !site->HouseSpawnPointData) continue;
    goals.push_back({Ref<SceneObject>(site->Object()), ShownName(site->Object(), "Title", site->Id()), "wood",
                     site->HouseSpawnPointData->WoodCost, wallet->Wood});
  }
  for (BasicHouse* house : GetScene().FindAll<BasicHouse>()) {
    const BasicHouseModel* model = house->Model();
    if (!model || !model->Data() || !model->Data()->WasBuilt || model->BuildingInProcess()) continue;
    const std::string name = ShownName(house->Object(), "NameText", house->Id());
    goals.push_back({Ref<SceneObject>(house->Object()), name + " to level " + std::to_string(model->Level() + 1), "money",
                     model->UpgradingCost(), wallet->Money});
  }
  // Nearest to paid for first; among equals the cheaper, then the first found.
  auto better = [](const Goal& a, const Goal& b) {
    if (a.Share() != b.Share()) return a.Share() > b.Share();
    return a.price < b.price;
  };
  for (Goal& g : goals) {
    if (!best.object || better(g, best)) best = std::move(g);
  }
  return best;
}

void GoalLine::Show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (line) line->Object().SetActive(shown);
  if (bar) bar->Object().SetActive(shown);
}

void GoalLine::Update() {
  Goal next = Choose();
  // The bar of the same goal fills: the goal is reached.
  const bool reached = next.object && next.object.Get() == goal_.object.Get() && goal_.Share() < 1 && next.Share() >= 1;
  goal_ = std::move(next);
  Show(static_cast<bool>(goal_.object));
  if (!goal_.object) return;
  if (line) {
    const std::string words = "Next: " + goal_.words;
    if (line->Caption() != words) line->SetCaption(words);
  }
  if (bar) {
    const std::string words = std::to_string(goal_.held) + " / " + std::to_string(goal_.price) + " " + goal_.resource;
    if (bar->Text() != words) bar->SetText(words);
    // The label's bar shows the share held of the price, full once it is paid.
    bar->SetCountdown(std::min(goal_.held, goal_.price), goal_.price);
  }
  if (reached) {
    GameEventFeed::Emit(GetScene(), {GameEventKind::GoalReached, goal_.object->Node().Position(), goal_.object->Name()});
  }
}

void GoalLine::ShowGoal() {
  SceneObject* target = goal_.object.Get();
  if (!target) return;
  if (auto* camera = GetScene().FindFirst<CameraController>()) camera->LookAt(target->Node().Position(), kFlightSeconds);
}

}  // namespace hg
