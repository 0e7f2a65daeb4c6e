"""Test certificates, made at test time with the openssl command: a trusted
test CA (the one the tool is pointed at through SSL_CERT_FILE), an untrusted
CA that nothing points at, and leaf certificates for 127.0.0.1/localhost or
any host name asked for. Everything lives in one temporary directory per
test process and is made once per run; the directory goes when the process
ends. EC P-256 keys keep generation fast."""

import atexit
import ipaddress
import os
import secrets
import shutil
import subprocess
import tempfile
import threading

_lock = threading.Lock()
_root = None
_authorities = {}


def _workdir():
    global _root
    if _root is None:
        _root = tempfile.mkdtemp(prefix="ticklet-tls-")
        atexit.register(shutil.rmtree, _root, True)
    return _root


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _is_ip(host):
    try:
        ipaddress.ip_address(host)
        return True
    except ValueError:
        return False


class CertificateAuthority:
    """A self-signed CA that signs leaf certificates on demand."""

    def __init__(self, name, common_name):
        self.dir = os.path.join(_workdir(), name)
        os.makedirs(self.dir)
        self.cert = os.path.join(self.dir, "ca.pem")
        self.key = os.path.join(self.dir, "ca.key")
        _openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", self.key, "-out", self.cert, "-days", "2",
                 "-subj", f"/CN={common_name}",
                 "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign",
                 cwd=self.dir)
        self._leaves = {}

    def leaf(self, *hosts):
        """(certificate path, key path) for a leaf naming `hosts` (the first
        is the subject); made on first use, then reused."""
        hosts = hosts or ("127.0.0.1", "localhost")
        with _lock:
            if hosts in self._leaves:
                return self._leaves[hosts]
            stem = os.path.join(self.dir, f"leaf-{len(self._leaves)}")
            names = ",".join(f"IP:{h}" if _is_ip(h) else f"DNS:{h}" for h in hosts)
            with open(stem + ".ext", "w") as f:
                f.write("basicConstraints=critical,CA:FALSE\n"
                        "keyUsage=critical,digitalSignature\n"
                        "extendedKeyUsage=serverAuth\n"
                        f"subjectAltName={names}\n")
            _openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-keyout", stem + ".key", "-out", stem + ".csr",
                     "-subj", f"/CN={hosts[0]}", cwd=self.dir)
            _openssl("x509", "-req", "-in", stem + ".csr", "-CA", self.cert, "-CAkey", self.key,
                     "-set_serial", str(secrets.randbits(63)), "-days", "2",
                     "-extfile", stem + ".ext", "-out", stem + ".pem", cwd=self.dir)
            self._leaves[hosts] = (stem + ".pem", stem + ".key")
            return self._leaves[hosts]


def _authority(name, common_name):
    with _lock:
        if name not in _authorities:
            _authorities[name] = CertificateAuthority(name, common_name)
        return _authorities[name]


def trusted_ca():
    """The CA the tests trust (point SSL_CERT_FILE at trusted_ca().cert)."""
    return _authority("trusted", "ticklet test CA")


def untrusted_ca():
    """A CA that nothing trusts: its certificates must be rejected."""
    return _authority("untrusted", "ticklet untrusted test CA")
