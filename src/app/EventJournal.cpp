/*
 * Writes one JSON line for each game event, analytics call and haptic request the session reports.
 * Open hooks the journal into those three sources, each callback builds a line stamped with scene
 * time and frame, and Write appends it to the file. The destructor unhooks all three through the
 * session, which must therefore outlive the journal.
 */
#include "app/EventJournal.h"

#include "app/GameSession.h"
#include "platform/scene/JsonValue.h"

namespace hg {
namespace {

OrderedJsonValue Line(const Scene& scene, const char* kind) {
  OrderedJsonValue j = OrderedJsonValue::object();
  j["time"] = scene.Time().time;
  j["frame"] = scene.Time().frame;
  j["kind"] = kind;
  return j;
}

// An indent of -1 keeps a record on one line, and the replace handler substitutes invalid UTF-8
// instead of throwing.
std::string Text(const OrderedJsonValue& j) { return j.dump(-1, ' ', false, OrderedJsonValue::error_handler_t::replace); }

}  // namespace

Result<std::unique_ptr<EventJournal>> EventJournal::Open(const std::string& path, GameSession& session) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Fail("cannot write the journal " + path);
  std::unique_ptr<EventJournal> journal(new EventJournal(session, std::move(out)));
  // The callbacks keep this raw pointer, which stays valid when ownership moves to the caller
  // because the journal itself does not move.
  EventJournal* j = journal.get();
  journal->feedId_ = session.Events().Subscribe([j](const GameEvent& e) { j->Game(e); });
  journal->analyticsSink_ = session.Analytics().AddSink([j](const std::string& json) { j->Analytics(json); });
  session.HapticsHub().SetListener([j](HapticKind kind) { j->Haptics(kind); });
  return journal;
}

EventJournal::~EventJournal() {
  session_.Events().Unsubscribe(feedId_);
  session_.Analytics().RemoveSink(analyticsSink_);
  session_.HapticsHub().SetListener({});
  out_.flush();
}

void EventJournal::Write(const std::string& line) {
  // A plain newline does not force a flush, so recent lines may sit in the buffer until the
  // destructor.
  out_ << line << '\n';
}

void EventJournal::Analytics(const std::string& json) {
  auto line = Line(session_.GetScene(), "analytics");
  // Parsed so that the call is nested as JSON rather than quoted as a string.
  line["call"] = OrderedJsonValue::parse(json);
  Write(Text(line));
}

void EventJournal::Haptics(HapticKind kind) {
  auto line = Line(session_.GetScene(), "haptics");
  line["request"] = kind == HapticKind::ShortPulse ? "short_pulse" : kind == HapticKind::Light ? "light" : "standard";
  Write(Text(line));
}

void EventJournal::Game(const GameEvent& event) {
  auto line = Line(session_.GetScene(), "game");
  line["event"] = ToString(event.kind);
  // Empty or zero fields are left out, while amount is written even at 0; a reader must take a
  // missing wood or level as 0.
  if (!event.subject.empty()) line["subject"] = event.subject;
  line["amount"] = event.amount;
  if (event.wood != 0) line["wood"] = event.wood;
  if (event.level != 0) line["level"] = event.level;
  if (event.cause != KillCause::None) line["cause"] = ToString(event.cause);
  if (!event.reason.empty()) line["reason"] = event.reason;
  line["position"] = {event.position.x, event.position.y, event.position.z};
  Write(Text(line));
}

}  // namespace hg
