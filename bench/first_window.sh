#!/bin/sh
# first_window.sh PROGRAM [TEXT] [RUNS]: how long the program takes from its start to its first
# visible window, on a private X server (xvfb-run), in a fresh folder. With TEXT, the program
# is first started once with TEXT as its argument and ended with SIGTERM, which saves it as the
# editor text that later starts read back. Prints each run's milliseconds and the median of
# RUNS (default 5). The build's program is portable: it keeps its files in the folder it starts
# in. Needs xdotool; asking X for the window every 10 ms adds up to about 10 ms.
set -eu
program=$(realpath "$1")
text=${2:+$(realpath "$2")}
runs=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export HOME="$dir" XDG_DATA_HOME="$dir/share" XDG_RUNTIME_DIR="$dir"
export ZL_PROGRAM="$program" ZL_TEXT="$text" ZL_RUNS="$runs"
xvfb-run -a sh -c '
    set -eu
    # Asked every 10 ms: "search --sync" asks only every half second.
    window() {
        until xdotool search --onlyvisible --name Зорколист >/dev/null 2>&1; do
            kill -0 $p 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
            sleep 0.01
        done
    }
    if [ -n "$ZL_TEXT" ]; then
        "$ZL_PROGRAM" "$ZL_TEXT" >/dev/null 2>>errors &
        p=$!
        window
        sleep 4 # the load runs off the GUI thread
        kill -TERM $p
        wait $p || true
        [ -s LastEdit ] || { echo "no LastEdit was saved" >&2; exit 1; }
    fi
    i=0
    while [ $i -lt "$ZL_RUNS" ]; do
        start=$(date +%s%N)
        "$ZL_PROGRAM" >/dev/null 2>>errors &
        p=$!
        window
        end=$(date +%s%N)
        echo $(( (end - start) / 1000000 ))
        sleep 1
        kill -TERM $p
        wait $p || true
        i=$((i + 1))
    done
' >"$dir/ms" || { cat errors >&2; exit 1; }
sort -n "$dir/ms" | awk -v what="${2:-no text}" '
    { ms[NR] = $1; all = all " " $1 }
    END { printf "first window, %s: median %d ms (runs:%s)\n", what, ms[int((NR + 1) / 2)], all }'
