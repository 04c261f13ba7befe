#!/usr/bin/env bash
# Builds the Debug configuration with AddressSanitizer and UBSan in build/test and runs every test,
# then the fuzz targets' short runs (scripts/fuzz.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root=$(valkor_root)
valkor_ensure_packages

jobs=$(nproc 2>/dev/null || echo 4)
# Line tables only: sanitizer reports keep their file and line, and the tree fits a CI machine's disk
# (full debug information made it over 20 GB).
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVALKOR_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$root/build/test" --parallel "$jobs"

(cd "$root/build/test" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
# The readers' fuzz targets build with clang and run briefly on their seeds, so they cannot rot.
exec "$root/scripts/fuzz.sh"
