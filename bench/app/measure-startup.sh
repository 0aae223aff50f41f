#!/usr/bin/env bash
# Start-up figures of TR60 under a private Xvfb on two cores:
#   bench/app/measure-startup.sh [BUILD_DIR] [RUNS]
# For each run: milliseconds from just before exec to the end of the main
# window's first paint (TR60_STARTUP_TRACE), and the resident memory one
# second later; the processor time up to that paint shows what the start
# costs when other work shares the two cores. Needs Xvfb (apt-get install xvfb).
set -euo pipefail
build=${1:-build}
runs=${2:-10}
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

exec 3> >(cat > "$work/display")
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")" XDG_RUNTIME_DIR="$work/runtime" TR60_STARTUP_TRACE=1

for run in $(seq "$runs"); do
    start=$(date +%s%3N)
    taskset -c 0,1 "$build/bin/TR60" --simulate="$work/keyboard.txt" 2>"$work/trace" &
    pid=$!
    for _ in $(seq 200); do grep -q "first paint" "$work/trace" && break; sleep 0.02; done
    sleep 1
    painted=$(sed -n 's/.* at \([0-9]*\) ms since the epoch.*/\1/p' "$work/trace")
    cpu=$(sed -n 's/.*, \([0-9.]*\) ms of processor time.*/\1/p' "$work/trace")
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    echo "run $run: first paint $((painted - start)) ms after exec ($cpu ms processor time), resident $((rss / 1024)) MB"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
