#!/bin/bash
# Builds the benchmarks in the release build and runs them all, then prints
# one table of figures and ratios against the goals: transparent sprites
# against SDL2's run-length blit, picture decoding against SDL2_image,
# presenting a page against SDL_BlitSurface and a plain copy, each copy on the
# window's road to the screen (bench/present_bench.cpp), a whole mission
# frame, start-up, and (where xvfb-run and xdotool are installed) the CPU use
# of the game's window, and how soon a shot is heard in it (20 clicks on the
# sky in mission 1, on SDL's disk audio driver: bench/click_to_sound.py).
# Each figure is the fastest of several repetitions.
# Then the web page (the `web` preset) in headless Chromium and Firefox ESR:
# the bytes of a first visit, the time to the first menu page on a first
# visit and on a repeat visit with the network gone, and the renderer's CPU
# use (bench/web_bench.mjs, about three minutes); BENCH_WEB=0 leaves it out.
# Then the sizes of a recording of a whole bot game, of a 60-second clip of
# its play, and of all the sounds together.
# BENCH_RUN prefixes each benchmark command: on a busy machine, for instance,
# BENCH_RUN="chrt -f 50" (as root) keeps other work off the measured core.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bash scripts/deps.sh
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j 2 --target bench_sprites bench_pcx bench_present bench_frame bench_startup plantguard \
  plantguard-headless pg_assets

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for name in sprites pcx present frame startup; do
  echo "running bench_$name ..." >&2
  ${BENCH_RUN:-} "$build/bench_$name" --benchmark_repetitions="${BENCH_REPETITIONS:-15}" --benchmark_min_time=0.02 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$results/$name.csv" 2>"$results/$name.log" ||
    { cat "$results/$name.log" >&2; exit 1; }
done
cpu=""
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && [[ -x scripts/cpu_usage.sh ]]; then
  echo "running scripts/cpu_usage.sh (about a minute) ..." >&2
  cpu=$(bash scripts/cpu_usage.sh "$build" 2>/dev/null || true)
fi

heard=""
if command -v xvfb-run >/dev/null && command -v python3 >/dev/null; then
  echo "running bench/click_to_sound.py (about a minute) ..." >&2
  cc -shared -fPIC -O2 $(pkg-config --cflags SDL2_mixer) bench/cue_clock.c -o "$results/cue_clock.so" -ldl
  heard=$(xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/click_to_sound.py "$build" "$results/cue_clock.so" 20)
fi

web=""
if [[ ${BENCH_WEB:-1} == 1 ]]; then
  echo "running bench/web_bench.mjs (about three minutes) ..." >&2
  cmake --preset web >/dev/null
  cmake --build --preset web --target pg_site >&2
  bash tests/browser/npm_install.sh tests/browser build/web/browser_npm >&2
  web=$(/usr/bin/node bench/web_bench.mjs build/web/browser_npm build/web/site)
fi

# The fastest repetition of each benchmark, in microseconds: CPU time, and
# real time for start-up.
cat "$results"/*.csv | awk -F, -v cpu="$cpu" -v heard="$heard" '
  function us(v, unit) { return unit == "ns" ? v / 1000 : unit == "ms" ? v * 1000 : unit == "s" ? v * 1e6 : v }
  $1 ~ /_min"$/ {
    name = $1; gsub(/"/, "", name); sub(/_min$/, "", name)
    t[name] = us(name ~ /^startup/ ? $3 : $4, $5)
  }
  function row(what, ours, ref, ratio, goal, met) {
    printf "| %s | %s | %s | %s | %s | %s |\n", what, ours, ref, ratio, goal, met
  }
  function f(v) { return v >= 100 ? sprintf("%.0f", v) : sprintf("%.2f", v) }
  END {
    print "| Measure | Ours (µs) | Reference (µs) | Ratio | Goal | Met |"
    print "|---|---|---|---|---|---|"
    n = split("inside top bottom left right corners outside", cases, " ")
    for (i = 1; i <= n; ++i) {
      c = cases[i]; o = t["sprites/" c "/ours"]; s = t["sprites/" c "/sdl"]
      need = c == "top" ? 2 : c == "left" ? 1.2 : 1
      row("17 sprites, " c " (SDL RLE blit)", f(o), f(s), sprintf("%.2fx", s / o), need > 1 ? ">= " need "x" : "> 1x",
          (need > 1 ? s / o >= need : s / o > need) ? "yes" : "no")
    }
    # LoadPicture reads a file; SDL_image decodes bytes in memory. The net
    # figure leaves out what loading a 2 x 2 picture file costs.
    fixed = t["pcx/file_cost/ours"]
    row("LoadPicture of a 2 x 2 picture file (opening, reading, closing, colours)", f(fixed), "", "", "", "")
    n = split("vorlane smrt engine brosk vitez menu mengine", pics, " ")
    for (i = 1; i <= n; ++i) {
      p = pics[i]; o = t["pcx/" p "/ours"]; s = t["pcx/" p "/sdl"]
      row("decode " p ".obr (IMG_LoadPCX_RW from memory); ours with the file, and net", f(o) " (net " f(o - fixed) ")",
          f(s), sprintf("%.2fx (net %.2fx)", s / o, s / (o - fixed)), ">= 5x net", s / (o - fixed) >= 5 ? "yes" : "no")
    }
    o = t["present/ours"]; s = t["present/sdl"]; m = t["present/memcpy"]
    row("present a page (SDL_BlitSurface)", f(o), f(s), sprintf("%.2fx", s / o), ">= 2x", s / o >= 2 ? "yes" : "no")
    row("present a page (memcpy of 256000 bytes)", f(o), f(m), sprintf("%.2fx slower", o / m), "<= 1.5x slower",
        o / m <= 1.5 ? "yes" : "no")
    # Each copy on the road of the window, for a 960 x 720 picture.
    r = t["present/road/scan_prescaled"]; n = t["present/road/sdl_nearest_prescale"]
    row("window road: the page scanned pre-scaled 3 x 4 (SDL_SoftStretch of a 320 x 200 texture)", f(r), f(n),
        sprintf("%.2fx", n / r), "", "")
    l = t["present/road/sdl_linear_to_window"]; x = t["present/road/sdl_linear_other_format"]
    row("window road: the smooth scale by SDL to 960 x 720, in the format of the window (in another)", f(l), f(x),
        sprintf("%.2fx", x / l), "", "")
    u = t["frame/update"]; p = t["frame/page_copies"]
    row("mission frame: UpdateFrame, 15 people, burst, 5 pop-ups, ShowPage", f(u), "", "", "", "")
    row("of which the two full-page copies", f(p), "", sprintf("%.0f%% of the frame", 100 * p / u), "", "")
    row("start-up to the first menu page (headless, real time)", f(t["startup/to_menu"]), "", "", "", "")
    # Lines of scripts/cpu_usage.sh: "<what>: <n>% of one core over <s> s".
    n = split(cpu, lines, "\n")
    for (i = 1; i <= n; ++i) if (match(lines[i], /: [0-9.]+% of one core/)) {
      what = substr(lines[i], 1, RSTART - 1); v = substr(lines[i], RSTART + 2); sub(/%.*/, "", v)
      span = lines[i]; sub(/.*of one core/, "", span)
      goal = what ~ /playing/ ? 3 : 5
      row("CPU of the window under Xvfb, " what span, v "% of a core", "", "", "< " goal "%", v + 0 < goal ? "yes" : "no")
    }
    # Lines of bench/click_to_sound.py: "<what>: median <m> ms, worst <w> ms over <n> shots".
    n = split(heard, lines, "\n")
    for (i = 1; i <= n; ++i) if (match(lines[i], /: median [0-9.]+ ms, worst [0-9.]+ ms/)) {
      what = substr(lines[i], 1, RSTART - 1); split(substr(lines[i], RSTART + 2), w, " ")
      goal = what ~ /^click to shot heard/ ? "median < 60 ms" : what ~ /leaving/ ? "worst < 20 ms" : ""
      met = goal ~ /median/ ? (w[2] + 0 < 60 ? "yes" : "no") : goal ~ /worst/ ? (w[5] + 0 < 20 ? "yes" : "no") : ""
      row("window, " what " (median, worst over " w[8] ")", w[2] " ms, " w[5] " ms", "", "", goal, met)
    }
  }'
[[ -z $web ]] || echo "$web"

# Sizes: a whole six-mission game of the built-in player recorded, and a
# minute of its play (missions 4 and 5) as a GIF at the default scale 2.
"$build/plantguard-headless" --bot --seed 1 --record "$results/game.pgr" >/dev/null 2>&1
"$build/plantguard-headless" --replay "$results/game.pgr" --gif "$results/clip.gif" --from 300000 --to 360000 \
  >/dev/null
game=$(stat -c %s "$results/game.pgr")
clip=$(stat -c %s "$results/clip.gif")
sounds=$(cat "$build"/sounds/*.ogg | wc -c)
echo
echo "| Size | Bytes | Goal | Met |"
echo "|---|---|---|---|"
echo "| recording of a whole bot game (seed 1) | $game | < 200 KB | $( ((game < 204800)) && echo yes || echo no) |"
echo "| GIF of 60 s of play, scale 2 | $clip | < 3 MB | $( ((clip < 3145728)) && echo yes || echo no) |"
echo "| all the sounds together | $sounds | <= 120 KB | $( ((sounds <= 122880)) && echo yes || echo no) |"
