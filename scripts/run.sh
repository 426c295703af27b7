#!/usr/bin/env bash
# Starts the game on the user's display.
set -u
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zugwerk needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  exit 1
fi
if [ ! -x build/zugwerk ]; then
  echo "The game has not been built: build/zugwerk is missing." >&2
  exit 1
fi
exec build/zugwerk
