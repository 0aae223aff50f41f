#!/usr/bin/env bash
# Runs setup.sh (path in $1) with a PATH that holds only stand-ins: dpkg-query
# answers from $FAKE_INSTALLED ("all" or "none"), id says a plain user, and
# apt-get, sudo and cmake only note that they were called.
set -u
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
for tool in bash dirname grep cat nproc env; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
stub() { # name, body
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
stub dpkg-query '[ "$FAKE_INSTALLED" = all ] && printf "install ok installed"; exit 0'
stub id 'echo 1000'
stub apt-get "echo \"apt-get \$*\" >>$work/calls; exit 0"
stub cmake "echo \"cmake \$*\" >>$work/calls; exit 0"

failures=0
run() { # expected exit code, installed, arguments...
    local expected=$1 installed=$2
    shift 2
    rm -f "$work/calls"
    FAKE_INSTALLED=$installed PATH=$bin "$bin/bash" "$setup" "$@" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAIL: setup.sh $* ($installed installed) exited $status, expected $expected"
        cat "$work/out" "$work/err"
        failures=$((failures + 1))
    fi
}
expect() { # file, text, what
    if ! grep -q -- "$2" "$work/$1"; then
        echo "FAIL: $3: \"$2\" not in its $1:"
        cat "$work/$1"
        failures=$((failures + 1))
    fi
}
nothing_called() { # what
    if [ -s "$work/calls" ]; then
        echo "FAIL: $1 ran:"
        cat "$work/calls"
        failures=$((failures + 1))
    fi
}

for typo in --test -t tests --tests=1; do
    run 2 all "$typo"
    expect err "unknown argument \"$typo\"" "$typo"
    expect err "Usage: scripts/setup.sh" "$typo"
    nothing_called "$typo"
done

run 0 none --help
expect out "Usage: scripts/setup.sh" "--help"
nothing_called "--help"

# A plain user without sudo is told what is missing and how to get it.
run 1 none
expect err "missing: cmake ninja-build" "no sudo"
expect err "help2man" "no sudo"
expect err "run this script as root, or install sudo" "no sudo"
nothing_called "no sudo"
run 1 none --tests
expect err "weston" "no sudo, --tests"

# With sudo there, the packages are installed through it.
stub sudo "echo \"sudo \$*\" >>$work/calls; exit 0"
run 0 none
expect calls "sudo apt-get update" "with sudo"
expect calls "apt-get install -y -qq --no-install-recommends cmake" "with sudo"
rm "$bin/sudo"

run 1 none --check --tests
expect out "Missing Debian packages: .*lintian" "--check"
nothing_called "--check"
run 0 all --check
expect out "Every Debian package needed is installed" "--check, all installed"
nothing_called "--check, all installed"

# Everything installed: no installing, the build with the test options.
run 0 all --tests
expect calls "cmake -S . -B build -G Ninja -DTR60_WERROR=ON" "--tests"
expect out "clang not found" "--tests"
if grep -q apt-get "$work/calls"; then
    echo "FAIL: apt-get ran with every package installed"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "setup.sh: every case as expected"
exit $((failures > 0))
