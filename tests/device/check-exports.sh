#!/bin/sh
# Compares what libTR60HWI.so exports with the list of its public interface.
#   check-exports.sh LIBRARY LIST            fails, showing the difference
#   check-exports.sh LIBRARY LIST --update   writes the library's exports to LIST
set -eu
library=$1
list=$2
exported=$(nm -D --defined-only "$library" | c++filt | cut -d' ' -f3- | LC_ALL=C sort -u)
if [ "${3:-}" = --update ]; then
    printf '%s\n' "$exported" >"$list"
    exit 0
fi
if ! difference=$(printf '%s\n' "$exported" | diff -u "$list" -); then
    echo "libTR60HWI.so exports other symbols than $list names"
    echo "(+ exported but not listed, - listed but not exported)."
    echo "A new part of the public interface goes into the list (--update);"
    echo "anything else loses its TR60HWI_EXPORT."
    printf '%s\n' "$difference"
    exit 1
fi
