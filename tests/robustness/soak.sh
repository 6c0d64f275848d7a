#!/usr/bin/env bash
# The real program under Xvfb, fed random real X input for a long while:
# clicks anywhere in the window but the exit button, key presses (digits,
# Backspace, comma, full stop, Delete, Tab, caret keys, letters, copy, cut,
# paste, select all, the context-menu key, Escape) and typed strings. Every ten
# seconds it samples the program's resident memory and checks that the
# program is alive and still repaints (its clock changes on screen).
#
#   soak.sh PROGRAM            skipped (exit 77) unless SOTTRAZIONE_SOAK=1
#   SOTTRAZIONE_SOAK=1 SOTTRAZIONE_SOAK_SECONDS=600 PYTHONPATH=tests tests/robustness/soak.sh build/app/sottrazione
#
# Space and Enter are never sent: with the focus on the exit button they
# would end the program, which is its rule, not a fault. Exit status 0 when
# the program lived, answered and its memory stayed flat (the last sample at
# most SOTTRAZIONE_SOAK_GROWTH_KB, default 8192, above the one taken after
# the first minute); the figures are printed either way.
set -euo pipefail

program=${1:?usage: soak.sh PROGRAM}
if [ "${SOTTRAZIONE_SOAK:-}" != 1 ]; then
    echo "soak: skipped (set SOTTRAZIONE_SOAK=1 to run it)"
    exit 77
fi
seconds=${SOTTRAZIONE_SOAK_SECONDS:-600}
growth_kb=${SOTTRAZIONE_SOAK_GROWTH_KB:-8192}
RANDOM=${SOTTRAZIONE_SOAK_SEED:-1}

# On a desktop of its own (tests/kit: a fresh X display and session bus), so
# nothing the program starts outlives the run.
if [ -z "${KIT_DESKTOP:-}" ]; then
    exec /usr/bin/python3 -m kit.run -- "$0" "$@"
fi
display=$DISPLAY

app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "${log:-}" ] && rm -f "$log"
}
trap cleanup EXIT

log=$(mktemp)
"$program" >"$log" 2>&1 &
app_pid=$!
window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name SOTTRAZIONE 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "soak: the window did not appear"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
# The top right corner, where the date and the time of day are shown.
clock_pixels() { import -silent -window root -crop 260x90+560+0 -depth 8 rgb:- 2>/dev/null | md5sum; }

# The exit button, in screen pixels, with a margin: from the layout (9720, 6600
# twips, 1815 x 615) plus the menu bar, which is less than 40 pixels high.
in_exit_button() { [ "$1" -ge 630 ] && [ "$1" -le 790 ] && [ "$2" -ge 420 ] && [ "$2" -le 515 ]; }

keys=(0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 BackSpace comma period Delete Tab shift+Tab Left Right
      Home End shift+Home shift+End a x minus plus ctrl+a ctrl+c ctrl+x ctrl+v Escape Menu F1 Up Down
      Page_Up ctrl+z)
# Appends one random action to $batch (no subshell, so the seed decides all).
one_action() {
    local r=$((RANDOM % 100))
    if [ $r -lt 40 ]; then
        local x y
        # Mostly where the controls are (the menu bar, the drill, the mode
        # frame, the bottom buttons), now and then anywhere.
        local w=820 h=520
        [ $((RANDOM % 8)) = 0 ] && w=1024 h=768
        while :; do
            x=$((RANDOM % w)) y=$((RANDOM % h))
            in_exit_button $x $y || break
        done
        batch+="mousemove $x $y click 1 "
    elif [ $r -lt 90 ]; then
        batch+="key --clearmodifiers ${keys[RANDOM % ${#keys[@]}]} "
    else
        batch+="type --delay 5 $((RANDOM % 100000)) "
    fi
}

echo "soak: $seconds s of random input on $display, program pid $app_pid"
start=$(date +%s)
samples=() actions=0 still=0 rss_start= rss_minute=
next_sample=$start
while :; do
    now=$(date +%s)
    if ! kill -0 "$app_pid" 2>/dev/null; then
        echo "soak: FAILED: the program ended after $((now - start)) s and $actions actions"
        tail -20 "$log"
        exit 1
    fi
    if [ "$now" -ge "$next_sample" ]; then
        rss=$(rss_kb)
        [ -z "$rss_start" ] && rss_start=$rss
        [ -z "$rss_minute" ] && [ $((now - start)) -ge 60 ] && rss_minute=$rss
        # Answers: the clock on screen moves within three seconds.
        before=$(clock_pixels)
        moved=0
        for _ in $(seq 30); do
            sleep 0.1
            [ "$(clock_pixels)" != "$before" ] && { moved=1; break; }
        done
        [ $moved = 1 ] || still=$((still + 1))
        samples+=("$((now - start))s:${rss}kB")
        echo "soak: t=$((now - start)) s  actions=$actions  rss=${rss} kB  clock moving=$moved"
        next_sample=$((now + 10))
    fi
    [ $((now - start)) -ge "$seconds" ] && break
    batch=
    for _ in $(seq 10); do one_action; batch+="sleep 0.03 "; done
    # A batch never waits long: xdotool gets five seconds at most.
    # shellcheck disable=SC2086
    timeout 5 xdotool $batch >/dev/null 2>&1 || true
    actions=$((actions + 10))
done

rss_end=$(rss_kb)
echo "soak: RSS start ${rss_start} kB, after a minute ${rss_minute:-?} kB, end ${rss_end} kB, peak $(awk '/^VmHWM:/ { print $2 }' /proc/$app_pid/status) kB"
echo "soak: samples ${samples[*]}"
echo "soak: $actions actions in $seconds s; clock still at $still of ${#samples[@]} samples"
status=0
if [ "$still" -gt 0 ]; then echo "soak: FAILED: the program did not repaint its clock"; status=1; fi
if [ -n "$rss_minute" ] && [ $((rss_end - rss_minute)) -gt "$growth_kb" ]; then
    echo "soak: FAILED: memory grew by $((rss_end - rss_minute)) kB after the first minute"
    status=1
fi
[ $status = 0 ] && echo "soak: passed"
exit $status
