#!/usr/bin/env bash
# The two start-up messages: a game service that cannot start ends the program with "Failed to start
# game." and exit code 1; a second start while the first runs ends with "Already running." and 1.
set -u
program=$1
suppressions=$2
work=$(mktemp -d)
trap 'kill -KILL "${first:-}" 2>/dev/null; rm -rf "$work"' EXIT

run() { # log-file data-home; `exec` so that a run in the background is the program itself
    exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$2" XDG_RUNTIME_DIR="$work/runtime" \
        ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS="suppressions=$suppressions" "$program" 2>"$1"
}
cd "$work" || exit 1
mkdir -p "$work/runtime" "$work/data"

# The service keeps its store below the user's data folder; a regular file there makes it fail.
touch "$work/not-a-folder"
( run "$work/failed.log" "$work/not-a-folder" )
status=$?
if [ "$status" -ne 1 ] || ! grep -q 'Failed to start game\.' "$work/failed.log"; then
    echo "service failure: exit code $status"; cat "$work/failed.log"; exit 1
fi
echo "service failure: \"Failed to start game.\", exit code 1"

( run "$work/first.log" "$work/data" ) &
first=$!
for _ in $(seq 1 600); do
    grep -q 'AppMain: running' "$work/first.log" 2>/dev/null && break
    sleep 0.1
done
( run "$work/second.log" "$work/data" )
status=$?
kill -TERM "$first"; wait "$first"
if [ "$status" -ne 1 ] || ! grep -q 'Already running\.' "$work/second.log"; then
    echo "second start: exit code $status"; cat "$work/second.log"; exit 1
fi
echo "second start: \"Already running.\", exit code 1"
