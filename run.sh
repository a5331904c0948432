#!/usr/bin/env bash
# Builds and starts the workbench, passing the arguments on. Without a display it runs the tour instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
(cd "$root" && source scripts/setup.sh && install_packages && build build dorva-workbench)

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: running the tour. Its pictures go to build/tour."
    set -- --tour "$root/build/tour"
fi
exec "$root/build/bin/dorva-workbench" "$@"
