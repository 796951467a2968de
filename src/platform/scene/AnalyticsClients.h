#pragma once
// The outside analytics services the game reports to, behind interfaces:
// progression analytics, event metrics and the social network's SDK.
// Headless hosts and tests use the recording clients below.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hg {

enum class ProgressionStatus { Start, Complete };

class ProgressionClient {
 public:
  virtual ~ProgressionClient() = default;
  virtual void Initialise() = 0;
  /// One progression event ("Level 3", Start or Complete).
  virtual void Progression(ProgressionStatus status, const std::string& name) = 0;
};

/// A custom event parameter value: an int or a string.
using EventValue = std::variant<int, std::string>;
/// Parameters in insertion order.
using EventParams = std::vector<std::pair<std::string, EventValue>>;

class MetricsClient {
 public:
  virtual ~MetricsClient() = default;
  virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
  /// Sends the buffered events now.
  virtual void Flush() = 0;
};

class SocialClient {
 public:
  virtual ~SocialClient() = default;
  virtual bool IsInitialised() const = 0;
  /// Starts the SDK; `onInitialised` when done, `onVisibility(shown)` when
  /// the SDK's own screens hide or show the game.
  virtual void Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, const EventParams& params) = 0;
};

/// Records everything it is told, in order.
class RecordingProgressionClient final : public ProgressionClient {
 public:
  struct Event {
    ProgressionStatus status;
    std::string name;
    bool operator==(const Event&) const = default;
  };
  void Initialise() override { ++initialised; }
  void Progression(ProgressionStatus status, const std::string& name) override { events.push_back({status, name}); }
  int initialised = 0;
  std::vector<Event> events;
};

/// One call a recording client received. Clients that share one journal show
/// the order of deliveries across services.
struct AnalyticsCall {
  /// "metrics.ReportEvent", "metrics.Flush", "social.Initialise",
  /// "social.ActivateApp" or "social.LogAppEvent".
  std::string operation;
  std::string name;  // event name; empty for calls without one
  EventParams params;
  bool operator==(const AnalyticsCall&) const = default;
};
using AnalyticsJournal = std::vector<AnalyticsCall>;

/// Records every report and flush into its journal, in order.
class RecordingMetricsClient final : public MetricsClient {
 public:
  /// `journal` may be shared with other recording clients; never null.
  explicit RecordingMetricsClient(std::shared_ptr<AnalyticsJournal> journal = std::make_shared<AnalyticsJournal>())
      : journal(std::move(journal)) {}
  void ReportEvent(const std::string& name, const EventParams& params) override {
    journal->push_back({"metrics.ReportEvent", name, params});
  }
  void Flush() override { journal->push_back({"metrics.Flush", {}, {}}); }
  std::shared_ptr<AnalyticsJournal> journal;
};

/// Records every call into its journal. Initialisation stays pending until
/// FinishInitialise (or ends at once with `initialiseAtOnce`), as an SDK's would.
class RecordingSocialClient final : public SocialClient {
 public:
  /// `journal` may be shared with other recording clients; never null.
  explicit RecordingSocialClient(std::shared_ptr<AnalyticsJournal> journal = std::make_shared<AnalyticsJournal>())
      : journal(std::move(journal)) {}
  bool IsInitialised() const override { return initialised; }
  void Initialise(std::function<void()> onInitialised, std::function<void(bool)> onVisibility) override {
    journal->push_back({"social.Initialise", {}, {}});
    onInitialised_ = std::move(onInitialised);
    onVisibility_ = std::move(onVisibility);
    if (initialiseAtOnce) FinishInitialise(true);
  }
  void ActivateApp() override { journal->push_back({"social.ActivateApp", {}, {}}); }
  void LogAppEvent(const std::string& name, const EventParams& params) override {
    journal->push_back({"social.LogAppEvent", name, params});
  }

  /// Ends a pending initialisation: sets IsInitialised to `success`, then
  /// runs the completion callback given to Initialise (if any).
  void FinishInitialise(bool success) {
    initialised = success;
    if (onInitialised_) onInitialised_();
  }
  /// The SDK's own screens show (true) or hide (false) the game: runs the
  /// visibility callback given to Initialise (if any).
  void SetGameShown(bool shown) {
    if (onVisibility_) onVisibility_(shown);
  }

  bool initialised = false;
  bool initialiseAtOnce = false;
  std::shared_ptr<AnalyticsJournal> journal;

 private:
  std::function<void()> onInitialised_;
  std::function<void(bool)> onVisibility_;
};

}  // namespace hg
