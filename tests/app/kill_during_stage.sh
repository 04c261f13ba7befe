#!/usr/bin/env bash
# Kills the program with SIGKILL on mission 111's stage, at a random moment of its load's or its play's
# first seconds (KILL_DELAY_MS: that many ms after the stage's start), after the losing pad script has taken a new game of school 2
# through the hub's mission select. Nothing is saved while a stage plays, so the save folder after the
# kill is byte for byte what it was when the stage started: the new game's game save and the system save
# whole, no temporary left beside them. The next start finds the game save and refuses none.
set -u
program=$1
sampledata=$2
script=$3
work=$(mktemp -d)
trap 'kill -KILL "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT

"$sampledata" "$work/sample" || { echo "sampledata failed"; exit 1; }
folder="$work/data/Valkor Quilax Vorne OvDarel"
mkdir -p "$folder"
# The smallest screen: the software rasteriser draws the stage four times faster.
printf '[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=0\n' > "$folder/config.ini"

start() { # log-file [variable=value ...]
    local log=$1
    shift
    ( trap - INT; cd "$work/sample" && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" ASAN_OPTIONS=detect_leaks=0 "$@" "$program" ) 2>"$log" &
    pid=$!
}

wait_for() { # log-file pattern seconds
    local tries=$(($3 * 20))
    for _ in $(seq 1 "$tries"); do
        grep -q "$2" "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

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
