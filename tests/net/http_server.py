"""An HTTP server for the transport's tests. Every body names the client's port, and so its connection."""

import http.server
import socket
import struct
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        body = str(self.client_address[1]).encode()
        self.send_response(200)
        if self.path == "/trickle":
            self.send_header("Content-Length", 1000)
            self.end_headers()
            for _ in range(1000):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.2)
            return
        if self.path == "/length":
            self.send_header("Content-Length", len(body))
        elif self.path in ("/trailer", "/length-and-chunks"):
            if self.path == "/length-and-chunks":
                self.send_header("Content-Length", len(body))
            self.send_header("Transfer-Encoding", "chunked")
            body = b"%x\r\n%s\r\n0\r\nTrailer: x\r\n\r\n" % (len(body), body)
        else:
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)
        if self.path == "/reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            socket.close(self.connection.detach())

    def log_message(self, *_):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler).serve_forever()
