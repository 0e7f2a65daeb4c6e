/*
 * Applies the redirect rules to an OutgoingRequest in place: redirect_request first decides from
 * status and method whether the request becomes a body-less GET, then compares origins to decide
 * whether credentials stay, and swaps in the target URL last.
 */
#include "redirect.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "header_check.h"

namespace {

// Drops every header whose name header_name_equals matches with any listed name; the tests expect
// "x-auth" to go with "X-Auth".
void remove_headers(std::vector<Header>& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const Header& header) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
      return header_name_equals(header.name, name);
    });
  });
}

}  // namespace

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool same_origin(const Url& a, const Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

void redirect_request(OutgoingRequest& request, int status, Url target) {
  const bool becomes_get =
      status == 303 || ((status == 301 || status == 302) && request.method == "POST");
  if (becomes_get) {
    request.method = "GET";
    request.body.reset();
    remove_headers(request.headers,
                   {"Content-Type", "Content-Length", "Content-Encoding", "Transfer-Encoding"});
  }
  // The origin check must run before the URL is replaced, since it compares the old URL with the
  // target.
  if (!same_origin(request.url, target)) {
    remove_headers(request.headers, {"Authorization", "X-Auth", "Cookie"});
  }
  request.url = std::move(target);
}
