#!/usr/bin/env python3
"""Designs the true-peak meter's interpolation filter and prints its taps.

For each of the three points k/4 (k = 1, 2, 3) of the way from one sample to the next, the
twelve taps h[n], n = -5..6, around it that best give a delay of k/4 sample over the band
0..17 kHz at 44 100 Hz: they minimise the integral of |sum h[n] e^(jwn) - e^(jwk/4)|^2 over
that band. The normal equations have closed-form entries (integrals of cosines), so no
numerics library is needed. The fourth point (k = 0) is the sample itself.
"""
import math

RATE = 44100.0
BAND_EDGE_HZ = 17000.0
TAPS = list(range(-5, 7))


def integral_of_cos(a, w):
    return w if abs(a) < 1e-12 else math.sin(a * w) / a


def solve(matrix, vector):
    n = len(vector)
    rows = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for c in range(n):
        pivot = max(range(c, n), key=lambda r: abs(rows[r][c]))
        rows[c], rows[pivot] = rows[pivot], rows[c]
        for r in range(n):
            if r != c:
                f = rows[r][c] / rows[c][c]
                for k in range(c, n + 1):
                    rows[r][k] -= f * rows[c][k]
    return [rows[i][n] / rows[i][i] for i in range(n)]


def phase_taps(k):
    edge = 2 * math.pi * BAND_EDGE_HZ / RATE
    delay = k / 4
    matrix = [[integral_of_cos(n - m, edge) for m in TAPS] for n in TAPS]
    vector = [integral_of_cos(n - delay, edge) for n in TAPS]
    return solve(matrix, vector)


if __name__ == "__main__":
    for k in (1, 2, 3):
        print("{" + ", ".join("%.10ff" % tap for tap in phase_taps(k)) + "},")
