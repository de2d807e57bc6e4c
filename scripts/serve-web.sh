#!/usr/bin/env bash
# Serves the browser build in build-web/ at http://127.0.0.1:PORT/ (default 8080), with the headers
# the game's threads need. Usage: scripts/serve-web.sh [PORT] [--quiet]
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's own Python: nothing but its standard library is needed.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
exec "$PYTHON" scripts/serve-web.py "$@"
