// One HTTP exchange with one server, driven by a libcurl multi handle on the
// calling thread: there is no worker thread. The caller drives it in two
// stages, each against its own deadline: first until the answer's head
// (status line and headers) is in, then, when the body is wanted, until the
// end. Body bytes that arrive with the head are kept. The transfer knows
// nothing about redirects or status codes; that is the client's business.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outgoing.h"

using Deadline = std::chrono::steady_clock::time_point;

class Transfer {
 public:
  /// Sets the exchange up; nothing is sent before the first wait.
  /// `headers` is the complete list to send; `proxy` the proxy URL, or
  /// nullopt to connect directly.
  Transfer(const OutgoingRequest& request, const std::vector<Header>& headers,
           const std::optional<std::string>& proxy);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  /// Runs until the final answer's head is in. nullopt then, else the cause
  /// of the failure ("operation timed out" when the deadline passed).
  std::optional<std::string> wait_for_head(Deadline deadline);

  /// Runs until the whole body is in; nullopt then, else the cause.
  std::optional<std::string> wait_for_end(Deadline deadline);

  int status() const { return status_; }
  /// The reason phrase exactly as the server sent it.
  const std::string& reason() const { return reason_; }
  /// The first value of a response header, by case-insensitive name.
  std::optional<std::string> header(std::string_view name) const;
  /// The body received so far; empties the buffer.
  std::string take_body();

 private:
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);
  static int on_debug(CURL*, curl_infotype type, char* data, size_t size, void*);

  bool head_done() const { return head_complete_ || finished_; }
  bool end_done() const { return finished_; }
  /// Performs and polls until `done` holds; false when the deadline passed.
  bool drive(bool (Transfer::*done)() const, Deadline deadline);
  void collect_finished();
  void fail(std::string cause);
  std::string failure_cause() const;

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  std::string request_body_;
  char error_buffer_[CURL_ERROR_SIZE] = {};

  bool head_complete_ = false;
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  std::string driver_error_;  // a failure of the multi interface itself

  int status_ = 0;
  std::string reason_;
  std::vector<Header> response_headers_;
  std::string body_;
};
