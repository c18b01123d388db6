#!/bin/sh
# Builds the benchmarks optimised, in their own build folder, and runs them all.
# Extra arguments go to every benchmark (e.g. --benchmark_filter=Replace).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIB_BUILD_TESTS=ON
cmake --build "$root/build-bench" -j2
export QT_QPA_PLATFORM=offscreen
for bench in $(find "$root/build-bench/bench" -type f -perm -u+x | sort); do
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
