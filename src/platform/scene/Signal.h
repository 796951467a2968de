#pragma once
// Typed signals: a global publish/subscribe channel per signal type.
//
//   struct LevelStartSignal : Signal<LevelStartSignal, int> {};
//   LevelStartSignal::Instance().AddListener([](int level) { ... }, 0);
//   LevelStartSignal::Instance().Dispatch(3);
//
// Listeners run in ascending sort order; listeners with equal orders run in
// the order they were added. Main thread only.
#include <boost/signals2.hpp>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/scene/Liveness.h"

namespace hg {

/// Handle of one listener; copies refer to the same listener. Dropping the
/// handle keeps the listener.
class SignalConnection {
 public:
  SignalConnection() = default;
  explicit SignalConnection(boost::signals2::connection c) : connection_(std::move(c)) {}
  /// Removes the listener; nothing when it is already gone.
  void Disconnect() { connection_.disconnect(); }
  /// True while the listener is still attached.
  bool Connected() const { return connection_.connected(); }

 private:
  boost::signals2::connection connection_;
};

template <class Derived, class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  /// The one global instance of this signal type, created on first use.
  static Derived& Instance() {
    static Derived instance;
    return instance;
  }

  /// Adds `listener`; lower `sortOrder` runs earlier, equal orders in add order.
  SignalConnection AddListener(Listener listener, int sortOrder = 0) {
    return SignalConnection(signal_.connect(sortOrder, std::move(listener)));
  }
  /// The same, but the listener is removed (never called) once `owner`
  /// expires: use for listeners that capture a component or object.
  SignalConnection AddListener(std::weak_ptr<LifeToken> owner, Listener listener, int sortOrder = 0) {
    typename SignalType::slot_type slot(std::move(listener));
    slot.track_foreign(owner);
    return SignalConnection(signal_.connect(sortOrder, slot));
  }
  /// Calls every listener attached when the dispatch begins, in sort order.
  void Dispatch(Args... args) { signal_(args...); }
  /// Number of attached listeners.
  std::size_t ListenerCount() const { return signal_.num_slots(); }
  /// Removes every listener (tests, shutdown).
  void Clear() { signal_.disconnect_all_slots(); }

 protected:
  Signal() = default;
  ~Signal() = default;

 private:
  // Single-threaded game: no locking inside the signal.
  using SignalType = typename boost::signals2::signal_type<
      void(Args...), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
  SignalType signal_;
};

}  // namespace hg
