/*
 * Runs libcurl's global initialisation at most once per process, then confirms the loaded libcurl
 * reports TLS support; either failure ends in internal_failure.
 */
#include "curl_global.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "fatal.h"

void ensure_curl_initialised() {
  static std::once_flag once;
  // call_once makes concurrent first callers wait until the one running the lambda is done.
  std::call_once(once, [] {
    if (CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
      internal_failure(std::string("installing the TLS crypto provider failed: ") +
                       curl_easy_strerror(rc));
    }
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0) {
      internal_failure("failed to create http client: libcurl was built without TLS support");
    }
  });
}
