#!/usr/bin/env python3
"""A loopback web peer for the network tests: plain HTTP and TLS servers on
127.0.0.1 with scripted answers, good and faulty. Usage: netpeer.py DIR

It makes a test CA and server certificates in DIR with the openssl tool,
serves, and writes DIR/ports ("plain tls wrongname untrusted") when ready.
Each connection it has closed adds a line to DIR/closed-PORT, so that a test
can tell when a peer gave up on it (a refused handshake) without waiting out
a fixed time. It ends when its parent process is gone or on SIGTERM."""

import hashlib
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

import mailpeer

ROOT = sys.argv[1]
PARENT = os.getppid()


def openssl(*args):
    subprocess.run(["openssl", *args], cwd=ROOT, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs():
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Loopback Test CA")
    for name, san in (("good", "DNS:localhost,IP:127.0.0.1"), ("wrong", "DNS:wrong.example")):
        openssl("req", *ec, "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + san.split(",")[0][4:])
        with open(os.path.join(ROOT, name + ".ext"), "w") as f:
            f.write("subjectAltName=" + san + "\n")
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext")
    openssl("req", "-x509", *ec, "-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj", "/CN=localhost",
            "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1")


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None, None, b""
        data += chunk
        if data[:1] == b"\x16":
            # A TLS hello at a plain server: refused as a web server does.
            conn.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
            return None, None, b""
        if len(data) > 1 << 20:
            return None, None, b""
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        k, _, v = line.partition(":")
        headers[k.strip().lower()] = v.strip()
    length = int(headers.get("content-length", "0") or 0)
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return lines[0], headers, head + b"\r\n\r\n" + body


def md5(s):
    return hashlib.md5(s.encode("latin-1")).hexdigest()


def digest_ok(headers, method, target):
    auth = headers.get("authorization", "")
    if not auth.lower().startswith("digest "):
        return False
    params = {}
    for part in auth[7:].split(","):
        k, _, v = part.strip().partition("=")
        params[k.strip()] = v.strip().strip('"')
    if params.get("username") != "ann" or params.get("uri") != target or params.get("opaque") != "op42":
        return False
    cnonce = params.get("cnonce", "")
    if not cnonce:
        return False
    ha1 = md5("ann:korvane:pw")
    ha2 = md5(method + ":" + target)
    want = md5(":".join([ha1, "abc123", params.get("nc", ""), cnonce, "auth", ha2]))
    return params.get("response") == want and params.get("nc") == "00000001"


def answer(conn, line, headers, raw):
    method, target = line.split(" ")[0], line.split(" ")[1]
    path = target.split("?")[0]
    ok = b"HTTP/1.1 200 OK\r\n"
    if path == "/hello.txt":
        conn.sendall(ok + b"Content-Length: 11\r\nContent-Type: text/plain\r\n\r\nhello world")
    elif path == "/data.bin":
        body = bytes(range(256))
        conn.sendall(ok + b"Content-Length: 256\r\n\r\n" + body)
    elif path == "/chunked.txt":
        conn.sendall(ok + b"Transfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n5;ext=1\r\npedia\r\n0\r\nX-Trailer: y\r\n\r\n")
        time.sleep(20)   # the decoder must end at the last chunk, not at the close
    elif path == "/keepalive.txt":
        conn.sendall(ok + b"Connection: keep-alive\r\n\r\nuntil the close")
        if headers.get("connection", "").lower() != "close":
            time.sleep(20)
    elif path == "/moved":
        conn.sendall(b"HTTP/1.1 301 Moved\r\nContent-Location: /wrong\r\nLocation: http://127.0.0.1/new\r\n"
                     b"Content-Length: 4\r\n\r\nbody")
    elif path == "/moved-noloc":
        conn.sendall(b"HTTP/1.1 301 Moved\r\nContent-Location: /wrong\r\nContent-Length: 4\r\n\r\ngone")
    elif path == "/huge-header":
        conn.sendall(ok + b"X-Pad: " + b"a" * 70000 + b"\r\n\r\n")
    elif path == "/silent":
        time.sleep(30)
    elif path == "/page.png":
        conn.sendall(ok + b"Content-Length: 27\r\n\r\n<!DOCTYPE html><p>moved</p>")
    elif path == "/bad.png":
        conn.sendall(ok + b"Content-Length: 12\r\n\r\n\x89PNGgarbage!")
    elif path == "/secret/file.txt":
        if digest_ok(headers, method, target):
            conn.sendall(ok + b"Content-Length: 9\r\n\r\nsecret ok")
        else:
            conn.sendall(b"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"korvane\", qop=\"auth\", "
                         b"nonce=\"abc123\", opaque=\"op42\"\r\nContent-Length: 6\r\n\r\ndenied")
    elif path == "/big-body.bin":
        conn.sendall(ok + b"Content-Length: 300000000\r\n\r\n" + b"x" * 1000)
        time.sleep(5)
    elif path == "/close-after-header":
        conn.sendall(ok + b"\r\n")
    elif path.startswith("/echo"):
        conn.sendall(ok + b"Content-Length: " + str(len(raw)).encode() + b"\r\n\r\n" + raw)
    elif path == "/info.txt":
        info = b"[Korvane8]\r\nCurVersion=0382\r\nNewsDate=\r\nNewsURL=\r\nWin32UpdateURL=\r\n*\r\n"
        conn.sendall(ok + b"Content-Length: " + str(len(info)).encode() + b"\r\n\r\n" + info)
    elif path == "/upload-error":
        conn.sendall(ok + b"Content-Length: 17\r\n\r\nAn Error happened")
    else:
        conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope")


def note_closed(port):
    with open(os.path.join(ROOT, "closed-%d" % port), "a") as f:
        f.write("closed\n")


def serve_one(conn, context, port):
    try:
        conn.settimeout(40)
        if context:
            conn = context.wrap_socket(conn, server_side=True)
        line, headers, raw = read_request(conn)
        if line:
            answer(conn, line, headers, raw)
    except (OSError, ssl.SSLError, ValueError, IndexError):
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass
        note_closed(port)


def listen(context):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(64)
    port = s.getsockname()[1]

    def loop():
        while True:
            conn, _ = s.accept()
            threading.Thread(target=serve_one, args=(conn, context, port), daemon=True).start()

    threading.Thread(target=loop, daemon=True).start()
    return port


def tls(cert):
    c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    c.load_cert_chain(os.path.join(ROOT, cert + ".pem"), os.path.join(ROOT, cert + ".key"))
    return c


def main():
    make_certs()
    ports = [listen(None), listen(tls("good")), listen(tls("wrong")), listen(tls("self"))]
    # The mail peers' ports are in place before the web ports say "ready".
    with open(os.path.join(ROOT, "mailports.tmp"), "w") as f:
        f.write(mailpeer.start(ROOT, tls))
    os.rename(os.path.join(ROOT, "mailports.tmp"), os.path.join(ROOT, "mailports"))
    tmp = os.path.join(ROOT, "ports.tmp")
    with open(tmp, "w") as f:
        f.write(" ".join(str(p) for p in ports) + "\n")
    os.rename(tmp, os.path.join(ROOT, "ports"))
    while os.getppid() == PARENT:
        time.sleep(0.5)


if __name__ == "__main__":
    main()
