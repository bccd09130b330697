#!/usr/bin/env python3
"""Writes the seed inputs of the resource, picture and dialog template fuzzers from the
compiled resource file of the build (build/asan/res/Trelvane.res).

Usage: fuzz/make_resource_seeds.py RES_FILE CORPUS_DIR

The pictures are the bitmaps of the file as they stand, and the smallest of them recoded at
the depths the file does not use (1, 8 and 24 bits per pixel) and with its rows top-down."""

import re
import struct
import sys
from pathlib import Path

RESOURCE_HEADER = Path(__file__).resolve().parent.parent / "res" / "resource.h"

BITMAP, DIALOG, STRING, VERSION = 2, 5, 6, 16
MAX_SEED_SIZE = 4096


def resource_names():
    """Ids to their names in resource.h, lower case: 141 -> "idb_cancel"."""
    names = {}
    for line in RESOURCE_HEADER.read_text().splitlines():
        match = re.match(r"#define\s+(\w+)\s+(\d+)", line)
        if match:
            names.setdefault(int(match.group(2)), match.group(1).lower())
    return names


def read_id(data, at):
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def entries(data):
    """(type, name, raw bytes of the whole entry, its data) in file order."""
    at = 0
    while at < len(data):
        data_size, header_size = struct.unpack_from("<II", data, at)
        kind, next_at = read_id(data, at + 8)
        name, _ = read_id(data, next_at)
        body = data[at + header_size : at + header_size + data_size]
        end = (at + header_size + data_size + 3) // 4 * 4
        yield kind, name, data[at:end], body
        at = end


def resource_file(leading, chosen):
    return leading + b"".join(raw for _, _, raw, _ in chosen)


def dib(width, height, bits, palette, index_rows):
    """A picture from rows of colour indices, top row first; height < 0 keeps them top-down."""
    stride = (width * bits + 31) // 32 * 4
    rows = index_rows if height < 0 else list(reversed(index_rows))
    pixels = b""
    for row in rows:
        line = bytearray(stride)
        for x, index in enumerate(row):
            if bits == 24:
                blue, green, red = palette[index]
                line[x * 3 : x * 3 + 3] = bytes((blue, green, red))
            else:
                bit = x * bits
                line[bit // 8] |= index << (8 - bits - bit % 8)
        pixels += bytes(line)
    colours = 0 if bits == 24 else len(palette)
    header = struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 0, 0, colours, 0
    )
    table = b"".join(bytes((b, g, r, 0)) for b, g, r in palette) if bits != 24 else b""
    return header + table + pixels


def decode_4bit(data):
    """The size, palette (blue, green, red) and index rows, top first, of a 4-bit picture."""
    _, width, height, _, bits, _, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data)
    assert bits == 4 and height > 0
    used = used or 16
    palette = [tuple(data[40 + i * 4 : 43 + i * 4]) for i in range(used)]
    stride = (width * 4 + 31) // 32 * 4
    at = 40 + used * 4
    rows = []
    for row in range(height):
        line = data[at + row * stride : at + (row + 1) * stride]
        rows.append([(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF for x in range(width)])
    return width, height, palette, list(reversed(rows))


def main():
    res_path, corpus = Path(sys.argv[1]), Path(sys.argv[2])
    data = res_path.read_bytes()
    all_entries = list(entries(data))
    leading, rest = all_entries[0][2], all_entries[1:]

    def of_type(kind):
        return [entry for entry in rest if entry[0] == kind]

    names = resource_names()
    seeds = {}
    for _, name, _, body in of_type(BITMAP):
        if len(body) <= MAX_SEED_SIZE:
            seeds[f"dib_decoder_fuzzer/{names.get(name, name)}.dib"] = body
    smallest = min((body for _, _, _, body in of_type(BITMAP)), key=len)
    width, height, palette, rows = decode_4bit(smallest)
    dark = [sum(colour) < 384 for colour in palette]
    seeds["dib_decoder_fuzzer/recoded-1bit.dib"] = dib(
        width, height, 1, [(255, 255, 255), (0, 0, 0)], [[int(dark[i]) for i in r] for r in rows]
    )
    seeds["dib_decoder_fuzzer/recoded-8bit.dib"] = dib(width, height, 8, palette, rows)
    seeds["dib_decoder_fuzzer/recoded-24bit.dib"] = dib(width, height, 24, palette, rows)
    seeds["dib_decoder_fuzzer/recoded-top-down.dib"] = dib(width, -height, 4, palette, rows)

    for _, name, _, body in of_type(DIALOG):
        seeds[f"dialog_template_fuzzer/{names.get(name, name)}.bin"] = body

    seeds["resource_file_fuzzer/leading-entry-only.res"] = leading
    seeds["resource_file_fuzzer/dialog-string-version.res"] = resource_file(
        leading, of_type(DIALOG) + of_type(STRING) + of_type(VERSION)
    )
    small_bitmap = [entry for entry in of_type(BITMAP) if entry[3] == smallest][:1]
    seeds["resource_file_fuzzer/one-bitmap.res"] = resource_file(leading, small_bitmap)

    for relative, content in seeds.items():
        path = corpus / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
        print(f"{path}: {len(content)} bytes")


if __name__ == "__main__":
    main()
