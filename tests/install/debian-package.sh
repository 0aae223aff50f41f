#!/usr/bin/env bash
# Makes the Debian package of the build (argument 1) into a temporary folder
# and checks it: dependencies from dpkg-shlibdeps, the post-install script,
# and lintian without errors. Exit 77 (skipped) where dpkg-shlibdeps or
# lintian is missing.
set -u
build=$1
for tool in dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing (apt-get install dpkg-dev lintian): the package is not checked"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB"; exit 1; }
deb=$(ls "$work"/tr60_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no tr60_*.deb"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libhidapi-hidraw0 libudev1 qt6-qpa-plugins; do
    grep -q "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in xdg-utils hicolor-icon-theme; do
    grep -q "$package" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done
dpkg-deb -I "$deb" postinst | grep -q "udevadm control --reload-rules" || fail "no postinst that reloads udev"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/TR60 ./usr/lib/udev/rules.d/60-tr60.rules ./usr/share/doc/tr60/copyright; do
    grep -q " $file\$" <<<"$contents" || fail "$file is not in the package"
done
# Tags go to stdout; a note about running as root goes with them.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian reports errors: $(cat "$work/lintian.log")"
grep -q '^E:' "$work/lintian.log" && fail "lintian errors: $(grep '^E:' "$work/lintian.log")"
cat "$work/lintian.log"

[ "$failures" -eq 0 ] && echo "$(basename "$deb"): $depends"
exit $((failures > 0))
