"""The error report as a user sees it: one line normally, and under DEBUG the
causes or the tool's own frames."""

import os
import re
import unittest

from harness import SOURCE_DIR, SandboxTest

FRAME_PAIR = re.compile(r"  \S.*\n    at \./src/\S+:\d+(:\d+)?\n")


class ErrorReportTest(SandboxTest):
    def outside_any_repository(self, *args, env=None):
        return self.sb.run(*args, cwd=self.sb.home, env=env)

    def test_one_line_and_status_1(self):
        expected = f"Could not find a git repository in '{self.sb.home}' or in any of its parents\n"
        for args in ([], ["--quiet"], ["--new"]):
            with self.subTest(args=args):
                result = self.outside_any_repository(*args)
                self.assertEqual((result.status, result.stdout, result.stderr), (1, expected, ""))

    def test_colour_only_when_forced_or_on_a_terminal(self):
        line = f"Could not find a git repository in '{self.sb.home}' or in any of its parents"
        forced = self.outside_any_repository(env={"CLICOLOR_FORCE": "1"})
        self.assertEqual(forced.stdout, f"\x1b[31m{line}\x1b[0m\n")
        no_color = self.outside_any_repository(env={"CLICOLOR_FORCE": "0", "NO_COLOR": ""})
        self.assertEqual(no_color.stdout, line + "\n")
        tty = self.sb.run_in_pty(cwd=self.sb.home)
        self.assertEqual(tty.stdout, f"\x1b[31m{line}\x1b[0m\r\n")

    def test_debug_without_frames_of_ours_adds_one_empty_dimmed_line(self):
        # Run outside the source tree: no frame lies below ./src/ of here.
        line = f"Could not find a git repository in '{self.sb.home}' or in any of its parents"
        plain = self.outside_any_repository(env={"DEBUG": "1"})
        self.assertEqual((plain.status, plain.stdout), (1, line + "\n\n"))
        coloured = self.outside_any_repository(env={"DEBUG": "1", "CLICOLOR_FORCE": "1"})
        self.assertEqual(coloured.stdout, f"\x1b[31m{line}\x1b[0m\n\x1b[2m\x1b[0m\n")

    def test_debug_with_backtraces_off_shows_the_causes(self):
        repo = self.sb.make_repo(remotes={})
        with open(os.path.join(repo, ".git", "config"), "a") as f:
            f.write('[remote "origin"]\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n')
        result = self.sb.run(cwd=repo, env={"DEBUG": "", "TICKLET_BACKTRACE": "0"})
        self.assertEqual(result.status, 1)
        first, rest = result.stdout.split("\n", 1)
        self.assertEqual(first, "No default remote configured")
        self.assertTrue(rest.startswith("No default remote configured\n\nCaused by:\n    "), rest)

    def test_debug_shows_the_tools_own_frames(self):
        # Run from the source tree so that the frames' files lie below ./src/.
        # Every remote URL is rewritten to a host-less one, so identification
        # fails whatever the checkout's remotes are, and no request is made.
        if not SOURCE_DIR:
            self.skipTest("TICKLET_SOURCE_DIR is not set")
        self.sb.write("home/.gitconfig", "".join(
            f'[url "/nowhere/"]\n\tinsteadOf = {prefix}\n'
            for prefix in ("https://", "http://", "ssh://", "git@", "git://")))
        result = self.sb.run(cwd=SOURCE_DIR, env={"DEBUG": "1", "HTTPS_PROXY": "http://127.0.0.1:9"})
        self.assertEqual(result.status, 1, result.stdout)
        first, rest = result.stdout.split("\n", 1)
        self.assertTrue(first, "the error line is not empty")
        self.assertRegex(rest, r"^(" + FRAME_PAIR.pattern + r")+$")
        self.assertIn("identify_repository", rest)
        self.assertIn("at ./src/ticklet/main.cc:", rest)


if __name__ == "__main__":
    unittest.main()
