// Where server certificates are checked: the platform's own trust store and
// verification, behind one small interface so the transfer code does not
// care which platform it runs on.
#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

/// Points one transfer (and any HTTPS proxy it uses) at the system's trust
/// store. Verification itself is switched on by the caller.
void use_system_trust_store(CURL* easy);

/// Why the certificate of a failed transfer was rejected, in the TLS
/// library's words; `curl_message` is libcurl's own text for the failure.
std::string describe_verify_failure(CURL* easy, std::string_view curl_message);
