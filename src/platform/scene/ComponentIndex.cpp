#include "platform/scene/ComponentIndex.h"

#include <algorithm>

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
    if (Listed(*c)) return c;
  }
  return nullptr;
}

void ComponentIndex::Add(Component& component) {
  Bucket& bucket = buckets_[typeid(component)];
  bool wasEmpty = bucket.items.empty();
  // Usually the newest of all; a component added later to an older object
  // goes before the components of younger objects.
  auto at = std::upper_bound(bucket.items.begin(), bucket.items.end(), &component,
                             [](const Component* a, const Component* b) { return Before(*a, *b); });
  bucket.items.insert(at, &component);
  if (!wasEmpty) return;
  // A class seen for the first time (or again after all its components died):
  // the searches made so far learn whether it answers them.
  for (auto& [type, query] : queries_) {
    if (std::find(query.buckets.begin(), query.buckets.end(), &bucket) != query.buckets.end()) continue;
    if (query.matches(component)) query.buckets.push_back(&bucket);
  }
}

void ComponentIndex::RemoveDead(const std::vector<const Component*>& dead) {
  // A component is listed only in the bucket of its own class: the buckets
  // of the classes that lost one are swept, the rest are left as they are.
  // A sweep compares addresses, so a large bucket (a crowd's agents) is read
  // as one run of pointers, not component by component.
  std::vector<const Component*> sorted(dead);
  std::sort(sorted.begin(), sorted.end());
  std::vector<Bucket*> swept;
  for (const Component* c : dead) {
    auto it = buckets_.find(typeid(*c));
    if (it == buckets_.end() || std::find(swept.begin(), swept.end(), &it->second) != swept.end()) continue;
    swept.push_back(&it->second);
    std::erase_if(it->second.items,
                  [&](const Component* item) { return std::binary_search(sorted.begin(), sorted.end(), item); });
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
      if (!bucket.items.empty() && matches(*bucket.items.front())) q.buckets.push_back(&bucket);
    }
    it = queries_.emplace(type, std::move(q)).first;
  }
  byMatcher_.emplace(matches, &it->second);
  return it->second;
}

}  // namespace hg
