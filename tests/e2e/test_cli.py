"""The command line of the real binary: help, version, usage errors, the
name it was started under, colour on terminals, and closed output pipes."""

import os
import re
import subprocess
import unittest

from harness import TICKLET, SandboxTest

HELP = (
    "Lists open GitHub issues for the current repository with colour-coded output.\n"
    "Displays shortened URLs, issue numbers, labels, and titles for easy reference.\n"
    "\n"
    "Automatically discovers the GitHub repository from the current directory's git\n"
    "remote. Optionally uses GitHub API authentication from ~/.config/quillkit/github.properties\n"
    "for private repositories or higher rate limits.\n"
    "\n"
    "Uses linkfold URL shortener if ~/.config/quillkit/linkfold.properties\n"
    "contains an api-token.\n"
    "\n"
    "Usage: {name} [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  -n, --new      Open a new issue\n"
    "  -h, --help     Print help\n"
    "  -V, --version  Print version\n"
)

VERSION = re.compile(r"^ticklet ([0-9a-f]{7}|unknown) \[\d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}\]\n$")

ESC = "\x1b"
BOLD_GREEN = ESC + "[1m" + ESC + "[32m"
BOLD_RED = ESC + "[1m" + ESC + "[31m"
BOLD_CYAN = ESC + "[1m" + ESC + "[36m"
BOLD_YELLOW = ESC + "[1m" + ESC + "[33m"
CYAN = ESC + "[36m"
RESET = ESC + "[0m"


def report(message, tip=None, name="ticklet"):
    text = f"error: {message}\n"
    if tip:
        text += f"\n  tip: a similar argument exists: '{tip}'\n"
    return text + f"\nUsage: {name} [OPTIONS]\n\nFor more information, try '--help'.\n"


def from_terminal(text):
    """What a pseudo-terminal delivered, with its output newline mapping undone."""
    return text.replace("\r\n", "\n")


class HelpAndVersion(SandboxTest):
    def test_help_is_the_same_for_both_spellings_and_exact(self):
        for flag in ("-h", "--help"):
            with self.subTest(flag=flag):
                r = self.sb.run(flag)
                self.assertEqual(r.status, 0)
                self.assertEqual(r.stdout, HELP.format(name="ticklet"))
                self.assertEqual(r.stderr, "")

    def test_help_does_not_list_quiet(self):
        self.assertNotIn("quiet", self.sb.run("--help").stdout)

    def test_version_line(self):
        lines = set()
        for flag in ("-V", "--version"):
            with self.subTest(flag=flag):
                r = self.sb.run(flag)
                self.assertEqual(r.status, 0)
                self.assertRegex(r.stdout, VERSION)
                self.assertEqual(r.stderr, "")
                lines.add(r.stdout)
        self.assertEqual(len(lines), 1)

    def test_help_and_version_win_over_flags_before_them(self):
        self.assertEqual(self.sb.run("-nh").stdout, HELP.format(name="ticklet"))
        self.assertEqual(self.sb.run("-n", "-h").stdout, HELP.format(name="ticklet"))
        r = self.sb.run("-nV")
        self.assertEqual(r.status, 0)
        self.assertRegex(r.stdout, VERSION)

    def test_nothing_is_touched_for_help_or_version(self):
        # An empty working directory that is no repository, and a HOME that
        # does not exist: a run would fail there, help and version must not.
        empty = self.sb.path("empty")
        os.makedirs(empty)
        missing_home = self.sb.path("no-such-home")
        for flag, check in (("--help", lambda out: self.assertEqual(out, HELP.format(name="ticklet"))),
                            ("--version", lambda out: self.assertRegex(out, VERSION))):
            with self.subTest(flag=flag):
                r = self.sb.run(flag, cwd=empty, env={"HOME": missing_home})
                self.assertEqual(r.status, 0)
                check(r.stdout)
                self.assertEqual(r.stderr, "")
        self.assertEqual(os.listdir(empty), [])
        self.assertFalse(os.path.exists(missing_home))


class UsageErrors(SandboxTest):
    CASES = [
        (["--nwe"], report("unexpected argument '--nwe' found", "--new")),
        (["--quite"], report("unexpected argument '--quite' found", "--quiet")),
        (["-q"], report("unexpected argument '-q' found")),
        (["list"], report("unexpected argument 'list' found")),
        (["--", "-n"], report("unexpected argument '-n' found")),
        (["-n", "-n"], report("the argument '--new' cannot be used multiple times")),
        (["-n", "--new"], report("the argument '--new' cannot be used multiple times")),
        (["--quiet", "--quiet"], report("the argument '--quiet' cannot be used multiple times")),
        (["--new=x"], report("unexpected value 'x' for '--new' found; no more were expected")),
        (["-n=x"], report("unexpected value 'x' for '--new' found; no more were expected")),
    ]

    def test_reports_on_stderr_with_status_2(self):
        for args, expected in self.CASES:
            with self.subTest(args=args):
                r = self.sb.run(*args)
                self.assertEqual(r.status, 2)
                self.assertEqual(r.stdout, "")
                self.assertEqual(r.stderr, expected)

    def test_quiet_is_accepted(self):
        # It reaches the run, which fails here for want of a repository.
        r = self.sb.run("--quiet")
        self.assertNotEqual(r.status, 2)
        self.assertNotIn("unexpected argument", r.stderr)


class StartedUnderAnotherName(SandboxTest):
    def setUp(self):
        super().setUp()
        self.link = os.path.join(self.sb.bin, "tk")
        os.symlink(os.path.abspath(TICKLET), self.link)

    def run_link(self, program, *args):
        return subprocess.run([program, *args], cwd=self.sb.root, env=self.sb.env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True)

    def test_usage_shows_the_link_name_but_version_says_ticklet(self):
        for program in (self.link, "tk"):  # by path, and found on PATH
            with self.subTest(program=program):
                r = self.run_link(program, "--help")
                self.assertEqual((r.returncode, r.stdout), (0, HELP.format(name="tk")))
                r = self.run_link(program, "-q")
                self.assertEqual(r.returncode, 2)
                self.assertEqual(r.stderr, report("unexpected argument '-q' found", name="tk"))
                r = self.run_link(program, "--version")
                self.assertEqual(r.returncode, 0)
                self.assertRegex(r.stdout, VERSION)


STYLED_HELP_TAIL = (
    f"{BOLD_GREEN}Usage:{RESET} {BOLD_CYAN}ticklet{RESET} {CYAN}[OPTIONS]{RESET}\n"
    "\n"
    f"{BOLD_GREEN}Options:{RESET}\n"
    f"  {BOLD_CYAN}-n{RESET}, {BOLD_CYAN}--new{RESET}      Open a new issue\n"
    f"  {BOLD_CYAN}-h{RESET}, {BOLD_CYAN}--help{RESET}     Print help\n"
    f"  {BOLD_CYAN}-V{RESET}, {BOLD_CYAN}--version{RESET}  Print version\n"
)
STYLED_HELP = HELP.split("Usage:")[0].format(name="ticklet") + STYLED_HELP_TAIL

STYLED_ERROR = (
    f"{BOLD_RED}error:{RESET} unexpected argument '{BOLD_YELLOW}--nwe{RESET}' found\n"
    "\n"
    f"  {BOLD_GREEN}tip:{RESET} a similar argument exists: '{BOLD_GREEN}--new{RESET}'\n"
    "\n"
    f"{BOLD_GREEN}Usage:{RESET} {BOLD_CYAN}ticklet{RESET} {CYAN}[OPTIONS]{RESET}\n"
    "\n"
    f"For more information, try '{BOLD_CYAN}--help{RESET}'.\n"
)


class Colour(SandboxTest):
    def test_help_on_a_terminal_is_styled(self):
        r = self.sb.run_in_pty("--help")
        self.assertEqual(r.status, 0)
        self.assertEqual(from_terminal(r.stdout), STYLED_HELP)

    def test_error_on_a_terminal_is_styled(self):
        r = self.sb.run_in_pty("--nwe")
        self.assertEqual(r.status, 2)
        self.assertEqual(from_terminal(r.stdout), STYLED_ERROR)

    def test_error_follows_its_own_stream(self):
        # Standard output is a terminal, standard error is not: plain report.
        r = self.sb.run_in_pty("--nwe", stderr_to_pty=False)
        self.assertEqual(r.status, 2)
        self.assertEqual(r.stdout, "")
        self.assertEqual(r.stderr, report("unexpected argument '--nwe' found", "--new"))

    def test_environment_overrides(self):
        plain_help = HELP.format(name="ticklet")
        for env, expected in (({"NO_COLOR": ""}, plain_help),
                              ({"CLICOLOR": "0"}, plain_help),
                              ({"CLICOLOR": "1"}, STYLED_HELP),
                              ({"NO_COLOR": "1", "CLICOLOR_FORCE": "1"}, STYLED_HELP),
                              ({"NO_COLOR": "1", "CLICOLOR_FORCE": "0"}, plain_help)):
            with self.subTest(env=env):
                r = self.sb.run_in_pty("--help", env=env)
                self.assertEqual(r.status, 0)
                self.assertEqual(from_terminal(r.stdout), expected)

    def test_forced_colour_reaches_pipes(self):
        r = self.sb.run("--help", env={"CLICOLOR_FORCE": "1"})
        self.assertEqual(r.stdout, STYLED_HELP)
        r = self.sb.run("--nwe", env={"CLICOLOR_FORCE": "1"})
        self.assertEqual(r.stderr, STYLED_ERROR)


class ClosedOutput(SandboxTest):
    def run_into_closed_pipe(self, args, stream):
        read_end, write_end = os.pipe()
        os.close(read_end)  # nobody will ever read
        try:
            kwargs = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
            kwargs[stream] = write_end
            p = subprocess.run([TICKLET, *args], cwd=self.sb.root, env=self.sb.env,
                               stdin=subprocess.DEVNULL, timeout=60, **kwargs)
        finally:
            os.close(write_end)
        return p.returncode

    def test_write_failures_keep_the_status(self):
        for args, stream, status in ((["--help"], "stdout", 0),
                                     (["--version"], "stdout", 0),
                                     (["--nwe"], "stderr", 2)):
            with self.subTest(args=args):
                self.assertEqual(self.run_into_closed_pipe(args, stream), status)


if __name__ == "__main__":
    unittest.main()
