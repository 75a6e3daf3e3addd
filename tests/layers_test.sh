#!/usr/bin/env bash
# layers_test.sh SRC_DIR: each folder of the game includes only its own headers
# and those of the folders listed before it (the order of src/CMakeLists.txt):
# the linker cannot see an upward include of a header-only piece, or of a
# library that the program links anyway.
set -euo pipefail
src="$1"
order=(engine/core engine/input engine/audio engine/physics engine/nav engine/render engine/gui data game ads ui scenery content app)
# rank FOLDER: sets r to the folder's place in the order (a subfolder takes its parent's), or none.
rank() {
    local i
    r=none
    for i in "${!order[@]}"; do
        if [[ "$1" == "${order[$i]}" || "$1" == "${order[$i]}"/* ]]; then r=$i; return; fi
    done
}
bad=0
cd "$src"
while IFS= read -r file; do
    rank "${file%/*}"; here=$r
    [ "$here" != none ] || { echo "$file: its folder is not in the layer order"; bad=1; continue; }
    while IFS= read -r inc; do
        [ -f "$inc" ] || continue   # a system or generated header
        rank "${inc%/*}"; there=$r
        if [ "$there" = none ] || [ "$there" -gt "$here" ]; then
            echo "$file includes $inc, which is above it"
            bad=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
[ "$bad" = 0 ] && echo "no folder includes one above it"
exit "$bad"
