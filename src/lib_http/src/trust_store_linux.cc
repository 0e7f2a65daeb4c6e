// The system OpenSSL store, located the way OpenSSL itself locates it:
// SSL_CERT_FILE names a bundle file and SSL_CERT_DIR a hashed certificate
// directory; without them the library's built-in directory is used. The
// hashed directory is preferred to the bundle file: OpenSSL looks a
// certificate up there only when a chain needs it, instead of parsing every
// certificate of the bundle before the first handshake (measured to be the
// faster start). It does not read platform trust settings beyond that.
#include <openssl/x509.h>

#include <cstdlib>
#include <optional>

#include "trust_store.h"

namespace {

struct TrustPaths {
  std::optional<std::string> bundle_file;
  std::string certificate_dir;
};

std::optional<std::string> secure_env(const char* name) {
  const char* value = secure_getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

const TrustPaths& trust_paths() {
  static const TrustPaths paths = [] {
    TrustPaths found;
    found.bundle_file = secure_env(X509_get_default_cert_file_env());
    found.certificate_dir =
        secure_env(X509_get_default_cert_dir_env()).value_or(X509_get_default_cert_dir());
    return found;
  }();
  return paths;
}

}  // namespace

void use_system_trust_store(CURL* easy) {
  const TrustPaths& paths = trust_paths();
  const char* file = paths.bundle_file ? paths.bundle_file->c_str() : nullptr;
  // libcurl would otherwise use the bundle it was built with; null unsets it.
  curl_easy_setopt(easy, CURLOPT_CAINFO, file);
  curl_easy_setopt(easy, CURLOPT_CAPATH, paths.certificate_dir.c_str());
  curl_easy_setopt(easy, CURLOPT_PROXY_CAINFO, file);
  curl_easy_setopt(easy, CURLOPT_PROXY_CAPATH, paths.certificate_dir.c_str());
}

std::string describe_verify_failure(CURL* easy, std::string_view curl_message) {
  for (CURLINFO info : {CURLINFO_SSL_VERIFYRESULT, CURLINFO_PROXY_SSL_VERIFYRESULT}) {
    long result = X509_V_OK;
    // libcurl checks the host name itself and records a name mismatch as
    // "unspecified"; its own message says more.
    if (curl_easy_getinfo(easy, info, &result) == CURLE_OK && result != X509_V_OK &&
        result != X509_V_ERR_UNSPECIFIED) {
      return X509_verify_cert_error_string(result);
    }
  }
  return std::string(curl_message);
}
