#!/usr/bin/env bash
# Quits the program while the boot's resident batch is being read and built, five times in a row: the
# loader threads must stop before the records and the file cache are freed. Under AddressSanitizer a
# use after free ends the program with a report and a non-zero exit code.
set -u
program=$1
sampledata=$2
source "$(dirname "${BASH_SOURCE[0]}")/leak_check.sh"
leak_check "$3"
work=$(mktemp -d)
trap 'kill -KILL "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
"$sampledata" "$work/sample" || { echo "sampledata failed"; exit 1; }

for round in 1 2 3 4 5; do
    log="$work/round-$round.log"
    rm -rf "$work/data"
    mkdir -p "$work/data"
    ( trap - INT; cd "$work/sample" && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" "${leak_env[@]}" "$program" ) 2>"$log" &
    pid=$!
    for _ in $(seq 1 1200); do
        grep -q 'TLoadStaticData: step 6 ' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    grep -q 'TLoadStaticData: step 6 ' "$log" || { echo "round $round: the batch did not start"; cat "$log"; exit 1; }
    kill -INT "$pid"
    wait "$pid"
    status=$?
    pid=
    if [ "$status" -ne 0 ] || grep -q 'ERROR: AddressSanitizer' "$log"; then
        echo "round $round: exit code $status"; cat "$log"; exit 1
    fi
    if grep -q 'step 7 ' "$log"; then
        echo "round $round: quit after the batch had ended"
    else
        echo "round $round: quit during the batch, exit code 0"
    fi
done
