#!/bin/sh
# Builds scripts/make_images.cpp and regenerates the XPM files in images/.
# Needs g++, wx-config (wxWidgets 3.2 GTK), the DejaVu fonts
# (fonts-dejavu-core) and, without a running display, xvfb-run.
#
# Usage: scripts/make_images.sh [<preview-directory>]
# With a preview directory, enlarged PNG renderings are written there too.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++17 -O2 -Wall -Wextra "$root/scripts/make_images.cpp" \
    $(wx-config --cxxflags --libs core,base) -o "$work/make_images"

mkdir -p "$root/images"
if [ -n "${DISPLAY:-}" ]; then
    "$work/make_images" "$root/images" "$@"
else
    xvfb-run -a "$work/make_images" "$root/images" "$@"
fi
