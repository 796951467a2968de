// libcurl comes into the process only when analytics are sent: a run that
// never starts an uploader does not carry it (nor its TLS and directory
// libraries) in memory.
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace hg {
namespace {

TEST(CurlLibraryTest, LoadedOnFirstUseOnlyAndThenComplete) {
  EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "libcurl was loaded with the program";
  const CurlLibrary* curl = CurlLibrary::Get();
  ASSERT_NE(curl, nullptr) << CurlLibrary::LoadError();
  EXPECT_TRUE(CurlLibrary::LoadError().empty());
  void* loaded = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  if (loaded) dlclose(loaded);  // drops only the reference this test took
  EXPECT_EQ(CurlLibrary::Get(), curl) << "loaded again";
  // The entry points taken work together: an address parses and gives its host.
  CURLU* url = curl->url();
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(curl->urlSet(url, CURLUPART_URL, "https://example.invalid/collect", 0), CURLUE_OK);
  char* host = nullptr;
  ASSERT_EQ(curl->urlGet(url, CURLUPART_HOST, &host, 0), CURLUE_OK);
  EXPECT_STREQ(host, "example.invalid");
  curl->freeText(host);
  curl->urlCleanup(url);
}

}  // namespace
}  // namespace hg
