"""What the host tests share: the fixture folder and the library."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))

import trace_files  # noqa: E402
from tracemath_host import TraceMath  # noqa: E402


class HostTest(unittest.TestCase):
    """Writes every fixture into a fresh folder and loads the library once."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tracemath-")
        cls.fixtures = {}
        for fixture in trace_files.all_fixtures():
            cls.write(fixture.name, fixture.data)
            cls.fixtures[fixture.name] = fixture
        cls.tm = TraceMath()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def write(cls, name, data):
        path = os.path.join(cls.folder, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def path(self, name):
        return os.path.join(self.folder, name)

    def assertRel(self, got, want, rel=1e-6):
        """Equal to float32 precision."""
        self.assertLessEqual(abs(got - want), rel * max(abs(want), 1e-30), (got, want))


def run_tool(args, **kw):
    """An outside checker (h5import, file ...): without the sanitizer runtime
    that the host may preload, and never waiting on a terminal."""
    env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}
    return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120,
                          **kw)
