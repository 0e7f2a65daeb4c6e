// libcurl does the protocol work; this file sets the options the tool relies
// on (HTTP/1.1, TLS 1.2 or newer with full verification, no compression, no
// redirects, an explicit proxy decision) and runs the multi handle in the
// two stages described in transfer.h. libcurl's own time limits are not
// used: one could not cover the head and the body separately.
#include "transfer.h"

#include <algorithm>
#include <utility>

#include "fatal.h"
#include "header_check.h"
#include "logger.h"
#include "trust_store.h"

namespace {

std::string_view without_line_end(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool has_header(const std::vector<Header>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const Header& h) { return header_name_equals(h.name, name); });
}

curl_slist* append_line(curl_slist* list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list, line.c_str());
  if (grown == nullptr) internal_failure("failed to create http client: out of memory");
  return grown;
}

}  // namespace

Transfer::Transfer(const OutgoingRequest& request, const std::vector<Header>& headers,
                   const std::optional<std::string>& proxy) {
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (multi_ == nullptr || easy_ == nullptr) {
    internal_failure("failed to create http client: libcurl could not allocate a transfer");
  }

  for (const Header& header : headers) {
    // "Name;" is libcurl's way of sending a header with an empty value.
    header_list_ = append_line(
        header_list_, header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
  }
  // "Name:" with nothing after it keeps libcurl from adding its own header:
  // no "Expect: 100-continue" wait, and no form content type on a bare body.
  header_list_ = append_line(header_list_, "Expect:");
  if (request.body && !has_header(headers, "Content-Type")) {
    header_list_ = append_line(header_list_, "Content-Type:");
  }

  curl_easy_setopt(easy_, CURLOPT_URL, request.url.text.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_);
  // Request headers (tokens among them) go to the server only, never into a
  // proxy's CONNECT request.
  curl_easy_setopt(easy_, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
  curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_);

  curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_PROXY_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  use_system_trust_store(easy_);

  // An empty proxy switches proxies off, the environment included; an empty
  // no-proxy list makes the chosen proxy apply whatever NO_PROXY says.
  curl_easy_setopt(easy_, CURLOPT_PROXY, proxy ? proxy->c_str() : "");
  curl_easy_setopt(easy_, CURLOPT_NOPROXY, "");

  if (request.method == "GET" && !request.body) {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else {
    if (request.method == "POST") {
      curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    request_body_ = request.body.value_or("");
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request_body_.size()));
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_body_.data());
  }

  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  if (log_enabled(Level::Debug)) {
    curl_easy_setopt(easy_, CURLOPT_DEBUGFUNCTION, &Transfer::on_debug);
    curl_easy_setopt(easy_, CURLOPT_VERBOSE, 1L);
  }

  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    internal_failure("failed to create http client: libcurl refused a transfer");
  }
}

Transfer::~Transfer() {
  curl_multi_remove_handle(multi_, easy_);
  curl_easy_cleanup(easy_);
  curl_multi_cleanup(multi_);
  curl_slist_free_all(header_list_);
}

size_t Transfer::on_header(char* data, size_t size, size_t count, void* self_pointer) {
  auto* self = static_cast<Transfer*>(self_pointer);
  const size_t length = size * count;
  // Trailers of a chunked body come this way too; the head is settled by then.
  if (self->head_complete_) return length;
  const std::string_view line = without_line_end(std::string_view(data, length));

  if (line.starts_with("HTTP/")) {
    // A new header block: an interim 1xx answer or the final one.
    self->response_headers_.clear();
    self->reason_.clear();
    self->status_ = 0;
    const size_t space = line.find(' ');
    if (space != std::string_view::npos && line.size() >= space + 4) {
      for (char c : line.substr(space + 1, 3)) {
        self->status_ = self->status_ * 10 + (c - '0');
      }
      if (line.size() > space + 5) self->reason_ = std::string(line.substr(space + 5));
    }
  } else if (line.empty()) {
    const bool interim = self->status_ >= 100 && self->status_ < 200 && self->status_ != 101;
    if (!interim) self->head_complete_ = true;
  } else if ((line.front() == ' ' || line.front() == '\t') && !self->response_headers_.empty()) {
    // An obsolete folded continuation line.
    self->response_headers_.back().value += " ";
    self->response_headers_.back().value += std::string(line.substr(1));
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    self->response_headers_.push_back({std::string(line.substr(0, colon)), std::string(value)});
  }
  return length;
}

size_t Transfer::on_body(char* data, size_t size, size_t count, void* self_pointer) {
  auto* self = static_cast<Transfer*>(self_pointer);
  self->body_.append(data, size * count);
  return size * count;
}

int Transfer::on_debug(CURL*, curl_infotype type, char* data, size_t size, void*) {
  // Only libcurl's own remarks: headers and data may carry tokens.
  if (type == CURLINFO_TEXT) {
    const std::string_view text = without_line_end(std::string_view(data, size));
    if (!text.empty()) log(Level::Debug, text);
  }
  return 0;
}

void Transfer::fail(std::string cause) {
  if (finished_) return;
  finished_ = true;
  driver_error_ = std::move(cause);
}

void Transfer::collect_finished() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_ && !finished_) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
}

bool Transfer::drive(bool (Transfer::*done)() const, Deadline deadline) {
  for (;;) {
    int running = 0;
    if (CURLMcode rc = curl_multi_perform(multi_, &running); rc != CURLM_OK) {
      fail(curl_multi_strerror(rc));
    }
    collect_finished();
    if ((this->*done)()) return true;

    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // curl_multi_poll also wakes for libcurl's own timers.
    const int wait_ms = static_cast<int>(std::min<long long>(left.count(), 1000));
    if (CURLMcode rc = curl_multi_poll(multi_, nullptr, 0, wait_ms, nullptr); rc != CURLM_OK) {
      fail(curl_multi_strerror(rc));
    }
  }
}

std::string Transfer::failure_cause() const {
  if (!driver_error_.empty()) return driver_error_;
  if (result_ == CURLE_OK) return "connection closed before a complete answer arrived";
  const std::string_view buffered = without_line_end(error_buffer_);
  return buffered.empty() ? std::string(curl_easy_strerror(result_)) : std::string(buffered);
}

std::optional<std::string> Transfer::wait_for_head(Deadline deadline) {
  if (!drive(&Transfer::head_done, deadline)) return "operation timed out";
  if (head_complete_) return std::nullopt;
  const std::string cause = failure_cause();
  if (result_ == CURLE_PEER_FAILED_VERIFICATION) {
    log(Level::Error, "failed to verify TLS certificate: " + describe_verify_failure(easy_, cause));
  }
  return cause;
}

std::optional<std::string> Transfer::wait_for_end(Deadline deadline) {
  if (!drive(&Transfer::end_done, deadline)) return "operation timed out";
  if (result_ != CURLE_OK || !driver_error_.empty()) return failure_cause();
  return std::nullopt;
}

std::optional<std::string> Transfer::header(std::string_view name) const {
  for (const Header& header : response_headers_) {
    if (header_name_equals(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::string Transfer::take_body() {
  return std::exchange(body_, {});
}
