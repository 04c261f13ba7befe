# Sourced by the program's shell tests. `program_home SAMPLEDATA SCREEN_SIZE` makes a data home: the
# sample data generated into $work/sample, the settings folder $folder holding a config.ini with that
# window size, all removed on exit (with the program, when one still runs). `start LOG [VAR=VALUE ...]`
# runs $program headless there with its debug log in LOG and its id in $pid; `wait_for LOG PATTERN
# SECONDS` waits until the log holds PATTERN, false when the program ended or the time ran out first.
program_home() { # sampledata screen-size
    work=$(mktemp -d)
    trap 'kill -KILL "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
    "$1" "$work/sample" || { echo "sampledata failed"; exit 1; }
    folder="$work/data/Valkor Quilax Vorne OvDarel"
    mkdir -p "$folder"
    printf '[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=%d\n' "$2" \
        > "$folder/config.ini"
}

start() { # log-file [variable=value ...]
    local log=$1
    shift
    # A program started in the background from a script inherits an ignored SIGINT; reset it.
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
