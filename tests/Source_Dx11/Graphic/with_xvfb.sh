#!/usr/bin/env bash
# Runs a test program against a private Xvfb display; exit code 77 (skipped) when Xvfb is not installed.
set -u
program=$1
shift
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed; skipping"
    exit 77
fi
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
fi
display=":$(head -n1 "$work/display")"
VALKOR_TEST_DISPLAY="$display" "$program" "$@"
