#pragma once
// A scene service that passes GameEvents to listeners outside the game
// (sound, the balance report, the journal). Emit() is cheap when nobody
// listens; a scene without the service emits nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/GameEvent.h"

namespace hg {

class Scene;

class GameEventFeed {
 public:
  using Listener = std::function<void(const GameEvent&)>;
  /// Adds a listener; the returned id removes it. Listeners run in the order added.
  std::uint64_t Subscribe(Listener listener);
  /// Removes the listener with `id`; nothing when it is not there.
  void Unsubscribe(std::uint64_t id);
  /// Calls every listener present now with `event`.
  void Publish(const GameEvent& event) const;

  /// Publishes on the feed registered as a service of `scene`, if any.
  static void Emit(const Scene& scene, const GameEvent& event);
  /// Publishes on the current scene's feed (for plain models that hold no scene).
  static void Emit(const GameEvent& event);

 private:
  std::vector<std::pair<std::uint64_t, Listener>> listeners_;
  std::uint64_t nextId_ = 1;
};

}  // namespace hg
