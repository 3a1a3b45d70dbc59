"""An update server on the loopback interface, whose authority is put into the sandbox's trust store."""

import http.server
import pathlib
import shutil
import ssl
import subprocess
import sys
import threading
import time

from harness import PROJECT

CERTIFICATES = pathlib.Path("/tmp/certificates")
# The program waits 60 seconds for a silent server.
BEFORE_NETWORK_TIME_OUT = 20


TRICKLE = object()


def reply(body=b"", status=200, length=None, **headers):
    """The bytes of a whole response; with a `length`, of one that announces another length than it has."""
    headers["Content-Length"] = len(body) if length is None else length
    lines = [f"HTTP/1.1 {status} Status", *(f"{name}: {value}" for name, value in headers.items())]
    return "".join(f"{line}\r\n" for line in lines).encode() + b"\r\n" + body


class UpdateServer:
    """Answers at three addresses: `https`, `impostor`, whose certificate is for another name, and `http`.

    `replies` holds the bytes to send by path. A list gives one item for each request, None is never to answer, and
    TRICKLE is to send a byte a second for ever.
    """

    def __init__(self):
        CERTIFICATES.mkdir()
        subprocess.run([sys.executable, PROJECT / "tests/support/make_certificates.py", CERTIFICATES], check=True)
        shutil.copy(CERTIFICATES / "root.pem", "/etc/ssl/certs/ca-certificates.crt")
        self.replies = {}
        self.requests = []
        self.https, self.impostor, self.http = self._listen("good"), self._listen("wrong-name"), self._listen(None)
        self.use_for_checks(self.https)

    @staticmethod
    def use_for_checks(address):
        subprocess.run([PROJECT / "tools/set_setting.py", "installer/update_url", f"{address}/check?id="], check=True)

    def offer(self, codename, version, download="-", web_site="https://example.invalid/", notes=""):
        self.replies[f"/check?id={codename}&os=lin"] = reply("\r\n".join([version, download, web_site, notes]).encode())

    def _answer(self, path):
        self.requests.append(path)
        answer = self.replies.get(path, reply(status=404))
        if answer is None:
            threading.Event().wait()
        if answer is TRICKLE:
            return reply(b"1.0\r\n", length=1000)
        return answer.pop(0) if isinstance(answer, list) else answer

    def _listen(self, certificate):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(handler):
                answer = self._answer(handler.path)
                handler.wfile.write(answer)
                while self.replies.get(handler.path) is TRICKLE:
                    handler.wfile.write(b"\n")
                    handler.wfile.flush()
                    time.sleep(1)

        listener = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(CERTIFICATES / f"{certificate}.pem")
            listener.socket = context.wrap_socket(listener.socket, server_side=True)
        threading.Thread(target=listener.serve_forever, daemon=True).start()
        return f"{'https' if certificate else 'http'}://localhost:{listener.server_port}"
