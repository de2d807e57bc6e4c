#!/usr/bin/env python3
"""Writes a song list of N records into DATA/Songs/ and N small stand-in audio files into
DATA/music/, as a player with a large library would have: distinct names (some with accents
and spaces), scores, percentages, favourites and dates spread out. The record store only checks
that an audio file exists, so each stand-in holds a few bytes. Deterministic for a given N.

usage: make-song-records.py DATA [N]   (N defaults to 10000)
"""
import json
import os
import random
import sys


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    data = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    songs = os.path.join(data, "Songs")
    music = os.path.join(data, "music")
    os.makedirs(songs, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    rng = random.Random(count)
    words = ["Äpfel", "Night", "Drive", "Über", "Rain", "Echo", "Żółw", "Blue", "Café", "Zebra", "Run", "Sky"]
    added0 = 638_400_000_000_000_000  # early 2024 in date-time ticks
    for i in range(count):
        name = f"{rng.choice(words)} {rng.choice(words)} {i:05d}.mp3"
        path = os.path.join(music, name)
        with open(path, "wb") as f:
            f.write(b"ID3")
        played = rng.random() < 0.6
        record = {
            "song_path": path,
            "favorite": rng.random() < 0.1,
            "song_score": rng.randrange(0, 2_000_000) if played else -1,
            "song_percent": round(rng.uniform(0, 100), 2) if played else -1.0,
            "song_length": round(rng.uniform(46, 600), 3),
            "song_added": added0 + rng.randrange(0, 10**15),
            "song_lastplayed": added0 + rng.randrange(10**15, 10**15 + 3 * 10**14) if played else 0,
            "cover": "",
        }
        with open(os.path.join(songs, name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False, separators=(",", ":")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
