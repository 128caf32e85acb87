#!/usr/bin/env python3
"""Checks the integer-lattice predicates against Python integers and fractions,
through SurfSupportProbe: orientation, the cell met by the line through two cell
centres, and proper segment crossings rounded to the lattice (halves up)."""
import random
import subprocess
import sys
from fractions import Fraction
from math import floor

TOP = 0x100000


def ask(probe, lines):
    text = subprocess.run([probe], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    return [row.split() for row in text.splitlines()]


def sgn(v):
    return (v > 0) - (v < 0)


def orient(p, q, r):
    # Left of q -> r is positive.
    return sgn((r[0] - q[0]) * (p[1] - q[1]) - (r[1] - q[1]) * (p[0] - q[0]))


def point(rng, span):
    return (rng.randint(0, span), rng.randint(0, span))


def cell_expected(p, q, r):
    if q == r:
        return p == q
    if not (min(q[0], r[0]) <= p[0] <= max(q[0], r[0]) and min(q[1], r[1]) <= p[1] <= max(q[1], r[1])):
        return False
    # Doubled coordinates keep the centres and corners integral.
    cq = (2 * q[0] + 1, 2 * q[1] + 1)
    cr = (2 * r[0] + 1, 2 * r[1] + 1)

    def f(x, y):
        return (cr[0] - cq[0]) * (y - cq[1]) - (cr[1] - cq[1]) * (x - cq[0])

    corners = [f(2 * (p[0] + i), 2 * (p[1] + j)) for i in (0, 1) for j in (0, 1)]
    # Through the open square, or through its lower-left corner.
    return corners[0] == 0 or (min(corners) < 0 < max(corners))


def cross_expected(a, b, c, d):
    if orient(a, c, d) * orient(b, c, d) != -1 or orient(c, a, b) * orient(d, a, b) != -1:
        return None
    # a + t (b - a) on the line c-d.
    den = (b[0] - a[0]) * (d[1] - c[1]) - (b[1] - a[1]) * (d[0] - c[0])
    t = Fraction((c[0] - a[0]) * (d[1] - c[1]) - (c[1] - a[1]) * (d[0] - c[0]), den)
    x = a[0] + t * (b[0] - a[0])
    y = a[1] + t * (b[1] - a[1])
    return (floor(x + Fraction(1, 2)), floor(y + Fraction(1, 2)))


def check_orient(probe, rng):
    cases = []
    for k in range(100000):
        span = TOP if k % 2 else 6
        p, q = point(rng, span), point(rng, span)
        if k % 5 == 0:  # on the line through q and r, so collinear
            s = rng.randint(-3, 3)
            r = (q[0] + s * (p[0] - q[0]), q[1] + s * (p[1] - q[1]))
            if not all(0 <= v <= TOP for v in r):
                r = q
        else:
            r = point(rng, span)
        cases.append((p, q, r))
    answers = ask(probe, ["orient %d %d %d %d %d %d" % (*p, *q, *r) for p, q, r in cases])
    failures = 0
    for (p, q, r), row in zip(cases, answers):
        if int(row[0]) != orient(p, q, r):
            failures += 1
            if failures < 10:
                print("orient", p, q, r, row)
    return failures


def check_cell(probe, rng):
    cases = []
    for k in range(100000):
        span = TOP if k % 2 else 8
        q, r = point(rng, span), point(rng, span)
        # A cell near the segment between the centres, so both answers occur.
        t = rng.random()
        x = int(q[0] + t * (r[0] - q[0])) + rng.randint(-1, 1)
        y = int(q[1] + t * (r[1] - q[1])) + rng.randint(-1, 1)
        cases.append(((x, y), q, r))
    answers = ask(probe, ["cell %d %d %d %d %d %d" % (*p, *q, *r) for p, q, r in cases])
    failures = 0
    for (p, q, r), row in zip(cases, answers):
        if (row[0] == "1") != cell_expected(p, q, r):
            failures += 1
            if failures < 10:
                print("cell", p, q, r, row)
    return failures


def check_cross(probe, rng):
    cases = []
    for k in range(100000):
        span = TOP if k % 2 else 4
        cases.append(tuple(point(rng, span) for _ in range(4)))
    answers = ask(probe, ["cross %d %d %d %d %d %d %d %d" % (*a, *b, *c, *d) for a, b, c, d in cases])
    failures = 0
    for (a, b, c, d), row in zip(cases, answers):
        expected = cross_expected(a, b, c, d)
        got = (int(row[1]), int(row[2])) if row[0] == "1" else None
        # A refused pair leaves the result as it was.
        if got != expected or (row[0] == "0" and (row[1], row[2]) != ("-1", "-1")):
            failures += 1
            if failures < 10:
                print("cross", a, b, c, d, row, expected)
    return failures


def main():
    probe, check = sys.argv[1], sys.argv[2]
    rng = random.Random(97)
    failures = {"orient": check_orient, "cell": check_cell, "cross": check_cross}[check](probe, rng)
    print("%s: %d failures" % (check, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
