#!/usr/bin/env bash
# Starts the program headless, waits until its loop runs, signals it and expects exit code 0.
# The program runs leak-checked (leak_check.sh).
set -u
program=$1
suppressions=$2
source "$(dirname "${BASH_SOURCE[0]}")/leak_check.sh"
leak_check "$suppressions"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program stops at once without its data: give it the sample data when the writer is named.
if [ -n "${3:-}" ]; then
    "$3" "$work" || exit 1
fi

for signal in INT TERM; do
    log="$work/log-$signal"
    # A program started in the background from a script inherits an ignored SIGINT; reset it.
    ( trap - INT; cd "$work" && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" \
        "${leak_env[@]}" "$program" ) 2>"$log" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q 'AppMain: running' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q 'AppMain: running' "$log"; then
        echo "program did not reach its loop:"; cat "$log"; kill -KILL "$pid" 2>/dev/null; exit 1
    fi
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "SIG$signal: exit code $status"; cat "$log"; exit 1
    fi
    echo "SIG$signal: exit code 0"
done
