#!/usr/bin/env bash
# font_chars_test.sh [REPO]: the browser build's font holds every character the
# game's literals use. Makes the font with scripts/web_font.sh and reads its
# cmap: a character added to a text in src/ that the subset lacks would be
# drawn as "?" in the browser only, where nobody on a desktop would see it.
# Also: the collector reads escapes, raw strings and JSON and skips comments
# (a fixture), and the font stays inside its share of the page's budget.
set -euo pipefail

REPO=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
PY=/usr/bin/python3
BUDGET_GZIP=$((300 * 1024))   # the page's whole budget is 2.5 MB gzipped
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# The font (first: it installs what the rest needs).
if ! "$REPO/scripts/web_font.sh" "$work/web.ttf" 2>"$work/build.err"; then
  cat "$work/build.err"
  echo "FAIL: scripts/web_font.sh failed"
  exit 1
fi

# The collector on a fixture: what each kind of literal yields, and what must
# not count (comments, a character above the basic plane, which is never drawn).
mkdir -p "$work/fixture"
cat > "$work/fixture/Fixture.cpp" <<'EOF'
// “a comment is never drawn” — ±
/* nor is this: ∞ */
const char* a = "Zoë";                                   // ë as written
const char* b = "\xE2\x86\x92 \303\251";                 // → é as UTF-8 bytes
const char32_t c = U'\u2192';                            // → again
const char* d = R"({"Name":"\u738b","Note":"// Ω"})";    // 王 from JSON, Ω after a slash pair
const char* e = "{\"Name\":\"\\u5c0f\"}";                // 小 from JSON escaped for C++
const long f = 1'000'000; const char* g = "\u00df";      // a digit separator is no quote; ß
const char* h = "\U0001F697";                            // above U+FFFF: left out
EOF
got=$("$PY" "$REPO/scripts/web_font_chars.py" --where "$work/fixture" 2>"$work/fixture.err" | cut -f1 | tr '\n' ' ')
want="U+00DF U+00E9 U+00EB U+03A9 U+2192 U+5C0F U+738B "
if [ "$got" != "$want" ]; then
  echo "FAIL: the collector read the fixture as: $got"
  echo "      expected:                        $want"
  fail=1
fi
if ! grep -q "U+1F697" "$work/fixture.err"; then
  echo "FAIL: the collector did not say it left out U+1F697"
  fail=1
fi

# The game's literals against the subset's cmap.
"$PY" "$REPO/scripts/web_font_chars.py" --root "$REPO" --where > "$work/where.txt"
"$PY" "$REPO/scripts/web_font_chars.py" --root "$REPO" --unicodes-file "$work/unicodes.txt" 2>/dev/null

"$PY" - "$work/web.ttf" "$work/where.txt" "$work/unicodes.txt" <<'EOF' || fail=1
import sys
from fontTools.ttLib import TTFont

sub = TTFont(sys.argv[1]).getBestCmap()
full = TTFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", fontNumber=0, lazy=True).getBestCmap()
bad = 0

used = []
for line in open(sys.argv[2], encoding="utf-8"):
    code, char, places = line.rstrip("\n").split("\t")
    used.append((int(code[2:], 16), char, places))
if not used:
    print("FAIL: no non-ASCII character found in src/: the collector reads nothing")
    bad = 1
for cp, char, places in used:
    if cp in sub:
        continue
    why = "the subset lacks it" if cp in full else "the font itself lacks it (drawn as the fallback everywhere)"
    print(f"FAIL: U+{cp:04X} {char} used at {places}: {why}")
    bad = 1

# Typed names: all of Latin-1 the font has, and the marks the engine falls back to.
for line in open(sys.argv[3]):
    cp = int(line, 16)
    if cp in full and cp not in sub:
        print(f"FAIL: U+{cp:04X} {chr(cp)} is asked for and in the font, not in the subset")
        bad = 1
print(f"{len(used)} non-ASCII characters of src/ checked, {len(sub)} in the subset")
sys.exit(bad)
EOF

size=$(gzip -9 -c "$work/web.ttf" | wc -c)
if [ "$size" -gt "$BUDGET_GZIP" ]; then
  echo "FAIL: the subset is $size bytes gzipped, over its budget of $BUDGET_GZIP"
  fail=1
fi

if [ "$fail" -ne 0 ]; then
  echo "font_chars_test: FAILED"
  exit 1
fi
echo "font_chars_test: passed ($(sed -n 's/^web_font: [^:]*: //p' "$work/build.err"))"
