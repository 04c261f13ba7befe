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
for _ in $(seq 1 6000); do
    grep -q 'AppMain: running' "$work/first.log" 2>/dev/null && break
    sleep 0.01
done
# Without game data the first program quits a few frames later; held stopped, it keeps its lock
# however slowly the second one starts on a loaded machine.
kill -STOP "$first"
( run "$work/second.log" "$work/data" )
status=$?
kill -TERM "$first"; kill -CONT "$first"; wait "$first"
if [ "$status" -ne 1 ] || ! grep -q 'Already running\.' "$work/second.log"; then
    echo "second start: exit code $status"; cat "$work/second.log"; exit 1
fi
echo "second start: \"Already running.\", exit code 1"
