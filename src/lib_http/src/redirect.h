// What a redirect does to the request that follows it. The client follows
// redirects itself rather than letting libcurl do it, so that these rules are
// the tool's own: credentials never go to an origin they were not meant for,
// and the method changes the way browsers and HTTP clients agree on.
// Counting redirects and checking the target's scheme is the client's job.
#pragma once

#include "outgoing.h"

/// 301, 302, 303, 307 and 308: the statuses that send the client elsewhere
/// when the answer carries a Location.
bool is_redirect_status(int status);

/// Whether two URLs share scheme, host and port (default ports included).
bool same_origin(const Url& a, const Url& b);

/// Turns `request` into the request for `target` after an answer with
/// `status`: 303, and 301/302 after a POST, become a GET without body and
/// without the headers that described the body; 307 and 308 keep method and
/// body. When `target` is another origin, the credential headers
/// (Authorization, X-Auth, Cookie) are dropped for good: they do not come
/// back if a later redirect returns to the first origin.
void redirect_request(OutgoingRequest& request, int status, Url target);
