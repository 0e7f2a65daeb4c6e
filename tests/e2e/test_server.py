"""Loopback HTTP(S) servers whose answers each test scripts, and that record
every request they get.

- App: the script (path, optionally host -> Reply or function of the request)
  and the record of requests (method, target, version, headers in the order
  received with their values exactly as sent, body, and more).
- Server: serves an App over HTTPS (a leaf from the trusted test CA, or from
  any CA given) or plain HTTP, on 127.0.0.1 only.
- ConnectProxy: a proxy on 127.0.0.1. A CONNECT for any host:port is answered
  with 200, then TLS is terminated with a certificate for that host from the
  test CA, and the decrypted requests go to the same App. So with
  HTTPS_PROXY=http://127.0.0.1:PORT and SSL_CERT_FILE=<test CA> a client
  that asks for https://api.github.com/ talks to the App: no DNS look-up and
  no traffic off the machine. Plain requests in absolute form (what an
  HTTP_PROXY gets) are served from the App as well.

Each answer closes its connection. Servers refuse oversized requests, time
out idle sockets, and shut themselves down after a fixed lifetime even if a
test forgets to stop them. The standard library only."""

import http.client
import socketserver
import ssl
import threading
import time
import unittest
from dataclasses import dataclass, field
from http import HTTPStatus

import tls_fixtures

MAX_LINE = 65536
MAX_HEADERS = 200
MAX_BODY = 8 * 1024 * 1024
SOCKET_TIMEOUT = 30.0
LIFETIME = 300.0


@dataclass
class Reply:
    status: int = 200
    reason: object = None  # None: the standard phrase; str or bytes: sent as is
    headers: list = field(default_factory=list)  # [(name, value)], sent in order
    body: object = b""  # bytes or str (UTF-8)
    delay: float = 0.0  # seconds before the status line goes out
    stall: float = 0.0  # seconds between the first and second half of the body
    content_length: bool = True  # False: no Content-Length, end by closing


def redirect(location, status=302):
    return Reply(status=status, headers=[("Location", location)])


@dataclass
class Request:
    method: str
    target: str
    version: str
    headers: list  # [(name, value)]: names as sent, values after the ": " as sent
    body: bytes
    scheme: str  # "https" or "http"
    tunnel: object = None  # "host:port" of the CONNECT when it came through the proxy
    alpn: object = None  # the ALPN protocol agreed on, if any

    @property
    def path(self):
        if "://" in self.target:  # absolute form, as a proxy receives it
            rest = self.target.split("://", 1)[1]
            return "/" + rest.split("/", 1)[1] if "/" in rest else "/"
        return self.target

    @property
    def host(self):
        """The Host header without its port, lower case."""
        value = self.header("Host") or ""
        if value.startswith("["):
            return value[1:value.index("]")].lower()
        return value.rsplit(":", 1)[0].lower() if ":" in value else value.lower()

    def header(self, name):
        """The value of the only header called `name`; None when absent."""
        values = self.header_values(name)
        assert len(values) <= 1, f"{name} sent {len(values)} times"
        return values[0] if values else None

    def header_values(self, name):
        return [v for n, v in self.headers if n.lower() == name.lower()]

    def header_names(self):
        return [n.lower() for n, _ in self.headers]


class App:
    """Scripted answers and the record of requests; shared by servers."""

    def __init__(self):
        self._lock = threading.Lock()
        self._routes = {}
        self.requests = []

    def route(self, path, reply, host=None):
        """Answers requests for `path` (on `host`, or any host) with `reply`:
        a Reply, or a function of the Request that returns one."""
        with self._lock:
            self._routes[(host, path)] = reply

    def answer(self, request):
        with self._lock:
            self.requests.append(request)
            reply = self._routes.get((request.host, request.path)) or self._routes.get(
                (None, request.path))
        if reply is None:
            return Reply(status=404, body=f"no route for {request.path}")
        return reply(request) if callable(reply) else reply


def _read_head(rfile):
    """Request line and headers; None when the peer closed first."""
    line = rfile.readline(MAX_LINE + 1)
    if not line:
        return None
    if len(line) > MAX_LINE or not line.endswith(b"\r\n"):
        raise ValueError("bad request line")
    parts = line[:-2].decode("latin-1").split(" ")
    if len(parts) != 3:
        raise ValueError("bad request line")
    headers = []
    while True:
        line = rfile.readline(MAX_LINE + 1)
        if len(line) > MAX_LINE or not line.endswith(b"\r\n"):
            raise ValueError("bad header line")
        if line == b"\r\n":
            break
        if len(headers) >= MAX_HEADERS:
            raise ValueError("too many headers")
        name, _, value = line[:-2].decode("latin-1").partition(":")
        headers.append((name, value[1:] if value.startswith(" ") else value))
    return parts, headers


def _send_reply(sock, reply):
    if reply.delay:
        time.sleep(reply.delay)
    body = reply.body.encode() if isinstance(reply.body, str) else reply.body
    reason = reply.reason
    if reason is None:
        try:
            reason = HTTPStatus(reply.status).phrase
        except ValueError:
            reason = ""
    reason = reason.encode("latin-1") if isinstance(reason, str) else reason
    head = b"HTTP/1.1 %d %s\r\n" % (reply.status, reason)
    names = {n.lower() for n, _ in reply.headers}
    headers = list(reply.headers)
    if reply.content_length and "content-length" not in names:
        headers.append(("Content-Length", str(len(body))))
    headers.append(("Connection", "close"))
    for name, value in headers:
        head += f"{name}: {value}\r\n".encode("latin-1")
    head += b"\r\n"
    if reply.stall:
        half = len(body) // 2
        sock.sendall(head + body[:half])
        time.sleep(reply.stall)
        sock.sendall(body[half:])
    else:
        sock.sendall(head + body)


def _serve_one(app, sock, rfile, head, scheme, tunnel=None):
    (method, target, version), headers = head
    length = 0
    for name, value in headers:
        if name.lower() == "content-length":
            length = int(value.strip())
    if length > MAX_BODY:
        raise ValueError("body too large")
    body = rfile.read(length) if length else b""
    alpn = sock.selected_alpn_protocol() if isinstance(sock, ssl.SSLSocket) else None
    request = Request(method, target, version, headers, body, scheme, tunnel, alpn)
    _send_reply(sock, app.answer(request))


class _TcpServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    block_on_close = False


class _Base:
    """Start, stop, lifetime guard and context-manager plumbing."""

    def __init__(self, handler):
        self._server = _TcpServer(("127.0.0.1", 0), handler)
        self._server.owner = self
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        kwargs={"poll_interval": 0.05}, daemon=True)
        self._thread.start()
        self._guard = threading.Timer(LIFETIME, self.stop)
        self._guard.daemon = True
        self._guard.start()
        self._stopped = False

    def stop(self):
        if self._stopped:
            return
        self._stopped = True
        self._guard.cancel()
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def _server_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    # Offered so that a client asking for HTTP/2 would get it: the tests
    # check that the client never asks.
    context.set_alpn_protocols(["h2", "http/1.1"])
    return context


class _ServerHandler(socketserver.BaseRequestHandler):
    def handle(self):
        owner = self.server.owner
        sock = self.request
        sock.settimeout(SOCKET_TIMEOUT)
        try:
            if owner.context is not None:
                sock = owner.context.wrap_socket(sock, server_side=True)
            rfile = sock.makefile("rb")
            head = _read_head(rfile)
            if head is not None:
                _serve_one(owner.app, sock, rfile, head, owner.scheme)
        except (OSError, ValueError, ssl.SSLError):
            pass  # a client that gave up or failed the handshake
        finally:
            try:
                sock.close()
            except OSError:
                pass


class Server(_Base):
    """Serves `app` on 127.0.0.1: HTTPS with a leaf of `ca` (the trusted test
    CA by default) for `hosts`, or plain HTTP with tls=False."""

    def __init__(self, app, tls=True, ca=None, hosts=("127.0.0.1", "localhost")):
        self.app = app
        self.scheme = "https" if tls else "http"
        self.context = _server_context(*(ca or tls_fixtures.trusted_ca()).leaf(*hosts)) if tls \
            else None
        super().__init__(_ServerHandler)

    def url(self, path="/", host="127.0.0.1"):
        return f"{self.scheme}://{host}:{self.port}{path}"


class _ProxyHandler(socketserver.BaseRequestHandler):
    def handle(self):
        owner = self.server.owner
        sock = self.request
        sock.settimeout(SOCKET_TIMEOUT)
        try:
            rfile = sock.makefile("rb", buffering=0)
            head = _read_head(rfile)
            if head is None:
                return
            (method, target, _), headers = head
            owner._record(method, target, headers)
            if method != "CONNECT":
                _serve_one(owner.app, sock, sock.makefile("rb"), head, "http")
                return
            host = target.rsplit(":", 1)[0].strip("[]")
            sock.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            tls = owner.context_for(host).wrap_socket(sock, server_side=True)
            sock = tls
            rfile = tls.makefile("rb")
            inner = _read_head(rfile)
            if inner is not None:
                _serve_one(owner.app, tls, rfile, inner, "https", tunnel=target)
        except (OSError, ValueError, ssl.SSLError):
            pass
        finally:
            try:
                sock.close()
            except OSError:
                pass


@dataclass
class ProxyRequest:
    method: str
    target: str
    headers: list


class ConnectProxy(_Base):
    """An HTTP proxy on 127.0.0.1 that serves every tunnel and every plain
    request from `app`; `requests` records what the proxy itself was asked
    (the CONNECT lines with their headers, or the absolute-form requests)."""

    def __init__(self, app, ca=None):
        self.app = app
        self.ca = ca or tls_fixtures.trusted_ca()
        self.requests = []
        self._contexts = {}
        self._lock = threading.Lock()
        super().__init__(_ProxyHandler)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def _record(self, method, target, headers):
        with self._lock:
            self.requests.append(ProxyRequest(method, target, headers))

    def context_for(self, host):
        with self._lock:
            if host not in self._contexts:
                self._contexts[host] = _server_context(*self.ca.leaf(host))
            return self._contexts[host]


# --- self-test: the servers checked with Python's own HTTP client -------------


class ServerSelfTest(unittest.TestCase):
    """The fixtures the HTTP tests rely on, checked with a client that is not
    the one under test, so a fault in them cannot pass as a fault (or a
    success) of the tool."""

    def setUp(self):
        self.app = App()
        self.trusting = ssl.create_default_context(cafile=tls_fixtures.trusted_ca().cert)

    def test_scripted_reply_and_recorded_request(self):
        self.app.route("/p", Reply(status=418, reason="Short And Stout",
                                   headers=[("X-One", "1"), ("X-Two", "2")], body="tea"))
        with Server(self.app) as server:
            connection = http.client.HTTPSConnection("127.0.0.1", server.port,
                                                     context=self.trusting, timeout=10)
            connection.putrequest("POST", "/p", skip_host=True, skip_accept_encoding=True)
            for name, value in [("Host", "h"), ("B-Header", "Token "), ("A-Header", "x")]:
                connection.putheader(name, value)
            connection.putheader("Content-Length", "4")
            connection.endheaders(b"data")
            answer = connection.getresponse()
            self.assertEqual((answer.status, answer.reason), (418, "Short And Stout"))
            self.assertEqual([answer.getheader("X-One"), answer.getheader("X-Two")], ["1", "2"])
            self.assertEqual(answer.read(), b"tea")
            connection.close()
        [request] = self.app.requests
        self.assertEqual((request.method, request.path, request.body), ("POST", "/p", b"data"))
        self.assertEqual(request.headers, [("Host", "h"), ("B-Header", "Token "), ("A-Header", "x"),
                                           ("Content-Length", "4")])

    def test_proxy_terminates_tls_for_any_host(self):
        self.app.route("/p", Reply(body="via proxy"), host="api.github.com")
        with ConnectProxy(self.app) as proxy:
            connection = http.client.HTTPSConnection("127.0.0.1", proxy.port,
                                                     context=self.trusting, timeout=10)
            connection.set_tunnel("api.github.com", 443)
            connection.request("GET", "/p")
            self.assertEqual(connection.getresponse().read(), b"via proxy")
            connection.close()
            self.assertEqual([(r.method, r.target) for r in proxy.requests],
                             [("CONNECT", "api.github.com:443")])
        self.assertEqual(self.app.requests[0].tunnel, "api.github.com:443")

    def test_untrusted_ca_is_rejected_by_a_verifying_client(self):
        with Server(self.app, ca=tls_fixtures.untrusted_ca()) as server:
            connection = http.client.HTTPSConnection("127.0.0.1", server.port,
                                                     context=self.trusting, timeout=10)
            with self.assertRaises(ssl.SSLCertVerificationError):
                connection.request("GET", "/")
            connection.close()


if __name__ == "__main__":
    unittest.main()
