"""lib_http against real loopback servers, through tests/tools/http_probe:
headers on the wire, bodies, status checks, redirects, proxies, certificates
and request-building errors. The slow time-limit cases are in
test_http_slow.py."""

import os
import socket
import subprocess
import tempfile
import unittest

import tls_fixtures
from probe import USER_AGENT, ProbeTest
from test_server import App, ConnectProxy, Reply, Server, redirect


def unused_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class DefaultHeaders(ProbeTest):
    def test_get_sends_exactly_host_user_agent_and_accept_over_http_1_1(self):
        self.app.route("/p", Reply(body="fine"))
        run = self.probe(self.server.url("/p"))
        self.assertEqual(run.status, 0, run.stdout)
        self.assertEqual(run.values("body"), ["fine"])
        [request] = self.app.requests
        self.assertEqual(request.version, "HTTP/1.1")
        self.assertEqual(request.alpn, "http/1.1")  # the server offered h2 as well
        self.assertEqual(request.headers, [("Host", f"127.0.0.1:{self.server.port}"),
                                           ("User-Agent", USER_AGENT), ("Accept", "*/*")])

    def test_own_accept_replaces_the_default(self):
        self.app.route("/p", Reply(body="{}"))
        run = self.probe("--header", "Accept", "application/vnd.github.v3+json",
                         "--header", "X-Extra", "", self.server.url("/p"))
        self.assertEqual(run.status, 0, run.stdout)
        [request] = self.app.requests
        self.assertEqual(request.header_values("Accept"), ["application/vnd.github.v3+json"])
        self.assertEqual(request.header("X-Extra"), "")
        self.assertNotIn("accept-encoding", request.header_names())

    def test_post_sends_body_with_length_and_no_content_type_or_expect(self):
        body = "x" * (2 * 1024 * 1024)  # large enough that a client might ask to continue
        self.app.route("/p", Reply(status=201, body="made"))
        with tempfile.NamedTemporaryFile("w") as f:
            f.write(body)
            f.flush()
            run = self.probe("--post", "--body-file", f.name, self.server.url("/p"))
        self.assertEqual(run.status, 0, run.stdout)
        self.assertEqual(run.values("status"), ["201"])
        [request] = self.app.requests
        self.assertEqual(request.method, "POST")
        self.assertEqual(request.body, body.encode())
        self.assertEqual(request.header("Content-Length"), str(len(body)))
        for absent in ("content-type", "expect", "accept-encoding", "transfer-encoding"):
            self.assertNotIn(absent, request.header_names())

    def test_two_clients_in_one_process_work_alike(self):
        self.app.route("/p", Reply(body="again"))
        run = self.probe("--clients", "2", self.server.url("/p"))
        self.assertEqual(run.status, 0, run.stdout)
        self.assertEqual(run.values("body"), ["again", "again"])
        self.assertEqual(len(self.app.requests), 2)
        self.assertEqual(self.app.requests[0].headers, self.app.requests[1].headers)

    def test_debug_log_carries_libcurl_remarks_but_no_headers(self):
        self.app.route("/p", Reply(body="fine"))
        run = self.probe("--header", "Authorization", "Token s3cr3t-value", self.server.url("/p"),
                         env={"DEBUG": "1"})
        self.assertEqual(run.status, 0, run.stdout)
        self.assertIn(f"Connected to 127.0.0.1", run.stdout)
        self.assertNotIn("s3cr3t-value", run.stdout + run.stderr)
        self.assertNotIn("User-Agent", run.stdout)
        self.assertEqual(self.app.requests[0].header("Authorization"), "Token s3cr3t-value")


class Bodies(ProbeTest):
    def test_text_replaces_invalid_utf8(self):
        self.app.route("/p", Reply(body=b"caf\xc3\xa9 \xff\xfe end \xe2\x82"))
        run = self.probe(self.server.url("/p"))
        self.assertEqual(run.values("body"), ["caf\u00e9 \ufffd\ufffd end \ufffd"])

    def test_json(self):
        cases = [
            (b' {"a": [1, 2]} \r\n\t', "ok", '{"a":[1,2]}'),
            (b"[1]", "ok", "[1]"),
            (b'{"a": 1} trailing', "bad", None),
            (b"[1][2]", "bad", None),
            (b"not json", "bad", None),
            (b"", "bad", None),
        ]
        for body, outcome, document in cases:
            with self.subTest(body=body):
                self.app.route("/p", Reply(body=body))
                run = self.probe("--json", self.server.url("/p"))
                if outcome == "ok":
                    self.assertEqual(run.values("json"), [document], run.stdout)
                else:
                    self.assertEqual(run.status, 1)
                    chain = run.error_chain()
                    self.assertEqual(chain[0],
                                     f"error decoding response body for url ({self.server.url('/p')})")
                    self.assertEqual(len(chain), 2, chain)
                    self.assertIn("parse error", chain[1])

    def test_body_cut_short_is_a_body_error(self):
        self.app.route("/p", Reply(headers=[("Content-Length", "100")], body="only this"))
        run = self.probe(self.server.url("/p"))
        self.assertEqual(run.values("status"), ["200"])
        chain = run.error_chain()
        self.assertEqual(chain[0], f"request or response body error for url ({self.server.url('/p')})")
        self.assertEqual(len(chain), 2)


class StatusCheck(ProbeTest):
    def test_status_texts(self):
        cases = [
            (200, None, "ok"),
            (302, None, "ok"),  # no Location: the answer itself
            (399, "", "ok"),
            (401, None, "HTTP status client error (401 Unauthorized)"),
            (404, "Nope", "HTTP status client error (404 Nope)"),
            (404, "", "HTTP status client error (404 Not Found)"),
            (451, None, "HTTP status client error (451 Unavailable For Legal Reasons)"),
            (499, "", "HTTP status client error (499 <unknown status code>)"),
            (500, None, "HTTP status server error (500 Internal Server Error)"),
            (503, "Back Soon", "HTTP status server error (503 Back Soon)"),
            (599, "", "HTTP status server error (599 <unknown status code>)"),
            (599, "Odd", "HTTP status server error (599 Odd)"),
            (600, "", "ok"),
        ]
        for status, reason, expected in cases:
            with self.subTest(status=status, reason=reason):
                self.app.route("/s", Reply(status=status, reason=reason, body="the body"))
                run = self.probe(self.server.url("/s"))
                self.assertEqual(run.values("status"), [str(status)], run.stdout)
                check = expected if expected == "ok" else f"{expected} for url ({self.server.url('/s')})"
                self.assertEqual(run.values("check"), [check])
                self.assertEqual(run.values("body"), ["the body"])


class Redirects(ProbeTest):
    def chain(self, hops):
        """/r/0 -> /r/1 -> ... -> /r/{hops} (200), alternating absolute and
        relative Locations."""
        for i in range(hops):
            target = self.server.url(f"/r/{i + 1}") if i % 2 else f"{i + 1}"
            self.app.route(f"/r/{i}", redirect(target, status=(301, 302, 303, 307, 308)[i % 5]))
        self.app.route(f"/r/{hops}", Reply(body="end"))

    def test_ten_redirects_are_followed(self):
        self.chain(10)
        run = self.probe(self.server.url("/r/0"))
        self.assertEqual(run.status, 0, run.stdout)
        self.assertEqual(run.values("body"), ["end"])
        self.assertEqual([r.path for r in self.app.requests], [f"/r/{i}" for i in range(11)])

    def test_eleventh_redirect_fails(self):
        self.chain(11)
        run = self.probe(self.server.url("/r/0"))
        self.assertEqual(run.status, 1)
        self.assertEqual(run.error_chain(), [
            f"error following redirect for url ({self.server.url('/r/10')})", "too many redirects"])
        self.assertEqual(len(self.app.requests), 11)

    def test_method_and_body_after_redirect(self):
        cases = [(301, "GET", b""), (302, "GET", b""), (303, "GET", b""),
                 (307, "POST", b"payload"), (308, "POST", b"payload")]
        for status, method, body in cases:
            with self.subTest(status=status):
                self.app.requests.clear()
                self.app.route("/from", redirect("/to", status=status))
                self.app.route("/to", Reply(body="landed"))
                run = self.probe("--post", "--body", "payload", "--header", "Content-Type",
                                 "text/plain", self.server.url("/from"))
                self.assertEqual(run.values("body"), ["landed"], run.stdout)
                landed = self.app.requests[1]
                self.assertEqual((landed.method, landed.body), (method, body))
                if method == "GET":
                    self.assertNotIn("content-type", landed.header_names())
                    self.assertNotIn("content-length", landed.header_names())
                else:
                    self.assertEqual(landed.header("Content-Type"), "text/plain")

    def test_credentials_go_only_to_the_origin_they_were_sent_to(self):
        other_port = Server(self.app)
        plain = Server(self.app, tls=False)
        self.addCleanup(other_port.stop)
        self.addCleanup(plain.stop)
        cases = [
            ("same origin", self.server.url("/landing"), True),
            ("other host name", self.server.url("/landing", host="localhost"), False),
            ("other port", other_port.url("/landing"), False),
            ("plain http", plain.url("/landing"), False),
        ]
        for name, target, kept in cases:
            with self.subTest(name):
                self.app.requests.clear()
                self.app.route("/start", redirect(target))
                self.app.route("/landing", Reply(body="here"))
                run = self.probe("--header", "Authorization", "Token t0ken",
                                 "--header", "X-Auth", "k3y", "--header", "X-Trace", "abc",
                                 self.server.url("/start"))
                self.assertEqual(run.values("body"), ["here"], run.stdout)
                landing = self.app.requests[1]
                self.assertEqual(landing.header("Authorization"), "Token t0ken" if kept else None)
                self.assertEqual(landing.header("X-Auth"), "k3y" if kept else None)
                self.assertEqual(landing.header("X-Trace"), "abc")

    def test_credentials_dropped_once_do_not_come_back(self):
        self.app.route("/start", redirect(self.server.url("/away", host="localhost")))
        self.app.route("/away", redirect(self.server.url("/back")))
        self.app.route("/back", Reply(body="home"))
        run = self.probe("--header", "Authorization", "Token t0ken", self.server.url("/start"))
        self.assertEqual(run.values("body"), ["home"], run.stdout)
        self.assertEqual([r.header("Authorization") for r in self.app.requests],
                         ["Token t0ken", None, None])

    def test_redirect_to_another_scheme_is_refused(self):
        for location in ("ftp://127.0.0.1/file", "file:///etc/passwd"):
            with self.subTest(location):
                self.app.requests.clear()
                self.app.route("/start", redirect(location))
                run = self.probe(self.server.url("/start"))
                self.assertEqual(run.status, 1)
                self.assertEqual(run.error_chain(), [
                    f"error following redirect for url ({self.server.url('/start')})",
                    "URL scheme is not allowed"])
                self.assertEqual(len(self.app.requests), 1)


class Proxies(ProbeTest):
    def setUp(self):
        super().setUp()
        self.proxy = ConnectProxy(self.app)
        self.addCleanup(self.proxy.stop)
        self.app.route("/p", Reply(body="served"))

    def test_https_proxy_tunnels_and_keeps_request_headers_from_the_proxy(self):
        for variable in ("HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"):
            with self.subTest(variable):
                self.app.requests.clear()
                self.proxy.requests.clear()
                run = self.probe("--header", "Authorization", "Token t0ken",
                                 "https://api.github.com/p", env={variable: self.proxy.url})
                self.assertEqual(run.values("body"), ["served"], run.stdout)
                [connect] = self.proxy.requests
                self.assertEqual((connect.method, connect.target), ("CONNECT", "api.github.com:443"))
                self.assertNotIn("t0ken", str(connect.headers))
                [request] = self.app.requests
                self.assertEqual((request.tunnel, request.host), ("api.github.com:443", "api.github.com"))
                self.assertEqual(request.header("Authorization"), "Token t0ken")

    def test_no_proxy_hosts_connect_directly(self):
        for no_proxy in ("127.0.0.1", "example.com, 127.0.0.0/8", "*"):
            with self.subTest(no_proxy):
                self.app.requests.clear()
                self.proxy.requests.clear()
                run = self.probe(self.server.url("/p"),
                                 env={"HTTPS_PROXY": self.proxy.url, "NO_PROXY": no_proxy})
                self.assertEqual(run.values("body"), ["served"], run.stdout)
                self.assertEqual(self.proxy.requests, [])
                self.assertIsNone(self.app.requests[0].tunnel)

    def test_host_not_in_no_proxy_uses_the_proxy(self):
        run = self.probe(self.server.url("/p"),
                         env={"HTTPS_PROXY": self.proxy.url, "no_proxy": "localhost,10.0.0.0/8"})
        self.assertEqual(run.values("body"), ["served"], run.stdout)
        self.assertEqual([r.target for r in self.proxy.requests], [f"127.0.0.1:{self.server.port}"])

    def test_http_proxy_serves_http_urls_unless_run_as_cgi(self):
        plain = Server(self.app, tls=False)
        self.addCleanup(plain.stop)
        run = self.probe(plain.url("/p"), env={"HTTP_PROXY": self.proxy.url})
        self.assertEqual(run.values("body"), ["served"], run.stdout)
        self.assertEqual([r.target for r in self.proxy.requests], [plain.url("/p")])

        self.proxy.requests.clear()
        run = self.probe(plain.url("/p"),
                         env={"HTTP_PROXY": self.proxy.url, "http_proxy": self.proxy.url,
                              "REQUEST_METHOD": "GET"})
        self.assertEqual(run.values("body"), ["served"], run.stdout)
        self.assertEqual(self.proxy.requests, [])

    def test_https_proxy_is_not_used_for_http_urls(self):
        plain = Server(self.app, tls=False)
        self.addCleanup(plain.stop)
        run = self.probe(plain.url("/p"), env={"HTTPS_PROXY": self.proxy.url})
        self.assertEqual(run.values("body"), ["served"], run.stdout)
        self.assertEqual(self.proxy.requests, [])


class Certificates(ProbeTest):
    def expect_rejected(self, server, detail):
        self.app.route("/p", Reply(body="must not be read"))
        run = self.probe(server.url("/p"))
        self.assertEqual(run.status, 1)
        log_line = f"failed to verify TLS certificate: {detail}"
        self.assertIn(log_line, run.lines, run.stdout)
        error = f"error: error sending request for url ({server.url('/p')})"
        self.assertIn(error, run.lines)
        self.assertLess(run.lines.index(log_line), run.lines.index(error))
        self.assertEqual(len(run.error_chain()), 2)
        self.assertEqual(self.app.requests, [])

    def test_certificate_from_an_untrusted_ca_is_rejected(self):
        untrusted = Server(self.app, ca=tls_fixtures.untrusted_ca())
        self.addCleanup(untrusted.stop)
        self.expect_rejected(untrusted, "unable to get local issuer certificate")

    def test_certificate_for_another_name_is_rejected(self):
        wrong_name = Server(self.app, hosts=("elsewhere.example",))
        self.addCleanup(wrong_name.stop)
        self.expect_rejected(
            wrong_name,
            "SSL: no alternative certificate subject name matches target host name '127.0.0.1'")

    def test_ssl_cert_dir_is_honoured(self):
        self.app.route("/p", Reply(body="trusted by directory"))
        with tempfile.TemporaryDirectory() as directory:
            with open(tls_fixtures.trusted_ca().cert) as src, \
                    open(os.path.join(directory, "test-ca.pem"), "w") as dst:
                dst.write(src.read())
            subprocess.run(["openssl", "rehash", directory], check=True)
            run = self.probe(self.server.url("/p"),
                             env={"SSL_CERT_FILE": None, "SSL_CERT_DIR": directory})
        self.assertEqual(run.values("body"), ["trusted by directory"], run.stdout)

    def test_system_store_does_not_trust_the_test_ca(self):
        run = self.probe(self.server.url("/p"), env={"SSL_CERT_FILE": None})
        self.assertEqual(run.status, 1)
        self.assertIn("failed to verify TLS certificate: unable to get local issuer certificate",
                      run.lines)


class BuildingAndConnecting(ProbeTest):
    def test_forbidden_header_values_fail_before_sending_and_stay_out_of_messages(self):
        for value in ("a\nb-SECRET", "a\rb-SECRET", "SECRET\x7f", "\x01SECRET", "SECRET\x00x"):
            if "\x00" in value:
                continue  # cannot travel in argv; covered by the unit tests
            with self.subTest(value=value):
                run = self.probe("--header", "X-Auth", value, self.server.url("/p"))
                self.assertEqual(run.status, 1)
                self.assertEqual(run.error_chain(), [
                    f"builder error for url ({self.server.url('/p')})",
                    "invalid HTTP header value for header X-Auth"])
                self.assertNotIn("SECRET", run.stdout + run.stderr)
        self.assertEqual(self.app.requests, [])

    def test_tab_is_allowed_in_a_header_value(self):
        self.app.route("/p", Reply(body="ok"))
        run = self.probe("--header", "X-Auth", "a\tb", self.server.url("/p"))
        self.assertEqual(run.values("body"), ["ok"], run.stdout)
        self.assertEqual(self.app.requests[0].header("X-Auth"), "a\tb")

    def test_bad_header_name(self):
        run = self.probe("--header", "Bad Name", "v", self.server.url("/p"))
        self.assertEqual(run.error_chain(), [f"builder error for url ({self.server.url('/p')})",
                                             "invalid HTTP header name"])

    def test_bad_urls(self):
        cases = [
            ("not a url", "builder error"),
            ("https://h:99999/", "builder error"),
            ("ftp://127.0.0.1/x", "builder error for url (ftp://127.0.0.1/x)"),
        ]
        for url, message in cases:
            with self.subTest(url):
                run = self.probe(url)
                chain = run.error_chain()
                self.assertEqual(chain[0], message)
                self.assertEqual(len(chain), 2, chain)

    def test_connection_refused(self):
        url = f"https://127.0.0.1:{unused_port()}/"
        run = self.probe(url)
        chain = run.error_chain()
        self.assertEqual(chain[0], f"error sending request for url ({url})")
        self.assertIn("connect", chain[1].lower())


if __name__ == "__main__":
    unittest.main()
