/*
 * Stands in front of three clients (progression, metrics and social): each call is passed on to
 * the client it belongs to and also told to the sinks as one line of JSON. Call starts the object
 * with the service and call names, the method adds its own fields, Text makes it a string and Tell
 * hands it out. The clients are called whether or not there are sinks.
 */
#include "app/ObservedAnalytics.h"

#include "platform/scene/JsonValue.h"

namespace hg {
namespace {

OrderedJsonValue Call(const char* service, const char* call) {
  OrderedJsonValue j = OrderedJsonValue::object();
  j["service"] = service;
  j["call"] = call;
  return j;
}

OrderedJsonValue Params(const EventParams& params) {
  // An object keeps the parameters' order as written (ordered JSON).
  OrderedJsonValue p = OrderedJsonValue::object();
  for (const auto& [name, value] : params) {
    // The value is a variant; visiting it stores the type it really holds, so a number stays a
    // number in the JSON. If a name came twice, the later value would replace the earlier one.
    std::visit([&, &key = name](const auto& v) { p[key] = v; }, value);
  }
  return p;
}

// Bytes that are not UTF-8 become U+FFFD rather than an exception.
std::string Text(const OrderedJsonValue& j) { return j.dump(-1, ' ', false, OrderedJsonValue::error_handler_t::replace); }

}  // namespace

ObservedAnalytics::ObservedAnalytics(std::shared_ptr<ProgressionClient> progression,
                                     std::shared_ptr<MetricsClient> metrics, std::shared_ptr<SocialClient> social)
    : progression_(std::move(progression)), metrics_(std::move(metrics)), social_(std::move(social)) {}

int ObservedAnalytics::AddSink(Sink sink) {
  // Ids count up and are not reused after a removal, so an old id cannot remove a sink that was
  // added later.
  sinks_.emplace_back(nextSink_, std::move(sink));
  return nextSink_++;
}

void ObservedAnalytics::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void ObservedAnalytics::Tell(const std::string& json) const {
  // Sinks run in the order they were added. A sink must not add or remove sinks during the call,
  // as that would change the list while this loop walks it.
  for (const auto& [id, sink] : sinks_) sink(json);
}

// The progression client's start; the overload with two callbacks belongs to the social client.
void ObservedAnalytics::Initialise() {
  progression_->Initialise();
  Tell(Text(Call("progression", "Initialise")));
}

void ObservedAnalytics::Progression(ProgressionStatus status, const std::string& name) {
  progression_->Progression(status, name);
  auto j = Call("progression", "Progression");
  // Any status other than Start is written as "Complete", so a new status would need its own text
  // here.
  j["status"] = status == ProgressionStatus::Start ? "Start" : "Complete";
  j["name"] = name;
  Tell(Text(j));
}

void ObservedAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
  // The client comes first, so sinks hear of the event only after the client's call has returned.
  metrics_->ReportEvent(name, params);
  auto j = Call("metrics", "ReportEvent");
  j["name"] = name;
  j["params"] = Params(params);
  Tell(Text(j));
}

void ObservedAnalytics::Flush() {
  metrics_->Flush();
  Tell(Text(Call("metrics", "Flush")));
}

void ObservedAnalytics::Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) {
  // Written down before the client runs: an SDK may finish (and call back) at once.
  Tell(Text(Call("social", "Initialise")));
  social_->Initialise(std::move(onInitialised), std::move(onVisibility));
}

void ObservedAnalytics::ActivateApp() {
  social_->ActivateApp();
  Tell(Text(Call("social", "ActivateApp")));
}

void ObservedAnalytics::LogAppEvent(const std::string& name, const EventParams& params) {
  social_->LogAppEvent(name, params);
  auto j = Call("social", "LogAppEvent");
  j["name"] = name;
  j["params"] = Params(params);
  Tell(Text(j));
}

}  // namespace hg
