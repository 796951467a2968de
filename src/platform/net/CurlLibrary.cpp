/*
 * Looks the library up by name at run time and fills one static table of function pointers from
 * it. Get() runs Open through a static initializer, so its result is kept for good: a failed load
 * is not tried again. Open leaves its message in the string behind LoadErrorText(), and
 * LoadError() calls Get() first, so it can be asked before anything else has loaded the library.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

namespace hg {
namespace {

// F is deduced from the field, which gives dlsym's untyped address its signature. Only the first
// missing name is put in error; later misses leave it.
template <typename F>
bool Resolve(void* handle, const char* name, F& into, std::string& error) {
  into = reinterpret_cast<F>(dlsym(handle, name));
  if (!into && error.empty()) error = std::string(HG_CURL_SONAME) + " has no " + name;
  return into != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(std::string& error) {
  // Never closed: the handle lives as long as the entry points taken from it.
  void* handle = dlopen(HG_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "cannot load " + std::string(HG_CURL_SONAME) + (why ? std::string(": ") + why : std::string());
    return nullptr;
  }
  static CurlLibrary c;
  bool ok = Resolve(handle, "curl_global_init", c.globalInit, error);
  // &= does not short-circuit, so the remaining names are still looked up after a miss.
  ok &= Resolve(handle, "curl_easy_init", c.easyInit, error);
  ok &= Resolve(handle, "curl_easy_reset", c.easyReset, error);
  ok &= Resolve(handle, "curl_easy_setopt", c.easySetopt, error);
  ok &= Resolve(handle, "curl_easy_perform", c.easyPerform, error);
  ok &= Resolve(handle, "curl_easy_getinfo", c.easyGetinfo, error);
  ok &= Resolve(handle, "curl_easy_strerror", c.easyStrerror, error);
  ok &= Resolve(handle, "curl_easy_cleanup", c.easyCleanup, error);
  ok &= Resolve(handle, "curl_slist_append", c.slistAppend, error);
  ok &= Resolve(handle, "curl_slist_free_all", c.slistFreeAll, error);
  ok &= Resolve(handle, "curl_url", c.url, error);
  ok &= Resolve(handle, "curl_url_set", c.urlSet, error);
  ok &= Resolve(handle, "curl_url_get", c.urlGet, error);
  ok &= Resolve(handle, "curl_url_cleanup", c.urlCleanup, error);
  ok &= Resolve(handle, "curl_free", c.freeText, error);
  if (!ok) return nullptr;
  // Called through the table, so it must come after the check that every pointer was found.
  if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = std::string(HG_CURL_SONAME) + ": its global set-up failed";
    return nullptr;
  }
  return &c;
}

// Built once under the static's lock, so the library's global set-up (not
// thread-safe) runs exactly once, before any uploader's worker uses it.
const CurlLibrary* CurlLibrary::Get() {
  static const CurlLibrary* library = Open(LoadErrorText());
  return library;
}

const std::string& CurlLibrary::LoadError() {
  Get();
  return LoadErrorText();
}

std::string& CurlLibrary::LoadErrorText() {
  static std::string error;
  return error;
}

}  // namespace hg
