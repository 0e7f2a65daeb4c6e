// Test-only: makes requests through lib_http as the command line says and
// prints what came back, so the end-to-end tests can check the library
// against real loopback servers.
//
//   http_probe [--post] [--body TEXT | --body-file PATH] [--header NAME VALUE]...
//              [--json] [--clients N] URL
//
// Creates N clients (default 1) first, then sends the request once through
// each, dropping the client right after send as the tool's callers do. Per
// request it prints "status: {code}", "check: ok" or "check: {message}", then
// "body: {text}" (or "json: {compact document}" with --json). Any failure
// prints "error: {message}" and one "cause: {message}" line per cause, and
// the exit status becomes 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http_client.h"
#include "logger.h"

namespace {

struct Options {
  bool post = false;
  bool json = false;
  int clients = 1;
  std::optional<std::string> body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string url;
};

void print_line(const std::string& label, const std::string& text) {
  write_stdout(label + ": " + text + "\n");
}

void print_error(const ErrorChain& error) {
  const auto& messages = error.messages();
  for (size_t i = 0; i < messages.size(); ++i) print_line(i == 0 ? "error" : "cause", messages[i]);
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: http_probe [--post] [--body TEXT | --body-file PATH] "
               "[--header NAME VALUE]... [--json] [--clients N] URL\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--post") {
      options.post = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--body" && i + 1 < argc) {
      options.body = argv[++i];
    } else if (arg == "--body-file" && i + 1 < argc) {
      std::ifstream file(argv[++i], std::ios::binary);
      options.body = std::string(std::istreambuf_iterator<char>(file), {});
    } else if (arg == "--clients" && i + 1 < argc) {
      options.clients = std::atoi(argv[++i]);
    } else if (arg == "--header" && i + 2 < argc) {
      options.headers.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (options.url.empty() && !arg.starts_with("--")) {
      options.url = arg;
    } else {
      usage();
    }
  }
  if (options.url.empty() || options.clients < 1) usage();
  return options;
}

// One request; true when every step succeeded.
bool probe(std::optional<HttpClient> client, const Options& options) {
  Request request = options.post ? client->post(options.url) : client->get(options.url);
  for (const auto& [name, value] : options.headers) request.header(name, value);
  if (options.body) request.body(*options.body);
  Result<Response> response = std::move(request).send();
  client.reset();  // the answer must outlive its client
  if (!response) {
    print_error(response.error());
    return false;
  }
  print_line("status", std::to_string(response->status()));
  Result<void> check = response->check_status();
  print_line("check", check ? "ok" : check.error().message());
  if (options.json) {
    Result<nlohmann::json> document = std::move(response).value().json();
    if (!document) {
      print_error(document.error());
      return false;
    }
    print_line("json", document.value().dump());
  } else {
    Result<std::string> text = std::move(response).value().text();
    if (!text) {
      print_error(text.error());
      return false;
    }
    print_line("body", text.value());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  init_logger(false);
  std::vector<HttpClient> clients;
  for (int i = 0; i < options.clients; ++i) clients.push_back(create_client());
  bool all_ok = true;
  for (HttpClient& client : clients) all_ok = probe(std::move(client), options) && all_ok;
  log_flush();
  return all_ok ? 0 : 1;
}
