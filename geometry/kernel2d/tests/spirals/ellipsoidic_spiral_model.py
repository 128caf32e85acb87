"""Checks the wind and moving spirals on the ellipsoid against an independent
NumPy/SciPy model: each point is the chain of direct geodesic problems that
defines it, every problem solved here by integrating the geodesic equations on
WGS84 (SciPy's DOP853), and once more through PROJ's geod.

  wind:   N = Direct(C, centreDir + th, R); P = Direct(N, azN + delay, k |th|)
  moving: K = Direct(C, centreDir + pi, k c); P = Direct(K, azK + pi + s c, R + k c),
          c = s th brought into [0, 2 pi]

Usage: ellipsoidic_spiral_model.py PROBE GEOD. The probe answers line commands
with the kernel's own results (EllipsoidicSpiralProbe.cpp).
"""
import math
import subprocess
import sys

import numpy as np
from scipy import integrate

A = 6378137.0
F = 1 / 298.257223563
E2 = F * (2 - F)
DEG_TOL = 1e-9  # degrees, kernel against either reference
MODEL_TOL = 1e-10  # degrees, the model's geodesics against geod


def geodesic_rates(_s, y):
    lat, _lon, az = y
    w = math.sqrt(1 - E2 * math.sin(lat) ** 2)
    n = A / w  # prime vertical radius
    m = A * (1 - E2) / w ** 3  # meridian radius
    return [math.cos(az) / m, math.sin(az) / (n * math.cos(lat)), math.sin(az) * math.tan(lat) / n]


def direct(lat, lon, az, s):
    """Radians and metres in; the end point and the forward azimuth there."""
    if s == 0.0:
        return lat, lon, az
    r = integrate.solve_ivp(geodesic_rates, (0.0, s), [lat, lon, az], method="DOP853", rtol=1e-13, atol=1e-15)
    assert r.success, r.message
    lat2, lon2, az2 = r.y[:, -1]
    return lat2, lon2, az2


def wrap_2pi(x):
    # The kernel's wrap: values already in [0, 2 pi] stay, so 2 pi is kept.
    if 0.0 <= x <= 2 * math.pi:
        return x
    y = math.fmod(x, 2 * math.pi)
    return y + 2 * math.pi if y < 0 else y


def moving_sense(th0, th1):
    if th0 != 0.0:
        return 1.0 if th0 > 0 else -1.0
    return -1.0 if th1 < 0 else 1.0


def chain_model(kind, rec, th):
    """The spiral point by the model's own geodesics: (lat, lon) radians."""
    if kind == "W":
        clon, clat, cdir, r, delay, k = rec[:6]
        nlat, nlon, naz = direct(clat, clon, cdir + th, r)
        plat, plon, _ = direct(nlat, nlon, naz + delay, k * abs(th))
    else:
        clon, clat, cdir, r, k, th0, th1 = rec[:7]
        s = moving_sense(th0, th1)
        c = wrap_2pi(s * th)
        klat, klon, kaz = direct(clat, clon, cdir + math.pi, k * c)
        plat, plon, _ = direct(klat, klon, kaz + math.pi + s * c, r + k * c)
    return plat, plon


class Geod:
    """PROJ's geod, one run per batch of direct problems (degrees)."""

    def __init__(self, program):
        self.program = program

    def direct(self, queries):
        text = "".join("%.17g %.17g %.17g %.17g\n" % (lat, lon, az, s) for lat, lon, az, s in queries)
        out = subprocess.run([self.program, "+ellps=WGS84", "-f", "%.12f"], input=text, capture_output=True,
                             text=True, check=True).stdout.split("\n")
        answers = []
        for line in out[: len(queries)]:
            lat2, lon2, back = (float(v) for v in line.split())
            answers.append((lat2, lon2, back + 180.0))
        assert len(answers) == len(queries)
        return answers


def chain_geod(geod, kind, rec, angles):
    """The same chains through geod, all angles in two batches: (lat, lon) degrees."""
    d = math.degrees
    first, second_args = [], []
    for th in angles:
        if kind == "W":
            clon, clat, cdir, r, delay, k = rec[:6]
            first.append((d(clat), d(clon), d(cdir + th), r))
            second_args.append((d(delay), k * abs(th)))
        else:
            clon, clat, cdir, r, k, th0, th1 = rec[:7]
            s = moving_sense(th0, th1)
            c = wrap_2pi(s * th)
            first.append((d(clat), d(clon), d(cdir + math.pi), k * c))
            second_args.append((180.0 + d(s * c), r + k * c))
    mids = geod.direct(first)
    second = [(m[0], m[1], m[2] + turn, dist) for m, (turn, dist) in zip(mids, second_args)]
    return [(a[0], a[1]) for a in geod.direct(second)]


def lon_gap(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


class Probe:
    def __init__(self, program):
        self.p = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        answer = self.p.stdout.readline().strip()
        if answer.startswith("error"):
            raise RuntimeError(line + ": " + answer)
        return [float(v) for v in answer.split()]

    def close(self):
        self.p.stdin.close()
        self.p.wait()


# (name, command): both kinds in both senses, near a pole's latitude, and across
# the antimeridian.
SPIRALS = [
    ("wind, positive turn", "W 2 48 30 0 270 800 10"),
    ("wind, negative turn", "W -70 -33 200 -10 -300 1500 25"),
    ("wind, far north", "W 10 75 0 350 20 300 5"),
    ("wind across the antimeridian", "W 179.99 10 90 0 360 1500 20"),
    ("moving, positive turn", "M 2 48 30 500 2 0 270"),
    ("moving, negative turn", "M -70 -33 200 1200 5 -10 -300"),
    ("moving, far north", "M 10 75 0 300 1 350 20"),
    ("moving across the antimeridian", "M 179.99 10 90 1500 3 0 360"),
]


def main():
    probe = Probe(sys.argv[1])
    geod = Geod(sys.argv[2])
    failures = []
    checks = 0
    worst_model, worst_geod, worst_refs = 0.0, 0.0, 0.0
    for name, command in SPIRALS:
        kind = command[0]
        rec = probe.ask(command)
        args = [float(v) for v in command.split()[1:]]
        # The stored record follows the inputs: base radius and ratio, for the
        # wind spiral R sin|delay| with the delay against the turn.
        r_in = args[5] if kind == "W" else args[3]
        stored = [(rec[3], r_in, "radius")]
        if kind == "W":
            delay = math.radians(abs(args[6]))
            stored += [(rec[5], r_in * math.sin(delay), "ratio"), (abs(rec[4]), delay, "|delay|")]
            sense = 1.0 if (rec[6] if rec[6] != 0.0 else rec[7]) >= 0 else -1.0
            if rec[4] * sense > 0:
                failures.append("%s: delay %.17g on the side of the turn" % (name, rec[4]))
        else:
            # Given in metres per degree, kept per radian.
            stored.append((rec[4], math.degrees(args[4]), "ratio"))
        for got, want, what in stored:
            checks += 1
            if abs(got - want) > 1e-12 * max(1.0, abs(want)):
                failures.append("%s: %s %.17g, expected %.17g" % (name, what, got, want))
        th0, th1 = rec[6], rec[7]
        if kind == "M":
            th0, th1 = rec[5], rec[6]
        ts = np.linspace(0.0, 1.0, 21)
        angles = [th0 + (th1 - th0) * t for t in ts]
        via_geod = chain_geod(geod, kind, rec, angles)
        for t, th, g in zip(ts, angles, via_geod):
            lon, lat = probe.ask("P %.17g" % t)
            mlat, mlon = (math.degrees(v) for v in chain_model(kind, rec, th))
            model_gap = max(abs(lat - mlat), lon_gap(lon, mlon))
            geod_gap = max(abs(lat - g[0]), lon_gap(lon, g[1]))
            refs_gap = max(abs(mlat - g[0]), lon_gap(mlon, g[1]))
            worst_model, worst_geod, worst_refs = max(worst_model, model_gap), max(worst_geod, geod_gap), max(worst_refs, refs_gap)
            checks += 3
            if refs_gap > MODEL_TOL:
                failures.append("%s t=%g: the model and geod differ by %.3g deg" % (name, t, refs_gap))
            if model_gap > DEG_TOL:
                failures.append("%s t=%g: kernel (%.12f, %.12f), model (%.12f, %.12f)" % (name, t, lon, lat, mlon, mlat))
            if geod_gap > DEG_TOL:
                failures.append("%s t=%g: kernel (%.12f, %.12f), geod (%.12f, %.12f)" % (name, t, lon, lat, g[1], g[0]))
    probe.close()
    print("largest gaps (deg): kernel-model %.3g, kernel-geod %.3g, model-geod %.3g" % (worst_model, worst_geod, worst_refs))
    for f in failures:
        print("FAIL " + f)
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
