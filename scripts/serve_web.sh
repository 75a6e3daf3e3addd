#!/usr/bin/env bash
# Serves the browser build (build/web by default) on http://127.0.0.1:8080/.
#   ./scripts/serve_web.sh [--port N] [--bind ADDR] [DIR]
# --port 0 picks a free port; --bind 0.0.0.0 lets phones on the network reach it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v node >/dev/null 2>&1; then
    echo "serve_web.sh: Node.js is missing: install Debian's nodejs package" >&2
    exit 1
fi
exec node "$here/tests/web/serve.mjs" "$@"
