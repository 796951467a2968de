#include "platform/scene/ComponentIndex.h"

#include <algorithm>

#include "platform/scene/CloseEmptyPlaces.h"
#include "platform/scene/SceneObject.h"

namespace hg {

bool ComponentIndex::Listed(const Component& c) {
  const SceneObject& o = *c.object_;
  return o.Alive() && o.ActiveInHierarchy();
}

bool ComponentIndex::Before(const Component& a, const Component& b) {
  auto oa = a.object_->sceneOrder_, ob = b.object_->sceneOrder_;
  return oa != ob ? oa < ob : a.sceneOrder_ < b.sceneOrder_;
}

void ComponentIndex::SortByScene(std::vector<Component*>& list) {
  std::sort(list.begin(), list.end(), [](const Component* a, const Component* b) { return Before(*a, *b); });
}

Component* ComponentIndex::FirstListed(const Bucket& bucket) {
  for (Component* c : bucket.items) {
    if (c && Listed(*c)) return c;
  }
  return nullptr;
}

Component* ComponentIndex::AnyItem(const Bucket& bucket) {
  if (bucket.items.size() == bucket.empty) return nullptr;
  for (Component* c : bucket.items) {
    if (c) return c;
  }
  return nullptr;
}

ComponentIndex::Key ComponentIndex::KeyOf(const Component& c) { return {c.object_->sceneOrder_, c.sceneOrder_}; }

void ComponentIndex::Add(Component& component) {
  Bucket& bucket = buckets_[typeid(component)];
  const bool wasEmpty = bucket.items.size() == bucket.empty;
  // Usually the newest of all; a component added later to an older object
  // goes before the components of younger objects.
  const Key key = KeyOf(component);
  auto at = std::upper_bound(bucket.keys.begin(), bucket.keys.end(), key);
  const auto i = at - bucket.keys.begin();
  bucket.keys.insert(at, key);
  bucket.items.insert(bucket.items.begin() + i, &component);
  if (!wasEmpty) return;
  // A class seen for the first time (or again after all its components died):
  // the searches made so far learn whether it answers them.
  for (auto& [type, query] : queries_) {
    if (std::find(query.buckets.begin(), query.buckets.end(), &bucket) != query.buckets.end()) continue;
    if (query.matches(component)) query.buckets.push_back(&bucket);
  }
}

void ComponentIndex::RemoveDead(const std::vector<const Component*>& dead) {
  // A component is listed only in the bucket of its own class, found there by
  // its scene order without reading the living (a crowd's agents lie all
  // over the heap). Its place stays empty until a quarter of the bucket is.
  for (const Component* c : dead) {
    auto it = buckets_.find(typeid(*c));
    if (it == buckets_.end()) continue;
    Bucket& bucket = it->second;
    auto at = std::lower_bound(bucket.keys.begin(), bucket.keys.end(), KeyOf(*c));
    const auto i = static_cast<size_t>(at - bucket.keys.begin());
    if (i == bucket.items.size() || bucket.items[i] != c) continue;
    bucket.items[i] = nullptr;
    if (++bucket.empty * 4 <= bucket.items.size()) continue;
    CloseEmptyPlaces(bucket.items, bucket.keys);
    bucket.empty = 0;
  }
}

const ComponentIndex::Query& ComponentIndex::QueryFor(std::type_index type, bool (*matches)(const Component&)) const {
  // A type's name is hashed and compared as a string; the matcher's address
  // is one per searched type and found by a pointer compare, so searches made
  // every frame skip the name. (Two copies of a matcher, one per shared
  // library, would each find the same query by name once.)
  if (matches == lastMatcher_) return *lastQuery_;
  if (auto known = byMatcher_.find(matches); known != byMatcher_.end()) {
    lastMatcher_ = matches;
    lastQuery_ = known->second;
    return *lastQuery_;
  }
  auto it = queries_.find(type);
  if (it == queries_.end()) {
    Query q{matches, {}};
    for (const auto& [t, bucket] : buckets_) {
      if (const Component* any = AnyItem(bucket); any && matches(*any)) q.buckets.push_back(&bucket);
    }
    it = queries_.emplace(type, std::move(q)).first;
  }
  byMatcher_.emplace(matches, &it->second);
  return it->second;
}

}  // namespace hg
