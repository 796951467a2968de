/*
 * Implements the untyped channel on a Boost.Signals2 signal, whose integer groups serve as the
 * sort order. Boost types stay in this file behind Handle and Slots, so users of the header do not
 * include them.
 */
#include "platform/scene/Signal.h"

#include <boost/signals2.hpp>

namespace hg {

struct SignalConnection::Handle {
  boost::signals2::connection connection;
};

// Single-threaded game: no locking inside the signal.
struct SignalChannel::Slots {
  using Type = boost::signals2::signal_type<void(const void*),
                                            boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;
  Type signal;
};

void SignalConnection::Disconnect() {
  // A default-constructed connection has no handle, so this does nothing for it.
  if (handle_) handle_->connection.disconnect();
}

bool SignalConnection::Connected() const { return handle_ && handle_->connection.connected(); }

SignalChannel::SignalChannel() : slots_(std::make_unique<Slots>()) {}

// Defined here because destroying the unique_ptr needs the complete Slots type.
SignalChannel::~SignalChannel() = default;

SignalConnection SignalChannel::Connect(Listener listener, int sortOrder) {
  return SignalConnection(std::make_shared<SignalConnection::Handle>(
      SignalConnection::Handle{slots_->signal.connect(sortOrder, std::move(listener))}));
}

SignalConnection SignalChannel::Connect(std::weak_ptr<LifeToken> owner, Listener listener, int sortOrder) {
  Slots::Type::slot_type slot(std::move(listener));
  // Tracking holds the owner weakly, so the listener does not keep it alive; during a call the
  // signal locks it, so it cannot expire midway.
  slot.track_foreign(owner);
  return SignalConnection(
      std::make_shared<SignalConnection::Handle>(SignalConnection::Handle{slots_->signal.connect(sortOrder, slot)}));
}

void SignalChannel::Dispatch(const void* args) { slots_->signal(args); }

std::size_t SignalChannel::ListenerCount() const { return slots_->signal.num_slots(); }

void SignalChannel::Clear() { slots_->signal.disconnect_all_slots(); }

}  // namespace hg
