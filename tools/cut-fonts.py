#!/usr/bin/python3
"""Cuts the game's fonts down to the characters its texts and pictures use, for the web build.

Texts are every string in the data files and every string literal in the game's sources; a
string that starts with "emoji:" names a picture drawn with the emoji font, the rest is drawn
with the text fonts. Printable ASCII is always kept (numbers, names, formatting).

The cut fonts are then checked: every character a text needs must be in both text fonts, every
character of a picture name in the emoji font. A miss prints one line naming the data file and
the path of the field (or the source file and line) and exits with status 2.

usage: cut-fonts.py --data DIR --sources DIR [--sources DIR ...] --out DIR
                    [--text FONT --bold FONT --emoji FONT]
"""
import argparse
import json
import logging
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

EMOJI_PREFIX = "emoji:"
# Joiners and variation selectors steer the emoji font's ligatures; a font may lack them in
# its character map without the picture changing.
INVISIBLE = {0x200D, 0xFE0E, 0xFE0F}
CONTROL_OK = {0x0A, 0x09}  # line breaks and tabs are layout, never drawn


class Uses:
    """Which strings need which font, and where each one comes from."""

    def __init__(self):
        self.text = {}   # string -> first place it was seen
        self.emoji = {}

    def add(self, value, where):
        if value.startswith(EMOJI_PREFIX):
            self.emoji.setdefault(value[len(EMOJI_PREFIX):], where)
        else:
            self.text.setdefault(value, where)


def walk_json(node, path, where_file, uses):
    if isinstance(node, str):
        uses.add(node, f"{where_file}: {path or '(top)'}")
    elif isinstance(node, dict):
        for k, v in node.items():
            walk_json(v, f"{path}.{k}" if path else k, where_file, uses)
    elif isinstance(node, list):
        for i, v in enumerate(node):
            walk_json(v, f"{path}[{i}]", where_file, uses)


def read_data(folder, uses):
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(base, name)
            try:
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError) as e:
                # The game's own data check names the fault; the cut can go on without the file.
                print(f"cut-fonts: {path}: not read ({e})", file=sys.stderr)
                continue
            walk_json(doc, "", path, uses)


# A C++ string literal, with an optional u8 prefix; raw strings are rare and ASCII here.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
PICTURE = re.compile(EMOJI_PREFIX + r'[^"\\\s]+')


def read_sources(folder, uses):
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    stripped = line.lstrip()
                    if stripped.startswith("//"):
                        continue
                    for m in LITERAL.finditer(line):
                        # A picture name may stand inside a longer literal (a message quoting one).
                        value = PICTURE.sub(lambda p: uses.add(p.group(0), f"{path}:{number}") or "", m.group(1))
                        # Only what a font could draw: escapes stay as they are (ASCII).
                        if any(ord(c) > 0x7E for c in value):
                            uses.add(value, f"{path}:{number}")


def codepoints(strings):
    return {ord(c) for s in strings for c in s}


def cut(source, target, text, unicodes):
    options = subset.Options()
    options.layout_features = ["*"]      # ligatures and marks: emoji sequences are ligatures
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    options.drop_tables += ["DSIG"]
    font = subset.load_font(source, options)
    sub = subset.Subsetter(options)
    sub.populate(text=text, unicodes=unicodes)
    sub.subset(font)
    subset.save_font(font, target, options)


def cmap_of(path):
    font = TTFont(path, lazy=True)
    return set(font.getBestCmap().keys())


def check(uses, fonts):
    problems = []
    text_maps = [(os.path.basename(fonts["text"]), cmap_of(fonts["text"])),
                 (os.path.basename(fonts["bold"]), cmap_of(fonts["bold"]))]
    emoji_map = cmap_of(fonts["emoji"])
    for value, where in sorted(uses.text.items(), key=lambda kv: kv[1]):
        for ch in sorted(set(value)):
            cp = ord(ch)
            if cp in CONTROL_OK:
                continue
            for name, cmap in text_maps:
                if cp not in cmap:
                    problems.append(f"{where}: U+{cp:04X} '{ch}' is not in the text font {name}")
    for value, where in sorted(uses.emoji.items(), key=lambda kv: kv[1]):
        if not value:
            problems.append(f"{where}: an emoji picture with no character")
        for ch in sorted(set(value)):
            cp = ord(ch)
            if cp not in emoji_map and cp not in INVISIBLE:
                problems.append(f"{where}: U+{cp:04X} '{ch}' of picture '{EMOJI_PREFIX}{value}' "
                                f"is not in the emoji font {os.path.basename(fonts['emoji'])}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", required=True)
    ap.add_argument("--sources", action="append", default=[])
    ap.add_argument("--out", required=True)
    ap.add_argument("--text", default="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    ap.add_argument("--bold", default="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
    ap.add_argument("--emoji", default="/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
    args = ap.parse_args()
    # The subsetter names each table it drops (FFTM, a timestamp); that is no news here.
    logging.getLogger("fontTools").setLevel(logging.ERROR)

    for role in ("text", "bold", "emoji"):
        if not os.path.isfile(getattr(args, role)):
            print(f"cut-fonts: no {role} font at {getattr(args, role)}", file=sys.stderr)
            return 2

    uses = Uses()
    read_data(args.data, uses)
    for folder in args.sources:
        read_sources(folder, uses)

    ascii_text = "".join(chr(c) for c in range(0x20, 0x7F))
    text_chars = codepoints(uses.text) - CONTROL_OK
    emoji_chars = codepoints(uses.emoji)

    os.makedirs(args.out, exist_ok=True)
    out = {role: os.path.join(args.out, os.path.basename(getattr(args, role))) for role in ("text", "bold", "emoji")}
    # Written beside the target first, so a failed cut never leaves a half font behind.
    for role, chars, extra in (("text", text_chars, ascii_text), ("bold", text_chars, ascii_text),
                               ("emoji", emoji_chars, "")):
        tmp = out[role] + ".tmp"
        cut(getattr(args, role), tmp, extra, sorted(chars))
        os.replace(tmp, out[role])

    problems = check(uses, out)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 2
    sizes = ", ".join(f"{os.path.basename(p)} {os.path.getsize(p) // 1024} KiB" for p in out.values())
    print(f"cut-fonts: {len(text_chars | set(map(ord, ascii_text)))} text characters, "
          f"{len(uses.emoji)} emoji pictures: {sizes}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
