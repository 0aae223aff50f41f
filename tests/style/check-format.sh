#!/usr/bin/env bash
# Every tracked C++ source follows .clang-format (the clang-format Debian ships).
# Prints the files that differ and fails when there are any.
set -u
cd "$(dirname "$0")/../.."
cf=$(command -v clang-format || command -v clang-format-14) || { echo "clang-format not found"; exit 1; }
if git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -path ./build-fuzz -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    "$cf" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ "${#bad[@]}" -gt 0 ]; then
    printf 'Not formatted as .clang-format says (run clang-format -i on them):\n'
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "${#files[@]} files follow .clang-format"
