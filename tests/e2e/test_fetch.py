"""The issues request of the real binary: a git working tree whose origin is
git@github.com:octo/tools.git, HTTPS_PROXY pointing at the loopback CONNECT
proxy and SSL_CERT_FILE at the test CA, so the built-in
https://api.github.com/ reaches the scripted App and nothing leaves the
machine."""

import unittest

import tls_fixtures
from github_fixture import ISSUES_PATH, GitHubSandboxTest
from probe import USER_AGENT
from test_server import ConnectProxy, Reply, redirect

API_URL = "https://api.github.com/repos/octo/tools/issues"
GITHUB_MEDIA_TYPE = "application/vnd.github.v3+json"


class FetchTest(GitHubSandboxTest):
    def answer(self, reply):
        self.answer_issues(reply)

    def set_token_file(self, text):
        self.sb.write("home/.config/quillkit/github.properties", text)

    def fetch(self, env=None, ca=None):
        return self.sb.run(cwd=self.repo, env=self.network_env(ca, **(env or {})))

    def assert_fetched(self, run):
        """An empty issue list was fetched: nothing printed, status 0."""
        self.assertEqual((run.status, run.stdout), (0, ""), run.stdout + run.stderr)

    def only_request(self):
        [request] = self.app.requests
        return request


class Request(FetchTest):
    def test_anonymous_request_headers_and_path(self):
        self.answer(Reply(body="[]"))
        self.assert_fetched(self.fetch())
        request = self.only_request()
        self.assertEqual((request.method, request.path, request.tunnel),
                         ("GET", ISSUES_PATH, "api.github.com:443"))
        self.assertEqual(request.headers, [("Host", "api.github.com"), ("User-Agent", USER_AGENT),
                                           ("Accept", GITHUB_MEDIA_TYPE)])
        self.assertEqual(request.alpn, "http/1.1")
        self.assertEqual([(r.method, r.target) for r in self.proxy.requests],
                         [("CONNECT", "api.github.com:443")])

    def test_token_from_the_settings_file(self):
        cases = [
            ("api-token=x\n", "Token x"),
            ("api-token=\n", "Token "),
            ("# no token here\nother=1\n", None),
        ]
        for text, authorization in cases:
            with self.subTest(text=text):
                self.app.requests.clear()
                self.set_token_file(text)
                self.answer(Reply(body="[]"))
                self.assert_fetched(self.fetch())
                request = self.only_request()
                self.assertEqual(request.header("Authorization"), authorization)
                expected = ["host", "user-agent", "accept"] + (["authorization"] if authorization
                                                               is not None else [])
                self.assertEqual(request.header_names(), expected)
                self.assertNotIn("accept-encoding", request.header_names())

    def test_token_with_a_line_break_fails_to_build_and_is_never_shown(self):
        self.set_token_file("api-token=sec\\nret-token\n")
        for env in ({}, {"DEBUG": "1"}):
            with self.subTest(env=env):
                run = self.fetch(env)
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stdout.splitlines()[0], f"builder error for url ({API_URL})")
                self.assertNotIn("ret-token", run.stdout + run.stderr)
        self.assertEqual(self.app.requests, [])
        self.assertEqual(self.proxy.requests, [])

    def test_token_does_not_follow_a_redirect_to_another_host(self):
        self.set_token_file("api-token=t0ken\n")
        self.answer(redirect("https://elsewhere.example/collect"))
        self.app.route("/collect", Reply(body="[]"), host="elsewhere.example")
        self.assert_fetched(self.fetch())
        first, second = self.app.requests
        self.assertEqual(first.header("Authorization"), "Token t0ken")
        self.assertEqual((second.host, second.header("Authorization")), ("elsewhere.example", None))
        self.assertEqual(second.header("Accept"), GITHUB_MEDIA_TYPE)


class Answers(FetchTest):
    def test_statuses_outside_2xx_fail_with_the_body(self):
        cases = [
            (404, None, '{"message":"Not Found"}', "404 Not Found"),
            (401, "Bad credentials", '{"message":"Bad credentials"}', "401 Unauthorized"),
            (304, None, "", "304 Not Modified"),
            (500, None, "oops\nsecond line", "500 Internal Server Error"),
            (599, "Whatever", "x", "599 <unknown status code>"),
            (403, None, b"caf\xc3\xa9 \xff", "403 Forbidden"),
        ]
        for status, reason, body, status_text in cases:
            with self.subTest(status=status):
                self.answer(Reply(status=status, reason=reason, body=body))
                run = self.fetch()
                text = body.decode("utf-8", "replace") if isinstance(body, bytes) else body
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stdout,
                                 f"GitHub API request failed ({status_text}): {text}\n")

    def test_any_2xx_passes(self):
        for status in (200, 201, 299):
            with self.subTest(status=status):
                self.answer(Reply(status=status, reason="", body="[]"))
                self.assert_fetched(self.fetch())

    def test_an_object_is_handed_on_unchanged_and_rejected_by_the_listing(self):
        self.answer(Reply(body='{"not": "an array"}'))
        run = self.fetch()
        self.assertEqual((run.status, run.stdout), (1, "issues is not an array\n"))

    def test_body_that_is_not_one_json_document(self):
        for body in ("not json", '[{"number": 1}] and more', "[][]", ""):
            with self.subTest(body=body):
                self.answer(Reply(body=body))
                run = self.fetch()
                self.assertEqual((run.status, run.stdout),
                                 (1, f"error decoding response body for url ({API_URL})\n"))

    def test_untrusted_certificate(self):
        self.proxy.stop()
        self.proxy = ConnectProxy(self.app, ca=tls_fixtures.untrusted_ca())
        self.addCleanup(self.proxy.stop)
        self.answer(Reply(body="[]"))
        run = self.fetch()
        self.assertEqual(run.status, 1)
        self.assertEqual(run.stdout.splitlines(), [
            "failed to verify TLS certificate: unable to get local issuer certificate",
            f"error sending request for url ({API_URL})"])
        self.assertEqual(self.app.requests, [])


if __name__ == "__main__":
    unittest.main()
