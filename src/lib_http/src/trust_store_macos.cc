// The system's own trust evaluation (keychains, trust settings and the TLS
// server policy), through libcurl's native-CA option. No bundle file and no
// certificate directory are consulted.
#include "trust_store.h"

void use_system_trust_store(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_PROXY_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_PROXY_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
}

std::string describe_verify_failure(CURL*, std::string_view curl_message) {
  return std::string(curl_message);
}
