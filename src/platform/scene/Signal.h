#pragma once
// Typed signals: a global publish/subscribe channel per signal type.
//
//   struct LevelStartSignal : Signal<LevelStartSignal, int> {};
//   LevelStartSignal::Instance().AddListener([](int level) { ... }, 0);
//   LevelStartSignal::Instance().Dispatch(3);
//
// Listeners run in ascending sort order; listeners with equal orders run in
// the order they were added. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/scene/Liveness.h"

namespace hg {

/// Handle of one listener; copies refer to the same listener. Dropping the
/// handle keeps the listener.
class SignalConnection {
 public:
  SignalConnection() = default;
  /// Removes the listener; nothing when it is already gone.
  void Disconnect();
  /// True while the listener is still attached.
  bool Connected() const;

 private:
  friend class SignalChannel;
  struct Handle;
  explicit SignalConnection(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}

  std::shared_ptr<Handle> handle_;
};

/// The untyped listener list behind every Signal type: a dispatch hands each
/// listener the address of its packed arguments.
class SignalChannel {
 public:
  using Listener = std::function<void(const void* args)>;

  SignalChannel();
  ~SignalChannel();
  SignalChannel(const SignalChannel&) = delete;
  SignalChannel& operator=(const SignalChannel&) = delete;

  /// Adds `listener`; lower `sortOrder` runs earlier, equal orders in add order.
  SignalConnection Connect(Listener listener, int sortOrder);
  /// The same, removed (never called) once `owner` expires.
  SignalConnection Connect(std::weak_ptr<LifeToken> owner, Listener listener, int sortOrder);
  /// Calls every listener attached when the dispatch begins with `args`.
  void Dispatch(const void* args);
  /// Number of attached listeners.
  std::size_t ListenerCount() const;
  /// Removes every listener.
  void Clear();

 private:
  struct Slots;
  std::unique_ptr<Slots> slots_;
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
    return channel_.Connect(Unpacking(std::move(listener)), sortOrder);
  }
  /// The same, but the listener is removed (never called) once `owner`
  /// expires: use for listeners that capture a component or object.
  SignalConnection AddListener(std::weak_ptr<LifeToken> owner, Listener listener, int sortOrder = 0) {
    return channel_.Connect(std::move(owner), Unpacking(std::move(listener)), sortOrder);
  }
  /// Calls every listener attached when the dispatch begins, in sort order.
  void Dispatch(Args... args) {
    Packed packed(args...);
    channel_.Dispatch(&packed);
  }
  /// Number of attached listeners.
  std::size_t ListenerCount() const { return channel_.ListenerCount(); }
  /// Removes every listener (tests, shutdown).
  void Clear() { channel_.Clear(); }

 protected:
  Signal() = default;
  ~Signal() = default;

 private:
  // Each listener gets the dispatch's arguments as lvalues, one after the other.
  using Packed = std::tuple<Args&...>;
  static SignalChannel::Listener Unpacking(Listener listener) {
    return [listener = std::move(listener)](const void* args) { std::apply(listener, *static_cast<const Packed*>(args)); };
  }

  SignalChannel channel_;
};

}  // namespace hg
