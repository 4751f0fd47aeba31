#!/usr/bin/env bash
# Installs what is missing, builds if needed, and starts the interpreter in a working folder:
# the folder given, or by default workspace/ in the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build >/dev/null
folder=${1:-$root/workspace}
mkdir -p "$folder"
cd "$folder"
exec "$root/build/zorv"
