/*
 * Sends stored analytics rows to a web service from a background thread. Start checks the address
 * and launches Run, which loops: wait, read the oldest rows from the outbox, post them as JSON,
 * and delete them once the service answers with a 2xx status. Because deletion comes last, a batch
 * can arrive more than once but is not dropped by a failed upload. mutex_ guards the statistics
 * and the poke flag, while stop_ is atomic so that a running transfer can read it without the
 * lock. The destructor stops and joins the thread.
 */
#include "platform/net/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>

#include "platform/net/CurlLibrary.h"
#include "platform/scene/Log.h"
#include "platform/store/AnalyticsOutbox.h"

namespace hg {
namespace {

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

// Claims the whole answer as consumed; a smaller count would make curl fail the transfer. Without
// a write function curl would print the answer to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero result makes curl abandon the transfer, so the destructor need not sit out the full
// timeout. The pointer is the uploader's stop_, set in Run.
int AbortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// The batch on the wire: who sends (a random install id), how many rows the
// outbox had to drop, and the rows in order, each call as it was recorded.
std::string BatchBody(const std::string& installId, std::int64_t dropped, const std::vector<AnalyticsOutbox::Row>& rows) {
  // Nothing is escaped here: the id must hold no character that JSON would need escaped, and each
  // row's body must already be a JSON value.
  std::string body = "{\"install_id\":\"" + installId + "\",\"dropped\":" + std::to_string(dropped) + ",\"events\":[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) body += ',';
    body += "{\"seq\":" + std::to_string(rows[i].seq) + ",\"recorded_at\":" + std::to_string(rows[i].recordedAt) +
            ",\"call\":" + rows[i].body + "}";
  }
  return body + "]}";
}

}  // namespace

std::string AnalyticsUploader::Redacted(const std::string& url) {
  const CurlLibrary* curl = CurlLibrary::Get();
  // Without the parser nothing of the address can be shown safely.
  if (!curl) return "(an address not shown: " + CurlLibrary::LoadError() + ")";
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl->url());
  if (!parsed || curl->urlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(an address that does not parse)";
  // Setting a part to nullptr removes it. Scheme, host, port and path remain and do appear in
  // messages and the log.
  for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
    curl->urlSet(parsed.get(), part, nullptr, 0);
  }
  char* raw = nullptr;
  if (curl->urlGet(parsed.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK) return "(an address that does not parse)";
  std::unique_ptr<char, CurlText> text(raw);
  // The returned string is a copy made before text frees curl's buffer.
  return text.get();
}

Result<std::unique_ptr<AnalyticsUploader>> AnalyticsUploader::Start(const Options& options) {
  const CurlLibrary* curl = CurlLibrary::Get();
  if (!curl) return Fail("analytics: " + CurlLibrary::LoadError());
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl->url());
  char* scheme = nullptr;
  // With flags of 0 curl does not guess a scheme, so an address without one is refused here.
  if (!parsed || curl->urlSet(parsed.get(), CURLUPART_URL, options.url.c_str(), 0) != CURLUE_OK ||
      curl->urlGet(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return Fail("analytics address " + Redacted(options.url) + ": not an address");
  }
  const std::string schemeText = scheme;
  curl->freeText(scheme);
  if (schemeText != "http" && schemeText != "https") {
    return Fail("analytics address " + Redacted(options.url) + ": only http and https are sent to");
  }
  std::unique_ptr<AnalyticsUploader> uploader(new AnalyticsUploader(options));
  // The thread keeps a plain pointer to the uploader. That holds because the object stays in place
  // on the heap when its unique_ptr moves, and its destructor joins the thread before the members
  // go.
  uploader->worker_ = std::thread([u = uploader.get()] { u->Run(); });
  Log::Info("Analytics: uploading to " + Redacted(options.url));
  return uploader;
}

AnalyticsUploader::AnalyticsUploader(Options options) : options_(std::move(options)) {}

AnalyticsUploader::~AnalyticsUploader() {
  {
    // Setting the flag under the mutex closes the gap between the worker's check of it and its
    // going to sleep; otherwise the wake-up could be lost in between.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// The flag stays set until the next Wait, so a poke during an upload is not lost, and several
// pokes count as one. It also cuts short the pause after a failure.
void AnalyticsUploader::Poke() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  wake_.notify_all();
}

AnalyticsUploader::Stats AnalyticsUploader::GetStats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// Returns false once the uploader is stopping, which ends Run's loop. The predicate is checked
// before sleeping, so zero seconds or a pending poke returns at once, and the poke is used up
// either way.
bool AnalyticsUploader::Wait(double seconds) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop_.load() || poked_; });
  poked_ = false;
  return !stop_;
}

void AnalyticsUploader::Run() {
  // The worker's own connection: the game's stays on the game thread. It may
  // wait for the game's writes; the game never waits long for it.
  auto outbox = AnalyticsOutbox::Open(options_.storePath, {}, 2000);
  // The thread ends here for good: later pokes do nothing, and only lastError tells why.
  if (!outbox) {
    std::lock_guard lock(mutex_);
    stats_.lastError = outbox.Error();
    return;
  }
  // Start() made sure the library is there.
  const CurlLibrary& lib = *CurlLibrary::Get();
  std::unique_ptr<CURL, CurlCleanup> curl(lib.easyInit());
  std::unique_ptr<curl_slist, HeaderListCleanup> headers(lib.slistAppend(nullptr, "Content-Type: application/json"));
  double retry = options_.firstRetrySeconds;
  double wait = 0;
  while (Wait(wait)) {
    auto rows = outbox.Value()->Oldest(options_.batchSize);
    if (rows && rows.Value().empty()) {
      wait = options_.idleSeconds;
      continue;
    }
    std::string error;
    long status = 0;
    if (!rows) {
      error = rows.Error();
    } else {
      const std::string body = BatchBody(outbox.Value()->InstallId(), outbox.Value()->Dropped(), rows.Value());
      CURL* c = curl.get();
      // Clears the options but keeps open connections for reuse, which is why the options are all
      // set again for each batch.
      lib.easyReset(c);
      lib.easySetopt(c, CURLOPT_URL, options_.url.c_str());
      lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
      // Keeps curl from using signals for timeouts, which does not suit a program with several
      // threads.
      lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
      lib.easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
      // curl keeps only the pointer, so body has to outlive easyPerform below.
      lib.easySetopt(c, CURLOPT_POSTFIELDS, body.c_str());
      lib.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      lib.easySetopt(c, CURLOPT_TIMEOUT, options_.timeoutSeconds);
      lib.easySetopt(c, CURLOPT_WRITEFUNCTION, &Discard);
      // curl calls the progress function only while NOPROGRESS is 0; without this line
      // AbortWhenStopping would not run.
      lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
      lib.easySetopt(c, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
      lib.easySetopt(c, CURLOPT_XFERINFODATA, &stop_);
      const CURLcode rc = lib.easyPerform(c);
      if (rc != CURLE_OK) {
        error = lib.easyStrerror(rc);
      } else {
        lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
        // Redirects are not followed, so a 3xx answer counts as a failure too.
        if (status < 200 || status >= 300) error = "the service answered " + std::to_string(status);
      }
    }
    std::lock_guard lock(mutex_);
    // The last row's number stands for the whole batch, which relies on Oldest returning rows in
    // ascending seq. If the removal fails, the upload counts as a failure and the same rows are
    // sent again.
    if (error.empty() && outbox.Value()->RemoveUpTo(rows.Value().back().seq)) {
      ++stats_.batchesSent;
      stats_.rowsSent += static_cast<std::int64_t>(rows.Value().size());
      retry = options_.firstRetrySeconds;
      wait = 0;  // more may be waiting
    } else {
      ++stats_.failures;
      stats_.lastError = error.empty() ? outbox.Value()->LastError() : error;
      // The pause doubles with each failure in a row up to the maximum, and a success resets it. A
      // first pause of 5 and a maximum of 60 give 5, 10, 20, 40, 60, 60.
      wait = retry;
      retry = std::min(retry * 2, options_.maxRetrySeconds);
    }
  }
}

}  // namespace hg
