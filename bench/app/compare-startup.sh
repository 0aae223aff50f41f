#!/usr/bin/env bash
# TR60 side by side with a bare shaped Qt window showing the same picture
# (tr60_bare_window), under one private Xvfb, on two cores:
#   bench/app/compare-startup.sh [BUILD_DIR] [ROUNDS] [SCALES]
# Each round starts the programs one after the other (which goes first
# rotates), at every scale factor of SCALES ("1 2" unless told; at 2 the
# bare window shows the sharp picture). For each program it prints the
# fastest and the median of the rounds, and TR60's over the bare window's.
# A third program, the bare window that also draws the main window's
# captions (--captions), shows what text alone costs; TR60 over it is
# printed too. The figures:
#   first paint  ms from just before exec to the end of the first paint,
#   resident     VmRSS (and PSS) in MB after the repaints below,
#   repaint      the median of 200 whole-window repaint() calls, in ms.
# Needs Xvfb (apt-get install xvfb).
set -euo pipefail
build=${1:-build}
rounds=${2:-7}
scales=${3:-1 2}
bitmaps="$build/resources/bitmaps"
for needed in "$build/bin/TR60" "$build/bin/tr60_bare_window" "$bitmaps/bitmap_101.png" "$bitmaps/bitmap_1101.png"; do
    [ -e "$needed" ] || { echo "compare-startup.sh: $needed is missing (build TR60 and tr60_bare_window)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

exec 3> >(cat > "$work/display")
# Large enough for the window at twice the size.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -noreset -nolisten tcp 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")" XDG_RUNTIME_DIR="$work/runtime"
export TR60_STARTUP_TRACE=1 TR60_REPAINT_ROUNDS=200

# run NAME SCALE COMMAND...: one start; appends "first-paint-ms rss-kB pss-kB repaint-ms" to $work/NAME-SCALE.
run() {
    local name=$1 scale=$2
    shift 2
    local start pid
    start=$(date +%s%3N)
    QT_SCALE_FACTOR=$scale taskset -c 0,1 "$@" 2>"$work/trace" &
    pid=$!
    for _ in $(seq 500); do grep -q "full repaint" "$work/trace" && break; sleep 0.02; done
    sleep 0.5
    local painted repaint rss pss
    painted=$(sed -n 's/.* at \([0-9]*\) ms since the epoch.*/\1/p' "$work/trace")
    repaint=$(sed -n 's/.*, \([0-9.]*\) ms median of.*/\1/p' "$work/trace")
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if [ -z "$painted" ] || [ -z "$repaint" ]; then
        echo "compare-startup.sh: $name at scale $scale reported nothing:" >&2
        cat "$work/trace" >&2
        exit 1
    fi
    echo "$((painted - start)) $rss $pss $repaint" >> "$work/$name-$scale"
}

for scale in $scales; do
    for round in $(seq "$rounds"); do
        order=(bare tr60 text)
        case $((round % 3)) in
        1) order=(tr60 text bare) ;;
        2) order=(text bare tr60) ;;
        esac
        for name in "${order[@]}"; do
            case $name in
            bare) run bare "$scale" "$build/bin/tr60_bare_window" "$bitmaps/bitmap_101.png" "$bitmaps/bitmap_1101.png" ;;
            text) run text "$scale" "$build/bin/tr60_bare_window" "$bitmaps/bitmap_101.png" "$bitmaps/bitmap_1101.png" --captions ;;
            tr60) run tr60 "$scale" "$build/bin/TR60" --simulate="$work/keyboard.txt" ;;
            esac
        done
    done
done

# stat FILE COLUMN: "min median" of one column.
stat() {
    cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR] = $1} END {printf "%s %s\n", v[1], v[int((NR + 1) / 2)]}'
}
for scale in $scales; do
    echo "scale $scale, $rounds rounds, fastest / median:"
    printf "  %-20s %-19s %-19s %-13s %-19s %s\n" "" "bare window" "TR60" "TR60 / bare" "bare + captions" "TR60 / bare + captions"
    for column in 1 2 3 4; do
        read -r bmin bmed < <(stat "$work/bare-$scale" "$column")
        read -r tmin tmed < <(stat "$work/tr60-$scale" "$column")
        read -r cmin cmed < <(stat "$work/text-$scale" "$column")
        awk -v c="$column" -v bmin="$bmin" -v bmed="$bmed" -v tmin="$tmin" -v tmed="$tmed" -v cmin="$cmin" -v cmed="$cmed" 'BEGIN {
            split("first paint (ms)|resident VmRSS (MB)|resident PSS (MB)|full repaint (ms)", what, "|")
            div = (c == 2 || c == 3) ? 1024 : 1
            printf "  %-20s %8.2f / %-8.2f %8.2f / %-8.2f %5.2f / %-5.2f %8.2f / %-8.2f %5.2f / %-5.2f\n", what[c],
                   bmin / div, bmed / div, tmin / div, tmed / div, tmin / bmin, tmed / bmed,
                   cmin / div, cmed / div, tmin / cmin, tmed / cmed
        }'
    done
done
