"""A TLS server that holds a valid certificate and commits one chosen fault.

    scripted_peer.py KEY_AND_CHAIN.pem 1.2|1.3 FAULT...

Its n-th connection commits the n-th fault. "flip:N" and "cut:N" change, or end the stream in, the N-th record sent.
"""

import hashlib
import hmac
import os
import re
import socket
import ssl
import struct
import sys

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa, x25519
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

CHANGE_CIPHER_SPEC, ALERT, HANDSHAKE, DATA = 20, 21, 22, 23
PEM = open(sys.argv[1]).read()
KEY = serialization.load_pem_private_key(PEM.encode(), None)
CHAIN = [ssl.PEM_cert_to_DER_cert(text)
         for text in re.findall("-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----", PEM, re.S)]


def field(size, data):
    return len(data).to_bytes(size, "big") + data


def mac(key, data):
    return hmac.digest(key, data, "sha256")


def expand(secret, label, context=b"", size=32):
    return mac(secret, size.to_bytes(2, "big") + field(1, b"tls13 " + label) + field(1, context) + b"\1")[:size]


def prf(secret, seed, size):
    out, link = b"", seed
    while len(out) < size:
        link = mac(secret, link)
        out += mac(secret, link + seed)
    return out[:size]


class Peer:
    def __init__(self, connection, fault):
        self.connection, self.fault = connection, fault
        self.input = connection.makefile("rb")
        self.transcript, self.sent, self.sequence = b"", 0, 0
        self.protect = None
        self.private = x25519.X25519PrivateKey.generate()
        self.public = self.private.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
        if fault == "zero-share":
            self.public = bytes(32)

    def read(self):
        return self.input.read(struct.unpack(">3xH", self.input.read(5))[0])

    def write(self, kind, content):
        if self.protect:
            kind, content = self.protect(kind, content)
            self.sequence += 1
        record = bytearray(bytes([kind, 3, 3]) + field(2, content))
        if self.fault == f"flip:{self.sent}":
            record[(len(record) + 5) // 2] ^= 1
        if self.fault == f"cut:{self.sent}":
            self.connection.sendall(record[:-1])
            raise OSError
        self.connection.sendall(record)
        self.sent += 1

    def send(self, kind, body):
        message = bytes([kind]) + field(3, body)
        self.transcript += message
        self.write(HANDSHAKE, message)

    def digest(self):
        return hashlib.sha256(self.transcript).digest()

    def secret(self, client_key):
        if self.fault == "zero-share":
            return bytes(32)
        return self.private.exchange(x25519.X25519PublicKey.from_public_bytes(client_key))

    def sign(self, content):
        key = rsa.generate_private_key(65537, 2048) if self.fault == "wrong-key" else KEY
        if self.fault == "sha1-signature":
            return b"\2\1" + field(2, key.sign(content, padding.PKCS1v15(), hashes.SHA1()))
        if self.fault == "pkcs1-signature":
            return b"\4\1" + field(2, key.sign(content, padding.PKCS1v15(), hashes.SHA256()))
        signature = key.sign(content, padding.PSS(padding.MGF1(hashes.SHA256()), 32), hashes.SHA256())
        return b"" if self.fault == "no-signature" else b"\10\4" + field(2, signature)

    def send_certificate(self, prefix, suffix):
        chain = [] if self.fault == "empty-chain" else CHAIN
        self.send(11, prefix + field(3, b"".join(field(3, certificate) + suffix for certificate in chain)))

    def send_finished(self, verify_data):
        self.send(20, bytes(len(verify_data)) if self.fault == "wrong-finished" else verify_data)

    def use_gcm(self, secret):
        def protect(kind, content):
            nonce = (int.from_bytes(expand(secret, b"iv", size=12), "big") ^ self.sequence).to_bytes(12, "big")
            inner = content + bytes([kind, 0, 0, 0])
            header = struct.pack(">BHH", DATA, 0x303, len(inner) + 16)
            return DATA, AESGCM(expand(secret, b"key", size=16)).encrypt(nonce, inner, header)
        self.protect, self.sequence = protect, 0

    def use_cbc(self, mac_key, key):
        def protect(kind, content):
            covered = struct.pack(">QBH", self.sequence, kind, 0x303) + field(2, content)
            plain = content + hmac.digest(mac_key, covered, "sha1")
            count = 15 - len(plain) % 16
            plain += bytes([0 if self.fault == "bad-padding" else count] * count + [count])
            iv = os.urandom(16)
            return kind, iv + Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor().update(plain)
        self.protect = protect

    def handshake_13(self, hello):
        session = bytes(32) if self.fault == "other-session" else hello[39:71]
        extensions = b"\0\x2b\0\2\3\4" + b"\0\x33" + field(2, b"\0\x1d" + field(2, self.public))
        self.send(2, b"\3\3" + os.urandom(32) + field(1, session) + b"\x13\1\0" + field(2, extensions))
        self.write(CHANGE_CIPHER_SPEC, b"\1")
        nothing = hashlib.sha256().digest()
        stage = mac(expand(mac(bytes(32), bytes(32)), b"derived", nothing), self.secret(hello[146:178]))
        traffic = expand(stage, b"s hs traffic", self.digest())
        self.use_gcm(traffic)
        self.send(8, b"\0\0")
        self.send_certificate(b"\0", b"\0\0")
        if self.fault != "no-signature":
            self.send(15, self.sign(b" " * 64 + b"TLS 1.3, server CertificateVerify\0" + self.digest()))
        self.send_finished(mac(expand(traffic, b"finished"), self.digest()))
        self.use_gcm(expand(mac(expand(stage, b"derived", nothing), bytes(32)), b"s ap traffic", self.digest()))
        self.read(), self.read()

    def handshake_12(self, hello):
        theirs, ours = hello[6:38], os.urandom(24) + (b"DOWNGRD\1" if self.fault == "downgrade" else bytes(8))
        self.send(2, b"\3\3" + ours + b"\0\xc0\x13\0" + field(2, b"\0\x0b\0\2\1\0"))
        self.send_certificate(b"", b"")
        parameters = b"\3\0\x1d" + field(1, self.public)
        self.send(12, parameters + self.sign(theirs + ours + parameters))
        self.send(14, b"")
        exchange, _, _ = self.read(), self.read(), self.read()
        self.transcript += exchange
        master = prf(self.secret(exchange[5:]), b"master secret" + theirs + ours, 48)
        self.transcript += b"\x14" + field(3, prf(master, b"client finished" + self.digest(), 12))
        self.write(CHANGE_CIPHER_SPEC, b"\1")
        keys = prf(master, b"key expansion" + ours + theirs, 72)
        self.use_cbc(keys[20:40], keys[56:72])
        self.send_finished(prf(master, b"server finished" + self.digest(), 12))

    def serve(self, version):
        self.transcript = self.read()
        (self.handshake_13 if version == "1.3" else self.handshake_12)(self.transcript)
        self.read()
        # Without a length, only the record layer can tell a cut body from a whole one.
        for content in b"HTTP/1.1 200 OK\r\n\r\nfirst ", b"", b"second":
            self.write(DATA, content)
        if self.fault == "late-handshake":
            self.write(HANDSHAKE, b"\x18\0\0\1\0")
        if self.fault != "no-close-notify":
            self.write(ALERT, b"\2\x50" if self.fault == "fatal-alert" else b"\1\0")


listener = socket.create_server(("127.0.0.1", 0))
for fault in sys.argv[3:]:
    connection = listener.accept()[0]
    peer = Peer(connection, fault)
    try:
        peer.serve(sys.argv[2])
    except (OSError, struct.error):
        pass  # the client has given up, as it should
    peer.input.close()
    connection.close()
