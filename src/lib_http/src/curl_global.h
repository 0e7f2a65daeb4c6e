// The process-wide set-up of libcurl and the TLS library beneath it, done
// once however many clients are made and from however many threads.
#pragma once

/// Initialises libcurl (and with it the TLS library's default provider) on
/// the first call; later calls return at once. A failure is an internal
/// failure: the process aborts with a message.
void ensure_curl_initialised();
