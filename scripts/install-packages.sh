#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages of the given lists that are not installed yet.
#   scripts/install-packages.sh scripts/packages/build.txt [more lists...]
set -euo pipefail

missing=()
for pkg in $(grep -h -v -E '^\s*(#|$)' "$@"); do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
