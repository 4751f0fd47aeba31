#!/usr/bin/env bash
# Configures and builds one variant, optimised with a profile of training runs where the
# compiler and the variant allow it (g++, no sanitizer).
# Usage: build.sh DIR [extra cmake options...]
set -euo pipefail
dir=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_PGO=ON "$@" >/dev/null
cmake --build "$root/$dir" -j "$(nproc)"
