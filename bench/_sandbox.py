"""Importing this starts the script again in a sandbox with a display, and gives it the end-to-end tests' harness."""

import os
import sys

sys.path.append("tests/e2e")
import harness  # noqa: E402

if "PKGDECK_TEST_SANDBOX" not in os.environ:
    os.execv(harness.SANDBOX_WITH_DISPLAY[0], [*harness.SANDBOX_WITH_DISPLAY, sys.executable, *sys.argv])
