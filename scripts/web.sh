#!/usr/bin/env bash
# web.sh: the browser build. Installs what is missing, builds the libraries for
# WebAssembly once (scripts/web_deps.sh, cached outside the tree), the game's
# font cut to its own glyphs, the game itself (build/web-build), and lays out
# the page in build/web/: page, loader, module, packed font, manifest, service
# worker, icons and the bundled libraries' licences.
#   --tests   also build the unit suites and the headless game for node
#             (scripts/test.sh --web runs them)
# Serve it with ./scripts/serve_web.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=OFF
if [ "${1:-}" = "--tests" ]; then tests=ON; shift; fi
[ $# -eq 0 ] || { echo "usage: scripts/web.sh [--tests]" >&2; exit 2; }

"$root/scripts/deps.sh" emscripten nodejs
prefix="$("$root/scripts/web_deps.sh" | tail -1)"

# Debian's emcc finds its JavaScript modules only through NODE_PATH, and its
# own system libraries are built once into a cache that must be writable.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/splashderby/emcache"

build="$root/build/web-build"
out="$root/build/web"
mkdir -p "$build"

echo "==> the game's font"
font="$build/wqy-microhei-game.ttf"
"$root/scripts/web_font.sh" "$build/font.new.ttf"
# Only a changed font relinks the module.
if cmp -s "$build/font.new.ttf" "$font"; then rm "$build/font.new.ttf"; else mv "$build/font.new.ttf" "$font"; fi

# A new prefix (new library versions or flags) is a fresh configure: what
# CMake found in the old one stays in its cache otherwise.
if [ "$(cat "$build/configured-prefix" 2>/dev/null)" != "$prefix" ]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/build.ninja"
fi
if [ ! -f "$build/build.ninja" ] || ! grep -q "SD_BUILD_TESTS:BOOL=$tests" "$build/CMakeCache.txt"; then
    echo "==> configuring $build"
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSD_WEB_PREFIX="$prefix" -DSD_WEB_FONT="$font" -DSD_BUILD_TESTS="$tests" >/dev/null
    echo "$prefix" >"$build/configured-prefix"
fi
echo "==> building $build"
targets=(splashderby splashderby_headless splashderby_icons)
if [ "$tests" = ON ]; then targets=(all); fi
cmake --build "$build" --target "${targets[@]}" -- -j"$(nproc)"

echo "==> laying out $out"
rm -rf "$out.new"
mkdir -p "$out.new/icons" "$out.new/licenses"
app="$build/src/app"
cp "$app/splashderby.js" "$app/splashderby.wasm" "$app/splashderby.data" "$out.new/"
cp "$root/web/index.html" "$root/web/main.js" "$root/web/manifest.webmanifest" "$out.new/"

# The home-screen icons, drawn by the game's own icon program (run under node).
icons="$build/icons"
rm -rf "$icons"
node --no-experimental-fetch "$build/src/content/splashderby_icons.js" "$icons" icon 192 512
for size in 192 512; do cp "$icons/${size}x${size}/apps/icon.png" "$out.new/icons/icon-$size.png"; done

# The libraries compiled into the module, and the font, each with its licence.
{
    echo '<!doctype html><meta charset="utf-8"><title>Splash Derby: licences</title>'
    echo '<h1>Licences of what the game is built with</h1><ul>'
    cp -r "$prefix/share/licenses/." "$out.new/licenses/"
    (cd "$out.new/licenses" && find . -type f ! -name index.html | sed 's|^\./||' | sort) | while read -r f; do
        echo "<li><a href=\"$f\">$f</a></li>"
    done
    mkdir -p "$out.new/licenses/fonts-wqy-microhei"
    cp /usr/share/doc/fonts-wqy-microhei/copyright "$out.new/licenses/fonts-wqy-microhei/copyright"
    echo '<li><a href="fonts-wqy-microhei/copyright">fonts-wqy-microhei/copyright</a> (the font, cut to the game'"'"'s glyphs)</li>'
    echo '</ul>'
} >"$out.new/licenses/index.html"

# The service worker caches exactly this build, under a name that changes
# with every commit (and with uncommitted changes), so a new build replaces
# the old cache whole.
commit="$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$root" status --porcelain -- src web cmake CMakeLists.txt 2>/dev/null)" ]; then
    commit="$commit-$(cat "$out.new"/*.wasm "$out.new"/*.js | sha256sum | cut -c1-8)"
fi
files="$(cd "$out.new" && find . -type f ! -name sw.js | sed 's|^\./||' | sort |
    awk 'BEGIN { printf "[\"./\"" } { printf ",\"%s\"", $0 } END { printf "]" }')"
sed -e "s|@SD_COMMIT@|$commit|g" -e "s|@SD_FILES@|$files|g" "$root/web/sw.js" >"$out.new/sw.js"

rm -rf "$out"
mv "$out.new" "$out"

echo "==> build/web ($commit): what the page fetches, plain and after gzip -9"
total_plain=0 total_gz=0
for f in index.html main.js splashderby.js splashderby.wasm splashderby.data manifest.webmanifest sw.js icons/icon-192.png; do
    plain=$(stat -c %s "$out/$f")
    gz=$(gzip -9c "$out/$f" | wc -c)
    total_plain=$((total_plain + plain))
    total_gz=$((total_gz + gz))
    printf '    %-24s %9d %9d\n' "$f" "$plain" "$gz"
done
printf '    %-24s %9d %9d\n' "total" "$total_plain" "$total_gz"
