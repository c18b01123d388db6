#!/bin/sh
# Builds everything, in its own build folder, and runs every test under CTest.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-tests" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIB_BUILD_TESTS=ON
cmake --build "$root/build-tests" -j2
cd "$root/build-tests"
exec ctest --output-on-failure -j2 --timeout 300
