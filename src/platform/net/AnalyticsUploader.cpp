#include "platform/net/AnalyticsUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "platform/scene/Log.h"
#include "platform/store/AnalyticsOutbox.h"

namespace hg {
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlText {
  void operator()(char* text) const { curl_free(text); }
};

void GlobalInit() {
  // curl's global set-up is not thread-safe; it runs once, before any worker.
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

int AbortWhenStopping(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// The batch on the wire: who sends (a random install id), how many rows the
// outbox had to drop, and the rows in order, each call as it was recorded.
std::string BatchBody(const std::string& installId, std::int64_t dropped, const std::vector<AnalyticsOutbox::Row>& rows) {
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
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(an address that does not parse)";
  for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
    curl_url_set(parsed.get(), part, nullptr, 0);
  }
  char* raw = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK) return "(an address that does not parse)";
  std::unique_ptr<char, CurlText> text(raw);
  return text.get();
}

Result<std::unique_ptr<AnalyticsUploader>> AnalyticsUploader::Start(const Options& options) {
  GlobalInit();
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
  char* scheme = nullptr;
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, options.url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
    return Fail("analytics address " + Redacted(options.url) + ": not an address");
  }
  const std::string schemeText = scheme;
  curl_free(scheme);
  if (schemeText != "http" && schemeText != "https") {
    return Fail("analytics address " + Redacted(options.url) + ": only http and https are sent to");
  }
  std::unique_ptr<AnalyticsUploader> uploader(new AnalyticsUploader(options));
  uploader->worker_ = std::thread([u = uploader.get()] { u->Run(); });
  Log::Info("Analytics: uploading to " + Redacted(options.url));
  return uploader;
}

AnalyticsUploader::AnalyticsUploader(Options options) : options_(std::move(options)) {}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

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
  if (!outbox) {
    std::lock_guard lock(mutex_);
    stats_.lastError = outbox.Error();
    return;
  }
  std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  std::unique_ptr<curl_slist, HeaderListCleanup> headers(curl_slist_append(nullptr, "Content-Type: application/json"));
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
      curl_easy_reset(c);
      curl_easy_setopt(c, CURLOPT_URL, options_.url.c_str());
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      curl_easy_setopt(c, CURLOPT_TIMEOUT, options_.timeoutSeconds);
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &AbortWhenStopping);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stop_);
      const CURLcode rc = curl_easy_perform(c);
      if (rc != CURLE_OK) {
        error = curl_easy_strerror(rc);
      } else {
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300) error = "the service answered " + std::to_string(status);
      }
    }
    std::lock_guard lock(mutex_);
    if (error.empty() && outbox.Value()->RemoveUpTo(rows.Value().back().seq)) {
      ++stats_.batchesSent;
      stats_.rowsSent += static_cast<std::int64_t>(rows.Value().size());
      retry = options_.firstRetrySeconds;
      wait = 0;  // more may be waiting
    } else {
      ++stats_.failures;
      stats_.lastError = error.empty() ? outbox.Value()->LastError() : error;
      wait = retry;
      retry = std::min(retry * 2, options_.maxRetrySeconds);
    }
  }
}

}  // namespace hg
