#!/usr/bin/env bash
# Builds everything and runs the tests off screen.
#   ./test.sh [--sanitize] [CTEST OPTION...]     --sanitize: under ASan, LSan and UBSan
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

folder=build sanitize=OFF
if [ "${1:-}" = --sanitize ]; then
    folder=build-sanitize sanitize=ON
    shift
fi

install_packages
build "$folder" all -DDORVA_SANITIZE=$sanitize
ctest --test-dir "$folder" --output-on-failure --no-tests=error -j "${JOBS:-$(nproc)}" "$@"
