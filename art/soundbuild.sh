#!/bin/bash
# Builds one sound from its recipe (sounds/NAME.sound) with sox in its
# repeatable mode, so that two builds give the same bytes. In a recipe each
# "voice" line is a sox effect chain that makes a sound from silence (synth,
# then any effects; a pad at the end delays it), rendered at 22050 Hz mono; the voices are
# mixed, the "finish" line's effects apply to the mix, a 3 ms ramp in and out keeps it
# from clicking, with no silence before it (a cue sounds the moment it starts). The "loudness" line
# gives the cue's level: its loudest momentary loudness in LUFS, as the METER command
# (pg_soundlevel) measures it; the build turns the sound to it and stops when its peak would pass
# -1 dBFS. The result is Ogg Vorbis.
# Needs Debian's sox and libsox-fmt-all. Usage: soundbuild.sh RECIPE OUT.ogg METER...
set -euo pipefail
recipe=$1
out=$2
meter=("${@:3}")
((${#meter[@]})) || { echo "usage: soundbuild.sh RECIPE OUT.ogg METER..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
voices=()
finish=()
loudness=""
n=0
while read -r kind rest; do
  case $kind in
    '' | '#'*) ;;
    voice)
      n=$((n + 1))
      read -ra chain <<<"$rest"
      sox -R -n -r 22050 -c 1 -e floating-point -b 32 "$work/v$n.wav" "${chain[@]}"
      voices+=("$work/v$n.wav")
      ;;
    finish) read -ra finish <<<"$rest" ;;
    loudness) loudness=$rest ;;
    *)
      echo "$recipe: \"$kind\" is neither voice, finish nor loudness" >&2
      exit 1
      ;;
  esac
done <"$recipe"
((n > 0)) || { echo "$recipe: no voice" >&2; exit 1; }
[[ $loudness =~ ^-[0-9]+(\.[0-9]+)?$ ]] || { echo "$recipe: no loudness line (LUFS, below 0)" >&2; exit 1; }
if ((n > 1)); then
  sox -R -m "${voices[@]}" -e floating-point -b 32 "$work/mix.wav"
else
  mv "$work/v1.wav" "$work/mix.wav"
fi
sox -R "$work/mix.wav" -e floating-point -b 32 "$work/done.wav" "${finish[@]}" fade h 0.003 0 0.003
sox -R "$work/done.wav" -t raw -e floating-point -b 32 -c 1 "$work/done.raw"
read -r level peak < <("${meter[@]}" "$work/done.raw" 22050)
gain=$(awk -v want="$loudness" -v level="$level" 'BEGIN { printf "%.2f", want - level }')
if awk -v peak="$peak" -v gain="$gain" 'BEGIN { exit !(peak + gain > -1) }'; then
  echo "$recipe: at $loudness LUFS its peak would be $(awk -v p="$peak" -v g="$gain" 'BEGIN { printf "%.1f", p + g }') dBFS" >&2
  exit 1
fi
sox -R "$work/done.wav" -C 1 "$work/out.ogg" gain "$gain" pad 0 0.005
mv "$work/out.ogg" "$out"
