#!/usr/bin/env bash
# The engine, backend and platform layers never include game code.
set -euo pipefail
root="$1"
bad=$(grep -rnE '#include *"(core|ui|match|board|offline|shop|items|liveops|social|chat|app)/' \
  "$root/src/engine" "$root/src/backend" "$root/src/platform" 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "layering violation:"; echo "$bad"; exit 1
fi
bad=$(grep -rnE '#include *"platform/' "$root/src/engine" "$root/src/backend" 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "layering violation:"; echo "$bad"; exit 1
fi
echo "layering ok"
