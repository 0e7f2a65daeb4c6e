"""The listing as a user sees it: the real binary in a working tree whose
origin is on GitHub, the issues and the link service answered by the
loopback test server through the CONNECT proxy, rows compared byte for
byte, and the short-link cache file checked after each run."""

import json
import os
import unittest

from github_fixture import GitHubSandboxTest
from probe import USER_AGENT
from test_server import Reply

WEB = "https://github.com/octo/tools/issues/"
SHORTENER_HOST = "linkfold.io"


def issue(number, title, *labels):
    return {"number": number, "title": title, "labels": [{"name": n} for n in labels],
            "body": "x" * 40, "user": {"login": "someone"}}


def blue(t):
    return f"\x1b[34m{t}\x1b[0m"


def green(t):
    return f"\x1b[32m{t}\x1b[0m"


def yellow(t):
    return f"\x1b[33m{t}\x1b[0m"


class ListingTest(GitHubSandboxTest):
    def setUp(self):
        super().setUp()
        self.cache_file = os.path.join(self.repo, ".git", "short-urls")

    def issues(self, answer, **reply):
        body = answer if isinstance(answer, (str, bytes)) else json.dumps(answer)
        self.answer_issues(Reply(body=body, **reply))

    def shortener(self, reply):
        self.app.route("/", reply, host=SHORTENER_HOST)

    def linkfold_token(self, text):
        self.sb.write("home/.config/quillkit/linkfold.properties", text)

    def env(self, **extra):
        return self.network_env(**extra)

    def list(self, *args, **env):
        return self.sb.run(*args, cwd=self.repo, env=self.env(**env))

    def write_cache(self, text):
        with open(self.cache_file, "w") as f:
            f.write(text)

    def read_cache(self):
        with open(self.cache_file) as f:
            return f.read()

    def shortener_requests(self):
        return [r for r in self.app.requests if r.host == SHORTENER_HOST]


class Rows(ListingTest):
    ISSUES = [issue(12, "Crash on start"), issue(7, "Docs", "docs", "help wanted"),
              issue(0, ""), issue(-3, "Negative")]

    def test_plain_rows_without_a_token(self):
        self.issues(self.ISSUES)
        for env in ({}, {"NO_COLOR": "1"}, {"CLICOLOR_FORCE": "0", "NO_COLOR": ""}):
            with self.subTest(env=env):
                run = self.list(**env)
                self.assertEqual((run.status, run.stderr), (0, ""))
                self.assertEqual(run.stdout,
                                 f"{WEB}12 #12 Crash on start\n"
                                 f"{WEB}7 #7 [docs][help wanted] Docs\n"
                                 f"{WEB}0 #0 \n"
                                 f"{WEB}-3 #-3 Negative\n")
        # Without a token each issue URL is its own link, and is kept as such.
        self.assertEqual(json.loads(self.read_cache()), {f"{WEB}{n}": f"{WEB}{n}" for n in (12, 7, 0, -3)})
        self.assertNotIn(" ", self.read_cache())
        self.assertEqual(self.shortener_requests(), [])

    def test_coloured_rows_when_forced(self):
        self.issues(self.ISSUES)
        run = self.list(CLICOLOR_FORCE="1")
        self.assertEqual(run.stdout,
                         f"{blue(WEB + '12')} {green('#12')} {yellow('Crash on start')}\n"
                         f"{blue(WEB + '7')} {green('#7')} [docs][help wanted] {yellow('Docs')}\n"
                         f"{blue(WEB + '0')} {green('#0')} {yellow('')}\n"
                         f"{blue(WEB + '-3')} {green('#-3')} {yellow('Negative')}\n")

    def test_coloured_rows_on_a_terminal(self):
        self.issues([issue(5, "Five", "bug")])
        run = self.sb.run_in_pty(cwd=self.repo, env=self.env(), stderr_to_pty=False)
        self.assertEqual(run.status, 0)
        self.assertEqual(run.stdout, f"{blue(WEB + '5')} {green('#5')} [bug] {yellow('Five')}\r\n")

    def test_no_issues_prints_nothing_and_saves_an_empty_cache(self):
        self.write_cache(json.dumps({f"{WEB}1": "https://l.ink/1"}))
        self.issues([])
        run = self.list()
        self.assertEqual((run.status, run.stdout, run.stderr), (0, "", ""))
        self.assertEqual(self.read_cache(), "{}")

    def test_text_from_github_cannot_drive_the_terminal(self):
        self.issues([issue(1, "evil\x1b[2J\x1b]0;pwned\x07\nforged #2 row\r\u009b31m", "\x1b[31mred\x1b[0m\tx")])
        run = self.list(CLICOLOR_FORCE="1")
        self.assertEqual(run.stdout,
                         f"{blue(WEB + '1')} {green('#1')} [^[[31mred^[[0m^Ix] "
                         f"{yellow('evil^[[2J^[]0;pwned^G^Jforged #2 row^MM-^[31m')}\n")


class Malformed(ListingTest):
    def test_type_checks_in_order(self):
        good = issue(1, "one")
        cases = [
            ({"not": "an array"}, "issues is not an array", ""),
            ([good, {"title": "t", "labels": []}], "missing number", "{row1}"),
            ([good, "just a string"], "missing number", "{row1}"),
            ([good, {"number": 12.0, "title": "t", "labels": []}], "missing number", "{row1}"),
            ([good, {"number": "12", "title": "t", "labels": []}], "missing number", "{row1}"),
            ('[{"number":1,"title":"one","labels":[]},{"number":1.2e1,"title":"t","labels":[]}]',
             "missing number", "{row1}"),
            ('[{"number":9223372036854775808,"title":"t","labels":[]}]', "missing number", ""),
            ([{"title": None, "labels": []}], "missing number", ""),  # number is checked first
            ([good, {"number": 2, "labels": []}], "missing title", "{row1}"),
            ([good, {"number": 2, "title": 5, "labels": []}], "missing title", "{row1}"),
            ([good, {"number": 2, "title": "t", "labels": {}}], "missing labels", "{row1}"),
            ([good, {"number": 2, "title": "t", "labels": [{"name": "ok"}, {"nom": "x"}]}],
             "missing label name", "{row1}" + WEB + "2 #2 [ok]"),
            ([good, {"number": 2, "title": "t", "labels": ["bare"]}], "missing label name",
             "{row1}" + WEB + "2 #2 "),
        ]
        row1 = f"{WEB}1 #1 one\n"
        before = json.dumps({"keep": "me"})
        for answer, message, printed in cases:
            with self.subTest(message=message, answer=str(answer)[:60]):
                self.write_cache(before)
                self.issues(answer)
                run = self.list()
                self.assertEqual(run.status, 1)
                self.assertEqual(run.stdout, printed.format(row1=row1) + message + "\n")
                self.assertEqual(self.read_cache(), before)

    def test_third_issue_malformed_leaves_two_rows(self):
        self.issues([issue(1, "a"), issue(2, "b"), {"number": 3}])
        run = self.list()
        self.assertEqual((run.status, run.stdout), (1, f"{WEB}1 #1 a\n{WEB}2 #2 b\nmissing title\n"))
        self.assertFalse(os.path.exists(self.cache_file))

    def test_fetch_failure_leaves_the_cache_alone(self):
        self.write_cache("{}")
        self.issues("not json")
        run = self.list()
        self.assertEqual(run.status, 1)
        self.assertTrue(run.stdout.startswith("error decoding response body for url ("), run.stdout)
        self.assertEqual(self.read_cache(), "{}")


class ShortLinks(ListingTest):
    def test_links_from_the_cache_need_no_token(self):
        self.write_cache(json.dumps({f"{WEB}1": "https://l.ink/one", f"{WEB}9": "https://l.ink/gone"}))
        self.issues([issue(1, "a"), issue(2, "b")])
        run = self.list()
        self.assertEqual(run.stdout, f"https://l.ink/one #1 a\n{WEB}2 #2 b\n")
        self.assertEqual(json.loads(self.read_cache()), {f"{WEB}1": "https://l.ink/one", f"{WEB}2": f"{WEB}2"})
        self.assertEqual(self.shortener_requests(), [])

    def test_new_links_are_asked_for_once_each_with_the_token(self):
        self.linkfold_token("api-token=s3cret\n")
        self.write_cache(json.dumps({f"{WEB}1": "https://l.ink/one"}))
        self.issues([issue(1, "a"), issue(2, "b"), issue(3, "c")])
        self.shortener(lambda request: Reply(body="  https://l.ink/" + request.body.decode()[-1] + "\n"))
        run = self.list()
        self.assertEqual((run.status, run.stderr), (0, ""), run.stdout)
        self.assertEqual(run.stdout, "https://l.ink/one #1 a\nhttps://l.ink/2 #2 b\nhttps://l.ink/3 #3 c\n")
        requests = self.shortener_requests()
        self.assertEqual(len(requests), 2)
        first = requests[0]
        self.assertEqual((first.method, first.path, first.tunnel), ("POST", "/", "linkfold.io:443"))
        self.assertEqual(first.body, b"url=https%3A%2F%2Fgithub.com%2Focto%2Ftools%2Fissues%2F2")
        self.assertEqual(first.headers, [
            ("Host", "linkfold.io"), ("User-Agent", USER_AGENT), ("Accept", "*/*"),
            ("X-Auth", "s3cret"), ("Content-Type", "application/x-www-form-urlencoded"),
            ("Content-Length", str(len(first.body)))])
        self.assertEqual(json.loads(self.read_cache()),
                         {f"{WEB}1": "https://l.ink/one", f"{WEB}2": "https://l.ink/2",
                          f"{WEB}3": "https://l.ink/3"})
        # The token goes to the link service only.
        github = [r for r in self.app.requests if r.host == "api.github.com"]
        self.assertTrue(all("s3cret" not in str(r.headers) for r in github))

    def test_empty_token_is_still_sent(self):
        self.linkfold_token("api-token\n")
        self.issues([issue(4, "d")])
        self.shortener(Reply(body="https://l.ink/4"))
        run = self.list()
        self.assertEqual(run.stdout, "https://l.ink/4 #4 d\n")
        [request] = self.shortener_requests()
        self.assertEqual(request.header("X-Auth"), "")

    def test_service_refusal_fails_after_the_rows_before(self):
        self.linkfold_token("api-token=wrong\n")
        self.write_cache(json.dumps({f"{WEB}1": "https://l.ink/one"}))
        self.issues([issue(1, "a"), issue(2, "b"), issue(3, "c")])
        self.shortener(Reply(status=401, body="nope"))
        run = self.list()
        self.assertEqual(run.status, 1)
        self.assertEqual(run.stdout, "https://l.ink/one #1 a\n"
                                     "HTTP status client error (401 Unauthorized) for url (https://linkfold.io/)\n")
        self.assertEqual(json.loads(self.read_cache()), {f"{WEB}1": "https://l.ink/one"})
        self.assertNotIn("wrong", run.stdout + run.stderr)

    def test_damaged_cache_counts_as_empty(self):
        for damaged in ('{"a":1}', '{"' + WEB + '1":"https://l.ink/one"', "\xff", ""):
            with self.subTest(damaged=damaged):
                self.write_cache(damaged)
                self.issues([issue(1, "a")])
                run = self.list()
                self.assertEqual((run.status, run.stdout), (0, f"{WEB}1 #1 a\n"))
                self.assertEqual(self.read_cache(), json.dumps({f"{WEB}1": f"{WEB}1"}, separators=(",", ":")))


class Spinner(ListingTest):
    SPINNER = "\x1b[36mfetching issues\x1b[0m"

    def run_slow(self, *args, **env):
        self.issues([issue(5, "Five")], delay=0.6)
        return self.sb.run_in_pty(*args, cwd=self.repo, env=self.env(**env))

    def test_spinner_while_fetching_then_erased_before_the_rows(self):
        run = self.run_slow()
        self.assertEqual(run.status, 0)
        self.assertIn(self.SPINNER, run.stdout)
        self.assertTrue(run.stdout.endswith(f"\r\x1b[2K{blue(WEB + '5')} {green('#5')} {yellow('Five')}\r\n"),
                        repr(run.stdout[-200:]))

    def test_quiet_hides_the_spinner_and_debug_brings_it_back(self):
        self.assertNotIn("fetching issues", self.run_slow("--quiet").stdout)
        self.assertIn(self.SPINNER, self.run_slow("--quiet", DEBUG="1").stdout)

    def test_no_spinner_when_output_is_not_a_terminal(self):
        self.issues([issue(5, "Five")], delay=0.6)
        run = self.list()
        self.assertEqual((run.stdout, run.stderr), (f"{WEB}5 #5 Five\n", ""))

    def test_link_spinner_while_shortening(self):
        self.linkfold_token("api-token=t\n")
        self.issues([issue(5, "Five")])
        self.shortener(Reply(body="https://l.ink/5", delay=0.4))
        run = self.sb.run_in_pty(cwd=self.repo, env=self.env())
        self.assertIn("\x1b[36mgenerating short url\x1b[0m", run.stdout)
        self.assertTrue(run.stdout.endswith("\r\x1b[2K" + blue("https://l.ink/5") + " " + green("#5") + " "
                                            + yellow("Five") + "\r\n"), repr(run.stdout[-200:]))


if __name__ == "__main__":
    unittest.main()
