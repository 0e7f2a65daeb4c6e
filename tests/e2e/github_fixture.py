"""A working tree whose origin is git@github.com:octo/tools.git, and a
loopback CONNECT proxy that answers for every host (api.github.com and the
link service among them) from one scripted App. The real binary reaches it
through HTTPS_PROXY with the test CA as its trust store; nothing leaves the
machine."""

import tls_fixtures
from harness import SandboxTest
from test_server import App, ConnectProxy

ISSUES_PATH = "/repos/octo/tools/issues"


class GitHubSandboxTest(SandboxTest):
    def setUp(self):
        super().setUp()
        self.app = App()
        self.proxy = ConnectProxy(self.app)
        self.addCleanup(self.proxy.stop)
        self.repo = self.sb.make_repo(remotes={"origin": "git@github.com:octo/tools.git"})

    def answer_issues(self, reply):
        self.app.route(ISSUES_PATH, reply, host="api.github.com")

    def network_env(self, ca=None, **extra):
        env = {"HTTPS_PROXY": self.proxy.url, "SSL_CERT_FILE": (ca or tls_fixtures.trusted_ca()).cert}
        env.update(extra)
        return env
