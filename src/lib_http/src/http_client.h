// The tool's HTTP client: every network request goes through create_client().
// A client carries what all requests have in common (the User-Agent, the
// default Accept, the 10-second limits, certificate verification by the
// system trust store, proxies from the environment); the URL, headers and
// status handling belong to the callers. Redirects are followed inside
// send(); the caller only sees the final answer.
//
// There is no worker thread: a request runs on the calling thread, which
// blocks in send() and again while the body is read. Each request has its
// own connection; nothing is pooled between requests or clients. An answer
// owns its transfer, so it stays readable after its client is gone.
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outgoing.h"
#include "result.h"
#include "status.h"

class Transfer;

/// How long send() may take until the answer's head is in, and, separately,
/// how long reading the body may take.
inline constexpr std::chrono::seconds kRequestTimeLimit{10};

/// At most this many redirects are followed in a row.
inline constexpr int kMaxRedirects = 10;

/// An answer whose head is in. Its body is read at most once.
class Response {
 public:
  Response(Response&&) noexcept;
  Response& operator=(Response&&) noexcept;
  ~Response();

  int status() const { return status_; }
  /// The URL that gave this answer, after any redirects.
  const std::string& url() const { return url_; }

  /// Fails for a status from 400 to 599 with "HTTP status client error
  /// (401 Unauthorized) for url (...)" or the server error counterpart.
  Result<void> check_status() const;

  /// The whole body as UTF-8, invalid sequences replaced by U+FFFD.
  Result<std::string> text() &&;
  /// The whole body as one JSON document; only white space may follow it.
  Result<nlohmann::json> json() &&;

 private:
  friend class Request;
  Response(int status, std::string reason, std::string url, std::unique_ptr<Transfer> transfer);
  Result<std::string> read_body();

  int status_ = 0;
  std::string reason_;  // as the server sent it
  std::string url_;
  std::unique_ptr<Transfer> transfer_;
};

struct ClientSettings;

/// A request under construction. Mistakes (a URL that does not parse, a
/// header that may not be sent) surface as a "builder error" from send().
class Request {
 public:
  /// Adds a header to this request; it replaces a default header of the same
  /// name. A name that is not a token, or a value with a control character
  /// other than tab (or DEL), makes send() fail without sending anything.
  Request& header(std::string name, std::string value);
  /// Sends `text` as the request body, with its length.
  Request& body(std::string text);
  /// Sends the request, follows redirects, and returns once the final
  /// answer's status line and headers are in.
  Result<Response> send() &&;

 private:
  friend class HttpClient;
  Request(std::shared_ptr<const ClientSettings> settings, std::string method, std::string url);

  std::shared_ptr<const ClientSettings> settings_;
  OutgoingRequest request_;
  std::optional<ErrorChain> builder_error_;
};

/// A handle to a client; copies share its settings.
class HttpClient {
 public:
  Request get(std::string url) const;
  Request post(std::string url) const;

 private:
  friend HttpClient create_client();
  explicit HttpClient(std::shared_ptr<const ClientSettings> settings);
  std::shared_ptr<const ClientSettings> settings_;
};

/// Makes a client. The first call sets up libcurl and its TLS library for
/// the whole process. Never fails for the caller: a failure is an internal
/// failure ("failed to create http client: ...") that ends the process.
HttpClient create_client();
