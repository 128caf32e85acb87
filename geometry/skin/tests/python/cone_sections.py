#!/usr/bin/env python3
"""Sections of a truncated elliptic cone by its tilted base planes, with NumPy.

The cone is in its own frame: the section at height z is the ellipse of
semi-axes a(z) = a1 + (a2 - a1) z / h and b(z) = b1 + (b2 - b1) z / h around
the z axis. A base plane of tilt t through the axis point (0, 0, z0) has the
in-plane direction D = (cos t, 0, sin t) and the normal (-sin t, 0, cos t).

Input lines "C a1 b1 a2 b2 h t1 t2": for each base the generatrix at angle
phi, (a(z) cos phi, b(z) sin phi, z), is cut with the plane (a linear
equation in z), and the conic A u^2 + C v^2 + D u + F = 0 is fitted to the
points (u along D, v along y) by the null vector of the least-squares
system. Prints per base: the semi-axis along D, the other one, the centre's
x and z, and the largest residual of the fit relative to the semi-axes.

Input lines "R a b theta": prints the distance from the centre to the
ellipse of semi-axes a and b in the polar direction theta, found by
bisection along the ray. Every number with repr."""
import sys

import numpy as np


def section(a1, b1, a2, b2, h, t, z0):
    phi = np.linspace(0.0, 2.0 * np.pi, 721)[:-1]
    c, s = np.cos(t), np.sin(t)
    # -s * a(z) cos(phi) + c (z - z0) = 0 with a(z) linear in z
    ka, kb = (a2 - a1) / h, (b2 - b1) / h
    z = (c * z0 + s * np.cos(phi) * a1) / (c - s * np.cos(phi) * ka)
    x = (a1 + ka * z) * np.cos(phi)
    y = (b1 + kb * z) * np.sin(phi)
    u = (x - 0.0) * c + (z - z0) * s
    v = y
    m = np.stack([u * u, v * v, u, np.ones_like(u)], axis=1)
    _, _, vt = np.linalg.svd(m)
    A, C, D, F = vt[-1]
    u0 = -D / (2.0 * A)
    k = A * u0 * u0 - F
    semi_u, semi_v = np.sqrt(k / A), np.sqrt(k / C)
    residual = np.max(np.abs(((u - u0) / semi_u) ** 2 + (v / semi_v) ** 2 - 1.0))
    return semi_u, semi_v, u0 * c, z0 + u0 * s, residual


def radius(a, b, theta):
    d = np.array([np.cos(theta), np.sin(theta)])
    lo, hi = 0.0, 2.0 * max(a, b)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        p = mid * d
        if (p[0] / a) ** 2 + (p[1] / b) ** 2 < 1.0:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def main():
    for line in sys.stdin:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "C":
            a1, b1, a2, b2, h, t1, t2 = map(float, parts[1:])
            out = list(section(a1, b1, a2, b2, h, t1, 0.0)) + list(section(a1, b1, a2, b2, h, t2, h))
        else:
            a, b, theta = map(float, parts[1:])
            out = [radius(a, b, theta)]
        print(" ".join(repr(float(v)) for v in out))


if __name__ == "__main__":
    main()
