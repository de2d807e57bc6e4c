#!/usr/bin/env python3
# Chart figures: reads what measure-charts.sh collected (charts, onsets, autoplay results, song
# lengths, decoded audio) from one folder and prints a table per difficulty: notes per second,
# lane shares, the share of notes on an onset, the same share for notes at random times, the
# best constant offset, notes in digital silence, the densest ten seconds, the perfect, idle and
# random autoplay rates and the song's own aubioonset rate; then a summary per difficulty
# (medians and worst songs, and whether each song's notes/s keeps its band: 0.8 to 1.2 times the
# target where aubio finds at least the target's onsets per second, else down to the lower of
# 0.8 times the target and 0.9 times aubio's rate).
# Plain python on purpose (no numpy); runs nothing itself and leaves the collecting to the caller.
import array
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
TARGETS = {"BABY": 1.0, "EASY": 1.5, "MEDIUM": 2.5, "HARD": 3.5, "EXPERT": 5.0}
SILENCE_BLOCK = 441    # 10 ms at 44.1 kHz: a block of only zero samples is digital silence
BURST_SECONDS = 10.0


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


_silence_cache = {}


def silent_blocks(folder, song):
    """Indices of the 10 ms blocks of the song that hold nothing but zero samples."""
    if song not in _silence_cache:
        pcm = array.array("h")
        with open(os.path.join(folder, song + ".pcm"), "rb") as f:
            pcm.frombytes(f.read())
        silent = set()
        for i in range(0, len(pcm) - SILENCE_BLOCK + 1, SILENCE_BLOCK):
            block = pcm[i:i + SILENCE_BLOCK]
            if block.count(0) == SILENCE_BLOCK:
                silent.add(i // SILENCE_BLOCK)
        _silence_cache[song] = silent
    return _silence_cache[song]


def in_silence(t, silence):
    """True when every 10 ms block within the onset tolerance of time t is digital silence:
    a note with nothing at all to hear around it."""
    first = int((t - TOLERANCE_MS / 1000.0) * 100)
    last = int((t + TOLERANCE_MS / 1000.0) * 100)
    return all(b in silence for b in range(first, last + 1))


def densest(times, seconds):
    """The most notes in any window of this many seconds."""
    best, lo = 0, 0
    for hi, t in enumerate(times):
        while t - times[lo] > seconds:
            lo += 1
        best = max(best, hi - lo + 1)
    return best


def song_row(folder, song, diff, seed):
    length = float(read_lines(os.path.join(folder, song + ".length"))[0])
    onsets = read_onsets(os.path.join(folder, song + ".onsets"))
    notes = read_chart(os.path.join(folder, f"{song}.{diff}.chart"))
    rates = {play: read_rate(os.path.join(folder, f"{song}.{diff}.{play}")) for play in ("perfect", "idle", "random")}
    count = len(notes)
    times = sorted(t for t, _ in notes)
    lanes = [sum(1 for _, lane in notes if lane == k) / count if count else 0.0 for k in range(3)]
    share, offset = best_onset_share(times, onsets)
    silence = silent_blocks(folder, song)
    return {
        "song": song, "notes": count, "nps": count / length if length > 0 else 0.0,
        "lanes": lanes, "onset": share, "offset": offset,
        "random": random_baseline(count, length, onsets, seed), "rate": rates["perfect"],
        "idle": rates["idle"], "play": rates["random"],
        "silent": sum(1 for t in times if in_silence(t, silence)),
        "burst": densest(times, BURST_SECONDS) / BURST_SECONDS,
        "aubio": len(onsets) / length if length > 0 else 0.0,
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
        "idle": max((r["idle"] for r in rows if r["idle"] is not None), default=None),
        "play": max((r["play"] for r in rows if r["play"] is not None), default=None),
        "silent": sum(r["silent"] for r in rows), "burst": max(r["burst"] for r in rows),
        "aubio": sum(r["aubio"] for r in rows) / n,
    }


def percent(value):
    return "n/a" if value is None else f"{value:.1f}"


def format_row(r):
    offset = "" if r["offset"] is None else f"{r['offset']:+d}"
    lanes = " ".join(f"{share * 100:5.1f}" for share in r["lanes"])
    return (f"| {r['song']:<20} | {r['notes']:6.0f} | {r['nps']:5.2f} | {lanes} | "
            f"{r['onset'] * 100:5.1f} | {offset:>6} | {r['random'] * 100:5.1f} | {r['silent']:3d} | "
            f"{r['burst']:5.2f} | {percent(r['rate']):>5} | {percent(r['idle']):>5} | {percent(r['play']):>5} | "
            f"{r['aubio']:5.2f} |")


def median(values):
    v = sorted(values)
    n = len(v)
    return 0.0 if n == 0 else (v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2.0)


def lowest_nps(target, aubio):
    """The fewest notes per second a song may have: 0.8 x the target where aubio finds at least
    the target's onsets per second, else the lower of that and 0.9 x aubio's rate."""
    return 0.8 * target if aubio >= target else min(0.8 * target, 0.9 * aubio)


def summary_row(diff, rows):
    """The figures the tuning is held to, over the songs listed."""
    target = TARGETS[diff]
    ratios = [r["nps"] / target for r in rows]
    offsets = [r["offset"] for r in rows]
    idles = [r["idle"] for r in rows if r["idle"] is not None]
    rates = [r["rate"] for r in rows if r["rate"] is not None]
    floors = [r["nps"] / lowest_nps(target, r["aubio"]) if r["aubio"] > 0 else 0.0 for r in rows]
    in_band = sum(1 for r, f in zip(rows, floors) if f >= 1.0 - 1e-9 and r["nps"] <= 1.2 * target + 1e-9)
    return (f"| {diff:<6} | {median(offsets):+6.1f} | {max(abs(o) for o in offsets):4d} | "
            f"{median([r['onset'] for r in rows]) * 100:5.1f} | {min(r['onset'] for r in rows) * 100:5.1f} | "
            f"{min(min(r['lanes']) for r in rows) * 100:5.1f} | {percent(max(idles) if idles else None):>5} | "
            f"{min(ratios):4.2f}-{max(ratios):4.2f} | {max(r['burst'] for r in rows) / target:4.2f} | "
            f"{sum(r['silent'] for r in rows):3d} | {percent(min(rates) if rates else None):>5} | "
            f"{in_band:2d}/{len(rows):<2d} | {min(floors):4.2f} |")


def main():
    if len(sys.argv) < 3:
        print("usage: chart_table.py FOLDER SONG...", file=sys.stderr)
        return 2
    folder, songs = sys.argv[1], sys.argv[2:]
    print(f"Onset share: notes within {TOLERANCE_MS} ms of an aubioonset onset after the best constant "
          f"offset in -{MAX_OFFSET_MS}..+{MAX_OFFSET_MS} ms; random: the same count of notes at uniform "
          f"random times (mean of {RANDOM_DRAWS} seeded draws, same offset search). Mean rate = lowest song.")
    print(f"sil.: notes with only digital silence within {TOLERANCE_MS} ms; 10 s: most notes in any 10 s, per second; rate, idle, play: "
          "perfect, idle and random autoplay accuracy (mean row: lowest perfect, highest idle and random).")
    summaries = []
    for diff in DIFFICULTIES:
        # Seeded by song and difficulty, so a song's baseline does not depend on the others listed.
        rows = [song_row(folder, song, diff, SEED + zlib.crc32(f"{song}.{diff}".encode())) for song in songs]
        print()
        print(f"{diff}")
        print("| song                 |  notes | nps   | lane0 lane1 lane2 | onset | offset | rand. | sil. |"
              " 10 s  | rate  | idle  | play  | aub/s |")
        print("|----------------------|-------:|------:|-------------------|------:|-------:|------:|-----:|"
              "------:|------:|------:|------:|------:|")
        for r in rows:
            print(format_row(r))
        print(format_row(mean_row(rows)))
        summaries.append(summary_row(diff, rows))
    print()
    print("Summary: median and largest |best offset| (ms), median and worst onset share (%), smallest lane (%),")
    print("highest idle autoplay (%), notes/s over the target (lowest-highest song), densest 10 s over the target,")
    print("notes in silence, lowest perfect autoplay (%), songs whose notes/s keep their band, and the lowest")
    print("notes/s over its song's lowest allowed (0.8 x target, or 0.9 x aubio's rate where that is less).")
    print("| diff   | offset | max | onset | worst | lane  | idle  | nps/target | 10 s | sil | rate  | band  | floor |")
    print("|--------|-------:|----:|------:|------:|------:|------:|-----------:|-----:|----:|------:|------:|------:|")
    for line in summaries:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
