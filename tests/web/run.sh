#!/usr/bin/env bash
# Plays the browser build in headless Chromium: ./tests/web/run.sh [DIR]
# DIR is the built page (default build/web, made by ./scripts/web.sh; this does not build).
# Installs Debian's chromium when missing and the pinned puppeteer-core into build/web-test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="${1:-$root/build/web}"
work="$root/build/web-test"

if [ ! -f "$dir/index.html" ]; then
    echo "tests/web/run.sh: $dir/index.html is missing: run ./scripts/web.sh first" >&2
    exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then need+=(chromium); fi
if [ ${#need[@]} -gt 0 ]; then
    echo "==> installing: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! $SUDO apt-get install -y -q "${need[@]}"; then
        $SUDO apt-get update -q
        $SUDO apt-get install -y -q "${need[@]}"
    fi
fi

mkdir -p "$work"
cp "$root/tests/web/browser_test.mjs" "$root/tests/web/serve.mjs" "$work/"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
# npm ci again only when the pinned versions changed since the last install that finished.
stamp="$work/node_modules/.splashderby-lock"
if ! cmp -s "$work/package-lock.json" "$stamp" 2>/dev/null; then
    echo "==> npm ci in $work"
    (cd "$work" && npm ci --no-audit --no-fund)
    cp "$work/package-lock.json" "$stamp"
fi

echo "==> browser test of $dir"
exec node "$work/browser_test.mjs" --dir "$dir" --out "$work/out"
