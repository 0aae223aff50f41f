#!/usr/bin/env bash
# Every test ctest knows has a name that stays the same from build to build:
# no printed parameter values (memory dumps such as "56-byte object <91-69 …>").
set -u
listing=$(ctest --test-dir "$1" -N) || { echo "ctest -N failed"; exit 1; }
unstable=$(grep -E '^ *Test +#[0-9]+:' <<<"$listing" | grep -E 'GetParam|-byte object|#.*#')
if [ -n "$unstable" ]; then
    echo "Test names that carry parameter values (give the suite a name generator):"
    echo "$unstable"
    exit 1
fi
echo "$(grep -cE '^ *Test +#[0-9]+:' <<<"$listing") test names, none with a parameter value"
