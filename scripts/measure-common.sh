# measure-common.sh: what measure-charts.sh and measure-levels.sh share, sourced by both: the
# --style option, the checks for the spectrail binary and the tools, a scratch folder removed on
# exit, and the loop that measures MEASURE_JOBS songs at once, each under a file name of its own.
# The caller sets MEASURE_NAME (its name in messages) and defines measure_song SONG NAME.
# Leaves out what each script measures and how it prints it.

# Sets STYLE to () or (--style S) from the script's first arguments and STYLE_SHIFT to how many
# of them it took: the caller shifts them off.
measure_style() {
    STYLE=()
    STYLE_SHIFT=0
    if [ "${1:-}" = "--style" ]; then
        [ "$#" -ge 2 ] || { echo "$MEASURE_NAME: --style needs classic or tuned" >&2; exit 2; }
        STYLE=(--style "$2")
        STYLE_SHIFT=2
    fi
}

measure_need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$MEASURE_NAME: $tool is missing" >&2; exit 1; }
    done
}

measure_need_binary() {
    [ -x "$1" ] || { echo "$MEASURE_NAME: no spectrail binary at $1 (build it first)" >&2; exit 1; }
}

# WORK: a scratch folder, removed when the script ends.
measure_workdir() {
    WORK="$(mktemp -d)"
    trap 'rm -rf "$WORK"' EXIT
}

# Runs measure_song for every song, MEASURE_JOBS at once (default 6: the machine's cores are
# shared), and fills NAMES with the file name each was measured under; two songs of the same
# file name still get names of their own. Exits when a song cannot be read or measured.
measure_all() {
    local song name pid failed=0
    local pids=()
    local jobs="${MEASURE_JOBS:-6}"
    NAMES=()
    for song in "$@"; do
        [ -r "$song" ] || { echo "$MEASURE_NAME: cannot read $song" >&2; exit 1; }
        name="$(basename "${song%.*}")"
        [[ " ${NAMES[*]} " == *" $name "* ]] && name="$name-${#NAMES[@]}"
        NAMES+=("$name")
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
        measure_song "$song" "$name" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || failed=1
    done
    [ "$failed" = 0 ] || { echo "$MEASURE_NAME: could not measure every song" >&2; exit 1; }
}
