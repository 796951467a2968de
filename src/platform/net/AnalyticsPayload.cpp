/*
 * Turns outbox rows into the bytes of one upload and names the sender for the request headers.
 * Body passes each stored call through Event, which reshapes it into one JSON event, and gathers
 * the results under the sender's fields. Gzip is a separate step that the caller applies to Body's
 * text. No state is kept between calls.
 */
#include "platform/net/AnalyticsPayload.h"

#include <zlib.h>

#include <nlohmann/json.hpp>

namespace hg {
namespace {

using Json = nlohmann::ordered_json;

// One outbox row as the service reads it. The call's own fields say which
// client it went to; the event name is the call's name, or the call itself
// for calls without one (Initialise, ActivateApp, Flush).
bool Event(const AnalyticsOutbox::Row& row, Json& event) {
  // Exceptions are switched off, so broken text yields a discarded value and costs only its own
  // row, not the batch.
  Json call = Json::parse(row.body, nullptr, false);
  if (call.is_discarded() || !call.is_object()) return false;
  event = Json::object();
  event["seq"] = row.seq;
  event["session_id"] = row.sessionId.empty() ? Json(nullptr) : Json(row.sessionId);
  event["client_time"] = row.recordedAt;
  event["service"] = call.value("service", "");
  event["call"] = call.value("call", "");
  const auto name = call.find("name");
  event["name"] = name != call.end() && name->is_string() ? *name : event["call"];
  Json params = Json::object();
  if (auto p = call.find("params"); p != call.end() && p->is_object()) params = *p;
  // The status travels among the parameters and replaces a parameter that is itself called
  // "status".
  if (auto status = call.find("status"); status != call.end()) params["status"] = *status;
  event["params"] = std::move(params);
  return true;
}

}  // namespace

std::string AnalyticsPayload::Body(const Sender& sender, const std::vector<AnalyticsOutbox::Row>& rows) {
  Json body = Json::object();
  body["schema_version"] = kSchemaVersion;
  body["app_version"] = sender.appVersion;
  body["platform"] = sender.platform;
  body["install_id"] = sender.installId;
  body["sent_at"] = sender.sentAt;
  body["dropped"] = sender.dropped;
  Json events = Json::array();
  for (const auto& row : rows) {
    Json event;
    // A skipped row leaves no gap marker. The uploader removes by the last row's seq, not by the
    // events that made it into the body.
    if (Event(row, event)) events.push_back(std::move(event));
  }
  body["events"] = std::move(events);
  // Compact output. Invalid UTF-8 in a string becomes the replacement character, where the default
  // handler would throw.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Chosen at compile time. Android is tested before Linux because its compilers define __linux__ as
// well.
std::string AnalyticsPayload::Platform() {
#if defined(__ANDROID__)
  std::string system = "android";
#elif defined(__linux__)
  std::string system = "linux";
#elif defined(__APPLE__)
  std::string system = "apple";
#elif defined(_WIN32)
  std::string system = "windows";
#else
  std::string system = "unknown";
#endif
#if defined(__x86_64__)
  return system + "-x86_64";
#elif defined(__aarch64__)
  return system + "-arm64";
#elif defined(__arm__)
  return system + "-arm";
#elif defined(__i386__)
  return system + "-x86";
#else
  return system;
#endif
}

std::string AnalyticsPayload::UserAgent(const std::string& appVersion) {
  return "Hearthguard/" + appVersion + " (" + Platform() + ")";
}

std::string AnalyticsPayload::Gzip(const std::string& text) {
  z_stream z{};
  // 15 + 16: the largest window, with a gzip header and trailer instead of zlib's.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Sized for the worst case up front, so a single deflate call can finish the stream.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // Empty can stand for failure because even empty text gives a gzip header and trailer.
  return rc == Z_STREAM_END ? out : std::string();
}

}  // namespace hg
