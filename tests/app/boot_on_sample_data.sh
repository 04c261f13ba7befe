#!/usr/bin/env bash
# Boots the program headless on freshly generated sample data: every step of the start-up loader is in
# the debug log, scene 2 is requested, frames go on until SIGINT ends the program with exit code 0.
# Without the file-name table the boot stops with a message on standard error and exit code 1.
# The program runs leak-checked (leak_check.sh).
set -u
program=$1
sampledata=$2
suppressions=$3
source "$(dirname "${BASH_SOURCE[0]}")/leak_check.sh"
leak_check "$suppressions"
work=$(mktemp -d)
trap 'kill -KILL "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT

"$sampledata" "$work/sample" || { echo "sampledata failed"; exit 1; }
mkdir -p "$work/data"

start() { # log-file
    # A program started in the background from a script inherits an ignored SIGINT; reset it.
    ( trap - INT; cd "$work/sample" && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VALKOR_LOG=1 \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" \
        "${leak_env[@]}" "$program" ) 2>"$1" &
    pid=$!
}

log="$work/boot.log"
start "$log"
for _ in $(seq 1 1200); do
    grep -q 'TLoadStaticData: step 14 scene 2 requested' "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
for step in 0 1 2 3 4 6 7 8 9 10 11 12 13 14; do
    if ! grep -q "TLoadStaticData: step $step " "$log"; then
        echo "step $step is not in the log:"; cat "$log"; exit 1
    fi
done
grep -q '(55 of 55 built, 0 refused)' "$log" || { echo "resident files missing:"; cat "$log"; exit 1; }
# Sound through SDL's dummy driver: the device opens and the six start banks register.
grep -q 'AudioOutput: device open' "$log" || { echo "no audio device:"; cat "$log"; exit 1; }
grep -q 'sound configuration loaded, 6 banks registered' "$log" || { echo "sound banks missing:"; cat "$log"; exit 1; }
grep 'TLoadStaticData: step 14' "$log"
# Frames go on after the boot.
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the program ended after the boot:"; cat "$log"; exit 1; }
kill -INT "$pid"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || { echo "SIGINT after the boot: exit code $status"; cat "$log"; exit 1; }
echo "booted to scene 2, ran on, exit code 0"

rm "$work/sample/GameData/Fnames/filename.bin"
log="$work/missing.log"
start "$log"
wait "$pid"
status=$?
pid=
if [ "$status" -ne 1 ] || ! grep -q '^valkor: cannot read GameData/Fnames/filename.bin' "$log" ||
    ! grep -q 'TLoadStaticData: cannot read GameData/Fnames/filename.bin; the boot stops' "$log" ||
    ! grep -q 'MessageBox \[OK\] .*: "cannot read GameData/Fnames/filename.bin in the working directory' "$log"; then
    echo "without the file-name table: exit code $status"; cat "$log"; exit 1
fi
echo "without the file-name table: message, message box and exit code 1"
