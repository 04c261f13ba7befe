#!/usr/bin/env bash
# Kills the program with SIGKILL at random moments of its start-up, KILL_ROUNDS times (default 8) in
# one data home: the settings and the system save are written there while it starts. After every kill
# `config.ini` still holds the window size the player chose and the system save is absent or whole;
# a last start runs to the title's request, removes every temporary the kills left (one log line
# each), refuses no save it finds and ends with exit code 0 on SIGINT.
set -u
program=$1
sampledata=$2
rounds=${KILL_ROUNDS:-8}
source "$(dirname "${BASH_SOURCE[0]}")/program_home.sh"
program_home "$sampledata" 2

check_files() { # round
    local config="$folder/config.ini"
    if [ ! -s "$config" ] || ! grep -q '^screen_size=2$' "$config" || ! grep -q '^language_type=' "$config"; then
        echo "round $1: config.ini lost the window size:"; cat "$config" 2>/dev/null; exit 1
    fi
    for save in "$folder"/sysdata*.dat "$folder"/savedata*.dat; do
        [ -e "$save" ] || continue
        size=$(stat -c %s "$save")
        if [ "$size" -ne 36864 ] && [ "$size" -ne 1081344 ]; then
            echo "round $1: $save has $size bytes, a partial save"; exit 1
        fi
    done
}

# The first start, to the system save it creates, gives the time the kills spread over.
log="$work/first.log"
began=$(date +%s%N)
start "$log"
wait_for "$log" 'sysdata000.dat \] SaveComplete' 120 || { echo "the first start saved nothing"; cat "$log"; exit 1; }
span_ms=$(( ($(date +%s%N) - began) / 1000000 ))
kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
check_files first

for round in $(seq 1 "$rounds"); do
    log="$work/round-$round.log"
    start "$log"
    delay_ms=$(( RANDOM % span_ms ))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
    check_files "$round (killed at $delay_ms ms of $span_ms)"
done

left=$(find "$work/data" -name '*.tmp??????' | wc -l)
log="$work/last.log"
start "$log"
wait_for "$log" 'TLoadStaticData: step 14 scene 2 requested' 120 || { echo "the last start did not finish"; cat "$log"; exit 1; }
kill -INT "$pid"; wait "$pid"; status=$?; pid=
check_files last
removed=$(grep -c 'RemoveStaleTemporaries: removed' "$log")
if [ "$status" -ne 0 ] || [ "$(find "$work/data" -name '*.tmp??????' | wc -l)" -ne 0 ] || [ "$removed" -ne "$left" ]; then
    echo "the last start: exit code $status, $left temporaries before, $removed removed:"; cat "$log"; exit 1
fi
if grep 'CPcSaveSystem::Load: ' "$log" | grep -vq 'cannot open'; then
    echo "the last start refused a save the kills left:"; grep 'CPcSaveSystem' "$log"; exit 1
fi
echo "$rounds kills over $span_ms ms of start-up: config.ini whole each time, $left temporaries removed by the next start"
