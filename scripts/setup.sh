#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only when missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
    liblitehtml-dev libgumbo-dev
    libutf8proc-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libjpeg-dev libvorbis-dev libmp3lame-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
