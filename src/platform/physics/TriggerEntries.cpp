#include "platform/physics/TriggerEntries.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

void Deliver(SceneObject& to, const Ref<Collider>& other) {
  // By index: a handler may add components to its own object.
  for (size_t i = 0; i < to.Components().size(); ++i) {
    if (!to.Alive() || !to.ActiveInHierarchy() || !other) return;
    Component* c = to.Components()[i].get();
    if (c->Alive()) c->OnTriggerEnter(*other);
  }
}

}  // namespace

void TriggerEntries::Step(std::vector<VolumeTouch>& now) {
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const VolumeTouch& x, const VolumeTouch& y) { return x.SamePair(y); }),
            now.end());
  struct Entry {
    Ref<Collider> a, b;
  };
  std::vector<Entry> entries;
  std::vector<std::pair<std::uint64_t, std::uint64_t>>& keys = next_;
  keys.clear();
  size_t k = 0;
  for (const VolumeTouch& t : now) {
    std::pair<std::uint64_t, std::uint64_t> key{t.first, t.second};
    while (k < touching_.size() && touching_[k] < key) ++k;
    bool before = k < touching_.size() && touching_[k] == key;
    if (!before && t.anyTrigger) entries.push_back({Ref<Collider>(t.a), Ref<Collider>(t.b)});
    keys.push_back(key);
  }
  touching_.swap(keys);
  // Handlers may switch volumes off, destroy objects or add new ones; each
  // entry checks again that both volumes are still there.
  for (const Entry& e : entries) {
    if (!e.a || !e.b || !e.a->InWorld() || !e.b->InWorld()) continue;
    Deliver(e.a->Object(), e.b);
    if (e.a && e.b) Deliver(e.b->Object(), e.a);
  }
}

void TriggerEntries::Forget(std::uint64_t serial) {
  std::erase_if(touching_, [&](const auto& p) { return p.first == serial || p.second == serial; });
}

}  // namespace hg
