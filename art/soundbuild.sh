#!/bin/bash
# Builds one sound from its recipe (sounds/NAME.sound) with sox in its
# repeatable mode, so that two builds give the same bytes. In a recipe each
# "voice" line is a sox effect chain that makes a sound from silence (synth,
# then any effects; a pad at the end delays it), rendered at 22050 Hz mono; the voices are
# mixed, the "finish" line's effects apply to the mix, a 3 ms ramp and 5 ms of silence at each end
# keeps it from clicking, and the result is Ogg Vorbis.
# Needs Debian's sox and libsox-fmt-all. Usage: soundbuild.sh RECIPE OUT.ogg
set -euo pipefail
recipe=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
voices=()
finish=()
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
    *)
      echo "$recipe: \"$kind\" is neither voice nor finish" >&2
      exit 1
      ;;
  esac
done <"$recipe"
((n > 0)) || { echo "$recipe: no voice" >&2; exit 1; }
if ((n > 1)); then
  sox -R -m "${voices[@]}" -e floating-point -b 32 "$work/mix.wav"
else
  mv "$work/v1.wav" "$work/mix.wav"
fi
sox -R "$work/mix.wav" -C 1 "$work/out.ogg" "${finish[@]}" fade h 0.003 0 0.003 pad 0.005 0.005
mv "$work/out.ogg" "$out"
