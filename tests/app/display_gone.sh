#!/usr/bin/env bash
# The program in a window on its own X server, which is then killed: Xlib ends the program through
# exit() from inside the event pump. It must end within seconds with code 1 and its one line, not hang
# in the window's teardown, and the next start must find no instance left running.
set -u
program=$1
sampledata=$2
source "$(dirname "${BASH_SOURCE[0]}")/program_home.sh"
command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb"; exit 77; }
program_home "$sampledata" 0

displayfile="$work/display"
Xvfb -displayfd 3 -screen 0 640x360x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill -KILL "${pid:-}" "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
[ -s "$displayfile" ] || { echo "Xvfb gave no display"; exit 1; }
display=":$(head -1 "$displayfile")"

log="$work/window.log"
start "$log" SDL_VIDEODRIVER=x11 DISPLAY="$display"
wait_for "$log" 'AppMain: running' 120 || { echo "the program did not start in the window"; tail -30 "$log"; exit 1; }
# A few frames on the screen, then the server goes.
sleep 2
kill -KILL "$xvfb"; wait "$xvfb" 2>/dev/null
for _ in $(seq 1 400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program still runs 20 s after its display went"; tail -30 "$log"; exit 1
fi
wait "$pid"; status=$?; pid=
if [ "$status" -ne 1 ] || ! grep -q 'AppMain: exit() called while running; ending at once' "$log"; then
    echo "the program ended with code $status:"; tail -30 "$log"; exit 1
fi

log="$work/next.log"
start "$log"
wait_for "$log" 'AppMain: running' 120 || { echo "the next start did not run"; tail -30 "$log"; exit 1; }
kill -INT "$pid"; wait "$pid"; status=$?; pid=
[ "$status" -eq 0 ] || { echo "the next start ended with code $status"; tail -30 "$log"; exit 1; }
echo "the display went: the program ended at once with code 1, and the next start ran"
