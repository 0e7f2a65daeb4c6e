"""Shared pieces for the end-to-end tests: the built binary, a throw-away
HOME, git working trees made with the real git command, a fake browser
opener that records what it was given, and runs in a pseudo-terminal."""

import os
import pty
import select
import shutil
import subprocess
import tempfile
import time
import unittest
from dataclasses import dataclass

TICKLET = os.environ.get("TICKLET_BIN", "")
SOURCE_DIR = os.environ.get("TICKLET_SOURCE_DIR", "")


@dataclass
class Run:
    status: int
    stdout: str
    stderr: str


class Sandbox:
    """A temp directory with HOME, a bin directory first on PATH and a clean,
    predictable environment (no system git config, no colour settings)."""

    def __init__(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="ticklet-e2e-")
        self.root = self._tmp.name
        self.home = os.path.join(self.root, "home")
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.home)
        os.makedirs(self.bin)
        self.env = {
            "PATH": self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "GIT_CONFIG_NOSYSTEM": "1",
            "LANG": "C.UTF-8",
        }
        # Sanitizer settings (suppressions of third-party leaks) carry over.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self.opener_log = os.path.join(self.root, "opener.log")

    def cleanup(self):
        self._tmp.cleanup()

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    # --- git -------------------------------------------------------------
    def git(self, *args, cwd=None):
        subprocess.run(["git", *args], cwd=cwd or self.root, env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def make_repo(self, name="repo", remotes=None):
        """A fresh working tree with the given {remote name: url} remotes."""
        path = self.path(name)
        os.makedirs(path, exist_ok=True)
        self.git("init", "-q", path)
        for remote, url in (remotes or {}).items():
            self.git("remote", "add", remote, url, cwd=path)
        return path

    def write(self, relative, text, mode="w"):
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, mode) as f:
            f.write(text)
        return full

    # --- fake browser opener ------------------------------------------------
    def install_fake_opener(self, exit_status=0):
        """xdg-open that appends each argument on its own line to opener.log."""
        script = self.path("bin", "xdg-open")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    f"for a in \"$@\"; do printf '%s\\n' \"$a\" >> '{self.opener_log}'; done\n"
                    "echo 'opener chatter' ; echo 'opener noise' >&2\n"
                    f"exit {exit_status}\n")
        os.chmod(script, 0o755)

    def opened(self):
        if not os.path.exists(self.opener_log):
            return []
        with open(self.opener_log) as f:
            return f.read().splitlines()

    # --- running the tool -------------------------------------------------
    def run(self, *args, cwd=None, env=None, argv0=None, timeout=60):
        full_env = dict(self.env, **(env or {}))
        full_env = {k: v for k, v in full_env.items() if v is not None}
        p = subprocess.run([argv0 or TICKLET, *args], executable=TICKLET, cwd=cwd or self.root,
                           env=full_env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=timeout)
        return Run(p.returncode, p.stdout.decode("utf-8", "replace"),
                   p.stderr.decode("utf-8", "replace"))

    def run_in_pty(self, *args, cwd=None, env=None, stderr_to_pty=True, timeout=60):
        """Runs with standard output (and, unless told otherwise, standard
        error) on a pseudo-terminal. Returns the status, everything the
        terminal received, and what a redirected standard error received."""
        full_env = dict(self.env, TERM="xterm-256color", **(env or {}))
        full_env = {k: v for k, v in full_env.items() if v is not None}
        master, slave = pty.openpty()
        err_file = tempfile.TemporaryFile()
        proc = subprocess.Popen([TICKLET, *args], cwd=cwd or self.root, env=full_env,
                                stdin=slave, stdout=slave,
                                stderr=slave if stderr_to_pty else err_file,
                                close_fds=True)
        os.close(slave)
        chunks = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                chunks.append(data)
            elif proc.poll() is not None:
                # Drain what is left, then stop.
                try:
                    while select.select([master], [], [], 0.05)[0]:
                        data = os.read(master, 65536)
                        if not data:
                            break
                        chunks.append(data)
                except OSError:
                    pass
                break
        status = proc.wait(timeout=5)
        os.close(master)
        err_file.seek(0)
        err = err_file.read().decode("utf-8", "replace")
        err_file.close()
        return Run(status, b"".join(chunks).decode("utf-8", "replace"), err)


class SandboxTest(unittest.TestCase):
    """A test case with a fresh Sandbox per test."""

    def setUp(self):
        if not TICKLET:
            self.skipTest("TICKLET_BIN is not set (run through ctest)")
        self.sb = Sandbox()
        self.addCleanup(self.sb.cleanup)
