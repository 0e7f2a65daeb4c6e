#!/usr/bin/env python3
"""Measures what the choice of trust store costs at start-up: one HTTPS
request by http_probe (a whole process: start, TLS set-up, handshake, exit)
against a loopback server whose CA has been added to

  bundle:    a copy of the system bundle file (SSL_CERT_FILE), which OpenSSL
             parses completely before the first handshake;
  directory: a copy of the system's hashed certificate directory
             (SSL_CERT_DIR), where OpenSSL looks up only the certificates a
             chain needs.

Both hold the same certificates, so the figures compare the two ways of
loading the same store. Uses hyperfine when it is installed (unless
NO_HYPERFINE is set), otherwise a plain loop and the median.

  python3 tests/tools/measure_trust_store.py build/tests/tools/http_probe [runs]
"""

import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import tls_fixtures  # noqa: E402
from test_server import App, Reply, Server  # noqa: E402

SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
SYSTEM_DIR = "/etc/ssl/certs"


def prepare(work):
    ca = tls_fixtures.trusted_ca().cert
    bundle = os.path.join(work, "bundle.pem")
    with open(bundle, "w") as out:
        for source in (SYSTEM_BUNDLE, ca):
            with open(source) as f:
                out.write(f.read())
    directory = os.path.join(work, "certs")
    os.makedirs(directory)
    for pem in glob.glob(os.path.join(SYSTEM_DIR, "*.pem")):
        shutil.copy(pem, directory)
    shutil.copy(ca, os.path.join(directory, "ticklet-test-ca.pem"))
    subprocess.run(["openssl", "rehash", directory], check=True)
    return bundle, directory


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    probe = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    app = App()
    app.route("/", Reply(body="ok"))
    with tempfile.TemporaryDirectory() as work, Server(app) as server:
        bundle, directory = prepare(work)
        count = len(glob.glob(os.path.join(directory, "*.pem")))
        print(f"{count} certificates in each store")
        url = server.url("/")
        base = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work}
        variants = {
            "bundle": dict(base, SSL_CERT_FILE=bundle, SSL_CERT_DIR=os.path.join(work, "none")),
            "directory": dict(base, SSL_CERT_DIR=directory),
        }
        for name, env in variants.items():  # both must actually succeed
            out = subprocess.run([probe, url], env=env, capture_output=True, text=True)
            if out.returncode != 0:
                sys.exit(f"{name}: probe failed:\n{out.stdout}{out.stderr}")
        if shutil.which("hyperfine") and not os.environ.get("NO_HYPERFINE"):
            report = os.path.join(work, "hyperfine.json")
            command = ["hyperfine", "-N", "--warmup", "20", "--runs", str(runs),
                       "--export-json", report]
            for name, env in variants.items():
                settings = " ".join(f"{k}={v}" for k, v in env.items() if k.startswith("SSL_"))
                command += ["-n", name, f"env -i HOME={work} {settings} {probe} {url}"]
            subprocess.run(command, check=True)
            with open(report) as f:
                for result in json.load(f)["results"]:
                    print(f"{result['command']:10} median {result['median'] * 1000:.2f} ms, "
                          f"user {result['user'] * 1000:.2f} ms (mean) over {runs} runs")
            return
        for name, env in variants.items():
            times = []
            for _ in range(runs):
                start = time.perf_counter()
                subprocess.run([probe, url], env=env, stdout=subprocess.DEVNULL, check=True)
                times.append(time.perf_counter() - start)
            print(f"{name:10} median {statistics.median(times) * 1000:.2f} ms over {runs} runs")


if __name__ == "__main__":
    main()
