#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and those named as arguments,
# when any is missing.
# Quiet when everything is present; works as root without a terminal.
set -euo pipefail
packages=(g++ cmake make libgtest-dev libgmock-dev pkg-config python3 libglfw3-dev libgl-dev
          libedit-dev xvfb xauth xdotool clang libclang-rt-14-dev time)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
