// One request as it goes out on the wire: what the caller built, after the
// redirect rules have had their say. Shared by the client, the redirect rules
// and the transfer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "url.h"

struct Header {
  std::string name;
  std::string value;
};

struct OutgoingRequest {
  std::string method;  ///< "GET" or "POST"
  Url url;
  std::vector<Header> headers;      ///< in the order they go out
  std::optional<std::string> body;  ///< sent with its length when present
};
