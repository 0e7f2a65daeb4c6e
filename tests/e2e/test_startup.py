"""What a run touches, seen from outside with strace: `--new` opens no
settings file, no certificate store and no network socket, help reads
nothing at all beyond the program's own libraries, and neither loads the
HTTP library, which only a request needs."""

import os
import re
import shutil
import subprocess
import unittest

from harness import TICKLET, SandboxTest


@unittest.skipUnless(shutil.which("strace"), "strace is not installed")
class StartupTest(SandboxTest):
    def traced(self, *args, cwd):
        log = self.sb.path("strace.log")
        env = dict(self.sb.env)
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat,open,socket,connect", "-o", log,
                        TICKLET, *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
        with open(log) as f:
            return f.read()

    def opened_files(self, trace):
        return re.findall(r'open(?:at)?\(.*?"([^"]+)"', trace)

    def test_new_touches_no_settings_certificates_or_network(self):
        self.sb.install_fake_opener()
        repo = self.sb.make_repo(remotes={"origin": "git@github.com:octo/tools.git"})
        trace = self.traced("--new", cwd=repo)
        opened = self.opened_files(trace)
        self.assertIn(os.path.join(repo, ".git", "config"), opened)
        self.assertEqual([p for p in opened if "quillkit" in p], [])
        self.assertEqual([p for p in opened if "/ssl/" in p or "cert" in p], [])
        self.assertNotRegex(trace, r"socket\(AF_INET6?")
        self.assertEqual([p for p in opened if "libcurl" in p], [])

    def test_help_reads_nothing_but_libraries(self):
        trace = self.traced("--help", cwd=self.sb.root)
        opened = [p for p in self.opened_files(trace) if not re.search(r"\.so(\.[\d.]+)?$", p)
                  and not p.startswith(("/etc/ld.so", "/proc/", "/sys/"))]
        self.assertEqual(opened, [])
        self.assertNotIn("socket(", trace)
        self.assertNotIn("libcurl", trace)


if __name__ == "__main__":
    unittest.main()
