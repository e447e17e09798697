#!/bin/sh
# book_start.sh BUILD[,BUILD...] TEXT [ROUNDS] [SECONDS]: every way a person opens a large text,
# each started as a process on its own private X server (xvfb-run) in a fresh home and state folder,
# beside fbreader opening the same file, ROUNDS (default 3) interleaved rounds; prints each path's
# median time until the screen last changed (the text shown and settled) and its median peak
# resident memory, with fbreader's and the ratios. BUILD is a build folder (its app/zorkolist and
# bench/zl_screen_settle are used); each run is watched for SECONDS (default 8) and then killed. The
# paths: the text as the program's argument; "LastEdit" as the program saved it; the text handed to
# a program already running (a second start with the file, loaded as "Загрузить из файла" loads it;
# timed from that second start, the running program's peak memory); each with the saved session's
# editor shown and hidden. The saved files come from one start with TEXT ended by SIGTERM, its
# "ZLData" then given the editor's flag and "Помнить чтение, редактор, музыку". Several builds,
# separated by commas (a change and the code before it), are measured in the same rounds, in turn,
# each path's lines named after its build's folder (or its place in the list, when two folders share
# a name); the saved files come from the first. A run in which the screen did not change at all (the
# text handed to a program whose editor is hidden, loaded before its progress window would show)
# counts as -1 ms; a path whose median is that prints "no change".
set -eu
builds=$(for b in $(echo "$1" | tr ',' ' '); do realpath "$b"; done)
text=$(realpath "$2")
rounds=${3:-3}
seconds=${4:-8}
set -- $builds
[ $# -gt 1 ] && several=1 || several=
# Several builds are named by their folder's name, or by their place in the list when two
# folders share a name (such as two "build" folders).
names=$(for b in $builds; do basename "$b"; done)
[ "$(echo "$names" | sort -u | wc -l)" -eq "$#" ] && byName=1 || byName=
useBuild() {
    program=$1/app/zorkolist
    settle=$1/bench/zl_screen_settle
    label=
    [ -z "$several" ] || label="$(basename "$1"):"
    [ -z "$several" ] || [ -n "$byName" ] || label="$(echo "$builds" | grep -n -x -F "$1" | cut -d: -f1):"
}
useBuild "$1"
command -v fbreader >/dev/null || { echo "fbreader is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh home and state folder in $work/run.
fresh() {
    rm -rf "$work/run"
    mkdir -p "$work/run"
}

# Runs "$@" in the fresh folder as home, on a private X server.
inRun() {
    (cd "$work/run" && HOME="$work/run" XDG_DATA_HOME="$work/run/share" \
        XDG_CONFIG_HOME="$work/run/config" XDG_CACHE_HOME="$work/run/cache" \
        XDG_RUNTIME_DIR="$work/run" ZL_PROGRAM="$program" ZL_SETTLE="$settle" \
        ZL_SECONDS="$seconds" ZL_TEXT="$text" xvfb-run -a "$@")
}

# The saved session: "ZLData" and "LastEdit" as the program writes them at its end.
fresh
inRun sh -c '"$ZL_PROGRAM" "$ZL_TEXT" >/dev/null 2>&1 & p=$!; sleep "$ZL_SECONDS"; kill -TERM $p; wait $p || true'
[ -s "$work/run/LastEdit" ] && [ -s "$work/run/ZLData" ] || { echo "no session was saved" >&2; exit 1; }
mkdir "$work/saved"
cp "$work/run/LastEdit" "$work/saved/LastEdit"
# Byte 20: the editor was shown; byte 32: "Помнить чтение, редактор, музыку".
for shown in 0 1; do
    cp "$work/run/ZLData" "$work/saved/ZLData.$shown"
    printf "\\00$shown" | dd of="$work/saved/ZLData.$shown" bs=1 seek=20 conv=notrunc 2>/dev/null
    printf '\001' | dd of="$work/saved/ZLData.$shown" bs=1 seek=32 conv=notrunc 2>/dev/null
done

# One run of path $1 with the editor's flag $2; appends "path time KB" to $work/results.
measure() {
    path=$1
    shown=$2
    fresh
    [ "$path" = fbreader ] || cp "$work/saved/ZLData.$shown" "$work/run/ZLData"
    case $path in
    fbreader) inRun "$settle" "$seconds" fbreader "$text" ;;
    argument) inRun "$settle" "$seconds" "$program" "$text" ;;
    lastedit)
        cp "$work/saved/LastEdit" "$work/run/LastEdit"
        inRun "$settle" "$seconds" "$program"
        ;;
    handed)
        inRun sh -c '"$ZL_PROGRAM" >/dev/null 2>&1 & p=$!; sleep 2
            "$ZL_SETTLE" "$ZL_SECONDS" "$ZL_PROGRAM" "$ZL_TEXT" 2>/dev/null | sed "s/ peak .*//"
            echo "peak $(sed -n "s/^VmHWM:[^0-9]*\([0-9]*\).*/\1/p" /proc/$p/status)"
            kill -9 $p' | tr '\n' ' '
        echo
        ;;
    esac >"$work/one" 2>/dev/null || true
    name=$path
    [ "$path" = fbreader ] || name="$label$path.$shown"
    sed -n "s/^settled \(-*[0-9]*\) first -*[0-9]* *peak \([0-9]*\).*/$name \1 \2/p" "$work/one" \
        >>"$work/results"
}

round=0
while [ $round -lt "$rounds" ]; do
    measure fbreader 0
    for build in $builds; do
        useBuild "$build"
        for run in argument.1 lastedit.1 handed.1 argument.0 lastedit.0 handed.0; do
            measure "${run%.*}" "${run#*.}"
        done
    done
    round=$((round + 1))
done

if [ -n "$several" ] && [ -z "$byName" ]; then
    echo "$builds" | grep -n '' | sed 's/:/: /'
fi
awk '
    function median(list,    n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n + 1) / 2)]
    }
    { ms[$1] = ms[$1] " " $2; kb[$1] = kb[$1] " " $3; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
    END {
        name["fbreader"] = "fbreader, the text as argument"
        name["argument.1"] = "argument, editor shown"; name["argument.0"] = "argument, editor hidden"
        name["lastedit.1"] = "\"LastEdit\", editor shown"; name["lastedit.0"] = "\"LastEdit\", editor hidden"
        name["handed.1"] = "handed to the running program, editor shown"
        name["handed.0"] = "handed to the running program, editor hidden"
        fm = median(ms["fbreader"]); fk = median(kb["fbreader"])
        printf "%-58s %9s %7s %9s %6s   runs: ms / KB\n", "path", "settled", "×fbr", "peak MB", "×fbr"
        for (i = 1; i <= n; ++i) {
            p = order[i]; m = median(ms[p]); k = median(kb[p])
            split(p, part, ":"); what = part[2] != "" ? part[1] ": " name[part[2]] : name[p]
            if (m < 0)
                printf "%-58s %-17s %6.1f MB %5.2f×   %s /%s\n", what, " no change", k / 1024, k / fk, ms[p], kb[p]
            else
                printf "%-58s %6d ms %6.2f× %6.1f MB %5.2f×   %s /%s\n", what, m, m / fm, k / 1024, k / fk, ms[p], kb[p]
        }
    }' "$work/results"
