#!/usr/bin/env bash
# Builds Release in build/release, writes the sample data to build/sample/ and runs the game there.
# Arguments NAME=VALUE are put in the program's environment (e.g. scripts/run.sh VALKOR_LOG=1).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root=$(valkor_root)

for assignment in "$@"; do
    if [[ ! "$assignment" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; then
        echo "run.sh: '$assignment' is not NAME=VALUE; arguments only set the program's environment" >&2
        exit 2
    fi
done

valkor_ensure_packages
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALKOR_TESTS=OFF
cmake --build "$root/build/release" --parallel "$jobs" --target valkor sampledata

sample="$root/build/sample"
generator="$root/build/release/tools/sampledata/sampledata"
# The data is all in the generator: it is written again only when the generator changed.
stamp="$sample/.generator-sha256"
checksum=$(sha256sum "$generator" | cut -d' ' -f1)
if [ -d "$sample/GameData" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$checksum" ]; then
    echo "run.sh: sample data up to date"
else
    rm -f "$stamp"
    started=$(date +%s%N)
    "$generator" "$sample"
    echo "$checksum" >"$stamp"
    count=$(find "$sample/GameData" -type f | wc -l)
    elapsed=$((($(date +%s%N) - started) / 1000000))
    echo "run.sh: wrote $count sample files in $((elapsed / 1000)).$(printf '%03d' $((elapsed % 1000))) s"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display; running headless (offscreen video, debug log on standard error)" >&2
    export SDL_VIDEODRIVER=offscreen VALKOR_LOG=1
fi
for assignment in "$@"; do
    export "${assignment?}"
done
cd "$sample"
exec "$root/build/release/app/valkor"
