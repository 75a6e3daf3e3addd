#!/usr/bin/env bash
# Installs the build into a scratch root as a package would, then checks what
# a desktop and a new player see: every file in its standard place, a menu
# entry and metadata the validators accept, icons of the size their folder
# names, a manual page with every option, the installed game playing a round
# from another folder, and no path into the source or build tree in the programs.
set -euo pipefail
build="$1"
source="$2"
bindir="${3:-bin}"   # or games, as the Debian package lays it out
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
id=org.splashderby.splashderby
fail() { echo "$*"; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/deps.sh"
done

DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$work/install.log" || { cat "$work/install.log"; exit 1; }
usr="$root/usr"
for f in $bindir/splashderby $bindir/splashderby-headless share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/splashderby.6 share/man/man6/splashderby-headless.6 share/icons/hicolor/scalable/apps/$id.svg; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done
[ -x "$usr/$bindir/splashderby" ] && [ -x "$usr/$bindir/splashderby-headless" ] || fail "the games are not executable"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
sizes=0
for png in "$usr"/share/icons/hicolor/*x*/apps/$id.png; do
  dim="$(basename "$(dirname "$(dirname "$png")")")"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "${w}x${h}" = "$dim" ] || fail "$png is ${w}x${h}"
  sizes=$((sizes + 1))
done
[ "$sizes" -ge 8 ] || fail "only $sizes icon sizes"
stray="$(find "$usr/share/icons" -type f ! -name "$id.png" ! -name "$id.svg")"
[ -z "$stray" ] || fail "icons not named after the menu entry: $stray"

# Hints and warnings count too: a menu entry without its main category still
# validates, but lands in a catch-all corner of the menu.
verdict="$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)" && [ -z "$verdict" ] \
  || fail "desktop-file-validate: $verdict"
appstreamcli validate --no-net --strict "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refused the metadata"

game="$usr/$bindir/splashderby"
version="$("$game" --version)"
grep -q "release version=\"$(awk '{ print $2 }' <<<"$version")\"" "$usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metadata's release is not the game's version ($version)"
page="$usr/share/man/man6/splashderby.6"
for option in $("$game" --help | grep -oE -- '^  --[a-z-]+' | sort -u); do
  grep -qF -- "\\fB${option//-/\\-}\\fR" "$page" || fail "the manual page lacks $option"
done
if command -v man >/dev/null; then
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
fi

# A sanitizer build keeps its checks' source locations in the programs: nothing to learn there.
for bin in "$usr/$bindir"/*; do
  [ -z "${SD_SANITIZED_BUILD:-}" ] || break
  for tree in "$source" "$build"; do
    ! grep -qF "$tree" "$bin" || fail "$bin names $tree: the installed game must not need the source or build folder"
  done
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
for bin in splashderby splashderby-headless; do
  if ! env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "$usr/$bindir/$bin" --headless --autoplay --rounds 1 --fast \
       --seed 3 --data-dir "$work/data-$bin" >"$work/out" 2>"$work/err"; then
    echo "the installed $bin failed:"; tail -20 "$work/err"; exit 1
  fi
  grep -q '^{"round":1,' "$work/out" || fail "the installed $bin played no round: $(cat "$work/out")"
done
echo "installed and played: $(cat "$work/out")"
