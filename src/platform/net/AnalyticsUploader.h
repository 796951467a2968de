#pragma once
// Sends the analytics outbox to the service, on a worker thread of its own
// that never blocks a frame: batches of the oldest rows as gzipped JSON over
// HTTP(S) (AnalyticsPayload), removed only once the service answered 2xx.
// A batch leaves once enough calls wait or enough time passed since the last
// one, never more often; a failure (an error status, no answer, no network)
// keeps the rows and nothing is sent until a delay that doubles up to a bound
// has passed, or longer when the service's Retry-After asks for it, however
// many new calls arrive meanwhile.
#include <atomic>
#include <chrono>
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
    /// The analytics outbox's database file (DataDir::OutboxPath).
    std::string outboxPath;
    /// A batch leaves as soon as this many calls wait...
    int batchSize = 50;
    /// ...or once this long passed since the last batch left (seconds).
    double batchSeconds = 30;
    /// The first retry waits this long (seconds); each failure doubles it up to maxRetrySeconds.
    double firstRetrySeconds = 1;
    double maxRetrySeconds = 300;
    /// A Retry-After longer than this is held to it (seconds).
    double maxRetryAfterSeconds = 3600;
    /// Whether it sends from the start (SetEnabled changes it).
    bool enabled = true;
    /// A request that takes longer than this fails (seconds).
    long timeoutSeconds = 15;
    /// The game's version, for the body and the User-Agent (empty: this build's).
    std::string appVersion;
  };
  struct Stats {
    std::int64_t posts = 0;  ///< requests made, answered or not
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
  /// At quit: sends what waits at once, without waiting for a full batch,
  /// for at most `seconds`, then stops the worker. Nothing is sent while a
  /// retry delay runs. True when the outbox was left empty.
  bool FlushAndStop(double seconds);
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  /// New rows are waiting: count them now rather than at the next timed batch.
  void Poke();
  /// The player's switch: while off nothing is sent (the flush at quit
  /// neither); on again, what waits goes as usual. On at start.
  void SetEnabled(bool enabled);
  Stats GetStats() const;
  /// `url` fit for a log: scheme, host, port and path only (no user,
  /// password, query or fragment, which may carry credentials).
  static std::string Redacted(const std::string& url);

 private:
  explicit AnalyticsUploader(Options options);
  using Clock = std::chrono::steady_clock;
  void Run();
  /// Waits until `until`, or until stopped, flushing or (with `wakeOnPoke`)
  /// poked; false once stopped.
  bool WaitUntil(Clock::time_point until, bool wakeOnPoke);
  /// The flush at quit is over (sent, failed or nothing to send).
  void FlushDone(bool empty);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool poked_ = false;
  bool enabled_ = true;
  bool flushing_ = false;
  bool flushDone_ = false;
  bool flushEmpty_ = false;
  /// The flush's end: requests made while flushing end by then.
  std::atomic<Clock::rep> flushDeadline_{0};
  std::atomic<bool> stop_{false};
  Stats stats_;
  std::thread worker_;
};

}  // namespace hg
