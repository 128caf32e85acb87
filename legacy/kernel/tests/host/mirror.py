"""The trace library's steps that TraceEngine's routines mirror: its step
runner, fixture writer and output reader (legacy/traces/tests), reused."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TRACES = os.path.join(HERE, "..", "..", "..", "traces", "tests")
sys.path.insert(0, HERE)
sys.path.append(os.path.join(TRACES, "host"))
sys.path.append(os.path.join(TRACES, "fixtures"))

from kernel_common import TE, Asserts  # noqa: E402
from steps_common import QUANTUM, StepTest, kernel, probe, stored  # noqa: E402,F401


class MirrorTest(Asserts, StepTest):
    """A step test (the trace library loaded, a scratch folder) with
    TraceEngine beside it."""

    te = TE
