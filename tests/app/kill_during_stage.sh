#!/usr/bin/env bash
# Kills the program with SIGKILL on mission 111's stage, at a random moment of the first seconds of its
# load or of its play (KILL_DELAY_MS: that many ms after the stage's start), after the losing pad script
# has taken a new game of school 2 through the hub's mission select. Nothing is saved while a stage
# plays, so the save folder after the kill is byte for byte what it was when the stage started: the new
# game's game save and the system save whole, no temporary left beside them. The next start finds the
# game save and refuses none.
set -u
program=$1
sampledata=$2
script=$3
source "$(dirname "${BASH_SOURCE[0]}")/program_home.sh"
# The smallest screen: the software rasteriser draws the stage four times faster.
program_home "$sampledata" 0

log="$work/stage.log"
start "$log" VALKOR_PAD_SCRIPT="$script"
wait_for "$log" 'TControl: scene 12 ' 240 || { echo "the script did not reach the stage"; tail -50 "$log"; exit 1; }
began=$(date +%s%N)
cp -a "$folder" "$work/before"
ls "$work/before"/savedata001.dat >/dev/null 2>&1 || { echo "no game save before the stage"; ls -l "$work/before"; exit 1; }
# Half the runs are killed in the load's first seconds, half in play's.
if [ -z "${KILL_DELAY_MS:-}" ] && [ $((RANDOM % 2)) -eq 1 ]; then
    wait_for "$log" 'CGameActionScene::SetPhase 5' 240 || { echo "the stage did not begin play"; tail -50 "$log"; exit 1; }
    began=$(date +%s%N)
fi
delay_ms=${KILL_DELAY_MS:-$((RANDOM % 5000))}
target=$((began + delay_ms * 1000000))
while [ "$(date +%s%N)" -lt "$target" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended on the stage"; tail -50 "$log"; exit 1; }
    sleep 0.05
done
kill -KILL "$pid"; wait "$pid" 2>/dev/null; pid=
if grep -q 'TControl: scene 16 \|CGameActionScene::SetPhase [78]' "$log"; then
    echo "the stage had ended before the kill at $delay_ms ms"; exit 1
fi
moment="the load"
grep -q 'CGameActionScene::SetPhase 5' "$log" && moment="play"
if ! diff -r "$work/before" "$folder"; then
    echo "the kill in $moment changed the save folder"; exit 1
fi

log="$work/next.log"
start "$log"
wait_for "$log" 'TLoadStaticData: step 14 scene 2 requested' 240 || { echo "the next start did not finish"; tail -50 "$log"; exit 1; }
kill -INT "$pid"; wait "$pid"; status=$?; pid=
if [ "$status" -ne 0 ] || grep 'CPcSaveSystem::Load: ' "$log" | grep -vq 'cannot open'; then
    echo "the next start: exit code $status"; grep 'CPcSaveSystem' "$log"; exit 1
fi
echo "killed in $moment ($delay_ms ms after its start): the save folder is byte for byte the one the stage started with"
