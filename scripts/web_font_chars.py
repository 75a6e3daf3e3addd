#!/usr/bin/env python3
"""The characters the browser build's font must hold.

Every character of the game's string and character literals under src/
(comments do not count: they are never drawn), with C++ escapes decoded and
JSON's \\uXXXX escapes too (the data tables are JSON inside literals), plus
what a player may type on a Latin keyboard (U+0020-U+007E, U+00A0-U+00FF),
the ellipsis a cut text ends in and the replacement mark malformed text and
missing glyphs are drawn as.

  web_font_chars.py [--root DIR] [--unicodes-file FILE] [--where] [PATH...]

Without --unicodes-file the characters are printed as text on stdout; with
it, one hexadecimal code point a line is written there (pyftsubset's
--unicodes-file). --where lists each non-ASCII character found in a literal
with the places it is used (file:line), one a line, for a reader or a test.
PATHs (files or folders) replace src/ as what is scanned.

Standard library only: it runs before anything is installed.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".inl")

# Always in the font, whatever the sources say.
BASE = (
    list(range(0x20, 0x7F))       # printable ASCII
    + list(range(0xA0, 0x100))    # Latin-1: names typed by players
    + [0x2026,                    # the ellipsis a fitted text ends in (engine::Font, TextLayout)
       0xFFFD]                    # malformed UTF-8 decodes to it; the atlas's first choice of fallback
)

# The atlas keys glyphs by 16-bit characters: anything above is never drawn.
MAX_DRAWN = 0xFFFF

_SIMPLE_ESCAPES = {
    "n": 0x0A, "t": 0x09, "r": 0x0D, "0": 0x00, "a": 0x07, "b": 0x08, "f": 0x0C,
    "v": 0x0B, "\\": 0x5C, "'": 0x27, '"': 0x22, "?": 0x3F, "e": 0x1B,
}
_JSON_ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})")
_RAW_OPEN = re.compile(r'(u8|u|U|L)?R"([^ ()\\\t\v\f\n]{0,16})\(')
_PLAIN_OPEN = re.compile(r"(u8|u|U|L)?([\"'])")


def drawn(p):
    """Whether the atlas can draw the character: not a C1 control, a surrogate or past U+FFFF."""
    return 0xA0 <= p <= MAX_DRAWN and not 0xD800 <= p < 0xE000


class SourceError(Exception):
    pass


def _decode_escapes(body, wide, path, line):
    """The code points of a literal's body between its quotes.

    In a narrow (or u8) literal \\x and octal escapes are bytes, which are
    read as UTF-8 with the rest, so "\\xE2\\x80\\xA6" is one ellipsis.
    """
    out = []
    pending = bytearray()

    def flush():
        if pending:
            out.extend(ord(c) for c in pending.decode("utf-8", errors="replace"))
            pending.clear()

    def numeric(value):
        # A wide literal's \x or octal escape is a code point; a narrow one's a byte.
        if wide:
            flush()
            out.append(value)
        else:
            pending.append(value & 0xFF)

    i, n = 0, len(body)
    while i < n:
        c = body[i]
        if c != "\\":
            pending.extend(c.encode("utf-8", errors="surrogatepass"))
            i += 1
            continue
        if i + 1 >= n:
            raise SourceError(f"{path}:{line}: a literal ends in a lone backslash")
        e = body[i + 1]
        if e in "uU":
            width = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + width]
            if not re.fullmatch(r"[0-9a-fA-F]{%d}" % width, digits):
                raise SourceError(f"{path}:{line}: \\{e} needs {width} hexadecimal digits")
            pending.extend(chr(int(digits, 16)).encode("utf-8", errors="surrogatepass"))
            i += 2 + width
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            if not m:
                raise SourceError(f"{path}:{line}: \\x needs hexadecimal digits")
            numeric(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            numeric(int(m.group(0), 8))
            i += 1 + len(m.group(0))
        elif e == "\n":               # a line continued inside a literal
            i += 2
        elif e in _SIMPLE_ESCAPES:
            pending.append(_SIMPLE_ESCAPES[e])
            i += 2
        else:
            raise SourceError(f"{path}:{line}: unknown escape \\{e}")
    flush()
    return out


def _json_escapes(text):
    """Code points written as \\uXXXX inside the text (JSON), pairs joined."""
    units = [int(m.group(1), 16) for m in _JSON_ESCAPE.finditer(text)]
    out, i = [], 0
    while i < len(units):
        u = units[i]
        if 0xD800 <= u < 0xDC00 and i + 1 < len(units) and 0xDC00 <= units[i + 1] < 0xE000:
            out.append(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00))
            i += 2
            continue
        out.append(0xFFFD if 0xD800 <= u < 0xE000 else u)
        i += 1
    return out


def literals(text, path):
    """(line, code points) for each string and character literal of a C++ source."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            # Up to the end of the line, unless a backslash continues it.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise SourceError(f"{path}:{line}: a comment is never closed")
            line += text.count("\n", i, end)
            i = end + 2
        elif c.isalpha() or c == "_":
            m = _RAW_OPEN.match(text, i)
            if m:
                close = ")" + m.group(2) + '"'
                start = m.end()
                end = text.find(close, start)
                if end < 0:
                    raise SourceError(f"{path}:{line}: a raw string is never closed")
                body = text[start:end]
                yield line, [ord(ch) for ch in body] + _json_escapes(body)
                line += text.count("\n", i, end)
                i = end + len(close)
                continue
            m = _PLAIN_OPEN.match(text, i)
            if m:
                i = m.start(2)        # the prefix is read with the literal below
                prefix = m.group(1)
            else:
                # An identifier or keyword: skipped whole so its letters are not a prefix.
                j = i
                while j < n and (text[j].isalnum() or text[j] == "_"):
                    j += 1
                i = j
                continue
            i, line = yield from _quoted(text, i, line, path, wide=prefix in ("u", "U", "L"))
        elif c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            # A number, digit separators (1'000) and exponents (1e+5) included.
            j = i + 1
            while j < n:
                if text[j] in "eEpP" and j + 1 < n and text[j + 1] in "+-":
                    j += 2
                elif text[j].isalnum() or text[j] in "._" or (text[j] == "'" and j + 1 < n and text[j + 1].isalnum()):
                    j += 1
                else:
                    break
            i = j
        elif c in "\"'":
            i, line = yield from _quoted(text, i, line, path, wide=False)
        else:
            i += 1


def _quoted(text, i, line, path, wide):
    quote = text[i]
    j = i + 1
    n = len(text)
    while j < n and text[j] != quote:
        if text[j] == "\\":
            j += 1
        elif text[j] == "\n":
            raise SourceError(f"{path}:{line}: a {'string' if quote == chr(34) else 'character'} literal is not closed on its line")
        j += 1
    if j >= n:
        raise SourceError(f"{path}:{line}: a literal is never closed")
    body = text[i + 1:j]
    points = _decode_escapes(body, wide, path, line)
    # A \\u written for JSON ("\\\\u4e2d" in C++) is "\\u4e2d" once decoded.
    decoded = "".join(chr(p) for p in points if p < 0x110000 and not 0xD800 <= p < 0xE000)
    yield line, points + _json_escapes(decoded)
    return j + 1, line + body.count("\n")


def source_files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
        elif os.path.isdir(p):
            for folder, dirs, files in os.walk(p):
                dirs.sort()
                for f in sorted(files):
                    if f.endswith(SOURCE_SUFFIXES):
                        yield os.path.join(folder, f)
        else:
            raise SourceError(f"{p}: no such file or folder")


def collect(paths, root):
    """{code point: [file:line, ...]} for the non-ASCII characters of the literals."""
    found = {}
    for path in source_files(paths):
        with open(path, encoding="utf-8", errors="strict", newline="") as f:
            try:
                text = f.read()
            except UnicodeDecodeError as e:
                raise SourceError(f"{path}: not UTF-8 ({e})") from None
        text = text.replace("\r\n", "\n")
        shown = os.path.relpath(path, root)
        for line, points in literals(text, path):
            for p in points:
                if p > 0x7E:
                    places = found.setdefault(p, [])
                    where = f"{shown}:{line}"
                    if not places or places[-1] != where:
                        places.append(where)
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="The characters the browser build's font must hold.")
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this script's)")
    parser.add_argument("--unicodes-file", help="write hexadecimal code points there, one a line")
    parser.add_argument("--where", action="store_true",
                        help="list the non-ASCII characters of the literals with where they are used")
    parser.add_argument("paths", nargs="*", help="files or folders to scan instead of ROOT/src")
    args = parser.parse_args(argv)

    paths = args.paths or [os.path.join(args.root, "src")]
    try:
        found = collect(paths, args.root)
    except (SourceError, OSError) as e:
        print(f"web_font_chars: {e}", file=sys.stderr)
        return 1

    undrawn = sorted(p for p in found if p > MAX_DRAWN)
    for p in undrawn:
        print(f"web_font_chars: U+{p:04X} ({found[p][0]}) is above U+FFFF and never drawn; left out",
              file=sys.stderr)
    wanted = sorted(set(BASE) | {p for p in found if drawn(p)})

    if args.where:
        for p in sorted(found):
            if drawn(p):
                print(f"U+{p:04X}\t{chr(p)}\t{' '.join(found[p])}")
        return 0
    if args.unicodes_file:
        tmp = args.unicodes_file + ".tmp"
        with open(tmp, "w", encoding="ascii") as f:
            f.writelines(f"{p:04X}\n" for p in wanted)
        os.replace(tmp, args.unicodes_file)
    else:
        sys.stdout.write("".join(chr(p) for p in wanted) + "\n")
    print(f"web_font_chars: {len(wanted)} characters, {sum(map(drawn, found))} from the game's literals",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
