#!/usr/bin/env bash
# Writes OUT.ttf: the game's font (face 0 of Debian's WenQuanYi Micro Hei) cut
# down to the glyphs the browser build can draw: the characters of the game's
# literals plus what a player types on a Latin keyboard
# (scripts/web_font_chars.py). The full font is megabytes a page cannot
# afford; the cut one is tens of kilobytes.
#
#   scripts/web_font.sh OUT.ttf
#
# Only what the atlas's rasteriser (stb_truetype under Dear ImGui 1.86) reads
# is kept: cmap, glyf/loca, head, hhea, hmtx, maxp. ImGui 1.86 never asks for
# kerning, so kern and GPOS go, with GSUB/GDEF, the vertical metrics and the
# hinting. The name table stays for its copyright and licence lines, which
# must travel with the font (a few hundred bytes).
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ] || [ "${1:0:1}" = "-" ]; then
  echo "usage: $0 OUT.ttf" >&2
  exit 2
fi
OUT=$1
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
# Debian's interpreter: Debian's fontTools lives in its site-packages, not in
# whatever python3 comes first on PATH.
PY=/usr/bin/python3

start=$(date +%s.%N)

missing=()
for p in python3 fonttools fonts-wqy-microhei; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "==> installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! $SUDO apt-get install -y -q "${missing[@]}" >&2; then
    echo "==> refreshing the package lists and trying again" >&2
    $SUDO apt-get update -q >&2
    $SUDO apt-get install -y -q "${missing[@]}" >&2
  fi
fi
if [ ! -r "$FONT" ]; then
  echo "$0: cannot read the font $FONT (package fonts-wqy-microhei)" >&2
  exit 1
fi

mkdir -p "$(dirname "$OUT")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$PY" "$HERE/web_font_chars.py" --unicodes-file "$work/unicodes.txt"

# Everything the font has beyond what is kept, so a table the rasteriser
# never reads cannot slip through pyftsubset's defaults.
drop=$("$PY" - "$FONT" <<'EOF'
import sys
from fontTools.ttLib import TTFont
keep = {"cmap", "glyf", "loca", "head", "hhea", "hmtx", "maxp", "name"}
font = TTFont(sys.argv[1], fontNumber=0, lazy=True)
print(",".join(sorted(t for t in font.keys() if t not in keep and t != "GlyphOrder")))
EOF
)

# 0-6: copyright, names and version; 13-14: the licence.
pyftsubset "$FONT" --font-number=0 \
  --unicodes-file="$work/unicodes.txt" \
  --output-file="$work/out.ttf" \
  --no-hinting --layout-features= --no-glyph-names \
  --name-IDs=0,1,2,3,4,5,6,13,14 --name-languages=0x0409 \
  --drop-tables+="$drop"

# The glyph count, and a check that the rasteriser's tables are all there.
glyphs=$("$PY" - "$work/out.ttf" <<'EOF'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
need = {"cmap", "glyf", "loca", "head", "hhea", "hmtx", "maxp"}
lost = need - set(font.keys())
if lost:
    sys.exit(f"web_font: the subset lacks {', '.join(sorted(lost))}")
print(font["maxp"].numGlyphs)
EOF
)

# Whole or not at all: a reader never sees half a font.
cp "$work/out.ttf" "$OUT.part"
mv -f "$OUT.part" "$OUT"

size=$(stat -c %s "$OUT")
gz=$(gzip -9 -c "$OUT" | wc -c)
full=$(stat -c %s "$FONT")
end=$(date +%s.%N)
awk -v o="$OUT" -v g="$glyphs" -v s="$size" -v z="$gz" -v f="$full" -v a="$start" -v b="$end" 'BEGIN {
    printf "web_font: %s: %d glyphs, %.1f KB (%.1f KB gzip -9), the full font %.1f KB; %.1f s\n",
      o, g, s / 1024, z / 1024, f / 1024, b - a
  }' >&2
