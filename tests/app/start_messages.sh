#!/usr/bin/env bash
# The start-up messages: a game service that cannot start ends the program with "Failed to start game."
# and exit code 1; a second start while the first runs ends with "Already running." and 1; without game
# data and without the debug log, standard error holds the one line that says so. Every start runs
# leak-checked (leak_check.sh).
set -u
program=$1
suppressions=$2
source "$(dirname "${BASH_SOURCE[0]}")/leak_check.sh"
leak_check "$suppressions"
work=$(mktemp -d)
trap 'kill -KILL "${first:-}" 2>/dev/null; rm -rf "$work"' EXIT

# Every start is bounded, so a program that does not end fails its step by name, with its log, well
# inside the test's time-out.
limit=45
run() { # log-file data-home [timeout]; `exec` so that a run in the background is the program itself
    exec ${3:+timeout -k 5 "$3"} env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$2" XDG_RUNTIME_DIR="$work/runtime" "${leak_env[@]}" "$program" 2>"$1"
}
hung() { # step log-file status: a status of the time-out fails the step
    if [ "$3" -eq 124 ] || [ "$3" -eq 137 ]; then
        echo "$1: the program did not end within $limit s"; cat "$2"; exit 1
    fi
}
cd "$work" || exit 1
mkdir -p "$work/runtime" "$work/data"

# The service keeps its store below the user's data folder; a regular file there makes it fail.
touch "$work/not-a-folder"
( run "$work/failed.log" "$work/not-a-folder" "$limit" )
status=$?
hung "service failure" "$work/failed.log" "$status"
if [ "$status" -ne 1 ] || ! grep -q 'Failed to start game\.' "$work/failed.log"; then
    echo "service failure: exit code $status"; cat "$work/failed.log"; exit 1
fi
echo "service failure: \"Failed to start game.\", exit code 1"

( run "$work/first.log" "$work/data" ) &
first=$!
for _ in $(seq 1 6000); do
    grep -q 'AppMain: running' "$work/first.log" 2>/dev/null && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.01
done
# Without game data the first program quits a few frames later; held stopped, it keeps its lock
# however slowly the second one starts on a loaded machine.
kill -STOP "$first"
if ! grep -q 'AppMain: running' "$work/first.log"; then
    echo "the first program did not reach its loop:"; cat "$work/first.log"; exit 1
fi
( run "$work/second.log" "$work/data" "$limit" )
status=$?
kill -TERM "$first"; kill -CONT "$first"
for _ in $(seq 1 $((limit * 10))); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$first" 2>/dev/null && hung "the first program after SIGTERM" "$work/first.log" 124
wait "$first"
hung "second start" "$work/second.log" "$status"
if [ "$status" -ne 1 ] || ! grep -q 'Already running\.' "$work/second.log"; then
    echo "second start: exit code $status"; cat "$work/second.log"; exit 1
fi
echo "second start: \"Already running.\", exit code 1"

( exec timeout -k 5 "$limit" env SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" "${leak_env[@]}" LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
    "$program" 2>"$work/quiet.log" )
status=$?
hung "without game data" "$work/quiet.log" "$status"
if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/quiet.log")" -ne 1 ] ||
    ! grep -q '^valkor: cannot read GameData/Fnames/filename.bin' "$work/quiet.log"; then
    echo "without game data: exit code $status, standard error:"; cat "$work/quiet.log"; exit 1
fi
echo "without game data: one line on standard error, exit code 1"
