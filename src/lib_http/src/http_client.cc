// Request building, the redirect loop and reading answers. The wire work is
// Transfer's; the rules for a redirect's next request are redirect.cc's.
#include "http_client.h"

#include <nlohmann/json.hpp>

#include "curl_global.h"
#include "fatal.h"
#include "header_check.h"
#include "proxy.h"
#include "redirect.h"
#include "status.h"
#include "text.h"
#include "transfer.h"

#ifndef TICKLET_CONTACT_EMAIL
#error "TICKLET_CONTACT_EMAIL must be defined by the build"
#endif

// Held through shared_ptr<const ClientSettings> by HttpClient and by each Request it creates;
// nothing changes it once create_client has filled it.
struct ClientSettings {
  /// Sent with every request unless the request sets the same header.
  std::vector<Header> default_headers;
};

namespace {

std::string for_url(std::string_view kind, std::string_view url) {
  return std::string(kind) + " for url (" + std::string(url) + ")";
}

// The client's defaults first, each replaced in place by the request's own
// header of that name, then the request's other headers in their order.
std::vector<Header> headers_to_send(const std::vector<Header>& defaults,
                                    const std::vector<Header>& own) {
  std::vector<Header> merged;
  // Marks request headers already placed in a default's slot, so the second loop does not add them
  // again.
  std::vector<bool> used(own.size(), false);
  for (const Header& fallback : defaults) {
    bool replaced = false;
    // Does not stop at the first match: every request header of that name takes the default's
    // place; defaults User-Agent and Accept with own {accept: a, X: b} give User-Agent, accept: a,
    // X: b.
    for (size_t i = 0; i < own.size(); ++i) {
      if (header_name_equals(own[i].name, fallback.name)) {
        merged.push_back(own[i]);
        used[i] = true;
        replaced = true;
      }
    }
    if (!replaced) merged.push_back(fallback);
  }
  for (size_t i = 0; i < own.size(); ++i) {
    if (!used[i]) merged.push_back(own[i]);
  }
  return merged;
}

// "[json.exception.parse_error.101] parse error at ..." without the bracketed id.
std::string json_error_description(const char* what) {
  // Text without the "[json.exception." prefix, or with it but no "] ", is returned unchanged.
  std::string_view text(what);
  if (text.starts_with("[json.exception.")) {
    const size_t end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

}  // namespace

// ---- Response ---------------------------------------------------------------

Response::Response(int status, std::string reason, std::string url,
                   std::unique_ptr<Transfer> transfer)
    : status_(status),
      reason_(std::move(reason)),
      url_(std::move(url)),
      transfer_(std::move(transfer)) {}

// Defaulted here, where Transfer is a complete type, as destroying a unique_ptr<Transfer>
// requires.
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

// Only 400 to 599 count as errors; a redirect answer that was handed back because it had no
// Location passes as success.
Result<void> Response::check_status() const {
  if (status_ >= 400 && status_ <= 599) {
    return ErrorChain(for_url(status_error_text(status_, reason_), url_));
  }
  return {};
}

Result<std::string> Response::read_body() {
  // transfer_ is null after an earlier read or a move, so a second read gets an error rather than
  // a null dereference.
  if (!transfer_) return ErrorChain(for_url("request or response body error", url_));
  // A fresh time limit for the body, counted from when reading starts, not from send().
  const Deadline deadline = std::chrono::steady_clock::now() + kRequestTimeLimit;
  std::optional<std::string> failure = transfer_->wait_for_end(deadline);
  // The body is taken out before the Transfer is released; on failure the bytes read so far are
  // discarded.
  std::string body = transfer_->take_body();
  transfer_.reset();  // the connection is done with either way
  if (failure) {
    return ErrorChain(std::move(*failure))
        .add_context(for_url("request or response body error", url_));
  }
  return body;
}

// Consumes the response, so call it on an rvalue such as std::move(response).text(); invalid UTF-8
// becomes U+FFFD instead of an error.
Result<std::string> Response::text() && {
  Result<std::string> body = read_body();
  if (!body) return std::move(body).error();
  return to_utf8_lossy(body.value());
}

// Also consumes the response; a parse failure turns into an ErrorChain carrying the URL instead of
// an exception reaching the caller.
Result<nlohmann::json> Response::json() && {
  Result<std::string> body = read_body();
  if (!body) return std::move(body).error();
  try {
    // parse() reads the whole input: anything but white space after the
    // document is an error.
    return nlohmann::json::parse(body.value());
  } catch (const nlohmann::json::exception& error) {
    return ErrorChain(json_error_description(error.what()))
        .add_context(for_url("error decoding response body", url_));
  }
}

// ---- Request ----------------------------------------------------------------

Request::Request(std::shared_ptr<const ClientSettings> settings, std::string method,
                 std::string url)
    : settings_(std::move(settings)) {
  request_.method = std::move(method);
  // A bad URL is stored in builder_error_ instead of thrown, so the builder calls can still be
  // chained and send() reports it.
  Result<Url> parsed = parse_url(url);
  if (!parsed) {
    builder_error_ = std::move(parsed).error().add_context("builder error");
  } else if (!is_http_scheme(parsed->scheme)) {
    builder_error_ =
        ErrorChain("URL scheme is not allowed").add_context(for_url("builder error", parsed->text));
  } else {
    request_.url = std::move(parsed).value();
  }
}

Request& Request::header(std::string name, std::string value) {
  // Once an error is stored, later headers are ignored, so the first error is the one reported.
  if (builder_error_) return *this;
  // The value never goes into a message: it may well be a token.
  if (!is_valid_header_name(name)) {
    builder_error_ = ErrorChain("invalid HTTP header name")
                         .add_context(for_url("builder error", request_.url.text));
  } else if (!is_valid_header_value(value)) {
    // The name appears in the message only after it has passed the name check.
    builder_error_ = ErrorChain("invalid HTTP header value for header " + name)
                         .add_context(for_url("builder error", request_.url.text));
  } else {
    // Duplicates are kept: every header of one name is sent, and all of them replace a default of
    // that name.
    request_.headers.push_back({std::move(name), std::move(value)});
  }
  return *this;
}

// Unlike header(), there is no check and no early return after an error.
Request& Request::body(std::string text) {
  request_.body = std::move(text);
  return *this;
}

Result<Response> Request::send() && {
  // Builder errors reach the caller here, before any network activity.
  if (builder_error_) return std::move(*builder_error_);
  // One deadline covers every hop of the redirect chain, up to the head of the final answer.
  const Deadline deadline = std::chrono::steady_clock::now() + kRequestTimeLimit;
  OutgoingRequest request = std::move(request_);
  // redirects counts hops already followed: with kMaxRedirects at N, N redirects are followed and
  // the next redirect answer is refused.
  for (int redirects = 0;; ++redirects) {
    // Chosen per hop, since a redirect may change the scheme or host.
    const std::optional<std::string> proxy =
        choose_proxy(request.url.scheme, request.url.host, process_proxy_env);
    // Merged per hop from the current request, because redirect_request changes it between hops.
    auto transfer = std::make_unique<Transfer>(
        request, headers_to_send(settings_->default_headers, request.headers), proxy);
    // Waits only for the status line and headers; the body stays on the Transfer for the Response
    // to read.
    if (std::optional<std::string> failure = transfer->wait_for_head(deadline)) {
      return ErrorChain(std::move(*failure))
          .add_context(for_url("error sending request", request.url.text));
    }

    const int status = transfer->status();
    const std::optional<std::string> location = transfer->header("Location");
    // A redirect status without Location is returned as an ordinary response.
    if (!is_redirect_status(status) || !location) {
      // Read into a local first: argument evaluation order is unspecified, so the unique_ptr
      // parameter could take transfer before reason() runs.
      std::string reason = transfer->reason();
      return Response(status, std::move(reason), request.url.text, std::move(transfer));
    }

    const std::string redirect_error = for_url("error following redirect", request.url.text);
    Result<Url> target = resolve_url(request.url, *location);
    // Resolve and scheme errors are checked before the redirect count, so a bad Location is
    // reported as such rather than as too many redirects.
    if (!target) return std::move(target).error().add_context(redirect_error);
    if (!is_http_scheme(target->scheme)) {
      return ErrorChain("URL scheme is not allowed").add_context(redirect_error);
    }
    if (redirects == kMaxRedirects)
      return ErrorChain("too many redirects").add_context(redirect_error);
    transfer.reset();  // abandons the redirect's body and its connection
    // The next loop pass builds its Transfer from the request as this call leaves it.
    redirect_request(request, status, std::move(target).value());
  }
}

// ---- HttpClient -------------------------------------------------------------

HttpClient::HttpClient(std::shared_ptr<const ClientSettings> settings)
    : settings_(std::move(settings)) {}

// Each call starts a fresh builder sharing the same settings.
Request HttpClient::get(std::string url) const {
  return Request(settings_, "GET", std::move(url));
}

Request HttpClient::post(std::string url) const {
  return Request(settings_, "POST", std::move(url));
}

HttpClient create_client() {
  // Called before any request can exist, so every client relies on the one-time libcurl set-up.
  ensure_curl_initialised();
  auto settings = std::make_shared<ClientSettings>();
  // The User-Agent is joined by string-literal concatenation, so TICKLET_CONTACT_EMAIL must expand
  // to a string literal.
  settings->default_headers = {
      {"User-Agent", "quillkit/1.0 (" TICKLET_CONTACT_EMAIL ")"},
      {"Accept", "*/*"},
  };
  // The contact address comes from the build; it must not bend the header.
  for (const Header& header : settings->default_headers) {
    for (unsigned char c : header.value) {
      // Stricter than is_valid_header_value: bytes above 0x7E are refused too, so defaults are
      // visible ASCII, space and tab only.
      if ((c < 0x20 && c != '\t') || c > 0x7E) {
        internal_failure("failed to create http client: invalid default header " + header.name);
      }
    }
  }
  return HttpClient(std::move(settings));
}
