#!/usr/bin/env bash
# web_deps.sh: the third-party libraries compiled for the browser build, from
# the Debian source packages of the very versions the desktop build links, so
# both builds share one physics, navigation and save-file behaviour.
#
# Prints the prefix's absolute path as the last line on stdout; everything else
# goes to stderr, so callers can do: prefix=$(scripts/web_deps.sh | tail -1)
#
# The prefix lives in the user's cache, keyed by what went into it; a prefix
# that is already complete is reused at once.
set -euo pipefail

# Raise when anything below changes what ends up in the prefix (a library's
# options, the layout, a patch), so old prefixes are not taken for new ones.
REVISION=2

# One set of code-generation flags for every library. Seeded rounds replay bit
# for bit against the desktop build only without contraction into fused
# multiply-adds and without fast-math.
WEB_CFLAGS="-O2 -ffp-contract=off"
# The game throws and catches across library code, so every C++ library uses
# the same (native wasm) exception model the game links with.
WEB_CXXFLAGS="$WEB_CFLAGS -fwasm-exceptions"

root="$(cd "$(dirname "$0")/.." && pwd)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/splashderby"
store="$cache_root/web-deps"
builddir="$root/build/web-deps"

# Progress and tool output go to stderr; fd 3 keeps stdout for the path.
exec 3>&1 1>&2

log() { echo "==> $*"; }
fail() { echo "web_deps: $*" >&2; exit 1; }

# The host -dev packages whose source versions the browser libraries follow,
# the header-only ones copied as installed, and the tools the build runs.
HOST_DEVS=(libsdl2-dev libbullet-dev librecast-dev libsqlite3-dev libimgui-dev libstb-dev)
HEADER_ONLY=(libglm-dev nlohmann-json3-dev)
TOOLS=(emscripten dpkg-dev tcl cmake ninja-build make gcc xz-utils nodejs)

installed_count() {
  dpkg-query -W -f='${Status}\n' "$@" 2>/dev/null | grep -c "install ok installed" || true
}

want=("${TOOLS[@]}" "${HOST_DEVS[@]}" "${HEADER_ONLY[@]}")
if [ "$(installed_count "${want[@]}")" -ne "${#want[@]}" ]; then
  log "installing missing packages"
  "$root/scripts/deps.sh" "${TOOLS[@]}"
fi

# ---------------------------------------------------------------- the key
declare -A SRC_OF VER_OF
while read -r pkg src ver; do
  SRC_OF[$pkg]=$src
  VER_OF[$pkg]=$ver
done < <(dpkg-query -W -f='${Package} ${source:Package} ${source:Version}\n' \
  "${HOST_DEVS[@]}" "${HEADER_ONLY[@]}")

toolchain=$(dpkg-query -W -f='${Package}=${Version}\n' emscripten binaryen clang-14 lld-14 2>/dev/null || true)
base_text="revision=$REVISION
cflags=$WEB_CFLAGS
cxxflags=$WEB_CXXFLAGS
$toolchain"
key_text=$base_text
for pkg in "${HOST_DEVS[@]}" "${HEADER_ONLY[@]}"; do
  key_text+="
${SRC_OF[$pkg]}=${VER_OF[$pkg]}"
done
key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
prefix="$store/$key"
stamp="$prefix/share/web-deps.stamp"

if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi

# ---------------------------------------------------------------- one builder at a time
mkdir -p "$store/sources" "$builddir"
exec 9>"$store/.lock"
if ! flock -n 9; then
  log "another build of the web libraries is running; waiting for it"
  flock 9
fi
if [ -f "$stamp" ]; then
  echo "$prefix" >&3
  exit 0
fi

started=$SECONDS
jobs=$(nproc)
log "building the web libraries into $prefix ($jobs jobs)"

# Emscripten's own system libraries (libc, libc++ with wasm exceptions...) are
# built on first use into a writable cache of ours; Debian's shipped cache is
# read-only and frozen.
export EM_CACHE="$cache_root/emcache"
export EM_FROZEN_CACHE=""
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$EM_CACHE"

# ---------------------------------------------------------------- sources
aptdir="$builddir/apt"
apt_opts=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State=$aptdir/state"
  -o "Dir::Cache=$aptdir/cache"
)

# deb-src twins of the machine's deb entries, in a list of our own: the
# system's apt configuration stays as it is.
write_sources_list() {
  local f
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v file="$f" '
        function reset() { types = ""; uris = ""; suites = ""; comps = ""; keys = ""; enabled = "yes"; embedded = 0; last = "" }
        function flush(   nu, ns, i, j, u, s, opt) {
          if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) !~ /^(no|false|0)$/ && uris != "" && suites != "") {
            if (embedded) {
              print "web_deps: skipping an entry of " file " whose key is embedded" > "/dev/stderr"
            } else {
              opt = ""
              if (keys != "") { gsub(/[ \t]+/, ",", keys); opt = "[signed-by=" keys "] " }
              nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
              for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
                print "deb-src " opt u[i] " " s[j] (comps != "" ? " " comps : "")
            }
          }
          reset()
        }
        BEGIN { reset() }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { if (last == "signed-by") embedded = 1; next }
        {
          k = tolower(substr($0, 1, index($0, ":") - 1)); v = substr($0, index($0, ":") + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", v); last = k
          if (k == "types") types = v
          else if (k == "uris") uris = v
          else if (k == "suites") suites = v
          else if (k == "components") comps = v
          else if (k == "enabled") enabled = v
          else if (k == "signed-by") { keys = v; if (v == "") embedded = 1 }
        }
        END { flush() }' "$f"
    done
  } | sort -u
}

apt_updated=0
apt_update() {
  [ "$apt_updated" -eq 1 ] && return 0
  mkdir -p "$aptdir/state/lists/partial" "$aptdir/cache/archives/partial"
  write_sources_list >"$aptdir/sources.list.new"
  [ -s "$aptdir/sources.list.new" ] || fail "no deb entries in /etc/apt to take sources from"
  mv "$aptdir/sources.list.new" "$aptdir/sources.list"
  log "reading the source package lists ($(wc -l <"$aptdir/sources.list") entries, private to $aptdir)"
  # A third-party archive without sources makes update complain; the packages
  # we need come from Debian's, and a missing one is reported below.
  if ! apt-get "${apt_opts[@]}" -q update >"$aptdir/update.log" 2>&1; then
    grep -E '^(E|W):' "$aptdir/update.log" || true
    log "some source lists could not be read (see $aptdir/update.log); going on"
  fi
  apt_updated=1
}

# fetch <source-package> <version>: the .dsc and its tarballs, kept in the
# cache so a rebuild with other flags does not download again.
fetch() {
  local src=$1 ver=$2 dsc="$store/sources/${1}_${2#*:}.dsc" tmp
  [ -f "$dsc" ] && return 0
  apt_update
  log "downloading the $src $ver sources"
  tmp="$store/sources/.partial-$src"
  rm -rf "$tmp"
  mkdir -p "$tmp"
  if ! (cd "$tmp" && apt-get "${apt_opts[@]}" -q source --download-only "$src=$ver") >"$aptdir/source-$src.log" 2>&1; then
    grep -E '^(E|W):' "$aptdir/source-$src.log" || true
    rm -rf "$tmp"
    fail "Debian's archive no longer offers $src $ver, the version installed on this machine.
Upgrade the host packages (apt-get upgrade) so both builds can follow the same version."
  fi
  # The .dsc last: its presence says the download is whole.
  find "$tmp" -maxdepth 1 -type f ! -name '*.dsc' -exec mv -f {} "$store/sources/" \;
  mv -f "$tmp"/*.dsc "$store/sources/"
  rm -rf "$tmp"
}

# unpack <source-package> <version> -> sets SRC_DIR (Debian's patches applied)
unpack() {
  local src=$1 ver=$2 dir="$builddir/src/$1-${2#*:}"
  SRC_DIR=$dir
  [ -f "$dir/.web-deps-unpacked" ] && return 0
  rm -rf "$dir"
  mkdir -p "$builddir/src"
  # dpkg-source checks every tarball against the checksums in the .dsc, whose
  # own sums apt checked against the archive's signed index.
  if ! dpkg-source -x "$store/sources/${src}_${ver#*:}.dsc" "$dir" >"$builddir/src/$src.log" 2>&1; then
    cat "$builddir/src/$src.log"
    fail "could not unpack $src $ver"
  fi
  # dpkg-source leaves copies of the upstream tarballs beside the tree; the
  # cache has them already.
  find "$builddir/src" -maxdepth 1 -type f -name "${src}_*.orig*" -delete
  touch "$dir/.web-deps-unpacked"
}

declare -A SRC_DIRS
for pkg in "${HOST_DEVS[@]}"; do
  fetch "${SRC_OF[$pkg]}" "${VER_OF[$pkg]}"
  unpack "${SRC_OF[$pkg]}" "${VER_OF[$pkg]}"
  SRC_DIRS[$pkg]=$SRC_DIR
done

# ---------------------------------------------------------------- build helpers
stage="$prefix.tmp"
# Staging folders of interrupted builds, this key's included, are never
# finished; the lock says no other build is filling one now.
find "$store" -mindepth 1 -maxdepth 1 -type d -name '*.tmp' -exec rm -rf {} +
mkdir -p "$stage"/{include,lib/pkgconfig,share/licenses}

# Each library builds in a tree of its own, named after what goes into it, and
# kept: a new version of one library, or an interrupted build, rebuilds only
# what changed, while the others just install again into the new prefix.
work="$builddir/work"
tree() { # <name> <inputs...>: the library's build tree
  printf '%s\n' "$base_text" "$EM_CACHE" "$@" | sha256sum | cut -c1-12 | sed "s|^|$work/$1-|"
}
W_SDL2=$(tree sdl2 "${VER_OF[libsdl2-dev]}")
W_BULLET=$(tree bullet "${VER_OF[libbullet-dev]}")
W_RECAST=$(tree recast "${VER_OF[librecast-dev]}")
W_SQLITE=$(tree sqlite3 "${VER_OF[libsqlite3-dev]}")
W_STB=$(tree stb "${VER_OF[libstb-dev]}")
W_IMGUI=$(tree imgui "${VER_OF[libimgui-dev]}" "${VER_OF[libsdl2-dev]}" "${VER_OF[libstb-dev]}")
mkdir -p "$work"

# Assertion messages carry source paths into the game's download; they name
# the library's own tree, not this machine's folders. (CMake splits these
# flags on spaces, so folders with spaces keep their full paths.)
C_BUILD=$WEB_CFLAGS
CXX_BUILD=$WEB_CXXFLAGS
map_stage=""
if [[ "$builddir$stage" != *" "* ]]; then
  map="-ffile-prefix-map=$builddir/src/= -ffile-prefix-map=$work/="
  C_BUILD+=" $map"
  CXX_BUILD+=" $map"
  map_stage="-ffile-prefix-map=$stage/="
fi

# run <log> <command...>: the command's output goes to the log, progress to
# the terminal: ninja's "[n/total]" lines every fifth of the way, and a count
# of CMake's configure checks, which are most of SDL's build time.
run() {
  local logf=$1 name line n total pct shown=-1 checks=0
  name=$(basename "$logf" .log)
  shift
  set +e
  "$@" 2>&1 | tee -a "$logf" | while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      n=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      pct=$((100 * n / total))
      if [ $((pct / 20)) -gt "$shown" ]; then
        shown=$((pct / 20))
        echo "    $name: compiled $n/$total"
      fi
    elif [[ $line =~ ^--\ (Looking\ for|Performing\ Test|Check).*\ -\ [A-Za-z] ]]; then
      checks=$((checks + 1))
      if [ $((checks % 40)) -eq 0 ]; then echo "    $name: $checks configure checks"; fi
    fi
  done
  local rc=${PIPESTATUS[0]}
  set -e
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$logf"
    fail "$name failed (full log: $logf)"
  fi
}

licence() { # <source-dir> <source-package>
  mkdir -p "$stage/share/licenses/$2"
  cp "$1/debian/copyright" "$stage/share/licenses/$2/copyright"
}

# Emscripten's toolchain file asks emcc for its version, twice, and em-config
# for the cache folder each time CMake reads it, and CMake reads it again for
# every configure check: about a second per check, minutes for SDL's hundreds.
# The answers cannot change during one build, so they are given up front.
tc="$work/toolchain"
mkdir -p "$tc/bin"
emcc_v=$(emcc -v 2>&1 >/dev/null || true)
clang_version=$(sed -n 's/.*clang version \([0-9.]*\).*/\1/p' <<<"$emcc_v" | head -1)
emscripten_version=$(sed -n 's/^emcc (.*) \([0-9.]*\).*/\1/p' <<<"$emcc_v" | head -1)
[ -n "$clang_version" ] && [ -n "$emscripten_version" ] || fail "cannot read emcc's version from: $emcc_v"
# The checks link throwaway programs; unoptimised, their links skip
# binaryen's optimiser. Nothing else links an executable with this toolchain.
cat >"$tc/toolchain.cmake" <<EOF
set(CMAKE_EXE_LINKER_FLAGS_INIT "-O0")
set(CMAKE_C_COMPILER_VERSION "$clang_version")
set(EMSCRIPTEN_VERSION "$emscripten_version")
include("/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake")
EOF
real_em_config=$(command -v em-config)
cat >"$tc/bin/em-config" <<EOF
#!/bin/sh
if [ "\$#" -eq 1 ] && [ "\$1" = CACHE ]; then printf '%s\\n' "$EM_CACHE"; exit 0; fi
exec "$real_em_config" "\$@"
EOF
chmod +x "$tc/bin/em-config"
# configure <log> <cmake arguments...>
configure() {
  local logf=$1
  shift
  PATH="$tc/bin:$PATH" run "$logf" emcmake cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc/toolchain.cmake" "$@"
}

# A static library from a list of sources, through the same toolchain:
# parallel, with progress, and quoting done by CMake.
mkdir -p "$tc/objlib"
cat >"$tc/objlib/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(webdep C CXX)
add_library(${LIB_NAME} STATIC ${LIB_SOURCES})
target_include_directories(${LIB_NAME} PRIVATE ${LIB_INCLUDES})
target_compile_definitions(${LIB_NAME} PRIVATE ${LIB_DEFINES})
set_target_properties(${LIB_NAME} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${LIB_OUT})
EOF

# objlib <tree> <name> <sources;...> <includes;...> <defines;...> [extra compile flags]
objlib() {
  local w=$1 name=$2 sources=$3 includes=$4 defines=$5 extra=${6:-}
  local b="$w/build"
  configure "$w/$name.log" -S "$tc/objlib" -B "$b" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$C_BUILD $extra" -DCMAKE_CXX_FLAGS="$CXX_BUILD $extra" \
    -DLIB_NAME="$name" -DLIB_SOURCES="$sources" -DLIB_INCLUDES="$includes" \
    -DLIB_DEFINES="$defines" -DLIB_OUT="$stage/lib"
  run "$w/$name.log" cmake --build "$b" -j "$jobs"
}

declare -A T0
lib_start() { T0[$1]=$SECONDS; log "$1 $2"; }
lib_done() {
  local t=${T0[$1]}
  log "$1 done in $((SECONDS - t)) s"
}

# ---------------------------------------------------------------- emscripten's own libraries
t0=$SECONDS
log "preparing emscripten's system libraries in $EM_CACHE (slow only the first time)"
printf '#include <cstdio>\nint main(){try{throw 1;}catch(int){std::puts("ok");}}\n' >"$tc/hello.cpp"
run "$tc/emcache.log" em++ $WEB_CXXFLAGS "$tc/hello.cpp" -o "$tc/hello.js"
log "emscripten's system libraries ready in $((SECONDS - t0)) s"

# ---------------------------------------------------------------- SDL2
build_sdl2() {
  local pkg=libsdl2-dev src w=$W_SDL2
  src=${SRC_DIRS[$pkg]}
  if [ -f "$w/build/CMakeCache.txt" ]; then
    lib_start SDL2 "${VER_OF[$pkg]} (its build tree is kept from before)"
  else
    lib_start SDL2 "${VER_OF[$pkg]} (its configure checks take a while; the other libraries build meanwhile)"
  fi
  # Only what the game uses: video (WebGL through EGL), events, touch, audio,
  # timers, joystick and the dummy haptic driver (both cheap). No threads:
  # the page has none without cross-origin isolation. No renderer: the game
  # draws with GL itself. Debian's build has no NDEBUG, nor this one.
  # The install prefix is the final one, so sdl2.pc and sdl2-config point
  # there; the files go to the staging folder.
  configure "$w/sdl2.log" -S "$src" -B "$w/build" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_C_FLAGS="$C_BUILD" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_HIDAPI=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF
  run "$w/sdl2.log" cmake --build "$w/build" -j "$jobs"
  run "$w/sdl2.log" cmake --install "$w/build" --prefix "$stage"
  licence "$src" "${SRC_OF[$pkg]}"
  # SDL's audio code calls two JavaScript helpers that this emscripten does
  # not pull in by itself; the game's final link has to ask for them. Their
  # names start with "$", which CMake's escaping for Ninja mangles, so the
  # flag names a file that lists them.
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$stage/share/sdl2-library-funcs.txt"
  printf '%s\n' "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$prefix/share/sdl2-library-funcs.txt" \
    >"$stage/share/sdl2-link-flags.txt"
  lib_done SDL2
}

# ---------------------------------------------------------------- Bullet
build_bullet() {
  local pkg=libbullet-dev src l w=$W_BULLET
  src=${SRC_DIRS[$pkg]}
  lib_start Bullet "${VER_OF[$pkg]}"
  # Single precision and NDEBUG, as Debian's (RelWithDebInfo) build.
  configure "$w/bullet.log" -S "$src" -B "$w/build" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$CXX_BUILD -DNDEBUG" -DCMAKE_C_FLAGS="$C_BUILD -DNDEBUG" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=OFF
  run "$w/bullet.log" cmake --build "$w/build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  for l in LinearMath BulletCollision BulletDynamics; do
    find "$w/build" -name "lib$l.a" -exec cp {} "$stage/lib/" \;
    [ -f "$stage/lib/lib$l.a" ] || fail "Bullet built no lib$l.a"
  done
  # Laid out as Debian's /usr/include/bullet.
  mkdir -p "$stage/include/bullet"
  (cd "$src/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -print0 |
    xargs -0 cp --parents -t "$stage/include/bullet")
  cp "$src/src/btBulletCollisionCommon.h" "$src/src/btBulletDynamicsCommon.h" "$stage/include/bullet/"
  cat >"$stage/lib/pkgconfig/bullet.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet physics (collision and rigid-body dynamics), compiled for the browser
Version: ${VER_OF[$pkg]%%+*}
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir} -I\${prefix}/include
EOF
  licence "$src" "${SRC_OF[$pkg]}"
  lib_done Bullet
}

# ---------------------------------------------------------------- Recast/Detour
build_recast() {
  local pkg=librecast-dev src w=$W_RECAST
  src=${SRC_DIRS[$pkg]}
  lib_start Recast/Detour "${VER_OF[$pkg]}"
  # Debian builds without NDEBUG, so the libraries' own checks stay on here too.
  configure "$w/recast.log" -S "$src" -B "$w/build" \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_CXX_FLAGS="$CXX_BUILD" \
    -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  run "$w/recast.log" cmake --build "$w/build" -j "$jobs"
  run "$w/recast.log" cmake --install "$w/build" --prefix "$stage"
  licence "$src" "${SRC_OF[$pkg]}"
  lib_done Recast/Detour
}

# ---------------------------------------------------------------- SQLite
build_sqlite() {
  local pkg=libsqlite3-dev src amal defines native d w=$W_SQLITE
  src=${SRC_DIRS[$pkg]}
  lib_start SQLite "${VER_OF[$pkg]}"
  # Debian's options that change what SQL does or which files it accepts (see
  # its debian/rules); the extension modules the game does not use
  # (full-text, r-tree, sessions, dbstat) are left out to keep the download
  # small. No threads and no loadable extensions in the page.
  defines="SQLITE_SECURE_DELETE;SQLITE_SOUNDEX=1;SQLITE_OMIT_LOOKASIDE=1;SQLITE_ALLOW_ROWID_IN_VIEW"
  defines+=";SQLITE_ENABLE_UPDATE_DELETE_LIMIT=1;SQLITE_ENABLE_JSON1;SQLITE_LIKE_DOESNT_MATCH_BLOBS"
  defines+=";SQLITE_USE_URI=1;SQLITE_MAX_SCHEMA_RETRY=25;SQLITE_MAX_VARIABLE_NUMBER=250000"
  defines+=";SQLITE_ENABLE_COLUMN_METADATA;SQLITE_ENABLE_MATH_FUNCTIONS"
  defines+=";SQLITE_THREADSAFE=0;SQLITE_OMIT_LOAD_EXTENSION;HAVE_USLEEP=1;HAVE_LOCALTIME_R=1"
  # The grammar is generated under the same options (some add syntax), so
  # the amalgamation is made from the source tree with them, by the host
  # compiler; tclsh runs its generators.
  amal="$w/amalgamation"
  if [ ! -f "$amal/.made" ]; then
    rm -rf "$amal"
    mkdir -p "$amal"
    native="-O2"
    IFS=';' read -r -a d <<<"$defines"
    native+=$(printf ' -D%s' "${d[@]}")
    run "$w/sqlite3.log" env -C "$amal" CFLAGS="$native" "$src/configure" \
      --disable-tcl --disable-readline --disable-load-extension --disable-threadsafe
    run "$w/sqlite3.log" make -C "$amal" -j "$jobs" sqlite3.c sqlite3.h
    touch "$amal/.made"
  fi
  objlib "$w" sqlite3 "$amal/sqlite3.c" "$amal" "$defines"
  cp "$amal/sqlite3.h" "$src/src/sqlite3ext.h" "$stage/include/"
  cat >"$stage/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine, compiled for the browser
Version: ${VER_OF[$pkg]%%-*}
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
  licence "$src" "${SRC_OF[$pkg]}"
  lib_done SQLite
}

# ---------------------------------------------------------------- stb
build_stb() {
  local pkg=libstb-dev src gen sources h n w=$W_STB
  src=${SRC_DIRS[$pkg]}
  lib_start stb "${VER_OF[$pkg]}"
  # What Debian's libstb compiles (its Makefile): every header but the
  # blacklisted ones, with <NAME>_IMPLEMENTATION, plus the rect-pack and
  # truetype pair and vorbis; -fwrapv as Debian's build.
  # Written only when different, so a kept tree stays up to date.
  gen="$w/src"
  mkdir -p "$gen"
  sources="$src/stb_rect_pack_truetype.c;$src/stb_vorbis.c"
  for h in "$src"/*.h "$src/deprecated/stb.h"; do
    n=$(basename "$h" .h)
    case $n in
      stb_connected_components | stb_easy_font | stb_textedit | stb_tilemap_editor | stb_voxel_render | stb_rect_pack | stb_truetype) continue ;;
    esac
    # A few headers lean on glibc declaring memcpy and friends implicitly;
    # emscripten rightly refuses implicit declarations.
    printf '#include <stdlib.h>\n#include <string.h>\n#define %s_IMPLEMENTATION\n#include "%s"\n' \
      "$(tr a-z A-Z <<<"$n")" "$h" >"$gen/$n.c.new"
    if cmp -s "$gen/$n.c.new" "$gen/$n.c"; then rm "$gen/$n.c.new"; else mv "$gen/$n.c.new" "$gen/$n.c"; fi
    sources+=";$gen/$n.c"
  done
  objlib "$w" stb "$sources" "$src" "STB_DEFINE;STB_PERFECT_HASH" "-fwrapv"
  mkdir -p "$stage/include/stb"
  cp "$src"/*.h "$src/deprecated/stb.h" "$stage/include/stb/"
  cp "$src/stb_vorbis.c" "$stage/include/stb/stb_vorbis.h"
  cat >"$stage/lib/pkgconfig/stb.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: single-file image and font libraries, compiled for the browser
Version: 0.0
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
EOF
  licence "$src" "${SRC_OF[$pkg]}"
  lib_done stb
}

# ---------------------------------------------------------------- Dear ImGui
build_imgui() {
  local pkg=libimgui-dev src sources w=$W_IMGUI
  src=${SRC_DIRS[$pkg]}
  lib_start "Dear ImGui" "${VER_OF[$pkg]}"
  # As Debian's Makefile: the font rasteriser and rectangle packer come from
  # libstb rather than imgui's bundled copies, so text looks the same in both
  # builds. The back ends target WebGL 2 (GLES 3) and the SDL2 built above.
  sources="$src/imgui.cpp;$src/imgui_demo.cpp;$src/imgui_draw.cpp;$src/imgui_tables.cpp;$src/imgui_widgets.cpp"
  sources+=";$src/misc/cpp/imgui_stdlib.cpp;$src/backends/imgui_impl_sdl.cpp;$src/backends/imgui_impl_opengl3.cpp"
  objlib "$w" imgui "$sources" "$src;$stage/include;$stage/include/SDL2" \
    "IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION;IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>;IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION;IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>;IMGUI_IMPL_OPENGL_ES3" \
    "$map_stage"
  mkdir -p "$stage/include/imgui/backends"
  cp "$src"/*.h "$src/misc/cpp/imgui_stdlib.h" "$stage/include/imgui/"
  cp "$src/backends/imgui_impl_sdl.h" "$src/backends/imgui_impl_opengl3.h" \
    "$src/backends/imgui_impl_opengl3_loader.h" "$stage/include/imgui/backends/"
  # The OpenGL back end's header assumes GLES 2 under emscripten unless told.
  cat >"$stage/lib/pkgconfig/imgui.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/imgui

Name: imgui
Description: immediate-mode GUI with SDL2 and WebGL 2 back ends, compiled for the browser
Version: ${VER_OF[$pkg]%%+*}
Requires: stb
Libs: -L\${libdir} -limgui
Cflags: -I\${includedir} -DIMGUI_IMPL_OPENGL_ES3
EOF
  licence "$src" "${SRC_OF[$pkg]}"
  lib_done "Dear ImGui"
}

# SDL's configure is serial and long, so it runs beside the others; ImGui
# compiles against its headers and waits for it. The SDL job gets a process
# group of its own so that a failure elsewhere stops it too.
set -m
build_sdl2 &
sdl_pid=$!
set +m
trap 'kill -- -"$sdl_pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
build_bullet
build_recast
build_sqlite
build_stb
wait "$sdl_pid" || fail "SDL2 did not build"
trap - EXIT
build_imgui

# ---------------------------------------------------------------- header-only libraries
cp -r /usr/include/glm /usr/include/nlohmann "$stage/include/"
mkdir -p "$stage/share/cmake"
cp -r /usr/share/cmake/glm /usr/share/cmake/nlohmann_json "$stage/share/cmake/"
cat >"$stage/lib/pkgconfig/nlohmann_json.pc" <<EOF
prefix=\${pcfiledir}/../..
Name: nlohmann_json
Description: JSON for Modern C++
Version: ${VER_OF[nlohmann-json3-dev]%%-*}
Cflags: -I\${prefix}/include
EOF
for pkg in "${HEADER_ONLY[@]}"; do
  mkdir -p "$stage/share/licenses/${SRC_OF[$pkg]}"
  cp "/usr/share/doc/$pkg/copyright" "$stage/share/licenses/${SRC_OF[$pkg]}/copyright"
done
# The compiled-in C and C++ runtime comes with emscripten.
mkdir -p "$stage/share/licenses/emscripten"
cp /usr/share/doc/emscripten/copyright "$stage/share/licenses/emscripten/copyright"

# ---------------------------------------------------------------- check
log "checking the prefix"
expected=(libSDL2.a libBulletDynamics.a libBulletCollision.a libLinearMath.a libRecast.a libDetour.a
  libsqlite3.a libimgui.a libstb.a)
for a in "${expected[@]}"; do
  [ -s "$stage/lib/$a" ] || fail "missing $stage/lib/$a"
done

t="$work/check"
rm -rf "$t"
mkdir -p "$t"
cat >"$t/check.cpp" <<'EOF'
// Links every library and calls into each; prints one line per library.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <DetourNavMesh.h>
#include <Recast.h>
#include <sqlite3.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

static int failures = 0;
static void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

int main() {
    check(SDL_Init(0) == 0, "SDL_Init(0)");
    SDL_version v;
    SDL_GetVersion(&v);
    check(v.major == 2, "SDL version");
    check(SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() == 0, "SDL haptic (none in a page)");
    SDL_Quit();

    {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        btSphereShape shape(1);
        btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)));
        btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &shape, btVector3(1, 1, 1)));
        world.addRigidBody(&body);
        for (int i = 0; i < 60; ++i) world.stepSimulation(1.f / 60.f, 0);
        float y = body.getCenterOfMassPosition().y();
        check(y < 10 && y > 0, "Bullet: a body falls");
        world.removeRigidBody(&body);
    }

    {
        dtNavMesh* mesh = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.tileWidth = params.tileHeight = 32;
        params.maxTiles = 16;
        params.maxPolys = 256;
        check(mesh && dtStatusSucceed(mesh->init(&params)), "Detour: navigation mesh");
        dtFreeNavMesh(mesh);
        float bmin[3] = {0, 0, 0}, bmax[3] = {10, 2, 10};
        int w = 0, h = 0;
        rcCalcGridSize(bmin, bmax, 0.5f, &w, &h);
        check(w == 20 && h == 20, "Recast: grid size");
    }

    {
        sqlite3* db = nullptr;
        int answer = 0;
        check(sqlite3_open(":memory:", &db) == SQLITE_OK, "SQLite: open :memory:");
        sqlite3_exec(db, "SELECT 6 * 7", [](void* out, int, char** cols, char**) {
            *static_cast<int*>(out) = std::atoi(cols[0]);
            return 0;
        }, &answer, nullptr);
        check(answer == 42, "SQLite: query");
        check(sqlite3_compileoption_used("SECURE_DELETE") == 1, "SQLite: Debian's options");
        sqlite3_close(db);
    }

    {
        ImGui::CreateContext();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        check(pixels && w > 0 && h > 0, "ImGui: font atlas");
        ImGui::DestroyContext();
        // Back ends are linked, not run: there is no window under node.
        volatile auto gl = &ImGui_ImplOpenGL3_Init;
        volatile auto sdl = &ImGui_ImplSDL2_InitForOpenGL;
        volatile auto audio = &SDL_OpenAudioDevice;
        (void)gl, (void)sdl, (void)audio;
    }

    {
        std::vector<unsigned char> png;
        unsigned char rgb[3 * 4] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        stbi_write_png_to_func([](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        }, &png, 2, 2, 3, rgb, 6);
        check(png.size() > 8 && png[1] == 'P' && png[2] == 'N' && png[3] == 'G', "stb: PNG");
    }

    try {
        throw std::runtime_error(nlohmann::json::parse(R"({"a": [1, 2]})").dump());
    } catch (const std::exception& e) {
        check(std::string(e.what()) == R"({"a":[1,2]})", "exceptions and JSON");
    }
    check(glm::length(glm::vec3(3, 4, 0)) == 5.f, "glm");
    return failures == 0 ? 0 : 1;
}
EOF
# The flags name files by their final place, which appears only at the end.
mapfile -t sdl_link < <(sed "s|$prefix/|$stage/|g" "$stage/share/sdl2-link-flags.txt")
run "$t/check.log" em++ -std=c++20 $WEB_CXXFLAGS "$t/check.cpp" -o "$t/check.js" \
  -I"$stage/include" -I"$stage/include/SDL2" -I"$stage/include/bullet" -I"$stage/include/recastnavigation" \
  -I"$stage/include/imgui" -I"$stage/include/stb" -DIMGUI_IMPL_OPENGL_ES3 \
  -L"$stage/lib" -limgui -lstb -lSDL2 -lBulletDynamics -lBulletCollision -lLinearMath -lDetour -lRecast -lsqlite3 \
  -sMAX_WEBGL_VERSION=2 "${sdl_link[@]}"
for fn in autoResumeAudioContext dynCall; do
  grep -q "function $fn(" "$t/check.js" || fail "the link flags do not bring in $fn"
done
if ! (cd "$t" && node --no-experimental-fetch check.js); then
  fail "the check program failed under node"
fi

# ---------------------------------------------------------------- done
printf '%s\n' "$key_text" >"$stage/share/web-deps.stamp"
rm -rf "$prefix"
mv "$stage" "$prefix"
# Trees no longer named by anything here are stale.
find "$work" -mindepth 1 -maxdepth 1 -type d ! -name toolchain ! -name check \
  ! -path "$W_SDL2" ! -path "$W_BULLET" ! -path "$W_RECAST" ! -path "$W_SQLITE" ! -path "$W_STB" ! -path "$W_IMGUI" \
  -exec rm -rf {} +
log "web libraries ready in $((SECONDS - started)) s: $prefix"
echo "$prefix" >&3
