#include "platform/net/AnalyticsUploader.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// A loopback analytics service: answers each batch with the next status of
// its script (200 once the script is used up) and keeps what it accepted.
class LoopbackService {
 public:
  explicit LoopbackService(std::vector<int> statuses = {}) : statuses_(std::move(statuses)) {
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      const int status = next_ < statuses_.size() ? statuses_[next_++] : 200;
      ++requests_;
      if (status == 200) accepted_.push_back(request.body);
      response.status = status;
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
  std::vector<std::string> Accepted() {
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
  std::vector<int> statuses_;
  size_t next_ = 0;
  int requests_ = 0;
  std::vector<std::string> accepted_;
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
  std::string Path() const { return (dir_ / "prefs.sqlite").string(); }
  AnalyticsUploader::Options Options(const std::string& url) const {
    AnalyticsUploader::Options o;
    o.url = url;
    o.storePath = Path();
    o.batchSize = 2;
    o.firstRetrySeconds = 0.01;
    o.maxRetrySeconds = 0.05;
    o.idleSeconds = 0.01;
    o.timeoutSeconds = 5;
    return o;
  }
  void AppendCalls(int from, int to) {
    for (int i = from; i <= to; ++i) ASSERT_TRUE(outbox_->Append("{\"n\":" + std::to_string(i) + "}", 1000 + i));
  }
  fs::path dir_;
  std::unique_ptr<AnalyticsOutbox> outbox_;
};

TEST_F(AnalyticsUploaderTest, BatchesArriveInOrderOnceEachAndLeaveTheOutbox) {
  LoopbackService service;
  AppendCalls(1, 5);
  auto uploader = AnalyticsUploader::Start(Options(service.Url()));
  ASSERT_TRUE(uploader) << uploader.Error();
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 0; }));
  const auto accepted = service.Accepted();
  ASSERT_EQ(accepted.size(), 3u) << "batches of two";
  const std::string id = outbox_->InstallId();
  EXPECT_EQ(accepted[0], "{\"install_id\":\"" + id + "\",\"dropped\":0,\"events\":[{\"seq\":1,\"recorded_at\":1001,"
                         "\"call\":{\"n\":1}},{\"seq\":2,\"recorded_at\":1002,\"call\":{\"n\":2}}]}");
  EXPECT_NE(accepted[2].find("\"call\":{\"n\":5}"), std::string::npos);

  AppendCalls(6, 6);  // later calls follow once poked
  uploader.Value()->Poke();
  ASSERT_TRUE(Eventually([&] { return service.Accepted().size() == 4; }));
  EXPECT_NE(service.Accepted()[3].find("\"seq\":6"), std::string::npos);
  // The service has the batch before the uploader has heard its answer.
  EXPECT_TRUE(Eventually([&] { return uploader.Value()->GetStats().rowsSent == 6; }));
}

TEST_F(AnalyticsUploaderTest, AnErrorAnswerKeepsTheRowsUntilTheServiceAcceptsThem) {
  LoopbackService service({500, 503});
  AppendCalls(1, 2);
  auto uploader = AnalyticsUploader::Start(Options(service.Url()));
  ASSERT_TRUE(uploader);
  ASSERT_TRUE(Eventually([&] { return outbox_->Count() == 0; }));
  EXPECT_EQ(service.Requests(), 3) << "two refusals, then the same batch again";
  ASSERT_EQ(service.Accepted().size(), 1u);
  EXPECT_NE(service.Accepted()[0].find("\"seq\":1"), std::string::npos);
  EXPECT_EQ(uploader.Value()->GetStats().failures, 2);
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

TEST(AnalyticsUploaderAddress, OnlyHttpIsSentToAndLogsNeverShowCredentials) {
  EXPECT_EQ(AnalyticsUploader::Redacted("https://user:secret@example.com:8443/v1/collect?key=abc#x"),
            "https://example.com:8443/v1/collect");
  auto file = AnalyticsUploader::Start({"file:///etc/passwd", "/tmp/x.sqlite"});
  ASSERT_FALSE(file);
  EXPECT_NE(file.Error().find("only http and https"), std::string::npos);
  auto bad = AnalyticsUploader::Start({"https://user:secret@exa mple.com/", "/tmp/x.sqlite"});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.Error().find("secret"), std::string::npos) << bad.Error();
}

}  // namespace
}  // namespace hg
