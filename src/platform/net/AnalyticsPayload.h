#pragma once
// What one POST to the analytics service carries, as docs/analytics-schema.json
// describes it: who sends (schema and app version, platform, install id), how
// many calls the outbox had to drop, and each call as an event with its
// session, name, parameters and the time the game recorded it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/AnalyticsOutbox.h"

namespace hg {

class AnalyticsPayload {
 public:
  /// Raised whenever the shape of the body changes.
  static constexpr int kSchemaVersion = 1;

  struct Sender {
    std::string appVersion;
    std::string platform;
    std::string installId;
    std::int64_t dropped = 0;
    std::int64_t sentAt = 0;  ///< milliseconds since 1970 (wall clock)
  };

  /// The JSON body for `rows` (oldest first). A row whose call is not JSON
  /// (never written by this game) is left out of the body, not sent broken.
  static std::string Body(const Sender& sender, const std::vector<AnalyticsOutbox::Row>& rows);
  /// "linux-x86_64", "android-arm64", ...: the system and the processor this build is for.
  static std::string Platform();
  /// The User-Agent the uploader sends: "Hearthguard/VERSION (PLATFORM)".
  static std::string UserAgent(const std::string& appVersion);
  /// `text` compressed as a gzip member (RFC 1952); empty when zlib fails.
  static std::string Gzip(const std::string& text);
};

}  // namespace hg
