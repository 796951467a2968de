#pragma once
// The scene's index of components by type: searches by type look only at the
// components of the matching classes instead of walking every object with a
// dynamic_cast. Results keep the scene's order (objects in creation order,
// then each object's components in order), as a full walk would give.
#include <cstdint>
#include <typeindex>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"

namespace hg {

class ComponentIndex {
 public:
  /// Lists a component just attached to its object (its object and it carry
  /// their scene order already).
  void Add(Component& component);
  /// Drops the components in `dead` (killed, still in memory, each listed
  /// once); any of them not in the index is skipped.
  void RemoveDead(const std::vector<const Component*>& dead);

  /// First component of type T on an active object, in scene order; nullptr
  /// when none. `serial` must move on whenever a component is attached, an
  /// object shown or hidden, a destruction kills or a release takes effect:
  /// with the same serial as the last search for T, its answer is given again.
  template <class T>
  T* First(unsigned long long serial) const;
  /// Every component of type T on active objects, in scene order.
  template <class T>
  std::vector<T*> All() const;

 private:
  // Scene order: the object's creation order, then the component's.
  using Key = std::pair<unsigned long long, unsigned long long>;
  // The components of one exact class, in scene order, with their keys; a
  // released one leaves its place empty (nullptr) until the bucket is swept.
  struct Bucket {
    std::vector<Component*> items;
    std::vector<Key> keys;
    size_t empty = 0;
  };
  // The exact classes that are (or derive from) one searched type.
  struct Query {
    bool (*matches)(const Component&);
    std::vector<const Bucket*> buckets;
    // The last first found, and at which serial (none yet: the largest).
    mutable unsigned long long firstAt = ~0ull;
    mutable Component* first = nullptr;
  };

  template <class T>
  static bool Matches(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  const Query& QueryFor(std::type_index type, bool (*matches)(const Component&)) const;
  static bool Listed(const Component& c);
  static bool Before(const Component& a, const Component& b);
  static Component* FirstListed(const Bucket& bucket);
  /// Some living component of the bucket, or nullptr when it has none.
  static Component* AnyItem(const Bucket& bucket);
  static Key KeyOf(const Component& c);
  static void SortByScene(std::vector<Component*>& list);

  std::unordered_map<std::type_index, Bucket> buckets_;  // node-based: Bucket addresses are stable
  mutable std::unordered_map<std::type_index, Query> queries_;  // node-based: Query addresses are stable
  mutable std::unordered_map<bool (*)(const Component&), const Query*> byMatcher_;
  // The query found last: the same search repeated (one per badge, a frame)
  // skips the hash table and its division.
  mutable bool (*lastMatcher_)(const Component&) = nullptr;
  mutable const Query* lastQuery_ = nullptr;
};

template <class T>
T* ComponentIndex::First(unsigned long long serial) const {
  const Query& q = QueryFor(typeid(T), &Matches<T>);
  // Managers are searched for every frame, and most frames change nothing
  // a search could see.
  if (q.firstAt != serial) {
    Component* best = nullptr;
    for (const Bucket* b : q.buckets) {
      Component* c = FirstListed(*b);
      if (c && (!best || Before(*c, *best))) best = c;
    }
    q.first = best;
    q.firstAt = serial;
  }
  return ComponentCast::To<T>(q.first);
}

template <class T>
std::vector<T*> ComponentIndex::All() const {
  const Query& q = QueryFor(typeid(T), &Matches<T>);
  std::vector<Component*> found;
  for (const Bucket* b : q.buckets) {
    for (Component* c : b->items) {
      if (c && Listed(*c)) found.push_back(c);
    }
  }
  if (q.buckets.size() > 1) SortByScene(found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(ComponentCast::To<T>(c));
  return out;
}

}  // namespace hg
