#include "persistence/WorkUnderWayBook.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Player.h"
#include "persistence/HouseStateReceiver.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PrefStore.h"

namespace hg {
namespace {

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
  problems_.clear();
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
      // What was kept aside before stays for whoever looks into it.
      auto aside = store.UnusedKey(kUnreadableKey);
      const bool kept = aside && store.SetString(aside.Value(), *text.Value()) && store.Flush();
      Log::Warning("The work under way saved under \"" + std::string(kKey) + "\" is unreadable (" + read.Error() +
                   ")" + (kept ? "; it is kept under \"" + aside.Value() + "\"" : std::string()) +
                   " and nothing resumes");
      loaded_ = WorkUnderWay{};
      return;
    }
    Log::Warning("The work under way saved under \"" + std::string(kKey) + "\" is partly unreadable (" +
                 read.Error() + "); what could be read is used");
    // A piece with a member of the wrong type (a time left that is text)
    // read as its default would be done at once, or for nothing: it is given
    // back instead.
    JsonValue root;
    const JsonValue* works = nullptr;
    if (!ParseJsonText(*text.Value(), root, 0) && root.is_object() && root.contains("Works")) works = &root["Works"];
    for (size_t i = 0; i < loaded_.Works.size(); ++i) {
      std::string problem;
      if (works && works->is_array() && i < works->size()) {
        WorkItem check;
        if (auto r = JsonReader((*works)[i], false).Read(check); !r) problem = r.Error();
      }
      problems_.push_back(std::move(problem));
    }
  }
}

void WorkUnderWayBook::Resume(Scene& scene, bool firstRun) {
  const std::vector<HouseStateReceiver*> receivers = scene.FindAll<HouseStateReceiver>();
  for (size_t i = 0; i < loaded_.Works.size(); ++i) {
    const auto& entry = loaded_.Works[i];
    if (!entry) continue;
    WorkItem work = *entry;
    if (i < problems_.size() && !problems_[i].empty()) {
      GiveBack(work, "it does not read as work: " + problems_[i]);
      continue;
    }
    if (const std::string why = Unreadable(work); !why.empty()) {
      GiveBack(work, why);
      continue;
    }
    if (firstRun && work.Kind == WorkItem::kConstruction) {
      // The tutorial begins again with the tap on the site that starts the
      // construction; taken up, the site would ignore that tap and the
      // tutorial would wait for it for ever.
      GiveBack(work, "the first run's tutorial starts again at its site");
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
  problems_.clear();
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
