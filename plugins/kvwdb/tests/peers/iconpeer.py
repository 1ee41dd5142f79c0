#!/usr/bin/env python3
"""A loopback web site for the site-icon tests. Usage: iconpeer.py DIR

It makes a test CA and a server certificate for localhost in DIR with the
openssl tool and serves three TLS sites on 127.0.0.1: "icon" answers every
path with a 16 by 16 icon, "html" with an HTML page, "missing" with 404.
Each request is appended to DIR/requests as "<site> <path>" before it is
answered. DIR/ports ("icon html missing") is written when all three listen.
It ends on SIGTERM or when its parent process is gone."""

import http.server
import os
import signal
import ssl
import struct
import subprocess
import sys
import threading
import time

ROOT = sys.argv[1]
PARENT = os.getppid()
LOG_LOCK = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], cwd=ROOT, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60)


def make_certs():
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Icon Test CA")
    openssl("req", *ec, "-keyout", "site.key", "-out", "site.csr", "-subj", "/CN=localhost")
    with open(os.path.join(ROOT, "site.ext"), "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "site.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "site.pem", "-days", "2", "-extfile", "site.ext")


def icon_bytes():
    """A 16 by 16 icon of 32-bit pixels: orange with a dark square inside."""
    w = h = 16
    pixels = bytearray()
    for y in range(h):
        for x in range(w):
            inner = 4 <= x < 12 and 4 <= y < 12
            b, g, r = (0x20, 0x20, 0x20) if inner else (0x00, 0x80, 0xFF)
            pixels += bytes((b, g, r, 0xFF))
    mask = bytes(4 * h)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + bytes(pixels) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22)
    return directory + image


ICON = icon_bytes()
HTML = b"<!doctype html><html><head><title>Home</title></head><body>Welcome</body></html>\n"


def handler_for(site):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            with LOG_LOCK:
                with open(os.path.join(ROOT, "requests"), "a") as f:
                    f.write(site + " " + self.path + "\n")
            if site == "icon":
                code, kind, body = 200, "image/x-icon", ICON
            elif site == "html":
                code, kind, body = 200, "text/html", HTML
            else:
                code, kind, body = 404, "text/plain", b"not found\n"
            self.send_response(code)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True

    return Handler


def main():
    make_certs()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(ROOT, "site.pem"), os.path.join(ROOT, "site.key"))
    ports = []
    for site in ("icon", "html", "missing"):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(site))
        server.daemon_threads = True
        server.socket = context.wrap_socket(server.socket, server_side=True)
        ports.append(server.server_address[1])
        threading.Thread(target=server.serve_forever, daemon=True).start()
    tmp = os.path.join(ROOT, "ports.tmp")
    with open(tmp, "w") as f:
        f.write(" ".join(str(p) for p in ports) + "\n")
    os.replace(tmp, os.path.join(ROOT, "ports"))
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    while os.getppid() == PARENT:
        time.sleep(0.5)


if __name__ == "__main__":
    main()
