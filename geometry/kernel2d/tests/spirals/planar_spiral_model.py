"""Checks the planar wind spiral against an independent NumPy/SciPy model of
P(t) = C + R rot(u, th) + k |th| rot(u, th + phi), th = th0 + (th1 - th0) t.

Usage: planar_spiral_model.py PROBE. The probe answers line commands with the
kernel's own results (PlanarSpiralProbe.cpp); every check here computes its
answer from the public inputs alone.
"""
import math
import subprocess
import sys

import numpy as np
from scipy import integrate, optimize

TOL = 1e-6


class Model:
    def __init__(self, c, az, t0, t1, r, delay):
        self.c = np.array(c, dtype=float)
        a = math.radians(az)
        self.u = np.array([math.sin(a), math.cos(a)])
        self.th0 = -math.radians(t0)
        self.th1 = -math.radians(t1)
        ref = self.th0 if self.th0 != 0.0 else self.th1
        self.s = 1.0 if ref >= 0.0 else -1.0
        self.phi = -self.s * math.radians(abs(delay))
        self.r = r
        self.k = r * math.sin(abs(self.phi))

    def rot(self, a):
        ca, sa = np.cos(a), np.sin(a)
        return np.stack([self.u[0] * ca - self.u[1] * sa, self.u[1] * ca + self.u[0] * sa], axis=-1)

    def at_angle(self, th):
        th = np.asarray(th, dtype=float)
        th = np.where(self.s * th < 0.0, 0.0, th)
        return self.c + self.r * self.rot(th) + (self.k * np.abs(th))[..., None] * self.rot(th + self.phi)

    def angle(self, t):
        return self.th0 + (self.th1 - self.th0) * np.asarray(t, dtype=float)

    def at(self, t):
        return self.at_angle(self.angle(t))

    def speed(self, t):
        h = 1e-7
        return np.linalg.norm((self.at(t + h) - self.at(t - h)) / (2 * h))

    def distance(self, x, lo=0.0, hi=1.0, n=1500):
        ts = np.linspace(lo, hi, n)
        d = np.linalg.norm(self.at(ts) - x, axis=-1)
        i = int(np.argmin(d))
        a, b = ts[max(i - 1, 0)], ts[min(i + 1, n - 1)]
        # The foot of the perpendicular: where (P - x) . P' changes sign.
        h = 1e-7

        def g(t):
            return float((self.at(t) - x) @ (self.at(t + h) - self.at(t - h)))

        t = ts[i]
        if g(a) * g(b) < 0.0:
            t = optimize.brentq(g, a, b, xtol=1e-15)
        return float(np.linalg.norm(self.at(t) - x)), float(t)

    def roots(self, f, n=3000):
        ts = np.linspace(0.0, 1.0, n)
        vals = np.array([f(t) for t in ts])
        out = []
        for i in range(n - 1):
            if vals[i] == 0.0:
                out.append(ts[i])
            elif vals[i] * vals[i + 1] < 0.0:
                out.append(optimize.brentq(f, ts[i], ts[i + 1], xtol=1e-15))
        return out


class Probe:
    def __init__(self, path):
        self.commands = []
        self.path = path

    def run(self):
        text = "\n".join(self.commands) + "\n"
        out = subprocess.run([self.path], input=text, capture_output=True, text=True, check=True).stdout
        return out.splitlines()


def points(line):
    if line.startswith("err"):
        failures.append("probe: " + line)
        return []
    v = [float(x) for x in line.split()]
    n = int(v[0])
    return [np.array(v[1 + 2 * i:3 + 2 * i]) for i in range(n)]


failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def main(path):
    rng = np.random.default_rng(20261218)
    cases = []
    probe = Probe(path)
    for i in range(16):
        a = float(rng.uniform(0.0, 60.0)) if i % 3 else 0.0
        b = a + float(rng.uniform(40.0, 250.0))
        t0, t1 = (a, b) if i % 2 == 0 else (b, a)
        if (i // 2) % 2:
            t0, t1 = -t0, -t1
        delay = float(rng.uniform(2.0, 30.0)) * (1 if (i // 4) % 2 == 0 else -1)
        r = float(rng.uniform(1.0, 80.0))
        c = (float(rng.uniform(-500, 500)), float(rng.uniform(-500, 500)))
        az = float(rng.uniform(0.0, 360.0))
        m = Model(c, az, t0, t1, r, delay)
        ts = np.linspace(-0.1, 1.1, 25)
        # A line from the centre in the direction of the spiral's middle, a chord
        # through the spiral, a circle about the centre and a point outside.
        mid = m.at(0.5)
        probe.commands += ["S %r %r %r %r %r %r %r" % (c[0], c[1], az, t0, t1, r, delay), "Z", "V"]
        probe.commands += ["P %r" % t for t in ts]
        d = mid - m.c
        probe.commands.append("IL %r %r %r %r" % (m.c[0], m.c[1], d[0], d[1]))
        p, q = m.at(0.2), m.at(0.8)
        e = q - p
        n = np.array([-e[1], e[0]]) / np.linalg.norm(e) * 0.05 * r
        sa, sb = p + n - 0.5 * e, q + n + 0.5 * e
        probe.commands.append("IS %r %r %r %r" % (sa[0], sa[1], sb[0], sb[1]))
        rc = float(np.linalg.norm(m.at(0.5) - m.c))
        probe.commands.append("IC %r %r %r" % (m.c[0], m.c[1], rc))
        far = m.c + 3.0 * (m.at(0.5) - m.c)
        # (A spiral ending on its centre direction has no extension to search.)
        if t1 != 0.0:
            probe.commands.append("TP %r %r" % (far[0], far[1]))
        cases.append((m, ts, sa, sb, rc, far if t1 != 0.0 else None))
    out = iter(probe.run())
    for idx, (m, ts, sa, sb, rc, far) in enumerate(cases):
        tag = "case %d" % idx
        check(next(out) == "ok", tag + " built")
        z = [float(x) for x in next(out).split()]
        check(abs(z[0] - m.th0) < 1e-12 and abs(z[1] - m.th1) < 1e-12, tag + " stored angles")
        check(abs(z[2] - m.phi) < 1e-12 and abs(z[3] - m.k) < 1e-9 * m.r, tag + " delay and ratio")
        check(np.allclose(z[4:6], m.u, atol=1e-12), tag + " centre direction")
        length, chord = z[6], z[7]
        exact = integrate.quad(m.speed, 0.0, 1.0, limit=200, epsabs=1e-10)[0]
        check(length <= exact + 1e-9 and exact - length <= 1e-3 * exact, tag + " length %r vs %r" % (length, exact))
        verts = points(next(out))
        check(len(verts) >= 3, tag + " at least three vertices")
        check(np.allclose(verts[0], m.at(0.0), atol=1e-9) and np.allclose(verts[-1], m.at(1.0), atol=1e-9),
              tag + " polyline ends")
        # Each chord's sagitta from dense sampling between its ends.
        params = [m.distance(v)[1] for v in verts]
        worst = 0.0
        for a, b, pa, pb in zip(params, params[1:], verts, verts[1:]):
            s = np.linspace(a, b, 60)
            e = pb - pa
            nrm = np.array([-e[1], e[0]]) / np.linalg.norm(e)
            worst = max(worst, float(np.max(np.abs((m.at(s) - pa) @ nrm))))
        check(worst <= 1.05 * chord + 1e-12, tag + " sagitta %r above %r" % (worst, chord))
        for t in ts:
            got = np.array([float(x) for x in next(out).split()])
            check(np.allclose(got, m.at(t), atol=1e-9 * max(1.0, m.r)), tag + " point at %r" % t)

        def crossings(found, f, keep):
            want = [m.at(t) for t in m.roots(f) if keep(m.at(t))]
            check(len(found) == len(want), tag + " %d crossings, model %d" % (len(found), len(want)))
            for x in found:
                dist, _ = m.distance(x)
                check(dist <= 0.1 * TOL + 1e-9, tag + " crossing off the spiral by %r" % dist)
                check(any(np.linalg.norm(x - w) < 1e-4 for w in want), tag + " crossing not a model root")

        dl = m.at(0.5) - m.c
        dl = dl / np.linalg.norm(dl)
        crossings(points(next(out)), lambda t: float(np.cross(dl, m.at(t) - m.c)), lambda x: True)
        es = (sb - sa) / np.linalg.norm(sb - sa)
        seglen = float(np.linalg.norm(sb - sa))
        crossings(points(next(out)), lambda t: float(np.cross(es, m.at(t) - sa)),
                  lambda x: -1e-9 <= float((x - sa) @ es) <= seglen + 1e-9)
        crossings(points(next(out)), lambda t: float(np.linalg.norm(m.at(t) - m.c) - rc), lambda x: True)
        if far is None:
            continue
        # Tangents through the far point, on the whole-turn extension.
        ext = Model(tuple(m.c), math.degrees(math.atan2(m.u[0], m.u[1])), 0.0,
                    360.0 * math.copysign(1.0, -m.th1), m.r, math.degrees(abs(m.phi)))
        found = points(next(out))
        check(len(found) >= 1, tag + " a tangent through the point")
        for x in found:
            dist, t = ext.distance(x)
            check(dist <= 1e-6, tag + " tangent point off the spiral by %r" % dist)
            h = 1e-6
            dp = ext.at(t + h) - ext.at(t - h)
            w = far - x
            ang = abs(math.atan2(float(np.cross(dp, w)), float(dp @ w)))
            ang = min(ang, math.pi - ang)
            check(ang <= 0.1 * TOL / m.r + 1e-8, tag + " tangent misses the point by %r rad" % ang)
    if failures:
        for f in failures:
            print("FAIL", f)
        return 1
    print("all %d spirals agree with the model" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
