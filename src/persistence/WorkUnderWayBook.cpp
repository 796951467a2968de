#include "persistence/WorkUnderWayBook.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Player.h"
#include "persistence/HouseStateReceiver.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PrefStore.h"

namespace hg {
namespace {

// The first free key to keep an unreadable text under, the last one when all
// are taken: what was kept aside before stays for whoever looks into it.
std::string AsideKey(PrefStore& store) {
  std::string key = WorkUnderWayBook::kUnreadableKey;
  for (int n = 2; n <= WorkUnderWayBook::kUnreadableKeys && store.HasKey(key); ++n) {
    key = std::string(WorkUnderWayBook::kUnreadableKey) + "." + std::to_string(n);
  }
  return key;
}

std::string Describe(const WorkItem& w) {
  return (w.Kind.empty() ? std::string("work") : w.Kind) + " of '" + w.Id + "'";
}

// Why the piece cannot be taken up as it reads, or "" when it can.
std::string Unreadable(const WorkItem& w) {
  if (w.Id.empty()) return "it names no house";
  if (w.Kind != WorkItem::kUpgrade && w.Kind != WorkItem::kConstruction) return "its kind \"" + w.Kind + "\" is unknown";
  if (!std::isfinite(w.TimeLeft)) return "its time left is no number";
  return "";
}

void GiveBack(const WorkItem& w, const std::string& why) {
  // Negative amounts were never paid; nothing is taken for them.
  const int money = std::max(0, w.Money);
  const int wood = std::max(0, w.Wood);
  Log::Warning("The " + Describe(w) + " under way at the last save cannot be resumed (" + why + "); its payment (" +
               std::to_string(money) + " money, " + std::to_string(wood) + " wood) is given back");
  Player* player = Player::Instance();
  if (!player) return;
  if (money > 0) player->IncreaseMoney(money);
  if (wood > 0) player->IncreaseWood(wood);
}

}  // namespace

void WorkUnderWayBook::Load(PrefStore& store) {
  loaded_ = WorkUnderWay{};
  auto text = store.Read(kKey);
  if (!text) {
    Log::Warning("The work under way could not be read from the preference store (" + text.Error() +
                 "); nothing resumes");
    return;
  }
  if (!text.Value()) return;
  if (auto read = ReadJson(*text.Value(), loaded_); !read) {
    // Members of the wrong type keep their defaults and the rest is read;
    // a text that is no JSON at all reads nothing and is kept aside.
    if (loaded_.Works.empty()) {
      const std::string aside = AsideKey(store);
      const bool kept = store.SetString(aside, *text.Value()) && store.Flush();
      Log::Warning("The work under way saved under \"" + std::string(kKey) + "\" is unreadable (" + read.Error() +
                   ")" + (kept ? "; it is kept under \"" + aside + "\"" : std::string()) +
                   " and nothing resumes");
      loaded_ = WorkUnderWay{};
      return;
    }
    Log::Warning("The work under way saved under \"" + std::string(kKey) + "\" is partly unreadable (" +
                 read.Error() + "); what could be read is used");
  }
}

void WorkUnderWayBook::Resume(Scene& scene) {
  const std::vector<HouseStateReceiver*> receivers = scene.FindAll<HouseStateReceiver>();
  for (const auto& entry : loaded_.Works) {
    if (!entry) continue;
    WorkItem work = *entry;
    if (const std::string why = Unreadable(work); !why.empty()) {
      GiveBack(work, why);
      continue;
    }
    work.TimeLeft = std::max(0.f, work.TimeLeft);
    bool taken = false;
    for (HouseStateReceiver* r : receivers) {
      if (r->Id() == work.Id && r->ResumeWork(work)) {
        taken = true;
        break;
      }
    }
    if (taken) {
      Log::Info("The " + Describe(work) + " resumes with " + std::to_string(work.TimeLeft) + " s left");
    } else {
      GiveBack(work, "no house in the village can take it up");
    }
  }
  loaded_ = WorkUnderWay{};
}

std::string WorkUnderWayBook::Text(Scene& scene) {
  WorkUnderWay now;
  for (HouseStateReceiver* r : scene.FindAll<HouseStateReceiver>()) {
    if (r->Object().DestroyRequested()) continue;
    if (auto work = r->CurrentWork()) now.Works.push_back(std::make_shared<WorkItem>(std::move(*work)));
  }
  // Loaded and not yet handed out (no one asked to resume): kept as it was,
  // so a save cannot drop work that was paid for.
  for (const auto& pending : loaded_.Works) {
    if (pending) now.Works.push_back(pending);
  }
  return WriteJson(now);
}

}  // namespace hg
