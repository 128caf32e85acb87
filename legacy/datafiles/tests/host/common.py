"""What the DataMill host tests share: a scratch folder, both libraries, and
the independent trace-file writer of the trace library's tests."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "traces", "tests", "host"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "traces", "tests", "fixtures"))

import trace_files  # noqa: E402,F401
from datamill_host import DataMill  # noqa: E402
from tracemath_host import TraceMath  # noqa: E402


class HostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="datamill-")
        cls.dm = DataMill()
        cls.tm = TraceMath(os.environ.get("TRACEMATH_LIB")) if os.environ.get("TRACEMATH_LIB") else None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)
