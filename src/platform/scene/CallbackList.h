#pragma once
// A multicast list of callbacks. Subscribing appends; unsubscribing removes
// the most recently added equal entry (same target, same handler); a raise
// calls the entries present when it began, in subscription order. A callback
// whose target component has been destroyed is skipped, never called.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/scene/Liveness.h"

namespace hg {

template <class... Args>
class CallbackList {
 public:
  /// Appends `handler` of `target` (a Component or SceneObject, or anything
  /// with WeakToken()); the same handler subscribed twice runs twice.
  template <class T>
  void Subscribe(T* target, void (T::*handler)(Args...)) {
    entries_.push_back(MakeEntry(target, handler));
  }
  /// Removes the most recently added equal entry; nothing when there is none.
  template <class T>
  void Unsubscribe(T* target, void (T::*handler)(Args...)) {
    Key key = MakeKey(target, handler);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// Appends a free callback that lives as long as `owner` (a weak token).
  /// `id` makes it removable with Unsubscribe(owner token, id).
  void Subscribe(std::weak_ptr<LifeToken> owner, const void* id, std::function<void(Args...)> fn) {
    entries_.push_back(Entry{Key{id, typeid(void), {}}, std::move(owner), std::move(fn)});
  }
  void Unsubscribe(const void* id) {
    Key key{id, typeid(void), {}};
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// Calls every entry present now, in order, skipping destroyed targets.
  void Raise(Args... args) const {
    if (entries_.empty()) return;
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.owner.expired()) continue;
      e.fn(args...);
    }
  }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Key {
    const void* target;
    std::type_index type;
    std::array<unsigned char, 2 * sizeof(void*)> method;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::weak_ptr<LifeToken> owner;
    std::function<void(Args...)> fn;
  };

  template <class T>
  static Key MakeKey(T* target, void (T::*handler)(Args...)) {
    Key k{target, typeid(T), {}};
    static_assert(sizeof(handler) <= sizeof(k.method), "member pointer larger than expected");
    std::memcpy(k.method.data(), &handler, sizeof(handler));
    return k;
  }
  template <class T>
  static Entry MakeEntry(T* target, void (T::*handler)(Args...)) {
    return Entry{MakeKey(target, handler), target->WeakToken(),
                 [target, handler](Args... a) { (target->*handler)(a...); }};
  }

  std::vector<Entry> entries_;
};

}  // namespace hg
