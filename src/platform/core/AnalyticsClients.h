#pragma once
// The outside analytics services the game reports to, behind interfaces:
// progression analytics, event metrics and the social network's SDK.
// Headless hosts and tests use the recording clients below.
#include <functional>
#include <map>
#include <string>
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

}  // namespace hg
