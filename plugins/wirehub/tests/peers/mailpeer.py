"""Loopback mail peers for the network tests, started by netpeer.py: SMTP
servers that each follow one script (good and faulty) and a POP3 server over
TLS with a fresh mail drop per session. Each SMTP session leaves a record in
ROOT/smtp-<script>.txt: one line per command as it arrived, "[tls]" when the
channel turned secure, then the envelope and the data, so that a test can
tell what crossed the wire and whether in the clear; every mail taken adds
a line to ROOT/taken-<script>.txt. Standard library only.
"""

import base64
import os
import socket
import ssl
import threading

USER = "ann"
PASSWORD = "s3cret pw"

# The mail drop each POP3 session starts with: a line that begins with a dot
# (stuffed on the wire) and a multipart message.
DROP = [
    b"From: a@example.test\r\nSubject: one\r\n\r\nfirst line\r\n.hidden dot\r\n..two dots\r\n",
    b"From: b@example.test\r\nSubject: two\r\nMIME-Version: 1.0\r\n"
    b"Content-Type: multipart/mixed; boundary=\"XYZ\"\r\n\r\npreamble\r\n--XYZ\r\n"
    b"Content-Type: text/plain\r\n\r\nbody text\r\n--XYZ\r\n"
    b"Content-Type: application/octet-stream; name=\"d.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    b"AAECAw==\r\n--XYZ--\r\n",
]


class Lines:
    """Reads CR LF lines from a socket that may turn secure."""

    def __init__(self, conn):
        self.conn = conn
        self.buf = b""

    def line(self):
        while b"\n" not in self.buf:
            chunk = self.conn.recv(65536)
            if not chunk:
                return None
            self.buf += chunk
            if len(self.buf) > 1 << 20:
                return None
        line, _, self.buf = self.buf.partition(b"\n")
        return line.rstrip(b"\r")

    def data(self):
        # Only the new bytes (and the four before them) are searched for the
        # end mark: a large mail costs one pass, not one per piece.
        parts = [self.buf]
        size = len(self.buf)
        tail = self.buf
        while True:
            at = tail.find(b"\r\n.\r\n")
            if at >= 0:
                whole = b"".join(parts)
                end = size - len(tail) + at
                self.buf = whole[end + 5:]
                return whole[:end] + b"\r\n"
            chunk = self.conn.recv(1 << 20)
            if not chunk:
                return None
            tail = tail[-4:] + chunk
            parts.append(chunk)
            size += len(chunk)


def smtp_session(conn, script, root, good, untrusted):
    record = []
    secure = False
    authed = False
    rcpts = []

    def save():
        with open(os.path.join(root, "smtp-" + script + ".tmp"), "wb") as f:
            f.write(b"\n".join(record) + b"\n")
        os.replace(os.path.join(root, "smtp-" + script + ".tmp"), os.path.join(root, "smtp-" + script + ".txt"))

    lines = Lines(conn)
    # A greeting of two lines, sent in two pieces.
    conn.sendall(b"220-loopback mail")
    conn.sendall(b" peer\r\n220 ready\r\n")
    try:
        while True:
            cmd = lines.line()
            if cmd is None:
                break
            record.append((b"[tls] " if secure else b"") + cmd)
            word = cmd.split(b" ")[0].upper()
            if word == b"EHLO":
                offers = []
                if not secure and script not in ("nostarttls", "plain"):
                    offers.append(b"STARTTLS")
                if (secure and script != "loginonly") or script == "nostarttls":
                    offers.append(b"AUTH PLAIN LOGIN")
                if secure and script == "loginonly":
                    offers.append(b"AUTH LOGIN")
                reply = b"250-hello " + cmd[5:] + b"\r\n"
                for o in offers:
                    reply += b"250-" + o + b"\r\n"
                reply += b"250 SIZE 100000000\r\n"
                # Split in the middle of a line.
                conn.sendall(reply[:7])
                conn.sendall(reply[7:])
            elif word == b"STARTTLS":
                conn.sendall(b"220 go ahead\r\n")
                conn = (untrusted if script == "untrusted" else good).wrap_socket(conn, server_side=True)
                lines = Lines(conn)
                secure = True
            elif word == b"AUTH":
                if script == "silentauth":
                    break   # the login is never answered
                parts = cmd.split(b" ")
                if len(parts) == 3 and parts[1].upper() == b"PLAIN":
                    creds = base64.b64decode(parts[2])
                    authed = creds == b"\0" + USER.encode() + b"\0" + PASSWORD.encode()
                elif len(parts) == 2 and parts[1].upper() == b"LOGIN":
                    conn.sendall(b"334 VXNlcm5hbWU6\r\n")
                    user = lines.line()
                    conn.sendall(b"334 UGFzc3dvcmQ6\r\n")
                    pw = lines.line()
                    record.append(b"[tls] (login lines)" if secure else b"(login lines)")
                    authed = user is not None and pw is not None and \
                        base64.b64decode(user) == USER.encode() and base64.b64decode(pw) == PASSWORD.encode()
                conn.sendall(b"235 ok\r\n" if authed else b"535 no\r\n")
            elif word == b"MAIL":
                if script != "plain" and not authed:
                    conn.sendall(b"530 log in first\r\n")
                else:
                    conn.sendall(b"250 ok\r\n")
            elif word == b"RCPT":
                if b"refused" in cmd:
                    conn.sendall(b"550 no such user\r\n")
                else:
                    rcpts.append(cmd[8:])
                    conn.sendall(b"250 ok\r\n")
            elif word == b"DATA":
                conn.sendall(b"354 go on\r\n")
                data = lines.data()
                if data is None:
                    break
                record.append(b"RCPTS " + b" ".join(rcpts))
                with open(os.path.join(root, "data-" + script + ".eml"), "wb") as f:
                    f.write(data)
                # One line per mail taken, kept across sessions: a test can
                # tell one mail from the same mail sent twice.
                with open(os.path.join(root, "taken-" + script + ".txt"), "ab") as f:
                    f.write(b" ".join(rcpts) + b"\n")
                conn.sendall(b"250 queued as 42\r\n")
                if script == "no221":
                    break
            elif word == b"QUIT":
                save()
                conn.sendall(b"221 bye\r\n")
                break
            else:
                conn.sendall(b"500 what\r\n")
    finally:
        save()
        try:
            conn.close()
        except OSError:
            pass


# The drop of the "many" POP3 peer: a hundred mails of about 4 KiB, each
# answered in one piece.
MANY = [b"From: c@example.test\r\nSubject: mail %d\r\n\r\n" % i + b"a line of the body text\r\n" * 170
        for i in range(100)]


def pop3_session(conn, root, script):
    drop = list(MANY if script == "many" else DROP)
    deleted = []
    authed = False
    user = None
    def keep():
        with open(os.path.join(root, "pop3.tmp"), "wb") as f:
            f.write(b"DELE " + b" ".join(deleted) + b"\n")
        os.replace(os.path.join(root, "pop3.tmp"), os.path.join(root, "pop3.txt"))

    lines = Lines(conn)
    conn.sendall(b"+OK loopback pop3\r\n")
    try:
        while True:
            cmd = lines.line()
            if cmd is None:
                break
            parts = cmd.split(b" ", 1)
            word = parts[0].upper()
            arg = parts[1] if len(parts) > 1 else b""
            if word == b"USER":
                user = arg
                conn.sendall(b"+OK\r\n")
            elif word == b"PASS":
                authed = user == USER.encode() and arg == PASSWORD.encode()
                conn.sendall(b"+OK logged in\r\n" if authed else b"-ERR wrong\r\n")
            elif not authed and word != b"QUIT":
                conn.sendall(b"-ERR log in first\r\n")
            elif word == b"STAT":
                if script == "hugestat":
                    conn.sendall(b"+OK 99999999 1\r\n")
                else:
                    conn.sendall(b"+OK %d %d\r\n" % (len(drop), sum(len(m) for m in drop)))
            elif word == b"RETR":
                i = int(arg) - 1
                body = b"\r\n".join((b"." + l if l.startswith(b".") else l) for l in drop[i].split(b"\r\n"))
                reply = b"+OK message follows\r\n" + body + b".\r\n"
                # In small pieces, split anywhere, but for the many.
                step = len(reply) if script == "many" else 7
                for k in range(0, len(reply), step):
                    conn.sendall(reply[k:k + step])
            elif word == b"DELE":
                deleted.append(arg)
                conn.sendall(b"+OK deleted\r\n")
            elif word == b"QUIT":
                keep()
                conn.sendall(b"+OK bye\r\n")
                break
            else:
                conn.sendall(b"-ERR what\r\n")
    finally:
        keep()
        try:
            conn.close()
        except OSError:
            pass


def serve(root, handler, context=None):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(16)

    def one(conn):
        try:
            conn.settimeout(20)
            if context:
                conn = context.wrap_socket(conn, server_side=True)
            handler(conn)
        except (OSError, ssl.SSLError, ValueError, IndexError):
            pass

    def loop():
        while True:
            conn, _ = s.accept()
            threading.Thread(target=one, args=(conn,), daemon=True).start()

    threading.Thread(target=loop, daemon=True).start()
    return s.getsockname()[1]


SCRIPTS = ["good", "loginonly", "nostarttls", "untrusted", "no221", "plain"]


def start(root, tls):
    """Starts every peer; answers the line for ROOT/mailports: the SMTP ports
    in the order of SCRIPTS, then the POP3 ports (good, huge STAT, a hundred
    mails), then the SMTP peer that never answers a login."""
    good, untrusted = tls("good"), tls("self")
    ports = [serve(root, lambda c, s=s: smtp_session(c, s, root, good, untrusted)) for s in SCRIPTS]
    ports.append(serve(root, lambda c: pop3_session(c, root, "good"), good))
    ports.append(serve(root, lambda c: pop3_session(c, root, "hugestat"), good))
    ports.append(serve(root, lambda c: pop3_session(c, root, "many"), good))
    ports.append(serve(root, lambda c: smtp_session(c, "silentauth", root, good, untrusted)))
    return " ".join(str(p) for p in ports) + "\n"
