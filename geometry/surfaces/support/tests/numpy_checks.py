#!/usr/bin/env python3
"""Checks SurfSupport's plane fit, quadratic roots, histogram and significant-digit
rounding against NumPy and the decimal module, through SurfSupportProbe."""
import decimal
import math
import subprocess
import sys

import numpy as np


def ask(probe, lines):
    text = subprocess.run([probe], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    return [row.split() for row in text.splitlines()]


def fmt(v):
    return repr(float(v))


def check_fitplane(probe, rng):
    cases = []
    for k in range(200):
        n = 3 + k % 20
        normal = rng.normal(size=3)
        normal /= np.linalg.norm(normal)
        basis = np.linalg.svd(normal.reshape(1, 3))[2][1:]
        pts = rng.normal(size=(n, 2)) @ basis * rng.uniform(0.5, 5) + rng.normal(size=3) * 10
        pts += np.outer(rng.normal(size=n) * 1e-3, normal)  # a little off the plane
        cases.append(pts)
    answers = ask(probe, ["fitplane %d %s" % (len(p), " ".join(fmt(v) for v in p.ravel())) for p in cases])
    failures = 0
    for pts, row in zip(cases, answers):
        ok = row[0] == "1"
        centroid = np.array([float(v) for v in row[1:4]])
        normal = np.array([float(v) for v in row[4:7]])
        mean = pts.mean(axis=0)
        expected = np.linalg.svd(pts - mean)[2][-1]
        if not ok or np.abs(centroid - mean).max() > 1e-9 or abs(abs(normal @ expected) - 1) > 1e-9:
            failures += 1
            print("fitPlane:", pts.tolist(), row, expected)
    return failures


def check_quadratic(probe, rng):
    cases = [(1, -3, 2), (1, 2, 1), (1, 0, -4), (1, 0, 4), (1, 1, 1), (2, -8, 8), (1, 0, 0), (0, 2, -4)]
    for _ in range(300):
        a, b, c = rng.uniform(-10, 10, size=3)
        cases.append((a, b, c))
    for _ in range(50):
        a, c = rng.uniform(-10, 10, size=2)
        cases.append((a, 0.0, c))
    answers = ask(probe, ["quadratic %s %s %s" % tuple(fmt(v) for v in abc) for abc in cases])
    failures = 0
    for (a, b, c), row in zip(cases, answers):
        count = int(row[0])
        x = sorted(float(v) for v in row[1:1 + max(count, 0)]) if count else []
        if a == 0:
            roots = np.roots([b, c])
            good = count == 2 and math.isclose(float(row[1]), roots[0]) and math.isinf(float(row[2]))
        else:
            roots = np.roots([a, b, c])
            real = sorted(r.real for r in roots if abs(r.imag) <= 1e-12 * max(1, abs(r)))
            if count == 1:
                good = len(real) >= 1 and all(math.isclose(x[0], r, rel_tol=1e-6, abs_tol=1e-12) for r in real)
            else:
                good = len(real) == count and all(
                    math.isclose(u, v, rel_tol=1e-12, abs_tol=1e-12) for u, v in zip(x, real))
        if not good:
            failures += 1
            print("solveQuadratic:", (a, b, c), row, np.roots([a, b, c]))
    return failures


ROUNDING = {0: decimal.ROUND_HALF_UP, 1: decimal.ROUND_CEILING, -1: decimal.ROUND_FLOOR, 2: decimal.ROUND_DOWN}


def check_round(probe, rng):
    cases = []
    while len(cases) < 600:
        x = float(rng.choice([-1, 1]) * 10 ** rng.uniform(-8, 8))
        digits = int(rng.integers(1, 8))
        mode = int(rng.choice([0, 1, -1, 2]))
        # Skip values on a rounding boundary or at a power of ten, where a last
        # bit of the repeated scaling decides.
        scaled = abs(x) / 10 ** (math.floor(math.log10(abs(x))) - digits + 1)
        frac = scaled - math.floor(scaled)
        if min(abs(frac - 0.5), frac, 1 - frac) < 1e-6 or abs(math.log10(abs(x)) - round(math.log10(abs(x)))) < 1e-9:
            continue
        cases.append((x, digits, mode))
    answers = ask(probe, ["round %s %d %d" % (fmt(x), d, m) for x, d, m in cases])
    failures = 0
    for (x, digits, mode), row in zip(cases, answers):
        d = decimal.Decimal(x)
        exponent = d.adjusted() - digits + 1
        expected = float(d.quantize(decimal.Decimal(1).scaleb(exponent), rounding=ROUNDING[mode]))
        if not math.isclose(float(row[0]), expected, rel_tol=1e-12):
            failures += 1
            print("roundToSignificant:", x, digits, mode, row[0], expected)
    return failures


def check_histogram(probe, rng):
    failures = 0
    lines, cases = [], []
    for k in range(40):
        n = int(rng.integers(1, 3000))
        # Single-precision ends, so the values set to the maximum stay inside NumPy's range.
        lo, hi = sorted(float(np.float32(v)) for v in rng.uniform(-100, 100, size=2))
        bins = 0 if k % 2 == 0 else int(rng.integers(1, 64))
        values = rng.uniform(lo, hi, size=n).astype(np.float32)
        values[: n // 10] = np.float32(hi)  # the maximum lands in the last bin
        lines.append("histogram %d %s %s %d %s" % (bins, fmt(lo), fmt(hi), n, " ".join(fmt(v) for v in values)))
        cases.append((bins, lo, hi, values))
    for (bins, lo, hi, values), row in zip(cases, ask(probe, lines)):
        b = int(row[0])
        expected_bins = bins or 2 ** min(max(int(2 * math.log10(len(values)) + 1), 1), 11)
        edges = np.array([float(v) for v in row[1:1 + 2 * b]])
        counts = np.array([float(v) for v in row[1 + 2 * b:1 + 4 * b]])
        width = (hi - lo) / b
        # Values within rounding of an inner edge may go either way: leave them out of both.
        inner = lo + width * np.arange(1, b)
        near = np.min(np.abs(values[:, None].astype(np.float64) - inner[None, :]), axis=1, initial=np.inf) < 1e-9 * (
            hi - lo) if b > 1 else np.zeros(len(values), bool)
        expected_counts, expected_edges = np.histogram(values[~near].astype(np.float64), bins=b, range=(lo, hi))
        ours = counts[0::2].copy()
        for v in values[near]:
            ours[min(max(int((float(v) - lo) / width), 0), b - 1)] -= 1
        good = (b == expected_bins and np.allclose(edges[0::2], expected_edges[:-1], rtol=1e-6, atol=1e-5)
                and np.allclose(edges[1::2], expected_edges[1:], rtol=1e-6, atol=1e-5)
                and np.array_equal(counts[0::2], counts[1::2]) and np.array_equal(ours, expected_counts))
        if not good:
            failures += 1
            print("histogram:", bins, lo, hi, len(values), b, expected_bins, ours, expected_counts)
    return failures


def main():
    probe, check = sys.argv[1], sys.argv[2]
    rng = np.random.default_rng(1234)
    failures = {"fitplane": check_fitplane, "quadratic": check_quadratic, "round": check_round,
                "histogram": check_histogram}[check](probe, rng)
    print("%s: %d failures" % (check, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
