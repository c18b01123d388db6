#!/bin/sh
# Builds the editor and starts it; every argument goes to the program.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIB_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target nib -j2
exec "$root/build/app/nib" "$@"
