#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format (Debian's clang-format, installed by deps.sh).
# Names the files that do not and how to fix them; exits 1 then.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || { echo "check_format.sh: clang-format is missing (scripts/deps.sh installs it)"; exit 1; }
if ! git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
        xargs -P4 -n40 clang-format --dry-run -Werror --style=file >/dev/null 2>"${TMPDIR:-/tmp}/sd_format.$$"; then
    grep ': error: code should be clang-formatted' "${TMPDIR:-/tmp}/sd_format.$$" | cut -d: -f1 | sort -u |
        sed 's/^/  not formatted: /'
    rm -f "${TMPDIR:-/tmp}/sd_format.$$"
    echo "==> format them with: clang-format -i --style=file FILE..."
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/sd_format.$$"
echo "==> every source is formatted"
