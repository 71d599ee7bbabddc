#!/usr/bin/env python3
"""Fits the peak programme meter's two rise times to the broadcasters' tables of tone bursts.

The needle is two stages in a row, each charging towards what feeds it (the rectified
signal, then the first stage) only while below it, and falling at the type's fixed rate
otherwise. For each type, a grid search finds the two time constants whose 5 kHz bursts read
closest, below the steady reading of the same tone, to the table.
"""
import math

RATE = 44100.0
TYPES = {
    "Type II (BBC, EBU)": (24 / 2.8, [(0.010, -2), (0.005, -4), (0.0015, -9), (0.0005, -17)]),
    "Type I (DIN, Nordic)": (20 / 1.7, [(0.010, -1), (0.005, -2)]),
}


def needle(first, second, fall_db_per_s):
    a1 = 1 - math.exp(-1 / (first * RATE))
    a2 = 1 - math.exp(-1 / (second * RATE))
    fall = 10 ** (-fall_db_per_s / 20 / RATE)

    def play(samples_on, samples):
        y1 = y2 = highest = 0.0
        w = 2 * math.pi * 5000 / RATE
        for i in range(samples):
            x = abs(math.sin(w * i)) if i < samples_on else 0.0
            y1 = y1 + (x - y1) * a1 if x > y1 else y1 * fall
            y2 = y2 + (y1 - y2) * a2 if y1 > y2 else y2 * fall
            highest = max(highest, y2)
        return highest, y2

    return play


def readings(first, second, fall, table):
    play = needle(first, second, fall)
    steady = play(10**9, int(0.4 * RATE))[1]
    # The needle may go on rising a while after a burst: its highest, whenever it comes.
    return [20 * math.log10(play(round(t * RATE), round((t + 0.3) * RATE))[0] / steady)
            for t, _ in table]


def search(fall, table, firsts, seconds, steps):
    best = None
    for i in range(steps):
        first = firsts[0] * (firsts[1] / firsts[0]) ** (i / (steps - 1))
        for j in range(steps):
            second = seconds[0] * (seconds[1] / seconds[0]) ** (j / (steps - 1))
            read = readings(first, second, fall, table)
            worst = max(abs(r - want) for r, (_, want) in zip(read, table))
            if best is None or worst < best[0]:
                best = (worst, first, second, read)
    return best


if __name__ == "__main__":
    for name, (fall, table) in TYPES.items():
        best = search(fall, table, (0.0002, 0.008), (0.0005, 0.05), 16)
        best = search(fall, table, (best[1] / 1.4, best[1] * 1.4), (best[2] / 1.4, best[2] * 1.4),
                      12)
        worst, first, second, read = best
        print(f"{name}: rise {first:.8f} s then {second:.7f} s; bursts read "
              + ", ".join(f"{r:.2f}" for r in read) + f" dB (worst {worst:.2f} dB off)")
