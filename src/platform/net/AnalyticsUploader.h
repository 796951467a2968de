#pragma once
// Sends the analytics outbox to the service, on a worker thread of its own
// that never blocks a frame: batches of the oldest rows as JSON over HTTP(S),
// removed only once the service answered 2xx; a failure (an error status,
// no answer, no network) keeps the rows and is retried after a delay that
// doubles up to a bound.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scene/Result.h"

namespace hg {

class AnalyticsUploader {
 public:
  struct Options {
    /// http:// or https:// address the batches are POSTed to.
    std::string url;
    /// The preference store's database file, where the outbox lives.
    std::string storePath;
    int batchSize = 100;
    /// The first retry waits this long (seconds); each failure doubles it up to maxRetrySeconds.
    double firstRetrySeconds = 1;
    double maxRetrySeconds = 300;
    /// With nothing to send, the outbox is looked at again after this long (or at Poke()).
    double idleSeconds = 30;
    /// A request that takes longer than this fails (seconds).
    long timeoutSeconds = 15;
  };
  struct Stats {
    std::int64_t batchesSent = 0;
    std::int64_t rowsSent = 0;
    std::int64_t failures = 0;
    std::string lastError;
  };

  /// Checks the address and starts the worker. Fails on an address that is
  /// not http(s) or on an outbox that cannot be opened.
  static Result<std::unique_ptr<AnalyticsUploader>> Start(const Options& options);
  /// Stops the worker (an upload under way is abandoned; its rows stay).
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  /// New rows are waiting: look now rather than at the next idle check.
  void Poke();
  Stats GetStats() const;
  /// `url` fit for a log: scheme, host, port and path only (no user,
  /// password, query or fragment, which may carry credentials).
  static std::string Redacted(const std::string& url);

 private:
  explicit AnalyticsUploader(Options options);
  void Run();
  /// Waits up to `seconds` or until poked or stopped; false once stopped.
  bool Wait(double seconds);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool poked_ = false;
  std::atomic<bool> stop_{false};
  Stats stats_;
  std::thread worker_;
};

}  // namespace hg
