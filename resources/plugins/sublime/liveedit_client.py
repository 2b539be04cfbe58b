"""The Zunds live-edit client of the Sublime Text plug-in.

It speaks the program's line protocol (one compact JSON object per line)
over the program's Unix socket. The editor side is an adapter object with
documents(), apply_edit(path, edits, version), reveal(path, offset, length),
show_message(text, level) and log(text). Offsets count UTF-16 code units.
"""
import json
import os
import socket
import stat
import struct
import tempfile
import threading

PROTOCOL = 2


def default_socket_path():
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime and os.path.isdir(runtime):
        return os.path.join(runtime, "zunds", "liveedit.sock")
    return os.path.join(tempfile.gettempdir(), "zunds-%d" % os.getuid(), "liveedit.sock")


def socket_is_ours(path):
    """Only a socket of this user, in a folder nobody else may enter."""
    try:
        uid = os.getuid()
        folder = os.lstat(os.path.dirname(path))
        if not stat.S_ISDIR(folder.st_mode) or folder.st_uid != uid or folder.st_mode & 0o077:
            return False
        sock = os.lstat(path)
        return stat.S_ISSOCK(sock.st_mode) and sock.st_uid == uid
    except OSError:
        return False


def peer_uid(sock):
    creds = sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    return struct.unpack("3i", creds)[1]


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def watched(paths, path):
    if paths is None:
        return True
    return any(path.startswith(p) if p.endswith("/") else path == p for p in paths)


class LiveEditClient:
    def __init__(self, editor, socket_path=None, client_name="sublime"):
        self.editor = editor
        self.socket_path = socket_path or default_socket_path()
        self.client_name = client_name
        self.watch_list = []
        self.sock = None
        self.opened = set()
        self.lock = threading.Lock()

    def connect(self):
        if not socket_is_ours(self.socket_path):
            self.editor.log("No Zunds live-edit socket of this user at %s" % self.socket_path)
            return False
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.connect(self.socket_path)
            # The listener must be this user's program as well.
            if peer_uid(sock) != os.getuid():
                sock.close()
                return False
        except OSError:
            sock.close()
            return False
        self.sock = sock
        self.send({"type": "hello", "client": self.client_name, "protocol": PROTOCOL})
        return True

    def close(self):
        if self.sock:
            try:
                self.sock.close()
            finally:
                self.sock = None
                self.opened.clear()

    def send(self, message):
        if not self.sock:
            return
        data = (json.dumps(message, separators=(",", ":")) + "\n").encode("utf-8")
        with self.lock:
            try:
                self.sock.sendall(data)
            except OSError:
                self.close()

    def run(self):
        """Reads until the program goes away (call on a thread of its own)."""
        buffer = b""
        while self.sock:
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                break
            if not chunk:
                break
            buffer += chunk
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                if not line.strip():
                    continue
                try:
                    message = json.loads(line.decode("utf-8"))
                except ValueError:
                    continue
                if isinstance(message, dict):
                    self.handle(message)
        self.close()

    def open_document(self, doc):
        if not watched(self.watch_list, doc["path"]):
            return
        self.opened.add(doc["path"])
        self.send({"type": "open", "path": doc["path"], "uri": doc.get("uri", doc["path"]),
                   "languageId": doc.get("languageId", "plaintext"), "version": doc.get("version", 0),
                   "isDirty": bool(doc.get("isDirty")), "text": doc.get("text", "")})

    def open_watched(self):
        for doc in self.editor.documents():
            if doc["path"] not in self.opened:
                self.open_document(doc)

    def handle(self, message):
        kind = message.get("type")
        if kind == "hello":
            paths = message.get("watchedPaths")
            self.watch_list = paths if isinstance(paths, list) else None
            self.open_watched()
        elif kind == "watch":
            paths = message.get("paths")
            self.watch_list = paths if isinstance(paths, list) else None
            self.opened = {p for p in self.opened if watched(self.watch_list, p)}
            self.open_watched()
        elif kind == "requestDocument":
            for doc in self.editor.documents():
                if doc["path"] == message.get("path"):
                    self.open_document(doc)
        elif kind == "applyEdit":
            self.apply(message)
        elif kind == "reveal":
            self.editor.reveal(message.get("path"), message.get("offset"), message.get("length"))
        elif kind == "showMessage":
            self.editor.show_message(message.get("text", ""), message.get("level", "info"))

    def apply(self, message):
        def reply(ok, error=None):
            if "id" in message:
                answer = {"type": "result", "id": message["id"], "ok": ok}
                if error:
                    answer["error"] = error
                self.send(answer)
        doc = next((d for d in self.editor.documents() if d["path"] == message.get("path")), None)
        edits = message.get("edits")
        if doc is None or not isinstance(edits, list):
            return reply(False, "The document is not open")
        if "version" in message and message["version"] != doc.get("version"):
            return reply(False, "The document changed since")
        ok = bool(self.editor.apply_edit(message["path"], edits, message.get("version")))
        reply(ok, None if ok else "The editor refused the edit")

    # Editor events.
    def did_open(self, doc):
        if self.sock:
            self.open_document(doc)

    def did_change(self, doc, changes, full_text=False):
        if not self.sock or doc["path"] not in self.opened:
            return
        message = {"type": "change", "path": doc["path"], "version": doc.get("version", 0),
                   "length": utf16_length(doc["text"]), "changes": changes}
        if full_text:
            message["text"] = doc["text"]
        self.send(message)

    def did_save(self, path):
        if path in self.opened:
            self.send({"type": "save", "path": path})

    def did_close(self, path):
        if path in self.opened:
            self.opened.discard(path)
            self.send({"type": "close", "path": path})

    def did_activate(self, path):
        self.send({"type": "activeEditor", "path": path} if path else {"type": "activeEditor"})
