"""Writes a test authority and server certificates for localhost, sound and faulty, into the folder given.

root.pem is the anchor. Each other NAME.pem holds a server's key, then its certificate and its issuers: those of
good-reversed, two of them, from the root down.
"""

import datetime
import ipaddress
import pathlib
import sys
import warnings

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa

PEM = serialization.Encoding.PEM
LOCAL_NAMES = [x509.DNSName("localhost"), x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]


def new_key(bits=2048):
    return rsa.generate_private_key(65537, bits)


class Party:
    def __init__(self, name, key, issuer=None, is_authority=False, names=LOCAL_NAMES, days=1, digest=hashes.SHA256(),
                 purpose=x509.ExtendedKeyUsageOID.SERVER_AUTH, limit=None):
        self.key = key
        self.name = x509.Name([x509.NameAttribute(x509.NameOID.COMMON_NAME, name)])
        signer = issuer or self
        now = datetime.datetime.utcnow()
        builder = (x509.CertificateBuilder().subject_name(self.name).issuer_name(signer.name)
                   .public_key(key.public_key()).serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(9)).not_valid_after(now + datetime.timedelta(days))
                   .add_extension(x509.BasicConstraints(is_authority, None), True))
        if not is_authority:
            builder = builder.add_extension(x509.SubjectAlternativeName(names), False)
            builder = builder.add_extension(x509.ExtendedKeyUsage([purpose]), False)
        if limit:
            builder = builder.add_extension(limit, False)
        self.chain = [builder.sign(signer.key, digest)] + (issuer.chain if issuer else [])

    def pem(self, issuers_reversed=False):
        key = self.key.private_bytes(PEM, serialization.PrivateFormat.PKCS8, serialization.NoEncryption())
        sent = self.chain[:-1] or self.chain
        if issuers_reversed:
            sent = sent[:1] + sent[:0:-1]
        return key + b"".join(certificate.public_bytes(PEM) for certificate in sent)


def main(folder):
    key = new_key()
    root = Party("Test root", new_key(), is_authority=True)
    intermediate = Party("Test intermediate", new_key(), root, is_authority=True,
                         limit=x509.ExtendedKeyUsage([x509.ExtendedKeyUsageOID.SERVER_AUTH]))

    def limited_issuer(limit):
        return Party("Limited intermediate", intermediate.key, root, is_authority=True, limit=limit)

    lower = Party("Lower intermediate", new_key(), intermediate, is_authority=True)
    # Holds the encoded type of the name constraints extension, as a value of another one.
    odd = x509.UnrecognizedExtension(x509.ObjectIdentifier("1.3.6.1.4.1.55555.1"), b"\x04\x05\x06\x03\x55\x1d\x1e")
    servers = {
        "good": Party("server", key, intermediate),
        "good-odd-extension": Party("server", key, limited_issuer(odd)),
        "good-3072": Party("server", new_key(3072), root, digest=hashes.SHA512()),
        "unknown-root": Party("server", key, Party("Test root", intermediate.key, is_authority=True)),
        "self-signed": Party("server", key),
        "expired": Party("server", key, intermediate, days=-1),
        "wrong-name": Party("localhost", key, intermediate, names=[x509.DNSName("example.invalid")]),
        "issuer-no-authority": Party("server", key, Party("other server", intermediate.key, root)),
        "issuer-for-mail": Party("server", key, limited_issuer(
            x509.ExtendedKeyUsage([x509.ExtendedKeyUsageOID.EMAIL_PROTECTION]))),
        "issuer-for-other-names": Party("server", key, limited_issuer(
            x509.NameConstraints([x509.DNSName("example.invalid")], None))),
        "sha1": Party("server", key, intermediate, digest=hashes.SHA1()),
        "short-key": Party("server", new_key(1024), intermediate),
        "client-only": Party("server", key, intermediate, purpose=x509.ExtendedKeyUsageOID.CLIENT_AUTH),
    }
    (folder / "root.pem").write_bytes(root.chain[0].public_bytes(PEM))
    for name, server in servers.items():
        (folder / f"{name}.pem").write_bytes(server.pem())
    (folder / "good-reversed.pem").write_bytes(Party("server", key, lower).pem(issuers_reversed=True))


if __name__ == "__main__":
    warnings.filterwarnings("ignore", "SHA1 signatures")
    main(pathlib.Path(sys.argv[1]))
