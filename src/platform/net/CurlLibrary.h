#pragma once
// libcurl, loaded when analytics first need it rather than with the game:
// most runs send nothing, and the library with its TLS, Kerberos and LDAP
// dependencies would otherwise sit in every run's memory. Holds the
// entry points the uploader calls; the library stays loaded until exit.
#include <curl/curl.h>

#include <string>

namespace hg {

class CurlLibrary {
 public:
  /// The loaded library, its global set-up done (once, thread-safe), or
  /// nullptr when it cannot be loaded or lacks an entry point; then
  /// LoadError() says why. Loads on the first call only.
  static const CurlLibrary* Get();
  /// Why Get() gave nullptr (empty when it did not).
  static const std::string& LoadError();

  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_reset) easyReset = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_free) freeText = nullptr;

 private:
  CurlLibrary() = default;
  /// Loads the library, resolves every entry point and runs its global
  /// set-up; nullptr with `error` set when any step fails.
  static const CurlLibrary* Open(std::string& error);
  /// Where Open's error is kept.
  static std::string& LoadErrorText();
};

}  // namespace hg
