"""Repository identification through the real binary: real git working trees,
`--new` with a fake browser opener, so a success shows as the address handed
to the opener and a failure as the one report line on standard output."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import SandboxTest

# The build's default GitHub host.
GITHUB = "github.com"


def new_issue_page(owner, name):
    return f"https://{GITHUB}/{owner}/{name}/issues/new"


class RepositoryTest(SandboxTest):
    def setUp(self):
        super().setUp()
        self.sb.install_fake_opener()

    def forget_opened(self):
        if os.path.exists(self.sb.opener_log):
            os.remove(self.sb.opener_log)

    def assert_identifies(self, cwd, owner, name, env=None):
        """`--new` in `cwd` opens the new-issue page of owner/name, silently."""
        self.forget_opened()
        result = self.sb.run("--new", cwd=cwd, env=env)
        self.assertEqual((result.status, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.sb.opened(), [new_issue_page(owner, name)])

    def assert_fails(self, cwd, message, env=None):
        """`--new` in `cwd` reports exactly `message`, exits 1 and opens nothing."""
        self.forget_opened()
        result = self.sb.run("--new", cwd=cwd, env=env)
        self.assertEqual((result.status, result.stdout, result.stderr), (1, message + "\n", ""))
        self.assertEqual(self.sb.opened(), [])

    def append_config(self, repo, text):
        with open(os.path.join(repo, ".git", "config"), "a") as f:
            f.write(text)

    # --- the remote URL ----------------------------------------------------
    def test_remote_urls(self):
        # (origin URL, (owner, name) or the expected message)
        cases = [
            (f"https://{GITHUB}/octo/tools.git", ("octo", "tools")),
            (f"https://{GITHUB}/octo/tools", ("octo", "tools")),
            (f"http://{GITHUB}/octo/tools", ("octo", "tools")),
            (f"https://user@{GITHUB.upper()}:443/octo/tools.git", ("octo", "tools")),
            (f"git@{GITHUB}:octo/tools.git", ("octo", "tools")),
            (f"ssh://git@{GITHUB}/octo/tools.git", ("octo", "tools")),
            (f"ssh://git@{GITHUB}:22/octo/tools.git", ("octo", "tools")),
            (f"https://{GITHUB}/octo/tools/", ("octo", "tools/")),
            (f"https://{GITHUB}/octo/tools/issues", ("octo", "tools/issues")),
            (f"https://{GITHUB}/octo/tools.git/", ("octo", "tools.git/")),
            (f"https://{GITHUB}/octo/tools.GIT", ("octo", "tools.GIT")),
            (f"https://{GITHUB}/octo/", ("octo", "")),
            (f"https://{GITHUB}//tools", ("", "tools")),
            ("/srv/git/tools.git", "No host found in remote URL"),
            ("file:///srv/git/tools.git", "No host found in remote URL"),
            ("../tools", "No host found in remote URL"),
            ("https://gitlab.com/octo/tools.git", "Remote URL is not GitHub"),
            (f"https://www.{GITHUB}/octo/tools", "Remote URL is not GitHub"),
            (f"https://{GITHUB}./octo/tools", "Remote URL is not GitHub"),
            ("git://gitlab.com/octo/tools.git", "Remote URL is not GitHub"),
            (f"git://{GITHUB}/octo/tools.git", "Unsupported URL scheme"),
            (f"ftp://{GITHUB}/octo/tools.git", "Unsupported URL scheme"),
            (f"https://{GITHUB}", "URL does not contain user/repo"),
            (f"https://{GITHUB}/", "URL does not contain user/repo"),
            (f"https://{GITHUB}/octo", "URL does not contain user/repo"),
        ]
        for index, (url, expected) in enumerate(cases):
            with self.subTest(url=url):
                repo = self.sb.make_repo(f"r{index}", {"origin": url})
                if isinstance(expected, tuple):
                    self.assert_identifies(repo, *expected)
                else:
                    self.assert_fails(repo, expected)

    # --- which remote --------------------------------------------------------
    def test_default_remote_choice(self):
        octo = f"https://{GITHUB}/octo/tools.git"
        other = f"https://{GITHUB}/other/thing.git"
        # (remotes added with git, config text appended, expected)
        cases = [
            ({"upstream": other, "origin": octo}, "", ("octo", "tools")),
            ({"upstream": octo, "fork": other}, "", "Failed to query default remote"),
            ({"upstream": octo}, "", ("octo", "tools")),
            ({}, "", "Failed to query default remote"),
            # A section with no key at all still counts as a remote.
            ({"upstream": octo}, '[remote "fork"]\n', "Failed to query default remote"),
            ({}, '[remote "origin"]\n', "No default remote configured"),
            ({}, '[remote "origin"]\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n',
             "No default remote configured"),
            ({}, f'[remote "origin"]\n\tpushurl = {octo}\n', "Failed to determine remote URL"),
            # The section order in the file does not matter, nor does a push default.
            ({"zeta": other, "origin": octo}, "[remote]\n\tpushDefault = zeta\n", ("octo", "tools")),
        ]
        for index, (remotes, config, expected) in enumerate(cases):
            with self.subTest(remotes=remotes, config=config):
                repo = self.sb.make_repo(f"r{index}", remotes)
                self.append_config(repo, config)
                if isinstance(expected, tuple):
                    self.assert_identifies(repo, *expected)
                else:
                    self.assert_fails(repo, expected)

    def test_tracked_branch_does_not_choose_the_remote(self):
        repo = self.sb.make_repo(remotes={"upstream": f"https://{GITHUB}/octo/tools",
                                          "fork": f"https://{GITHUB}/me/tools"})
        self.sb.git("config", "branch.master.remote", "fork", cwd=repo)
        self.sb.git("config", "branch.main.remote", "fork", cwd=repo)
        self.assert_fails(repo, "Failed to query default remote")

    def test_cause_shown_in_debug_mode(self):
        repo = self.sb.make_repo()
        self.append_config(repo, '[remote "origin"]\n')
        result = self.sb.run("--new", cwd=repo, env={"DEBUG": "1", "TICKLET_BACKTRACE": "0"})
        self.assertEqual(result.status, 1)
        self.assertEqual(result.stdout,
                         "No default remote configured\n"
                         "No default remote configured\n\nCaused by:\n"
                         "    remote 'origin' does not exist\n")

    # --- URL rewrite rules -----------------------------------------------------
    def test_rewrite_rules_from_every_level(self):
        rule = f'[url "https://{GITHUB}/"]\n\tinsteadOf = gh:\n'
        places = {
            "repository": lambda repo: self.append_config(repo, rule),
            "~/.gitconfig": lambda repo: self.sb.write("home/.gitconfig", rule),
            "~/.config/git/config": lambda repo: self.sb.write("home/.config/git/config", rule),
        }
        for index, (place, add_rule) in enumerate(places.items()):
            with self.subTest(place=place):
                for stale in ("home/.gitconfig", "home/.config/git/config"):
                    if os.path.exists(self.sb.path(stale)):
                        os.remove(self.sb.path(stale))
                repo = self.sb.make_repo(f"r{index}", {"origin": "gh:octo/tools"})
                # Without the rule, "gh" is read as an scp-like host.
                self.assert_fails(repo, "Remote URL is not GitHub")
                add_rule(repo)
                self.assert_identifies(repo, "octo", "tools")

    def test_xdg_config_home_is_honoured(self):
        rule = f'[url "https://{GITHUB}/"]\n\tinsteadOf = gh:\n'
        self.sb.write("xdg/git/config", rule)
        repo = self.sb.make_repo(remotes={"origin": "gh:octo/tools"})
        self.assert_identifies(repo, "octo", "tools", env={"XDG_CONFIG_HOME": self.sb.path("xdg")})

    def test_global_file_can_add_an_empty_remote_section(self):
        repo = self.sb.make_repo(remotes={"upstream": f"https://{GITHUB}/octo/tools"})
        self.assert_identifies(repo, "octo", "tools")
        self.sb.write("home/.gitconfig", '[remote "fork"]\n')
        self.assert_fails(repo, "Failed to query default remote")

    def test_configuration_is_never_run(self):
        # Helpers and hooks in configuration must stay inert; identification
        # reads URLs and section names only.
        marker = self.sb.path("ran")
        repo = self.sb.make_repo(remotes={"origin": f"https://{GITHUB}/octo/tools"})
        self.append_config(repo, f'[core]\n\tfsmonitor = touch {marker}\n'
                                 f'[credential]\n\thelper = !touch {marker}\n'
                                 f'[remote "origin"]\n\tuploadpack = touch {marker}\n')
        self.assert_identifies(repo, "octo", "tools")
        self.assertFalse(os.path.exists(marker))

    # --- where the search starts and ends ------------------------------------------
    def test_same_result_from_anywhere_in_the_tree(self):
        repo = self.sb.make_repo(remotes={"origin": f"git@{GITHUB}:octo/tools.git"})
        os.makedirs(os.path.join(repo, "src", "deep"))
        for cwd in (repo, os.path.join(repo, "src"), os.path.join(repo, "src", "deep"),
                    os.path.join(repo, ".git")):
            with self.subTest(cwd=cwd):
                self.assert_identifies(cwd, "octo", "tools")

    def test_bare_repository_and_linked_worktree(self):
        bare = self.sb.path("tools.git")
        self.sb.git("init", "-q", "--bare", bare)
        self.sb.git("remote", "add", "origin", f"https://{GITHUB}/octo/tools", cwd=bare)
        self.assert_identifies(bare, "octo", "tools")

        repo = self.sb.make_repo(remotes={"origin": f"https://{GITHUB}/octo/tools"})
        self.sb.git("-c", "user.name=t", "-c", "user.email=t@example.com",
                    "commit", "-q", "--allow-empty", "-m", "first", cwd=repo)
        linked = self.sb.path("linked")
        self.sb.git("worktree", "add", "-q", linked, cwd=repo)
        self.assert_identifies(linked, "octo", "tools")

    def test_nested_repository_wins(self):
        outer = self.sb.make_repo("outer", {"origin": f"https://{GITHUB}/octo/outer"})
        self.sb.make_repo("outer/inner", {"origin": f"https://{GITHUB}/octo/inner"})
        self.assert_identifies(outer, "octo", "outer")
        self.assert_identifies(os.path.join(outer, "inner"), "octo", "inner")

    def test_not_in_a_repository(self):
        cwd = os.path.realpath(self.sb.path("scratch", "deeper"))
        os.makedirs(cwd)
        self.assert_fails(cwd, f"Could not find a git repository in '{cwd}' or in any of its parents")

    def test_environment_does_not_steer_the_search(self):
        repo = self.sb.make_repo(remotes={"origin": f"https://{GITHUB}/octo/tools"})
        sub = os.path.join(repo, "sub")
        os.makedirs(sub)
        scratch = os.path.realpath(self.sb.path("scratch"))
        os.makedirs(scratch)
        self.assert_identifies(sub, "octo", "tools",
                               env={"GIT_CEILING_DIRECTORIES": repo, "GIT_DIR": scratch})

    def test_file_system_boundary(self):
        base = "/dev/shm"
        if not os.path.isdir(base) or not os.access(base, os.W_OK):
            self.skipTest("no writable /dev/shm")
        if os.stat(base).st_dev == os.stat(os.path.dirname(base)).st_dev:
            self.skipTest("/dev/shm is on the same device as /dev")
        work = tempfile.mkdtemp(prefix="ticklet-e2e-", dir=base)
        self.addCleanup(shutil.rmtree, work)
        mount_point = base
        device = os.stat(base).st_dev
        while os.stat(os.path.dirname(mount_point)).st_dev == device:
            mount_point = os.path.dirname(mount_point)
        cwd = os.path.join(os.path.realpath(work), "sub")
        os.makedirs(cwd)
        self.assert_fails(cwd, f"Could not find a git repository in '{cwd}' or in any of its "
                               f"parents within device limits below '{mount_point}'")

    def test_current_directory_gone(self):
        gone = self.sb.path("gone")
        os.makedirs(gone)
        script = 'cd "$1" && rmdir "$1" && exec "$0" --new'
        for env, expected in [
            ({}, "Could not obtain the current working directory\n"),
            ({"DEBUG": "1", "TICKLET_BACKTRACE": "0"},
             "Could not obtain the current working directory\n"
             "Could not obtain the current working directory\n\nCaused by:\n"
             "    No such file or directory (os error 2)\n"),
        ]:
            with self.subTest(env=env):
                os.makedirs(gone, exist_ok=True)
                p = subprocess.run(["sh", "-c", script, harness.TICKLET, gone],
                                   env=dict(self.sb.env, **env), capture_output=True, timeout=60)
                self.assertEqual((p.returncode, p.stdout.decode()), (1, expected))

    def test_start_directory_that_cannot_be_accessed(self):
        # A path longer than the system allows: the process can sit in it,
        # but the path cannot be looked up.
        fd = os.open(self.sb.root, os.O_RDONLY | os.O_DIRECTORY)
        parts = []
        for _ in range(30):
            name = "d" * 200
            os.mkdir(name, dir_fd=fd)
            inner = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = inner
            parts.append(name)
        self.addCleanup(os.close, fd)
        start = os.path.join(os.path.realpath(self.sb.root), *parts)
        p = subprocess.run([harness.TICKLET, "--new"], preexec_fn=lambda: os.fchdir(fd),
                           env=self.sb.env, capture_output=True, timeout=60)
        self.assertEqual(
            (p.returncode, p.stdout.decode()),
            (1, f"Failed to access a directory, or path is not a directory: '{start}'\n"))

    def test_repository_owned_by_someone_else(self):
        if os.geteuid() != 0:
            self.skipTest("handing a repository to another user needs root")
        repo = self.sb.make_repo(remotes={"origin": f"https://{GITHUB}/octo/tools"})
        for top, dirs, files in os.walk(repo):
            for entry in dirs + files:
                os.lchown(os.path.join(top, entry), 65534, 65534)
        os.chown(repo, 65534, 65534)
        self.assert_identifies(repo, "octo", "tools")


if __name__ == "__main__":
    unittest.main()
