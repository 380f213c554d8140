#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need,
# only those that are missing. Run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev libgl-dev
    zlib1g-dev libbz2-dev libcurl4-openssl-dev libssl-dev openssl ca-certificates
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 xvfb xauth xdotool xclip imagemagick fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
