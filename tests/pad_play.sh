#!/bin/bash
# Mission 1 won in the window by hands without a right button (sdl_pad_play:
# a gamepad, or a trackpad with the door key), then its recording replayed by
# the runner: the replay must go through the same steps of the game (state,
# clock, targets) and end where the window was closed.
# Usage: pad_play.sh pad|trackpad SDL_PAD_PLAY RUNNER GAME_DIR
set -euo pipefail
hands=$1
play=$2
runner=$3
game=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export HOME=$work SDL_AUDIODRIVER=dummy PLANTGUARD_DATA=$game
unset XDG_CONFIG_HOME
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} "$play" "$hands" "$work/pad.pgr" "$work/window.steps"

"$runner" --replay "$work/pad.pgr" --data "$game" --trace "$work/replay.jsonl" > "$work/replay.out"
tail -n 1 "$work/replay.out"
grep -q '^exit 0 at ' "$work/replay.out" || { echo "the replay did not end where the window closed"; exit 1; }

python3 - "$work/window.steps" "$work/replay.jsonl" <<'PY'
import json, sys
window = [tuple(map(int, line.split())) for line in open(sys.argv[1])]
replay = []
for line in open(sys.argv[2]):
    page = json.loads(line)
    step = (page["state"], page["time"], page["targets"])
    if not replay or replay[-1] != step:
        replay.append(step)
# The window's player looks between pages; every step it saw is one the
# replay shows, in the same order, but for mission 2's first, which the window
# was closed on before a page showed it.
at = 0
for step in window[:-1]:
    while at < len(replay) and replay[at] != step:
        at += 1
    if at == len(replay):
        sys.exit(f"the replay never shows the window's step {step} (state, time, targets) in its order")
won = [s for s in window if s[0] == 1 and s[2] == 0]
if not won or window[-1][0] != 2:
    sys.exit("the window's steps do not end with mission 1 won and mission 2's briefing")
print(f"{len(window)} steps of the window's game in the replay; mission 1 won with {won[-1][1]} frames left")
PY
