// libcurl is loaded when the first request is made, not when ticklet
// starts. Its dependency tree (TLS, LDAP, RTMP, SSH, IDN, HTTP/2, Kerberos…)
// is two dozen shared objects, about half of the process's start-up time;
// help, version, --new and the failures before any request never need it.
//
// This file defines the libcurl functions the HTTP client calls. Each one
// looks the real function up in libcurl.so.4, opened on first use, and
// forwards to it. The executable is not linked against libcurl at all.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <string>

#include "fatal.h"

namespace {

void* curl_library() {
  static void* const handle = [] {
    void* opened = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr)
      internal_failure(std::string("failed to create http client: ") + dlerror());
    return opened;
  }();
  return handle;
}

template <class Function>
Function curl_function(const char* name) {
  void* symbol = dlsym(curl_library(), name);
  if (symbol == nullptr) {
    internal_failure(std::string("failed to create http client: libcurl has no ") + name);
  }
  return reinterpret_cast<Function>(symbol);
}

using AnyFunction = void (*)();

}  // namespace

// Defines `name` with the given parameter list, forwarding to libcurl's own.
#define TICKLET_FORWARD(result, name, parameters, arguments)             \
  result name parameters {                                               \
    static const auto real = curl_function<result(*) parameters>(#name); \
    return real arguments;                                               \
  }

extern "C" {

TICKLET_FORWARD(CURLcode, curl_global_init, (long flags), (flags))
TICKLET_FORWARD(curl_version_info_data*, curl_version_info, (CURLversion version), (version))
TICKLET_FORWARD(void, curl_free, (void* pointer), (pointer))

TICKLET_FORWARD(CURL*, curl_easy_init, (void), ())
TICKLET_FORWARD(void, curl_easy_cleanup, (CURL * easy), (easy))
TICKLET_FORWARD(const char*, curl_easy_strerror, (CURLcode code), (code))

TICKLET_FORWARD(CURLM*, curl_multi_init, (void), ())
TICKLET_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi))
TICKLET_FORWARD(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy))
TICKLET_FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy))
TICKLET_FORWARD(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running))
TICKLET_FORWARD(CURLMcode, curl_multi_poll,
                (CURLM * multi, struct curl_waitfd* extra, unsigned int count, int timeout_ms,
                 int* ready),
                (multi, extra, count, timeout_ms, ready))
TICKLET_FORWARD(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued))
TICKLET_FORWARD(const char*, curl_multi_strerror, (CURLMcode code), (code))

TICKLET_FORWARD(struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* line),
                (list, line))
TICKLET_FORWARD(void, curl_slist_free_all, (struct curl_slist * list), (list))

TICKLET_FORWARD(CURLU*, curl_url, (void), ())
TICKLET_FORWARD(void, curl_url_cleanup, (CURLU * url), (url))
TICKLET_FORWARD(CURLUcode, curl_url_set,
                (CURLU * url, CURLUPart part, const char* content, unsigned int flags),
                (url, part, content, flags))
TICKLET_FORWARD(CURLUcode, curl_url_get,
                (CURLU * url, CURLUPart part, char** content, unsigned int flags),
                (url, part, content, flags))
TICKLET_FORWARD(const char*, curl_url_strerror, (CURLUcode code), (code))

// The variadic two take exactly one further argument, whose type libcurl
// itself derives from the option's number range.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
  using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
  static const auto real = curl_function<Setopt>("curl_easy_setopt");
  va_list arguments;
  va_start(arguments, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = real(easy, option, va_arg(arguments, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = real(easy, option, va_arg(arguments, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = real(easy, option, va_arg(arguments, AnyFunction));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = real(easy, option, va_arg(arguments, curl_off_t));
  } else {
    result = real(easy, option, va_arg(arguments, void*));
  }
  va_end(arguments);
  return result;
}

CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
  using Getinfo = CURLcode (*)(CURL*, CURLINFO, ...);
  static const auto real = curl_function<Getinfo>("curl_easy_getinfo");
  va_list arguments;
  va_start(arguments, info);
  CURLcode result = real(easy, info, va_arg(arguments, void*));
  va_end(arguments);
  return result;
}

}  // extern "C"
