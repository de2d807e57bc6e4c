#!/usr/bin/env python3
"""Makes a synthetic music library for the media scanner benchmark: COUNT MP3 files of about
1 MB in 100 artist folders, each with its own ID3v2 tag (title, artist, album, track), 5 % with
an embedded cover (one picture per album, 150x150 pixels of noise: about 68 KB, as big as the
covers taggers embed), 1 % broken (random bytes where the audio should be).

Usage: make-media-library.py DIR [COUNT]. Needs sox and lame for the one template song. Every
file is the template's first and last 64 KB of MP3 frames around a sparse hole, so the library
builds in seconds and takes little disk: a tag reader reads a file's head (tags, first frame,
Info header) and tail (ID3v1, APE) only, and so does the scanner when the Info header is there.
Writes STAMP into DIR/.stamp when done; the benchmark makes the library again when it differs.
"""
import os
import random
import struct
import subprocess
import sys
import zlib

EDGE = 64 * 1024
STAMP = "2 covers-68k"
COVER_SIDE = 150


def template(folder):
    path = os.path.join(folder, ".template.mp3")
    if not os.path.exists(path):
        wav = os.path.join(folder, ".template.wav")
        # 64 s of a tone under noise at 128 kbit/s: a little over 1 MB, with an Info header.
        subprocess.run(["sox", "-V1", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "64",
                        "sine", "330", "whitenoise", "vol", "0.3"], check=True)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-b", "128", wav, path], check=True)
        os.remove(wav)
    with open(path, "rb") as f:
        return f.read()


def png(seed):
    """A cover-sized PNG of noise, different for every seed (a text chunk carries it too)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rng = random.Random(seed)
    raw = b"".join(b"\x00" + rng.randbytes(COVER_SIDE * 3) for _ in range(COVER_SIDE))
    size = struct.pack(">IIBBBBB", COVER_SIDE, COVER_SIDE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", size)
            + chunk(b"tEXt", b"Comment\x00album %d" % seed) + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def frame(frame_id, payload):
    return frame_id + struct.pack(">I", len(payload)) + b"\x00\x00" + payload


def text(frame_id, value):
    return frame(frame_id, b"\x03" + value.encode("utf-8"))  # UTF-8 text


def id3(i, cover):
    album = i // 10
    body = (text(b"TIT2", "Song %05d" % i) + text(b"TPE1", "Artist %03d" % (i % 100))
            + text(b"TALB", "Album %04d" % album) + text(b"TRCK", str(i % 10 + 1)))
    if cover:
        body += frame(b"APIC", b"\x00image/png\x00\x03\x00" + png(album))
    body += b"\x00" * 512  # padding, as taggers leave room to grow
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + syncsafe + body


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    os.makedirs(folder, exist_ok=True)
    audio = template(folder)
    head, tail = audio[:EDGE], audio[-EDGE:]
    rng = random.Random(1)
    broken_list = []
    for i in range(count):
        artist = os.path.join(folder, "Artist %03d" % (i % 100))
        os.makedirs(artist, exist_ok=True)
        path = os.path.join(artist, "%05d Song %05d.mp3" % (i, i))
        broken = i % 100 == 99
        if broken:
            broken_list.append(path)
        tag = id3(i, cover=(i % 20 == 0))
        with open(path, "wb") as f:
            if broken:
                f.write(bytes(rng.getrandbits(8) for _ in range(EDGE)))
            else:
                f.write(tag + head)
            f.truncate(len(tag) + len(audio) - EDGE)
            f.seek(0, os.SEEK_END)
            f.write(tail)
    # The benchmark's floor reads the good files only: TagLib on random bytes is the trap, not the floor.
    with open(os.path.join(folder, ".broken"), "w") as f:
        f.write("".join(p + "\n" for p in broken_list))
    with open(os.path.join(folder, ".stamp"), "w") as f:
        f.write(STAMP + "\n")
    print("%d files in %s" % (count, folder))


if __name__ == "__main__":
    main()
