#!/usr/bin/env python3
"""How long a shot takes to be heard in the window: plantguard runs on SDL's
disk audio driver with bench/cue_clock.so preloaded (it times each cue handed
to the mixer and each buffer the driver writes), gets into mission 1 by its
own clicks, then clicks on empty sky CLICKS times, each in silence, through
the X test extension (timed to the microsecond, no xdotool start-up in the
figure). For each click: the delay to the game's shot cue (the game reads the
mouse once a frame), from the cue to the first sample of the shot leaving the
audio device, and the whole. Prints one line of medians and worsts a measure.

Run inside an X server (xvfb-run). Usage:
  click_to_sound.py GAME_DIR CUE_CLOCK_SO [CLICKS]
"""
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

RATE, FRAME = 44100, 4  # the window opens 16-bit stereo at 44100 Hz
SILENT = 33  # 16-bit level of -60 dBFS: the device is silent below it
HEARD = 328  # -40 dBFS: a shot is heard from its first sample above it
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
for f in (xtst.XTestFakeButtonEvent, xtst.XTestFakeMotionEvent, x11.XSync):
    f.restype = ctypes.c_int
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


def now():
    return time.monotonic_ns()


class Game:
    def __init__(self, game_dir, shim, work):
        self.audio = os.path.join(work, "audio.raw")
        self.clock = os.path.join(work, "clock.log")
        config = os.path.join(work, "config", "plantguard")
        os.makedirs(config)
        with open(os.path.join(config, "settings.ini"), "w") as f:
            f.write("[window]\nfullscreen = 0\nwidth = 960\nheight = 720\n[sound]\nsound = on\nvolume = 70\n")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio, LD_PRELOAD=shim,
                   PG_CUE_CLOCK=self.clock, XDG_CONFIG_HOME=os.path.join(work, "config"))
        self.process = subprocess.Popen(["./plantguard"], cwd=game_dir, env=env, stdout=subprocess.DEVNULL,
                                         stderr=open(os.path.join(work, "stderr"), "w"))
        window = subprocess.check_output(["xdotool", "search", "--sync", "--name", "^Plant Guard$"],
                                         text=True).split()[0]
        shell = subprocess.check_output(["xdotool", "getwindowgeometry", "--shell", window], text=True)
        g = dict(line.split("=") for line in shell.split())
        self.x, self.y, self.w, self.h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.display = x11.XOpenDisplay(None)

    def close(self):
        self.process.terminate()
        self.process.wait()

    def log(self):
        cues, outs = [], []
        if not os.path.exists(self.clock):
            return cues, outs
        with open(self.clock) as f:
            for line in f:
                w = line.split()
                if w[0] == "cue" and len(w) == 3:
                    cues.append((int(w[1]), w[2]))
                elif w[0] == "out" and len(w) == 4:
                    outs.append((int(w[1]), int(w[2]), int(w[3])))
        return cues, outs

    def move(self, px, py):
        # The 320x200 page fills the window at 4:3, centred.
        if self.w * 3 >= self.h * 4:
            ph, pw = self.h, (2 * self.h * 4 + 3) // 6
        else:
            pw, ph = self.w, (2 * self.w * 3 + 4) // 8
        sx = self.x + (self.w - pw) // 2 + int((px + 0.5) * pw / 320)
        sy = self.y + (self.h - ph) // 2 + int((py + 0.5) * ph / 200)
        xtst.XTestFakeMotionEvent(self.display, -1, sx, sy, 0)
        x11.XSync(self.display, 0)

    def click(self):
        """Presses and holds for 120 ms (the game polls the buttons once a
        frame); the moment the press went to the server."""
        at = now()
        xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        x11.XSync(self.display, 0)
        time.sleep(0.12)
        xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        x11.XSync(self.display, 0)
        return at

    def wait_cue(self, name, after, seconds):
        limit = time.monotonic() + seconds
        while time.monotonic() < limit:
            for t, n in self.log()[0]:
                if t > after and n == name:
                    return t
            time.sleep(0.01)
        return None

    def peak(self, start, end):
        with open(self.audio, "rb") as f:
            f.seek(start)
            data = f.read(max(0, end - start))
        samples = memoryview(data[: len(data) // 2 * 2]).cast("h")
        return max((abs(s) for s in samples), default=0)

    def wait_silence(self, seconds=0.25, limit=20):
        """Until the last `seconds` the device took were silent."""
        end = time.monotonic() + limit
        span = int(seconds * RATE) * FRAME
        while time.monotonic() < end:
            size = os.path.getsize(self.audio) // FRAME * FRAME if os.path.exists(self.audio) else 0
            if size >= span and self.peak(size - span, size) <= SILENT:
                return True
            time.sleep(0.05)
        return False


def onset(game, cue_at, outs):
    """The moment the first sound after cue_at left the device, scanning from
    the first buffer written after the cue; None when the buffer before it
    was not silent (another sound under the shot)."""
    later = [i for i, o in enumerate(outs) if o[0] > cue_at]
    if not later:
        return None
    first = later[0]
    if first > 0 and game.peak(outs[first - 1][1], outs[first - 1][1] + outs[first - 1][2]) > SILENT:
        return None
    for t, offset, size in outs[first:first + 20]:
        with open(game.audio, "rb") as f:
            f.seek(offset)
            samples = memoryview(f.read(size)).cast("h")
        for i, s in enumerate(samples):
            if abs(s) > HEARD:
                return t + (i // 2) * 1_000_000_000 // RATE
    return None


def main():
    game_dir, shim = sys.argv[1], sys.argv[2]
    clicks = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    with tempfile.TemporaryDirectory() as work:
        game = Game(game_dir, shim, work)
        try:
            measure(game, clicks)
        finally:
            game.close()


def play(game, x, y):
    """Clicks at page pixel (x, y) until a mission's opening call, then lets
    its fade in pass."""
    for _ in range(20):
        game.move(x, y)
        if game.wait_cue("mission_start", game.click(), 2):
            time.sleep(1.5)
            return
    sys.exit("click_to_sound: no mission started")


def measure(game, clicks):
    # Into mission 1: START (its button cue says the menu took it), then
    # clicks through the briefing until the mission's opening call.
    started = None
    for _ in range(30):
        game.move(88, 103)
        started = game.wait_cue("button", game.click(), 2)
        if started:
            break
    if not started:
        sys.exit("click_to_sound: the menu never took START")
    play(game, 160, 30)
    to_cue, to_sound, whole = [], [], []
    tries = 0
    skipped = {}
    failures = 0
    while len(whole) < clicks and tries < 3 * clicks:
        tries += 1
        x = 20 + (tries * 37) % 280
        game.move(x, 30)
        if not game.wait_silence():
            skipped["never silent"] = skipped.get("never silent", 0) + 1
            continue
        if any(n == "failure" for _, n in game.log()[0][failures:]):
            # Left alone, the saboteurs run the clock out: retry.
            failures = len(game.log()[0])
            play(game, 248, 89)
            continue
        clicked = game.click()
        cue = game.wait_cue("shot", clicked, 2)
        if cue is None:
            skipped["no shot"] = skipped.get("no shot", 0) + 1
            continue
        time.sleep(0.3)
        cues, outs = game.log()
        if any(n != "shot" and clicked - 300_000_000 < t < cue + 100_000_000 for t, n in cues):
            skipped["another cue"] = skipped.get("another cue", 0) + 1
            continue
        heard = onset(game, cue, outs)
        if heard is None:
            skipped["sound under it"] = skipped.get("sound under it", 0) + 1
            continue
        to_cue.append((cue - clicked) / 1e6)
        to_sound.append((heard - cue) / 1e6)
        whole.append((heard - clicked) / 1e6)
        time.sleep(0.2)
    if os.environ.get("CLICK_TO_SOUND_EACH"):
        print("each shot (click to cue, cue to sound):",
              ", ".join(f"{a:.0f}+{b:.0f}" for a, b in zip(to_cue, to_sound)), file=sys.stderr)
        print("left out:", skipped, file=sys.stderr)
    if not whole:
        sys.exit("click_to_sound: no shot heard")
    for what, v in (("click to shot heard", whole), ("click to the game's shot cue", to_cue),
                    ("cue to the shot leaving the audio device", to_sound)):
        print(f"{what}: median {statistics.median(v):.1f} ms, worst {max(v):.1f} ms over {len(v)} shots")


if __name__ == "__main__":
    main()
