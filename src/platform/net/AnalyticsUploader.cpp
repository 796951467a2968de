/*
 * Drains the analytics outbox from one worker thread: Run counts the waiting rows, decides whether
 * a batch is due, POSTs it through libcurl and then removes it or sets a retry delay. Start checks
 * the address and launches that thread. The other public calls talk to it through flags guarded by
 * mutex_ and signalled on wake_, which Run reads afresh at the top of each pass. A quit is a
 * handshake on the same condition variable: FlushAndStop raises flushing_, the worker answers
 * through FlushDone, and then stop_ ends the loop and the thread is joined.
 */
#include "platform/net/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>

#include "platform/net/AnalyticsPayload.h"
#include "platform/net/CurlLibrary.h"
#include "platform/scene/Log.h"
#include "platform/store/AnalyticsOutbox.h"

namespace hg {
namespace {

// These deleters call through the loaded library, so their pointers may be filled only after Get()
// gave one. A unique_ptr skips its deleter when it holds null.
struct CurlCleanup {
  void operator()(CURL* curl) const { CurlLibrary::Get()->easyCleanup(curl); }
};
struct HeaderListCleanup {
  void operator()(curl_slist* list) const { CurlLibrary::Get()->slistFreeAll(list); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { CurlLibrary::Get()->urlCleanup(url); }
};
struct CurlText {
  void operator()(char* text) const { CurlLibrary::Get()->freeText(text); }
};

// Claims the whole answer as consumed: a smaller number would make libcurl fail the transfer, and
// with no callback it would write the body to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl calls this during a transfer, and a nonzero result aborts it. That lets a stop cut an
// upload short rather than wait for its timeout.
int AbortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

// Parses the address, clears the private parts and has libcurl put the rest together again, so a
// path /a with the query k=1 is shown as /a alone. Text that does not parse is not echoed, not
// even in part.
std::string AnalyticsUploader::Redacted(const std::string& url) {
  const CurlLibrary* curl = CurlLibrary::Get();
  // Without the parser nothing of the address can be shown safely.
  if (!curl) return "(an address not shown: " + CurlLibrary::LoadError() + ")";
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl->url());
  if (!parsed || curl->urlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(an address that does not parse)";
  for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
    // Setting a part to null removes it.
    curl->urlSet(parsed.get(), part, nullptr, 0);
  }
  char* raw = nullptr;
  if (curl->urlGet(parsed.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK) return "(an address that does not parse)";
  std::unique_ptr<char, CurlText> text(raw);
  return text.get();
}

Result<std::unique_ptr<AnalyticsUploader>> AnalyticsUploader::Start(const Options& options) {
  const CurlLibrary* curl = CurlLibrary::Get();
  if (!curl) return Fail("analytics: " + CurlLibrary::LoadError());
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl->url());
  char* scheme = nullptr;
  // With no flags set, libcurl does not guess a missing scheme, so an address without one fails
  // here.
  if (!parsed || curl->urlSet(parsed.get(), CURLUPART_URL, options.url.c_str(), 0) != CURLUE_OK ||
      curl->urlGet(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return Fail("analytics address " + Redacted(options.url) + ": not an address");
  }
  // Copied first, because the text belongs to libcurl and is freed on the next line.
  const std::string schemeText = scheme;
  curl->freeText(scheme);
  if (schemeText != "http" && schemeText != "https") {
    return Fail("analytics address " + Redacted(options.url) + ": only http and https are sent to");
  }
  std::unique_ptr<AnalyticsUploader> uploader(new AnalyticsUploader(options));
  // The raw pointer stays good when the unique_ptr is moved to the caller: the object itself does
  // not move, and its destructor joins the thread.
  uploader->worker_ = std::thread([u = uploader.get()] { u->Run(); });
  Log::Info("Analytics: uploading to " + Redacted(options.url));
  return uploader;
}

AnalyticsUploader::AnalyticsUploader(Options options) : options_(std::move(options)) {
  if (options_.appVersion.empty()) options_.appVersion = HG_VERSION;
  enabled_ = options_.enabled;
}

// Also runs after FlushAndStop, when the thread is already joined and joinable() is false. stop_
// is set under the mutex so that the worker cannot miss it between testing its condition and going
// to sleep.
AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool AnalyticsUploader::FlushAndStop(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  bool empty = false;
  {
    std::unique_lock lock(mutex_);
    // Stored before flushing_ is raised, so a worker that sees the flag finds the deadline in
    // place. It is an atomic tick count because the worker reads it without the mutex.
    flushDeadline_ = deadline.time_since_epoch().count();
    flushing_ = true;
    wake_.notify_all();
    wake_.wait_until(lock, deadline, [&] { return flushDone_; });
    // When the wait times out, flushDone_ is still false and the result is false. Setting stop_
    // then aborts a request still under way, which keeps the join short.
    empty = flushDone_ && flushEmpty_;
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  return empty;
}

// Ends the flush for both sides: the caller wakes, and Run's `flushing` turns false on its next
// pass, so the flush is answered once.
void AnalyticsUploader::FlushDone(bool empty) {
  {
    std::lock_guard lock(mutex_);
    flushDone_ = true;
    flushEmpty_ = empty;
  }
  wake_.notify_all();
}

void AnalyticsUploader::Poke() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  wake_.notify_all();
}

void AnalyticsUploader::SetEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
    // While switched off the worker sleeps in day-long waits, and the poke is what wakes it to
    // read the new setting.
    poked_ = true;
  }
  wake_.notify_all();
}

AnalyticsUploader::Stats AnalyticsUploader::GetStats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// True means only that the caller should look again: time ran out, a poke came or a flush began. A
// poke that arrives during an upload stays set and ends the next poke-aware wait at once.
bool AnalyticsUploader::WaitUntil(Clock::time_point until, bool wakeOnPoke) {
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, until, [&] { return stop_.load() || (flushing_ && !flushDone_) || (wakeOnPoke && poked_); });
  if (wakeOnPoke) poked_ = false;
  return !stop_;
}

void AnalyticsUploader::Run() {
  // The worker's own connection to the outbox's own file: the game appends
  // through another, and the saves are in another file altogether.
  auto opened = AnalyticsOutbox::Open(options_.outboxPath, {}, 2000);
  if (!opened) {
    std::lock_guard lock(mutex_);
    stats_.lastError = opened.Error();
    flushDone_ = true;
    return;
  }
  AnalyticsOutbox& outbox = *opened.Value();
  // Start() made sure the library is there.
  const CurlLibrary& lib = *CurlLibrary::Get();
  std::unique_ptr<CURL, CurlCleanup> curl(lib.easyInit());
  // Built once and used for each request. libcurl keeps only the pointer, so the list must outlive
  // the transfers.
  curl_slist* list = lib.slistAppend(nullptr, "Content-Type: application/json");
  list = lib.slistAppend(list, "Content-Encoding: gzip");
  std::unique_ptr<curl_slist, HeaderListCleanup> headers(list);
  const std::string userAgent = AnalyticsPayload::UserAgent(options_.appVersion);
  auto span = [](double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  };
  // Doubles with each failure and returns to the start after a success: with the defaults 1, 2, 4
  // and so on to 256, then 300 seconds.
  double retry = options_.firstRetrySeconds;
  Clock::time_point retryAt{};               // nothing is sent before this (a failure's delay)
  Clock::time_point lastPost = Clock::now();  // the timed batch counts from here
  // Each wait is followed by `continue`, so stop, the switch and the flush are read again before
  // anything is sent.
  for (;;) {
    bool flushing, enabled;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      flushing = flushing_ && !flushDone_;
      enabled = enabled_;
    }
    const auto now = Clock::now();
    if (!enabled) {
      if (flushing) {
        FlushDone(false);
        continue;
      }
      if (!WaitUntil(now + std::chrono::hours(24), true)) return;
      continue;
    }
    if (now < retryAt) {
      // A quit does not wait out the delay: what is left goes next run.
      if (flushing) {
        FlushDone(false);
        continue;
      }
      // Pokes are ignored here, so new calls cannot shorten the delay. Their flag is kept for a
      // later wait.
      if (!WaitUntil(retryAt, false)) return;
      continue;
    }
    if (flushing) outbox.Flush();
    const std::int64_t waiting = outbox.Count();
    // A count of -1 is not taken for empty. It counts as due below, so the read is tried and an
    // error from it gets the usual retry delay.
    if (waiting <= 0 && waiting != -1) {
      if (flushing) {
        FlushDone(true);
        continue;
      }
      if (!WaitUntil(now + span(options_.batchSeconds), true)) return;
      continue;
    }
    // With 50 rows and 30 seconds, 12 rows waiting 10 seconds after the last post sleep 20 more,
    // unless a poke brings a recount that reaches 50. A flush makes any number due, pass after
    // pass, until the count is zero.
    const bool due = flushing || waiting >= options_.batchSize || waiting == -1 || now >= lastPost + span(options_.batchSeconds);
    if (!due) {
      if (!WaitUntil(lastPost + span(options_.batchSeconds), true)) return;
      continue;
    }
    auto rows = outbox.Oldest(options_.batchSize);
    std::string error;
    long status = 0;
    curl_off_t retryAfter = 0;
    if (!rows) {
      error = rows.Error();
    } else if (rows.Value().empty()) {
      continue;
    } else {
      const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
      // "Delete my statistics" in the game draws a new id through the game's connection.
      outbox.ReloadInstallId();
      const std::string body = AnalyticsPayload::Gzip(AnalyticsPayload::Body(
          {options_.appVersion, AnalyticsPayload::Platform(), outbox.InstallId(), outbox.Dropped(), wall.count()}, rows.Value()));
      long timeoutMs = options_.timeoutSeconds * 1000;
      if (flushing) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Clock::time_point(Clock::duration(flushDeadline_.load())) - Clock::now());
        // A flush with 4 seconds left cuts a 15000 ms timeout to 4000. The floor is 1 because
        // libcurl reads 0 as no timeout at all.
        timeoutMs = std::clamp<long>(static_cast<long>(left.count()), 1, timeoutMs);
      }
      CURL* c = curl.get();
      // Clears the options of the last request but keeps open connections, which the next one can
      // reuse.
      lib.easyReset(c);
      lib.easySetopt(c, CURLOPT_URL, options_.url.c_str());
      lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect is never followed: the service's address is the only place the calls go.
      lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
      // Keeps libcurl from using signals for timeouts, which would affect the whole process from
      // this thread.
      lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
      lib.easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
      lib.easySetopt(c, CURLOPT_USERAGENT, userAgent.c_str());
      // Not copied by libcurl, so `body` must live until the transfer ends. The size is given
      // because compressed bytes can contain zeros.
      lib.easySetopt(c, CURLOPT_POSTFIELDS, body.data());
      lib.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      lib.easySetopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
      lib.easySetopt(c, CURLOPT_WRITEFUNCTION, &Discard);
      // The progress callback is called only while progress is switched on.
      lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
      lib.easySetopt(c, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
      lib.easySetopt(c, CURLOPT_XFERINFODATA, &stop_);
      // Taken before the request, so the batch interval runs from start to start and failed
      // attempts count too.
      lastPost = Clock::now();
      // An empty body means compression failed. No request is made, and the code merely leads into
      // the error branch.
      const CURLcode rc = body.empty() ? CURLE_WRITE_ERROR : lib.easyPerform(c);
      if (rc != CURLE_OK) {
        error = body.empty() ? "the batch could not be compressed" : lib.easyStrerror(rc);
      } else {
        lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300) {
          error = "the service answered " + std::to_string(status);
          lib.easyGetinfo(c, CURLINFO_RETRY_AFTER, &retryAfter);
        }
      }
    }
    std::lock_guard lock(mutex_);
    if (rows && !rows.Value().empty()) ++stats_.posts;
    // An empty error means the rows were read and there is at least one, so back() is valid. If
    // the removal fails, the batch counts as failed even after a 2xx answer.
    if (error.empty() && outbox.RemoveUpTo(rows.Value().back().seq)) {
      ++stats_.batchesSent;
      stats_.rowsSent += static_cast<std::int64_t>(rows.Value().size());
      retry = options_.firstRetrySeconds;
      retryAt = {};
    } else {
      ++stats_.failures;
      stats_.lastError = error.empty() ? outbox.LastError() : error;
      const double asked = std::min(static_cast<double>(std::max<curl_off_t>(retryAfter, 0)), options_.maxRetryAfterSeconds);
      // The longer delay wins: with `retry` at 4, a Retry-After of 120 waits 120 seconds, and 7200
      // is held to 3600 by default. The doubling below goes by `retry` alone, so a long request
      // from the service does not inflate later delays.
      retryAt = Clock::now() + span(std::max(retry, asked));
      retry = std::min(retry * 2, options_.maxRetrySeconds);
    }
  }
}

}  // namespace hg
