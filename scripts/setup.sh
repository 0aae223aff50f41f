#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only what is missing), then
# configures and builds it in ./build.
#   scripts/setup.sh            build everything
#   scripts/setup.sh --tests    also the fuzzers (clang) whose runs ctest includes
set -euo pipefail
cd "$(dirname "$0")/.."

want_tests=0
[ "${1:-}" = "--tests" ] && want_tests=1

packages=(cmake ninja-build g++ pkg-config
          libhidapi-dev libudev-dev
          qt6-base-dev qt6-qpa-plugins libgl-dev fonts-wqy-microhei
          libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev)
if [ "$want_tests" = 1 ]; then
    packages+=(xvfb xauth xdotool imagemagick trayer clang libclang-rt-14-dev clang-format)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
extra=()
if [ "$want_tests" = 1 ]; then
    extra+=(-DTR60_WERROR=ON)
    if command -v clang++ >/dev/null; then
        cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DCMAKE_CXX_COMPILER=clang++ -DTR60_FUZZ=ON -DTR60_WERROR=ON >/dev/null
        cmake --build build-fuzz -j "$jobs"
        extra+=(-DTR60_FUZZ_BUILD_DIR="$PWD/build-fuzz")
    else
        echo "clang not found: the fuzz runs are skipped"
    fi
fi
cmake -S . -B build -G Ninja "${extra[@]}" >/dev/null
cmake --build build -j "$jobs"
