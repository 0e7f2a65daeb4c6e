"""`ticklet --new`: the new-issue page goes to the browser opener and nothing
else happens: no output, no settings read, no listing."""

import os
import unittest

from harness import SandboxTest


class NewIssuePageTest(SandboxTest):
    def test_opens_the_new_issue_page_silently(self):
        cases = [
            ("git@github.com:octo/tools.git", "https://github.com/octo/tools/issues/new"),
            ("https://github.com/octo/tools", "https://github.com/octo/tools/issues/new"),
            # A name with a "/" adds a path segment, unchanged.
            ("https://github.com/octo/tools/sub", "https://github.com/octo/tools/sub/issues/new"),
        ]
        self.sb.install_fake_opener()
        for index, (remote, expected) in enumerate(cases):
            with self.subTest(remote=remote):
                os.remove(self.sb.opener_log) if os.path.exists(self.sb.opener_log) else None
                repo = self.sb.make_repo(f"r{index}", {"origin": remote})
                for flag in ("--new", "-n"):
                    result = self.sb.run(flag, cwd=repo)
                    self.assertEqual((result.status, result.stdout, result.stderr), (0, "", ""))
                self.assertEqual(self.sb.opened(), [expected, expected])

    def test_characters_not_allowed_in_a_url_arrive_percent_encoded(self):
        self.sb.install_fake_opener()
        repo = self.sb.make_repo(remotes={"origin": "https://github.com/octo/my tools"})
        result = self.sb.run("--new", cwd=repo)
        self.assertEqual(result.status, 0, result.stdout)
        self.assertEqual(self.sb.opened(), ["https://github.com/octo/my%20tools/issues/new"])

    def test_reads_no_settings(self):
        # A FIFO in place of the settings files: opening one for reading
        # would block, so the run finishing at all shows it was not opened.
        settings = self.sb.path("home", ".config", "quillkit")
        os.makedirs(settings)
        for store in ("github", "linkfold"):
            os.mkfifo(os.path.join(settings, store + ".properties"))
        self.sb.install_fake_opener()
        repo = self.sb.make_repo(remotes={"origin": "git@github.com:octo/tools.git"})
        result = self.sb.run("--new", cwd=repo, timeout=20)
        self.assertEqual((result.status, result.stdout), (0, ""))

    def test_opener_failures_are_reported(self):
        repo = self.sb.make_repo(remotes={"origin": "git@github.com:octo/tools.git"})
        cases = [
            (4, "xdg-open: the browser could not be started\n"),
            (3, "xdg-open: no tool to open URLs was found\n"),
            (9, "xdg-open failed with exit status 9\n"),
        ]
        for status, message in cases:
            with self.subTest(status=status):
                self.sb.install_fake_opener(exit_status=status)
                result = self.sb.run("--new", cwd=repo)
                self.assertEqual((result.status, result.stdout, result.stderr), (1, message, ""))

    def test_missing_opener(self):
        repo = self.sb.make_repo(remotes={"origin": "git@github.com:octo/tools.git"})
        result = self.sb.run("--new", cwd=repo, env={"PATH": self.sb.bin})
        self.assertEqual(result.status, 1)
        self.assertEqual(result.stdout, "failed to start xdg-open\n")
        debug = self.sb.run("--new", cwd=repo, env={"PATH": self.sb.bin, "DEBUG": "1",
                                                     "TICKLET_BACKTRACE": "0"})
        self.assertEqual(debug.stdout,
                         "failed to start xdg-open\n"
                         "failed to start xdg-open\n\nCaused by:\n"
                         "    No such file or directory (os error 2)\n")

    def test_not_github_opens_nothing(self):
        self.sb.install_fake_opener()
        repo = self.sb.make_repo(remotes={"origin": "https://gitlab.com/octo/tools.git"})
        result = self.sb.run("--new", cwd=repo)
        self.assertEqual((result.status, result.stdout), (1, "Remote URL is not GitHub\n"))
        self.assertEqual(self.sb.opened(), [])


if __name__ == "__main__":
    unittest.main()
