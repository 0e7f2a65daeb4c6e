/*
 * Sends one GET to the GitHub API and returns the parsed JSON body. A non-2xx answer instead gives
 * an ErrorChain holding the status text and the body. The path is joined to the compile-time API
 * root, and a token from the github settings store, when present, goes in the Authorization
 * header.
 */
#include "github.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "config.h"
#include "http_client.h"

const char* api_root() {
  return TICKLET_API_ROOT;
}

std::string github_api_url(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Leading slashes are dropped, so "/repos/a" and "repos/a" give the same URL.
  return std::string(api_root()) + std::string(path);
}

Result<nlohmann::json> github_get(std::string_view path) {
  std::optional<HttpClient> client = create_client();
  Request request = client->get(github_api_url(path));
  request.header("Accept", "application/vnd.github.v3+json");
  if (std::optional<std::string> token = config_value("github", "api-token")) {
    request.header("Authorization", "Token " + *token);
  }
  Result<Response> sent = std::move(request).send();
  client.reset();  // the answer is read without it
  if (!sent) return std::move(sent).error();
  Response response = std::move(sent).value();

  const int status = response.status();
  if (status < 200 || status > 299) {
    Result<std::string> body = std::move(response).text();
    return ErrorChain("GitHub API request failed (" + status_text(status) +
                      "): " + (body ? body.value() : std::string()));
  }
  return std::move(response).json();
}
