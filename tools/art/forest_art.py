#!/usr/bin/python3
"""Draws every sprite of the client into assets/art/ and writes their catalogue entries to
assets/catalogue/art.json.

    forest_art.py            regenerate the PNGs and the catalogue entries
    forest_art.py --check    fail when a committed PNG or entry differs from what the sources draw

Runs on Debian's python3 with python3-cairo (scripts/install-deps.sh installs it).
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import board  # noqa: E402,F401  (each module registers its sprites)
import characters  # noqa: E402,F401
import ui  # noqa: E402,F401
from registry import SPRITES  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
ART_DIR = "art"
CATALOGUE = os.path.join(ASSETS, "catalogue", "art.json")
# Per-channel difference a check tolerates, for another build of cairo rounding differently.
TOLERANCE = 3


def render(s):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, s.w, s.h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    s.draw(ctx, s)
    surface.flush()
    return surface


def catalogue_text():
    sections = {"sprites": {}, "textures": {}}
    for s in SPRITES:
        entry = {"file": f"{ART_DIR}/{s.file}"}
        if s.pivot:
            entry["pivot"] = list(s.pivot)
        if s.border:
            entry["border"] = list(s.border)
        sections["textures" if s.texture else "sprites"][s.address] = entry
    lines = ["{"]
    for k, name in enumerate(("sprites", "textures")):
        lines.append(f'  "{name}": {{')
        items = sorted(sections[name].items())
        for i, (address, entry) in enumerate(items):
            comma = "," if i + 1 < len(items) else ""
            lines.append(f"    {json.dumps(address)}: {json.dumps(entry)}{comma}")
        lines.append("  }" + ("," if k == 0 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def drawn():
    """The sprites that own a file (aliases only name another entry's file)."""
    out = {}
    for s in SPRITES:
        if s.alias:
            continue
        if s.file in out:
            raise SystemExit(f"{s.file} is drawn by both {out[s.file].address} and {s.address}")
        out[s.file] = s
    for s in SPRITES:
        if s.alias and s.file not in out:
            raise SystemExit(f"{s.address} names {s.file}, which no sprite draws")
    addresses = [s.address for s in SPRITES]
    if len(set(addresses)) != len(addresses):
        raise SystemExit("an address is listed twice")
    return out


def differs(a, b):
    """True when two ARGB32 surfaces of one size differ by more than TOLERANCE anywhere."""
    da, db = bytes(a.get_data()), bytes(b.get_data())
    if da == db:
        return False
    return any(abs(x - y) > TOLERANCE for x, y in zip(da, db))


def committed_files():
    root = os.path.join(ASSETS, ART_DIR)
    found = set()
    for folder, _, files in os.walk(root):
        for f in files:
            found.add(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    return found


def generate():
    files = drawn()
    for f, s in files.items():
        path = os.path.join(ASSETS, ART_DIR, f)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        render(s).write_to_png(path)
    for stale in committed_files() - set(files):
        os.remove(os.path.join(ASSETS, ART_DIR, stale))
    with open(CATALOGUE, "w", encoding="utf-8") as out:
        out.write(catalogue_text())
    print(f"{len(files)} sprites drawn, {len(SPRITES)} catalogue entries")


def check():
    files = drawn()
    faults = []
    for f, s in sorted(files.items()):
        path = os.path.join(ASSETS, ART_DIR, f)
        if not os.path.exists(path):
            faults.append(f"{f}: missing")
            continue
        want = render(s)
        got = cairo.ImageSurface.create_from_png(path)
        if got.get_format() != cairo.FORMAT_ARGB32:
            converted = cairo.ImageSurface(cairo.FORMAT_ARGB32, got.get_width(), got.get_height())
            c = cairo.Context(converted)
            c.set_source_surface(got)
            c.paint()
            got = converted
        if (got.get_width(), got.get_height()) != (s.w, s.h):
            faults.append(f"{f}: {got.get_width()}x{got.get_height()}, the source draws {s.w}x{s.h}")
        elif differs(got, want):
            faults.append(f"{f}: differs from what its source draws")
    for extra in sorted(committed_files() - set(files)):
        faults.append(f"{extra}: no source draws it")
    try:
        with open(CATALOGUE, encoding="utf-8") as f:
            if f.read() != catalogue_text():
                faults.append("catalogue/art.json differs from the sprite list")
    except OSError:
        faults.append("catalogue/art.json is missing")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} of {len(files)} sprites are stale: run tools/art/forest_art.py")
        return 1
    print(f"{len(files)} passed, 0 failed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    if args.check:
        return check()
    generate()
    return 0


if __name__ == "__main__":
    sys.exit(main())
