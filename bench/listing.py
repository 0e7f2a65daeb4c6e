#!/usr/bin/env python3
"""Times the whole ticklet process listing 30 realistic issues (an answer of
about 150 KB with bodies, users and labels, as GitHub sends them) from the
loopback test server, side by side with curl fetching the same URL through
the same proxy and trust store; also `ticklet --version` against a trivial C
program. Runs alternate, so both sides see the same machine load. Reports the
median wall time, the ratio, and the peak resident memory of each side.

    bench/listing.py [path to ticklet] [--runs N]

Needs a built ticklet (default build/src/ticklet/ticklet), curl, cc and
openssl. Nothing leaves the machine: the built-in https://api.github.com/
is reached through a CONNECT proxy on 127.0.0.1 that answers for any host."""

import argparse
import json
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import tls_fixtures  # noqa: E402
from test_server import App, ConnectProxy, Reply  # noqa: E402

ISSUES_URL = "https://api.github.com/repos/octo/tools/issues"


def realistic_issues(count=30, seed=7):
    """Issue objects shaped like GitHub's answer, about 5 KB each."""
    rng = random.Random(seed)
    words = ("parser crash config token fails when the spinner terminal colour remote "
             "cache link issue label build macOS linux release docs error handle").split()

    def sentence(n):
        return " ".join(rng.choice(words) for _ in range(n)).capitalize()

    def user(login):
        base = f"https://api.github.com/users/{login}"
        return {"login": login, "id": rng.randrange(10**7), "node_id": "MDQ6VXNlcj" + str(rng.randrange(10**6)),
                "avatar_url": f"https://avatars.githubusercontent.com/u/{rng.randrange(10**7)}?v=4",
                "gravatar_id": "", "url": base, "html_url": f"https://github.com/{login}",
                "followers_url": base + "/followers", "following_url": base + "/following{/other_user}",
                "gists_url": base + "/gists{/gist_id}", "starred_url": base + "/starred{/owner}{/repo}",
                "subscriptions_url": base + "/subscriptions", "organizations_url": base + "/orgs",
                "repos_url": base + "/repos", "events_url": base + "/events{/privacy}",
                "received_events_url": base + "/received_events", "type": "User", "site_admin": False}

    label_pool = [("bug", "d73a4a"), ("enhancement", "a2eeef"), ("docs", "0075ca"),
                  ("good first issue", "7057ff"), ("help wanted", "008672")]
    issues = []
    for i in range(count):
        number = 1000 - i
        url = f"https://api.github.com/repos/octo/tools/issues/{number}"
        labels = [{"id": rng.randrange(10**9), "node_id": "LA_kwDO" + str(rng.randrange(10**6)),
                   "url": f"https://api.github.com/repos/octo/tools/labels/{name}", "name": name,
                   "color": color, "default": False, "description": sentence(6)}
                  for name, color in rng.sample(label_pool, rng.randrange(0, 3))]
        issues.append({
            "url": url, "repository_url": "https://api.github.com/repos/octo/tools",
            "labels_url": url + "/labels{/name}", "comments_url": url + "/comments",
            "events_url": url + "/events", "html_url": f"https://github.com/octo/tools/issues/{number}",
            "id": rng.randrange(10**9), "node_id": "I_kwDO" + str(rng.randrange(10**8)),
            "number": number, "title": sentence(rng.randrange(4, 12)), "user": user(f"user{i}"),
            "labels": labels, "state": "open", "locked": False, "assignee": None, "assignees": [],
            "milestone": None, "comments": rng.randrange(20), "created_at": "2026-11-02T10:11:12Z",
            "updated_at": "2026-12-01T08:09:10Z", "closed_at": None, "author_association": "CONTRIBUTOR",
            "active_lock_reason": None, "body": "\n\n".join(sentence(25) for _ in range(18)),
            "reactions": {"url": url + "/reactions", "total_count": 0, "+1": 0, "-1": 0, "laugh": 0,
                          "hooray": 0, "confused": 0, "heart": 0, "rocket": 0, "eyes": 0},
            "timeline_url": url + "/timeline", "performed_via_github_app": None, "state_reason": None,
        })
    return issues


# A small launcher measures each run: posix_spawn, wait4, and the child's own
# peak RSS (a child forked from Python would report Python's size instead).
RUNSTAT_C = r"""
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
extern char **environ;
int main(int argc, char **argv) {
  struct timespec a, b; struct rusage ru; int status; pid_t pid;
  clock_gettime(CLOCK_MONOTONIC, &a);
  if (posix_spawnp(&pid, argv[1], NULL, NULL, argv + 1, environ) != 0) return 127;
  wait4(pid, &status, 0, &ru);
  clock_gettime(CLOCK_MONOTONIC, &b);
  fprintf(stderr, "RUNSTAT %ld %ld %d\n", (b.tv_sec - a.tv_sec) * 1000000000L + (b.tv_nsec - a.tv_nsec),
          ru.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  return 0;
}
"""
RUNSTAT = None


def timed(argv, env, cwd):
    """Wall time in seconds and peak resident memory in KiB of one process."""
    proc = subprocess.run([RUNSTAT, *argv], env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    err = proc.stderr.decode(errors="replace")
    last = err.strip().splitlines()[-1].split()
    if last[0] != "RUNSTAT" or last[3] != "0":
        sys.exit(f"{argv[0]} failed: {err}")
    return int(last[1]) / 1e9, int(last[2])


def compare(name_a, argv_a, name_b, argv_b, env, cwd, runs):
    results = {name_a: ([], []), name_b: ([], [])}
    for _ in range(2):  # warm-up: page cache, certificate files
        timed(argv_a, env, cwd)
        timed(argv_b, env, cwd)
    for i in range(runs):
        order = [(name_a, argv_a), (name_b, argv_b)]
        if i % 2:
            order.reverse()
        for name, argv in order:
            t, rss = timed(argv, env, cwd)
            results[name][0].append(t)
            results[name][1].append(rss)
    rows = []
    for name in (name_a, name_b):
        times, rss = results[name]
        rows.append((name, statistics.median(times) * 1000, max(rss) / 1024))
    ratio = rows[0][1] / rows[1][1]
    print(f"{'':34} {'median ms':>10} {'peak RSS MiB':>13}")
    for name, ms, mib in rows:
        print(f"{name:34} {ms:10.2f} {mib:13.1f}")
    print(f"{'ratio ' + name_a + ' / ' + name_b:34} {ratio:10.2f}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("ticklet", nargs="?", default=os.path.join(ROOT, "build", "src", "ticklet", "ticklet"))
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    ticklet = os.path.abspath(args.ticklet)
    for tool in ("curl", "cc", "git", "openssl"):
        if not shutil.which(tool):
            sys.exit(f"bench: {tool} is needed")

    global RUNSTAT
    with tempfile.TemporaryDirectory(prefix="ticklet-bench-") as tmp:
        RUNSTAT = os.path.join(tmp, "runstat")
        subprocess.run(["cc", "-O2", "-x", "c", "-", "-o", RUNSTAT], input=RUNSTAT_C.encode(), check=True)
        home = os.path.join(tmp, "home")
        os.makedirs(home)
        repo = os.path.join(tmp, "repo")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "GIT_CONFIG_NOSYSTEM": "1"}
        subprocess.run(["git", "init", "-q", repo], check=True, env=env)
        subprocess.run(["git", "-C", repo, "remote", "add", "origin", "git@github.com:octo/tools.git"],
                       check=True, env=env)

        body = json.dumps(realistic_issues(), indent=2)
        app = App()
        app.route("/repos/octo/tools/issues", Reply(body=body), host="api.github.com")
        with ConnectProxy(app) as proxy:
            ca = tls_fixtures.trusted_ca().cert
            env.update({"HTTPS_PROXY": proxy.url, "SSL_CERT_FILE": ca})
            curl = ["curl", "-sS", "--fail", "--http1.1", "--proxy", proxy.url, "--cacert", ca,
                    "-H", "Accept: application/vnd.github.v3+json", "-o", "/dev/null", ISSUES_URL]
            print(f"answer: {len(body) / 1024:.0f} KiB, 30 issues; {args.runs} alternating runs each\n")
            compare("ticklet (list 30 issues)", [ticklet], "curl (fetch the same answer)", curl,
                    env, repo, args.runs)

        trivial = os.path.join(tmp, "trivial")
        subprocess.run(["cc", "-O2", "-x", "c", "-", "-o", trivial], input=b"int main(void){return 0;}\n",
                       check=True)
        compare("ticklet --version", [ticklet, "--version"], "trivial C program", [trivial],
                env, tmp, args.runs * 5)


if __name__ == "__main__":
    main()
