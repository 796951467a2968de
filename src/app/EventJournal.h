#pragma once
// The run's journal (--events-out FILE): one JSON object a line, in the order
// things happened, each with the game time (seconds) and frame: analytics
// calls ("kind":"analytics"), haptics requests ("kind":"haptics") and the
// village's events from the feed ("kind":"game": kills by cause, warrior
// deaths, trades, constructions and upgrades, refused taps with the
// reason the player was given, ...).
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameEvent.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Result.h"

namespace hg {

class GameSession;

class EventJournal {
 public:
  /// Opens `path` for writing (replacing it) and listens to `session` from
  /// now on. Fails when the file cannot be made. The session must outlive it.
  static Result<std::unique_ptr<EventJournal>> Open(const std::string& path, GameSession& session);
  ~EventJournal();
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  /// False once a write has failed (the file is full, say).
  bool Good() const { return static_cast<bool>(out_); }

  // One line each; public so the session's observers can hand them over.
  void Analytics(const std::string& json);
  void Haptics(HapticKind kind);
  void Game(const GameEvent& event);

 private:
  EventJournal(GameSession& session, std::ofstream out) : session_(session), out_(std::move(out)) {}
  void Write(const std::string& line);

  GameSession& session_;
  std::ofstream out_;
  std::uint64_t feedId_ = 0;
  int analyticsSink_ = 0;
};

}  // namespace hg
