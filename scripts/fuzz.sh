#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build/fuzz, writes their seed corpora and runs each for
# a few seconds (FUZZ_SECONDS, default 3) on a copy of its seeds. Fails when a target does not build
# or a run finds a crash, a leak or a time-out. scripts/test.sh runs it after the tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root=$(valkor_root)
valkor_ensure_packages

jobs=$(nproc 2>/dev/null || echo 4)
seconds=${FUZZ_SECONDS:-3}
build="$root/build/fuzz"
mapfile -t targets < <(sed -n 's/^valkor_add_fuzzer(\([a-z0-9_]*\).*/\1/p' "$root/fuzz/CMakeLists.txt")

cmake -S "$root" -B "$build" -G Ninja -DVALKOR_FUZZ=ON -DVALKOR_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option
cmake --build "$build" --parallel "$jobs" --target fuzz_seeds "${targets[@]}"

rm -rf "$build/seeds" "$build/smoke"
"$build/fuzz/fuzz_seeds" "$build/seeds"
for target in "${targets[@]}"; do
    mkdir -p "$build/smoke/$target"
    if [ -d "$build/seeds/$target" ]; then
        cp "$build/seeds/$target"/* "$build/smoke/$target/"
    fi
done

# One line per target: its name and how its run ended; the log of a failed run is printed.
run_one() {
    local target=$1 build=$2 seconds=$3
    if "$build/fuzz/$target" "$build/smoke/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
           -timeout=20 -artifact_prefix="$build/smoke/$target-" > "$build/smoke/$target.log" 2>&1; then
        echo "fuzz: $target ok"
    else
        echo "fuzz: $target FAILED"
        tail -n 40 "$build/smoke/$target.log"
        return 1
    fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds"
