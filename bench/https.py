"""An https download on loopback, against curl without the processor's AES and carry-less-multiply instructions."""

import os
import pathlib
import subprocess
import sys
import tempfile

from _timing import best_seconds, report_ratio

SIZE = 64 << 20
MASKED = {**os.environ, "OPENSSL_ia32cap": "~0x200000200000000"}


def download(command):
    assert int(subprocess.check_output(command, env=MASKED)) == SIZE


with tempfile.TemporaryDirectory() as folder:
    subprocess.run([sys.executable, "tests/support/make_certificates.py", folder], check=True)
    pathlib.Path(folder, "payload").write_bytes(os.urandom(SIZE))
    server = subprocess.Popen("openssl s_server -4 -accept 127.0.0.1:0 -WWW -cert good.pem -cert_chain good.pem "
                              "-ciphersuites TLS_AES_128_GCM_SHA256".split(),
                              cwd=folder, text=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        address = next(line for line in server.stdout if line.startswith("ACCEPT")).split()[1]
        url, anchors = f"https://{address}/payload", f"{folder}/root.pem"
        ours = best_seconds(lambda: download(["build/x86_64/bench/bench_https", url, anchors]))
        curl = ["curl", "-s", "--noproxy", "*", "--cacert", anchors, "-o", os.devnull, "-w", "%{size_download}", url]
        report_ratio("64 MiB over TLS 1.3 / curl without AES instructions", ours, best_seconds(lambda: download(curl)), 1.5)
    finally:
        server.kill()
