#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (only what is missing), then
# configures and builds it in ./build. Installing needs root or sudo; once
# everything is there it runs as any user.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
Usage: scripts/setup.sh [--tests] [--check]
  (no option)  install the missing Debian packages, configure and build in ./build
  --tests      also the test tools and the fuzzers (clang) whose runs ctest includes
  --check      only list the Debian packages that are missing (exit 1 when any are);
               installs and builds nothing
  -h, --help   this text
EOF
}

want_tests=0
check_only=0
for arg in "$@"; do
    case "$arg" in
    --tests) want_tests=1 ;;
    --check) check_only=1 ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        echo "setup.sh: unknown argument \"$arg\"" >&2
        usage >&2
        exit 2
        ;;
    esac
done

# Building: compilers, libraries, the picture generator's Qt, the text font's
# source and cutting tools (fonts-wqy-microhei, python3-fonttools, FreeType),
# the man page (help2man) and the Debian package (dpkg-shlibdeps in dpkg-dev, file).
packages=(cmake ninja-build g++ pkg-config
          libhidapi-dev libudev-dev liblz4-dev libfontconfig-dev libfreetype-dev python3-fonttools
          qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev fonts-wqy-microhei
          libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
          help2man dpkg-dev file)
if [ "$want_tests" = 1 ]; then
    # The Xvfb and Wayland sessions, the install checks and the fuzzers.
    packages+=(xvfb xauth xdotool imagemagick trayer weston qt6-wayland
               appstream desktop-file-utils lintian
               clang libclang-rt-14-dev clang-format)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "$check_only" = 1 ]; then
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Missing Debian packages: ${missing[*]}"
        exit 1
    fi
    echo "Every Debian package needed is installed"
    exit 0
fi

if [ "${#missing[@]}" -gt 0 ]; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "setup.sh: these Debian packages are missing: ${missing[*]}" >&2
            echo "Installing them needs root: run this script as root, or install sudo and run it again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
