#!/usr/bin/env python3
# Chart figures: reads what measure-charts.sh collected (charts, onsets, autoplay results, song
# lengths) from one folder and prints a table per difficulty: notes per second, lane shares,
# the share of notes on an onset, the same share for notes at random times, and the autoplay rate.
# Plain python on purpose (no numpy); runs nothing itself and leaves the collecting to the caller.
import bisect
import json
import math
import os
import random
import sys
import zlib

DIFFICULTIES = ["BABY", "EASY", "MEDIUM", "HARD", "EXPERT"]
TOLERANCE_MS = 30      # a note counts as on an onset when it lies this close to one
MAX_OFFSET_MS = 150    # the constant offset between chart and onsets is searched in this range
RANDOM_DRAWS = 5       # the random baseline is the mean over this many seeded charts
SEED = 20240601


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def read_chart(path):
    """(beat seconds, lane) for every note line; anything else on stdout is not a note."""
    notes = []
    for line in read_lines(path):
        try:
            note = json.loads(line)
            notes.append((float(note["beat"]), int(note["lane"])))
        except (ValueError, KeyError, TypeError):
            continue
    return notes


def read_onsets(path):
    onsets = []
    for line in read_lines(path):
        try:
            onsets.append(float(line))
        except ValueError:
            continue
    return sorted(onsets)


def read_rate(path):
    """The autoplay rate, or None when the run printed no figures."""
    for line in read_lines(path):
        try:
            return float(json.loads(line)["rate"])
        except (ValueError, KeyError, TypeError):
            continue
    return None


def best_onset_share(times, onsets):
    """Best share of times within TOLERANCE_MS of an onset over all whole-millisecond offsets.

    Each time votes once for every offset at which some onset lies within the tolerance; the
    offset with the most votes wins. Returns (share, offset in ms)."""
    if not times or not onsets:
        return 0.0, 0
    span = MAX_OFFSET_MS + TOLERANCE_MS
    votes = [0] * (2 * MAX_OFFSET_MS + 1)
    for t in times:
        t_ms = t * 1000.0
        lo = bisect.bisect_left(onsets, (t_ms - span) / 1000.0)
        hi = bisect.bisect_right(onsets, (t_ms + span) / 1000.0)
        hit = set()
        for onset in onsets[lo:hi]:
            d = onset * 1000.0 - t_ms  # the offset that moves this time onto this onset
            first = max(-MAX_OFFSET_MS, math.ceil(d - TOLERANCE_MS))
            last = min(MAX_OFFSET_MS, math.floor(d + TOLERANCE_MS))
            hit.update(range(first, last + 1))
        for offset in hit:
            votes[offset + MAX_OFFSET_MS] += 1
    best = max(range(len(votes)), key=lambda i: (votes[i], -abs(i - MAX_OFFSET_MS)))
    return votes[best] / len(times), best - MAX_OFFSET_MS


def random_baseline(count, length, onsets, seed):
    rng = random.Random(seed)
    shares = []
    for _ in range(RANDOM_DRAWS):
        times = sorted(rng.uniform(0.0, length) for _ in range(count))
        shares.append(best_onset_share(times, onsets)[0])
    return sum(shares) / len(shares)


def song_row(folder, song, diff, seed):
    length = float(read_lines(os.path.join(folder, song + ".length"))[0])
    onsets = read_onsets(os.path.join(folder, song + ".onsets"))
    notes = read_chart(os.path.join(folder, f"{song}.{diff}.chart"))
    rate = read_rate(os.path.join(folder, f"{song}.{diff}.sim"))
    count = len(notes)
    lanes = [sum(1 for _, lane in notes if lane == k) / count if count else 0.0 for k in range(3)]
    share, offset = best_onset_share([t for t, _ in notes], onsets)
    return {
        "song": song, "notes": count, "nps": count / length if length > 0 else 0.0,
        "lanes": lanes, "onset": share, "offset": offset,
        "random": random_baseline(count, length, onsets, seed), "rate": rate,
    }


def mean_row(rows):
    n = len(rows)
    rates = [r["rate"] for r in rows if r["rate"] is not None]
    return {
        "song": "mean", "notes": sum(r["notes"] for r in rows) / n,
        "nps": sum(r["nps"] for r in rows) / n,
        "lanes": [sum(r["lanes"][k] for r in rows) / n for k in range(3)],
        "onset": sum(r["onset"] for r in rows) / n, "offset": None,
        "random": sum(r["random"] for r in rows) / n,
        "rate": min(rates) if len(rates) == n else None,
    }


def format_row(r):
    offset = "" if r["offset"] is None else f"{r['offset']:+d}"
    rate = "n/a" if r["rate"] is None else f"{r['rate']:.1f}"
    lanes = " ".join(f"{share * 100:5.1f}" for share in r["lanes"])
    return (f"| {r['song']:<16} | {r['notes']:6.0f} | {r['nps']:5.2f} | {lanes} | "
            f"{r['onset'] * 100:5.1f} | {offset:>6} | {r['random'] * 100:5.1f} | {rate:>5} |")


def main():
    if len(sys.argv) < 3:
        print("usage: chart_table.py FOLDER SONG...", file=sys.stderr)
        return 2
    folder, songs = sys.argv[1], sys.argv[2:]
    print(f"Onset share: notes within {TOLERANCE_MS} ms of an aubioonset onset after the best constant "
          f"offset in -{MAX_OFFSET_MS}..+{MAX_OFFSET_MS} ms; random: the same count of notes at uniform "
          f"random times (mean of {RANDOM_DRAWS} seeded draws, same offset search). Mean rate = lowest song.")
    for diff in DIFFICULTIES:
        # Seeded by song and difficulty, so a song's baseline does not depend on the others listed.
        rows = [song_row(folder, song, diff, SEED + zlib.crc32(f"{song}.{diff}".encode())) for song in songs]
        print()
        print(f"{diff}")
        print("| song             |  notes | nps   | lane0 lane1 lane2 | onset | offset | rand. | rate  |")
        print("|------------------|-------:|------:|-------------------|------:|-------:|------:|------:|")
        for r in rows:
            print(format_row(r))
        print(format_row(mean_row(rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
