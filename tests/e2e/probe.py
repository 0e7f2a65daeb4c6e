"""Runs tests/tools/http_probe, which sends one request through lib_http, in a
clean environment that trusts the test CA, and splits what it printed."""

import os
import subprocess
import tempfile
import time
import unittest
from dataclasses import dataclass

import tls_fixtures
from test_server import App, Server

PROBE = os.environ.get("TICKLET_HTTP_PROBE", "")
CONTACT_EMAIL = os.environ.get("TICKLET_CONTACT_EMAIL", "ticklet@quillkit.dev")
USER_AGENT = f"quillkit/1.0 ({CONTACT_EMAIL})"


@dataclass
class ProbeRun:
    status: int
    stdout: str
    stderr: str
    seconds: float

    @property
    def lines(self):
        return self.stdout.splitlines()

    def values(self, label):
        """The text of every "{label}: ..." line, in order."""
        prefix = label + ": "
        return [line[len(prefix):] for line in self.lines if line.startswith(prefix)]

    def error_chain(self):
        """[message, cause, ...] of the (first) error printed."""
        return self.values("error")[:1] + self.values("cause")


class ProbeTest(unittest.TestCase):
    """A fresh App served over HTTPS (trusted test CA) for every test."""

    def setUp(self):
        if not PROBE:
            self.skipTest("TICKLET_HTTP_PROBE is not set (run through ctest)")
        self.app = App()
        self.server = Server(self.app)
        self.addCleanup(self.server.stop)
        self._home = tempfile.TemporaryDirectory(prefix="ticklet-probe-")
        self.addCleanup(self._home.cleanup)

    def base_env(self):
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self._home.name,
            "LANG": "C.UTF-8",
            "SSL_CERT_FILE": tls_fixtures.trusted_ca().cert,
        }

    def probe(self, *args, env=None, timeout=60):
        full_env = dict(self.base_env(), **(env or {}))
        full_env = {k: v for k, v in full_env.items() if v is not None}
        start = time.monotonic()
        p = subprocess.run([PROBE, *args], env=full_env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
        return ProbeRun(p.returncode, p.stdout.decode("utf-8", "replace"),
                        p.stderr.decode("utf-8", "replace"), time.monotonic() - start)
