#!/usr/bin/env bash
# Installs what is missing, builds if needed (showing the build's progress), and starts the
# interpreter in a working folder: the folder given, or by default workspace/ in the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
echo "Building build/zorv (the first build takes a few minutes) ..."
bash "$root/scripts/build.sh" build
echo "Starting zorv in ${1:-$root/workspace}"
folder=${1:-$root/workspace}
mkdir -p "$folder"
cd "$folder"
exec "$root/build/zorv"
