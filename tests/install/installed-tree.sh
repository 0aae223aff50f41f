#!/usr/bin/env bash
# Installs the build (argument 1) into a temporary DESTDIR, moves the tree
# elsewhere and runs it from there: tr60ctl on the simulated keyboard, then
# TR60 under a private Xvfb until its window shows, and its help element
# opens the installed guide. Exit 77 (skipped) when
# Xvfb or xdotool is missing, after every other check.
set -u
build=$1
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

DESTDIR=$work/stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
# Anywhere: nothing may point back at the prefix or the build.
mv "$work/stage/usr" "$work/tree"
tree=$work/tree

for file in bin/TR60 bin/tr60ctl lib/tr60/libTR60HWI.so.1 lib/tr60/libTR60RES.so \
    lib/udev/rules.d/60-tr60.rules share/applications/org.tr60.TR60.desktop \
    share/metainfo/org.tr60.TR60.metainfo.xml share/man/man1/tr60ctl.1.gz share/man/man1/TR60.1.gz \
    share/doc/tr60/copyright share/doc/tr60/changelog.gz share/doc/tr60/examples/61-tr60-recording.rules \
    share/doc/tr60/en-US/index.html share/doc/tr60/zh-CN/index.html share/doc/tr60/guide.css \
    share/doc/tr60/images/main-window-en-US.png share/doc/tr60/images/main-window-zh-CN.png; do
    [ -e "$tree/$file" ] || fail "$file is not installed"
done
# Every picture and page the guide links to is installed with it.
for page in "$tree"/share/doc/tr60/*/index.html; do
    for target in $(grep -o '\(src\|href\)="[^"#:]*"' "$page" | sed 's/.*="\(.*\)"/\1/'); do
        [ -f "$(dirname "$page")/$target" ] || fail "${page#"$tree"/} links to $target, which is not installed"
    done
done
for size in 16 22 24 32 48 64 128 256; do
    icon=$tree/share/icons/hicolor/${size}x${size}/apps/tr60.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}-pixel icon"
    elif command -v identify >/dev/null && [ "$(identify -format '%wx%h' "$icon")" != "${size}x${size}" ]; then
        fail "the ${size}-pixel icon is $(identify -format '%wx%h' "$icon")"
    fi
done
for program in TR60 tr60ctl; do
    runpath=$(readelf -d "$tree/bin/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../lib/tr60' ] || fail "bin/$program has the run path \"$runpath\""
done
zcat "$tree/share/man/man1/tr60ctl.1.gz" | grep -q 'write\\-colours' || fail "the tr60ctl man page lacks its commands"

desktop=$tree/share/applications/org.tr60.TR60.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
else
    echo "desktop-file-validate is missing (apt-get install desktop-file-utils): not checked"
fi
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$tree/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "Icon=$icon_name is not installed"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$tree/bin/$exec_name" ] || fail "Exec=$exec_name is not installed"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$tree/share/metainfo/org.tr60.TR60.metainfo.xml" ||
        fail "appstreamcli refuses the metainfo file"
else
    echo "appstreamcli is missing (apt-get install appstream): not checked"
fi

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset LD_LIBRARY_PATH TR60_SIMULATE TR60_TRACE
version=$("$tree/bin/tr60ctl" --simulate="$work/keyboard.txt" version 2>&1) ||
    fail "tr60ctl --simulate version: $version"
[ "$version" = "TR60 V1.0.5 SIM" ] || fail "tr60ctl --simulate version printed \"$version\""

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool is missing (apt-get install xvfb xdotool): the desktop program was not started"
    [ "$failures" -eq 0 ] && exit 77
    exit 1
fi
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=:$(head -1 "$work/display")
[ "$DISPLAY" != ":" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
# The desktop's document handler is a stand-in that notes what it was asked to open.
mkdir "$work/handler"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/handler/xdg-open"
chmod +x "$work/handler/xdg-open"
PATH=$work/handler:$PATH QT_QPA_PLATFORM=xcb "$tree/bin/TR60" --simulate="$work/keyboard.txt" >"$work/TR60.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1)
    [ -n "$window" ] || ! kill -0 "$program_pid" 2>/dev/null && break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "the installed TR60 showed no window: $(cat "$work/TR60.log")"
else
    maps=$(cat "/proc/$program_pid/maps")
    for library in libTR60HWI.so.1.0.5 libTR60RES.so; do
        grep -q "$tree/lib/tr60/$library" <<<"$maps" || fail "TR60 did not load $library from the installed tree"
    done
    # A desktop on X11 ties the window to its menu entry (and its icon) by WM_CLASS.
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
    xdotool search --onlyvisible --classname "^${wm_class:-none}\$" 2>/dev/null | grep -qx "$window" ||
        fail "the window's WM_CLASS is not the desktop entry's StartupWMClass=$wm_class"
    # "?" lies at (940, 20)..(965, 50); without a window manager focus follows the pointer.
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 952)) $((Y + 35))
    sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do
        [ -s "$work/opened" ] && break
        sleep 0.1
    done
    expected="file://$tree/share/doc/tr60/zh-CN/index.html"
    [ "$(head -1 "$work/opened" 2>/dev/null)" = "$expected" ] ||
        fail "help opened \"$(cat "$work/opened" 2>/dev/null)\", not $expected"
fi
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=""

[ "$failures" -eq 0 ] && echo "the installed tree works from $tree"
exit $((failures > 0))
