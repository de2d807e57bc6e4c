#!/usr/bin/env python3
"""Writes an MP3 whose ID3v2.3 tag is huge: a title, an artist, an album and an attached
picture of the size asked for (a JPEG start, then zeros, written as a hole so the file costs
little disk), in front of the audio of a small MP3 of ours (its own ID3v2 tag left out).

Usage: make-big-tag.py SOURCE.mp3 OUT.mp3 PICTURE_MB [TITLE]
"""
import struct
import sys


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def text_frame(frame_id, text):
    body = b"\x03" + text.encode("utf-8")  # UTF-8 text
    return frame_id + struct.pack(">I", len(body)) + b"\x00\x00" + body


def audio_of(path):
    data = open(path, "rb").read()
    if data[:3] == b"ID3":
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        data = data[10 + size + (10 if data[5] & 0x10 else 0):]
    return data


def main():
    source, out, picture_mb = sys.argv[1], sys.argv[2], float(sys.argv[3])
    title = sys.argv[4] if len(sys.argv) > 4 else "Big Tag"
    picture_bytes = int(picture_mb * 1024 * 1024)
    jpeg_start = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00"
    apic_head = b"\x00image/jpeg\x00\x03\x00"  # Latin-1, MIME, front cover, no description
    apic_size = len(apic_head) + picture_bytes
    frames = text_frame(b"TIT2", title) + text_frame(b"TPE1", "Heavy Tags") + text_frame(b"TALB", "Big Tags")
    apic_header = b"APIC" + struct.pack(">I", apic_size) + b"\x00\x00"
    tag_size = len(frames) + len(apic_header) + apic_size
    with open(out, "wb") as f:
        f.write(b"ID3\x03\x00\x00" + syncsafe(tag_size))
        f.write(frames + apic_header + apic_head + jpeg_start)
        f.seek(picture_bytes - len(jpeg_start), 1)  # the rest of the picture: a hole of zeros
        f.write(audio_of(source))


if __name__ == "__main__":
    main()
