#include "platform/net/AnalyticsUploader.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SchemaCheck.h"
#include "platform/store/AnalyticsOutbox.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

// Waits for work on the uploader's thread; the bound only keeps a broken
// build from hanging, it is not a speed requirement.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// One answer of the loopback service.
struct Answer {
  int status = 200;
  std::string retryAfter;  // a Retry-After header when not empty
};

// A request as the service received it (httplib undoes the gzip).
struct Received {
  std::string body;
  std::string encoding;
  std::string userAgent;
};

// A loopback analytics service: answers each batch with the next answer of
// its script (200 once the script is used up) and keeps what it accepted.
class LoopbackService {
 public:
  explicit LoopbackService(std::vector<Answer> answers = {}, int holdMs = 0) : answers_(std::move(answers)) {
    server_.Post("/collect", [this, holdMs](const httplib::Request& request, httplib::Response& response) {
      if (holdMs) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      std::lock_guard lock(mutex_);
      const Answer answer = next_ < answers_.size() ? answers_[next_++] : Answer{};
      ++requests_;
      if (answer.status == 200) {
        accepted_.push_back({request.body, request.get_header_value("Content-Encoding"), request.get_header_value("User-Agent")});
      }
      if (!answer.retryAfter.empty()) response.set_header("Retry-After", answer.retryAfter);
      response.status = answer.status;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackService() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  std::vector<Received> Accepted() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<Answer> answers_;
  size_t next_ = 0;
  int requests_ = 0;
  std::vector<Received> accepted_;
};

class AnalyticsUploaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hg_uploader_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto outbox = AnalyticsOutbox::Open(Path(), {}, 1000);
    ASSERT_TRUE(outbox) << outbox.Error();
    outbox_ = std::move(outbox).Value();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path() const { return (dir_ / "analytics.sqlite").string(); }
  AnalyticsUploader::Options Options(const std::string& url) const {
    AnalyticsUploader::Options o;
    o.url = url;
    o.outboxPath = Path();
    o.batchSize = 2;
    o.batchSeconds = 0.01;
    o.firstRetrySeconds = 0.01;
    o.maxRetrySeconds = 0.05;
    o.timeoutSeconds = 5;
    o.appVersion = "1.2.3";
    return o;
  }
  void AppendCalls(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const std::string call = "{\"service\":\"metrics\",\"call\":\"ReportEvent\",\"name\":\"level_start\",\"params\":{\"level_number\":" +
                               std::to_string(i) + "}}";
      ASSERT_TRUE(outbox_->Append(call, 1000 + i));
    }
  }
  static nlohmann::json Schema() {
    std::ifstream in(std::string(HG_TEST_ASSETS_DIR) + "/../docs/analytics-schema.json");
    return nlohmann::json::parse(in);
  }
  // The level numbers a batch carried, in order.
  static std::vector<int> Levels(const nlohmann::json& body) {
    std::vector<int> levels;
    for (const auto& event : body["events"]) {
      if (event["params"].contains("level_number")) levels.push_back(event["params"]["level_number"]);
    }
    return levels;
  }
  fs::path dir_;
  std::unique_ptr<AnalyticsOutbox> outbox_;
};

TEST_F(AnalyticsUploaderTest, BatchesFollowTheSchemaArriveInOrderOnceEachAndLeaveTheOutbox) {
  LoopbackService service;
  AppendCalls(1, 5);
  // A progression call and one recorded by an older game, without a session.
  ASSERT_TRUE(outbox_->Append("{\"service\":\"progression\",\"call\":\"Progression\",\"status\":\"Start\",\"name\":\"Level 1\"}", 2000));
  auto uploader = AnalyticsUploader::Start(Options(service.Url()));
  ASSERT_TRUE(uploader) << uploader.Error();
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 0; }));
  const auto accepted = service.Accepted();
  ASSERT_EQ(accepted.size(), 3u) << "batches of two";
  const nlohmann::json schema = Schema();
  std::vector<int> levels;
  for (const auto& request : accepted) {
    EXPECT_EQ(request.encoding, "gzip");
    EXPECT_EQ(request.userAgent.rfind("Hearthguard/1.2.3 (", 0), 0u) << request.userAgent;
    const auto body = nlohmann::json::parse(request.body);
    const auto errors = test::SchemaCheck::Errors(schema, body);
    EXPECT_TRUE(errors.empty()) << errors.front() << "\n" << request.body;
    EXPECT_EQ(body["install_id"], outbox_->InstallId());
    EXPECT_EQ(body["app_version"], "1.2.3");
    for (int level : Levels(body)) levels.push_back(level);
  }
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5}));
  const auto first = nlohmann::json::parse(accepted[0].body)["events"][0];
  EXPECT_EQ(first["seq"], 1);
  EXPECT_EQ(first["session_id"], outbox_->SessionId());
  EXPECT_EQ(first["client_time"], 1001);
  EXPECT_EQ(first["name"], "level_start");
  const auto progression = nlohmann::json::parse(accepted[2].body)["events"][1];
  EXPECT_EQ(progression["name"], "Level 1");
  EXPECT_EQ(progression["params"], nlohmann::json({{"status", "Start"}}));

  AppendCalls(6, 6);  // later calls follow once poked
  uploader.Value()->Poke();
  ASSERT_TRUE(Eventually([&] { return service.Accepted().size() == 4; }));
  EXPECT_EQ(Levels(nlohmann::json::parse(service.Accepted()[3].body)), std::vector<int>{6});
  // The service has the batch before the uploader has heard its answer.
  EXPECT_TRUE(Eventually([&] { return uploader.Value()->GetStats().rowsSent == 7; }));
}

TEST_F(AnalyticsUploaderTest, AFullBatchLeavesAtOnceTheRestWaitsForItsTimeOrTheQuit) {
  LoopbackService service;
  AppendCalls(1, 120);
  auto options = Options(service.Url());
  options.batchSize = 50;
  options.batchSeconds = 3600;
  auto uploader = AnalyticsUploader::Start(options);
  ASSERT_TRUE(uploader);
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 20; }));
  for (int i = 0; i < 30; ++i) uploader.Value()->Poke();  // fewer than a batch: pokes send nothing
  EXPECT_EQ(service.Requests(), 2);
  EXPECT_TRUE(uploader.Value()->FlushAndStop(5));
  EXPECT_EQ(outbox_->Count(), 0);
  ASSERT_EQ(service.Accepted().size(), 3u);
  EXPECT_EQ(Levels(nlohmann::json::parse(service.Accepted()[2].body)).size(), 20u);
}

TEST_F(AnalyticsUploaderTest, SwitchedOffNothingIsSentNotEvenAtQuitAndANewIdentityIsSentOnceBackOn) {
  LoopbackService service;
  AppendCalls(1, 4);
  auto options = Options(service.Url());
  options.enabled = false;
  auto uploader = AnalyticsUploader::Start(options);
  ASSERT_TRUE(uploader);
  for (int i = 0; i < 20; ++i) uploader.Value()->Poke();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a batch sent anyway would show by now
  EXPECT_EQ(service.Requests(), 0);

  // The player deletes their statistics, records more, and switches sending back on.
  ASSERT_TRUE(outbox_->Forget());
  AppendCalls(5, 6);
  uploader.Value()->SetEnabled(true);
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 0; }));
  const auto last = nlohmann::json::parse(service.Accepted().back().body);
  EXPECT_EQ(last["install_id"], outbox_->InstallId());
  EXPECT_EQ(Levels(last), (std::vector<int>{5, 6}));

  uploader.Value()->SetEnabled(false);
  AppendCalls(7, 7);
  const int sent = service.Requests();
  EXPECT_FALSE(uploader.Value()->FlushAndStop(5));
  EXPECT_EQ(service.Requests(), sent) << "the quit's flush sends nothing either";
}

TEST_F(AnalyticsUploaderTest, AnErrorAnswerKeepsTheRowsUntilTheServiceAcceptsThem) {
  LoopbackService service(std::vector<Answer>{{500, ""}, {503, ""}});
  AppendCalls(1, 2);
  auto uploader = AnalyticsUploader::Start(Options(service.Url()));
  ASSERT_TRUE(uploader);
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 0; }));
  EXPECT_EQ(service.Requests(), 3) << "two refusals, then the same batch again";
  ASSERT_EQ(service.Accepted().size(), 1u);
  EXPECT_EQ(Levels(nlohmann::json::parse(service.Accepted()[0].body)), (std::vector<int>{1, 2}));
  EXPECT_EQ(uploader.Value()->GetStats().failures, 2);
}

// After a refusal nothing is sent until the delay has passed, however many
// calls arrive and poke the uploader, and a quit does not wait it out.
struct DelayCase {
  const char* name;
  Answer refusal;
  double firstRetrySeconds;
};

class AnalyticsUploaderDelay : public AnalyticsUploaderTest, public ::testing::WithParamInterface<DelayCase> {};

INSTANTIATE_TEST_SUITE_P(Refusals, AnalyticsUploaderDelay,
                         ::testing::Values(DelayCase{"OwnBackoff", {500, ""}, 3600},
                                           DelayCase{"RetryAfterSeconds", {503, "3600"}, 0.01},
                                           DelayCase{"RetryAfterDate", {429, "Fri, 31 Dec 2100 23:59:59 GMT"}, 0.01}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AnalyticsUploaderDelay, NothingIsSentBeforeTheDelayHasPassed) {
  LoopbackService service({GetParam().refusal});
  AppendCalls(1, 2);
  auto options = Options(service.Url());
  options.firstRetrySeconds = GetParam().firstRetrySeconds;
  auto uploader = AnalyticsUploader::Start(options);
  ASSERT_TRUE(uploader);
  ASSERT_TRUE(Eventually([&] { return uploader.Value()->GetStats().failures == 1; }));
  for (int i = 3; i < 200; ++i) {
    AppendCalls(i, i);
    uploader.Value()->Poke();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a retry that came too soon would show by now
  EXPECT_FALSE(uploader.Value()->FlushAndStop(5));
  EXPECT_EQ(service.Requests(), 1);
  EXPECT_EQ(outbox_->Count(), 199);
}

TEST_F(AnalyticsUploaderTest, AServiceThatIsDownKeepsTheRowsAndIsTriedAgain) {
  std::string url;
  {
    LoopbackService gone;  // a port that nobody listens on any more
    url = gone.Url();
  }
  AppendCalls(1, 3);
  auto uploader = AnalyticsUploader::Start(Options(url));
  ASSERT_TRUE(uploader);
  ASSERT_TRUE(Eventually([&] { return uploader.Value()->GetStats().failures >= 3; }));
  EXPECT_EQ(outbox_->Count(), 3);
  EXPECT_FALSE(uploader.Value()->GetStats().lastError.empty());
}

TEST_F(AnalyticsUploaderTest, TheFlushAtQuitGivesUpOnAServiceThatDoesNotAnswerInTime) {
  LoopbackService slow({}, 2000);
  AppendCalls(1, 1);
  auto options = Options(slow.Url());
  options.batchSeconds = 3600;
  auto uploader = AnalyticsUploader::Start(options);
  ASSERT_TRUE(uploader);
  EXPECT_FALSE(uploader.Value()->FlushAndStop(0.2));
  EXPECT_EQ(outbox_->Count(), 1) << "kept for the next run";
}

TEST(AnalyticsUploaderAddress, OnlyHttpIsSentToAndLogsNeverShowCredentials) {
  EXPECT_EQ(AnalyticsUploader::Redacted("https://user:secret@example.com:8443/v1/collect?key=abc#x"),
            "https://example.com:8443/v1/collect");
  AnalyticsUploader::Options fileOptions;
  fileOptions.url = "file:///etc/passwd";
  fileOptions.outboxPath = "/tmp/x.sqlite";
  auto file = AnalyticsUploader::Start(fileOptions);
  ASSERT_FALSE(file);
  EXPECT_NE(file.Error().find("only http and https"), std::string::npos);
  AnalyticsUploader::Options badOptions = fileOptions;
  badOptions.url = "https://user:secret@exa mple.com/";
  auto bad = AnalyticsUploader::Start(badOptions);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.Error().find("secret"), std::string::npos) << bad.Error();
}

}  // namespace
}  // namespace hg
