#!/usr/bin/env bash
# Starts the client: in a window when a display is present, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args+=(--headless)
  if [[ " ${args[*]} " != *" --frames "* ]]; then
    args+=(--frames 600)
  fi
fi
exec build/release/forest --data-dir "${FOREST_DATA_DIR:-$HOME/.local/share/forest}" "${args[@]}"
