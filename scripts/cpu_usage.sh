#!/bin/bash
# Measures the CPU time that plantguard takes under Xvfb: 20 s idle in the
# menu, then 21 s of play in mission 1 with the pointer moving and shooting.
# Usage: scripts/cpu_usage.sh [GAME_DIR]  (default build/release: the folder
# that holds plantguard with its images/ and fonts/). Needs xvfb-run, xdotool.
set -euo pipefail
game_dir=$(cd "${1:-$(dirname "$0")/../build/release}" && pwd)
[[ -x $game_dir/plantguard ]] || { echo "no plantguard in $game_dir" >&2; exit 1; }

if [[ ${CPU_USAGE_INNER:-} != 1 ]]; then
  export CPU_USAGE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$game_dir"
fi

cd "$game_dir"
./plantguard &
pid=$!
trap 'kill $pid 2>/dev/null && wait $pid || true' EXIT
window=$(xdotool search --sync --name "^Plant Guard$" | head -1)
sleep 4  # start-up: the pictures and sprites

# Screen position of page pixel (x, y): the picture is 4:3, centred.
page_to_screen() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  awk -v x="$1" -v y="$2" -v X="$X" -v Y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    if (w * 3 >= h * 4) { ph = h; pw = int((2 * h * 4 + 3) / 6) } else { pw = w; ph = int((2 * w * 3 + 4) / 8) }
    px = int((w - pw) / 2); py = int((h - ph) / 2)
    printf "%d %d\n", X + px + (x + 0.5) * pw / 320, Y + py + (y + 0.5) * ph / 200 }'
}
move_to() { xdotool mousemove $(page_to_screen "$1" "$2"); }
# The game polls the buttons once a frame (about 55 ms): a click held for
# less than that can pass unseen, as on the PC.
click() { xdotool mousedown 1; sleep 0.12; xdotool mouseup 1; }

# utime + stime of the process, all its threads, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
report() {  # label, ticks, seconds
  awk -v label="$1" -v d="$2" -v s="$3" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%s: %.1f%% of one core over %d s\n", label, 100 * d / hz / s, s }'
}

move_to 160 40
before=$(cpu_ticks)
sleep 20
report "menu, idle" $(( $(cpu_ticks) - before )) 20

move_to 88 103  # the start button
click
sleep 3          # the fade out and the first lines of the briefing
click            # the whole briefing at once
sleep 1
click            # play
sleep 1.5        # the quick fade in

# Aiming along the street and shooting into the sky. Left alone, the
# saboteurs soon run the clock out, so play is measured in three stretches of
# 7 s, each ended with Escape and followed by the failure screen's retry.
( x=20
  while kill -0 $pid 2>/dev/null; do
    move_to "$x" 140
    sleep 0.3
    move_to "$x" 30
    click
    x=$(( (x + 37) % 300 + 10 ))
    sleep 0.3
  done ) &
mover=$!
played=0
for round in 1 2 3; do
  before=$(cpu_ticks)
  sleep 7
  played=$(( played + $(cpu_ticks) - before ))
  [[ $round == 3 ]] && break
  [[ -n ${CPU_USAGE_SHOT:-} ]] && xdotool key F12
  xdotool key Escape
  sleep 4          # the shake, the fade and the failure screen
  kill -STOP $mover
  move_to 248 89   # retry
  click
  kill -CONT $mover
  sleep 1.5
done
report "mission 1, playing" "$played" 21
kill $mover 2>/dev/null || true
wait $mover 2>/dev/null || true
[[ -n ${CPU_USAGE_SHOT:-} ]] && xdotool key F12 && sleep 1
