#pragma once
// Stands between the game and its three analytics clients: every call goes
// on to the client as before, and is also written down as one JSON object
// (service, call, names and values in their order) for whoever keeps it:
// the durable outbox and the run's journal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AnalyticsClients.h"

namespace hg {

class ObservedAnalytics final : public ProgressionClient, public MetricsClient, public SocialClient {
 public:
  /// Receives each call as JSON text, e.g. {"service":"progression","call":"Progression","status":"Start","name":"Level 1"}.
  using Sink = std::function<void(const std::string& json)>;

  /// Every client must be given (never null).
  ObservedAnalytics(std::shared_ptr<ProgressionClient> progression, std::shared_ptr<MetricsClient> metrics,
                    std::shared_ptr<SocialClient> social);
  /// Sinks run in the order added, after the client has had the call; the
  /// returned id removes the sink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  // ProgressionClient
  void Initialise() override;
  void Progression(ProgressionStatus status, const std::string& name) override;
  // MetricsClient
  void ReportEvent(const std::string& name, const EventParams& params) override;
  void Flush() override;
  // SocialClient
  bool IsInitialised() const override { return social_->IsInitialised(); }
  void Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, const EventParams& params) override;

 private:
  void Tell(const std::string& json) const;

  std::shared_ptr<ProgressionClient> progression_;
  std::shared_ptr<MetricsClient> metrics_;
  std::shared_ptr<SocialClient> social_;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSink_ = 1;
};

}  // namespace hg
