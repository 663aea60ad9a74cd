#!/usr/bin/python3
"""Plays the whole game in the web page, from the menu to the victory screen,
with real input events (the DevTools protocol's Input domain) aimed from the
game's state that the page's test hook shows after each frame.

Usage: play_through.py SITE_DIR OUT_DIR [--seed N] [--from-mission 6] [--door-key]
SITE_DIR is build/web/site. Screenshots of the page go to OUT_DIR:
menu.png, play.png (mission 6 under way) and victory.png. With
--from-mission 6 it types mission 6's password into HESLO instead of
playing missions 1 to 5. With --door-key the door is held with Space, the
door key, as on a trackpad, and the right button is never pressed. Prints
each mission's tries and time.
"""
import argparse
import os
import socket
import subprocess
import sys
import time

from chromium import free_port, start_browser


SABOTEUR, SCIENTIST, TECHNICIAN, RAIDER = 1, 3, 4, 5
TARGETS, INVITED = (SABOTEUR, RAIDER), (SCIENTIST, TECHNICIAN)
FAILURE_SCREEN = 11
PASSWORDS = {2: 'DOLMEXA', 3: 'FARSTEIG', 4: 'WELKRUD', 5: 'TIMBRAX', 6: 'GLOSVERN'}
AIM_Y = 145                      # inside every person's hit rows (124..166)
POINTER_LEFT, POINTER_RIGHT = 2, 315  # the pointer's range in play
DOOR_LEFT, DOOR_RIGHT = 135, 142      # the X a person has in the door zone
START, HESLO, RETRY = (88, 103), (221, 105), (248, 89)


def in_door_zone(x):
    return DOOR_LEFT <= x <= DOOR_RIGHT


def slot_hit_at(slots, px, ahead):
    """The slot a shot at column px hits when everyone has walked `ahead`
    frames: the highest slot whose box holds px, 0 for none."""
    for i in range(len(slots) - 1, -1, -1):
        active, _, x, velocity, width = slots[i]
        x += velocity * ahead
        if active and x <= px <= x + width:
            return i + 1
    return 0


def frames_to_door(x, velocity):
    for k in range(200):
        if in_door_zone(x + velocity * k):
            return k
    return 1000


def aim(slots):
    """The column to shoot: at the attacker nearest the door, where the shot
    hits it whether it lands in the coming frame or in the one after."""
    best = None
    for i, (active, kind, x, velocity, width) in enumerate(slots, 1):
        if not active or kind not in TARGETS:
            continue
        left = max(x, x + velocity, POINTER_LEFT)
        right = min(x + width, x + velocity + width, POINTER_RIGHT)
        centre = (left + right) // 2
        columns = sorted(range(left, right + 1), key=lambda px: abs(px - centre))
        column = next((px for px in columns
                       if slot_hit_at(slots, px, 0) == i and slot_hit_at(slots, px, 1) == i), None)
        if column is None:
            continue
        frames = frames_to_door(x, velocity)
        if best is None or frames < best[0]:
            best = (frames, column)
    return None if best is None else best[1]


def door_wanted(slots):
    """Open for a scientist or technician about to reach the zone, unless an
    attacker would walk in with it."""
    invited = attacker = False
    for active, kind, x, velocity, _ in slots:
        if not active:
            continue
        for k in range(1, 5):
            if in_door_zone(x + velocity * k):
                invited |= kind in INVITED
                attacker |= kind in TARGETS and k <= 3
    return invited and not attacker


class Player:
    def __init__(self, driver, url, out, log=False, door_key=False):
        self.driver, self.out, self.log, self.door_key = driver, out, log, door_key
        self.buttons = 0
        self.space = False  # the door key held
        self.door_holds = 0
        self.pointer = (160, 100)
        driver.get(url)
        end = time.monotonic() + 30
        while not driver.execute_script('return typeof PG !== "undefined" && PG.test.pages() > 0'):
            if time.monotonic() > end:
                raise RuntimeError('no page shown')
            time.sleep(0.05)
        note = driver.execute_script('return PG.test.note()')
        if note is not None:
            raise RuntimeError('the page shows a note: %r' % note)
        r = driver.execute_script('return document.getElementById("screen").getBoundingClientRect().toJSON()')
        self.box = (r['left'], r['top'], r['width'] / 320, r['height'] / 200)
        self.pages = 0

    # ---- what the page shows ----
    def next_frame(self, limit_ms=300):
        """The state after the next page is shown (or after limit_ms)."""
        s = self.driver.execute_async_script('''
            const [last, limit, done] = arguments, start = performance.now();
            (function poll() {
              if (PG.test.pages() !== last || PG.test.ended() || performance.now() - start > limit) {
                const s = PG.test.state();
                s.pages = PG.test.pages();
                s.ended = PG.test.ended();
                done(s);
              } else setTimeout(poll, 1);
            })();''', self.pages, limit_ms)
        self.pages = s['pages']
        return s

    def screenshot(self, name):
        if self.out is None:
            return True
        path = os.path.join(self.out, name)
        self.driver.save_screenshot(path)
        return path

    # ---- input: the DevTools protocol's mouse and key events ----
    def mouse(self, kind, x, y, button='none'):
        left, top, sx, sy = self.box
        self.pointer = (x, y)
        self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': kind, 'x': left + (x + 0.5) * sx, 'y': top + (y + 0.5) * sy,
            'button': button, 'buttons': self.buttons, 'clickCount': 1 if kind != 'mouseMoved' else 0})

    def move(self, x, y):
        if (x, y) != self.pointer:
            self.mouse('mouseMoved', x, y)

    def press(self, button, x=None, y=None):
        x, y = (x, y) if x is not None else self.pointer
        self.buttons |= {'left': 1, 'right': 2}[button]
        self.mouse('mousePressed', x, y, button)

    def release(self, button):
        self.buttons &= ~{'left': 1, 'right': 2}[button]
        self.mouse('mouseReleased', *self.pointer, button)

    def release_all(self):
        for button, bit in (('left', 1), ('right', 2)):
            if self.buttons & bit:
                self.release(button)
        if self.space:
            self.hold_door(False)

    def hold_door(self, held):
        """The door key down or up, once: no key repeat."""
        self.space = held
        self.door_holds += held
        event = {'type': 'keyDown' if held else 'keyUp', 'key': ' ', 'code': 'Space', 'windowsVirtualKeyCode': 32}
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', event)

    def key(self, key, code, vk):
        for kind in ('keyDown', 'keyUp'):
            event = {'type': kind, 'key': key, 'code': code, 'windowsVirtualKeyCode': vk}
            if kind == 'keyDown' and len(key) == 1:
                event['text'] = key
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', event)

    def type_text(self, text):
        for c in text:
            self.key(c.lower(), 'Key' + c.upper(), ord(c.upper()))
        self.key('Enter', 'Enter', 13)

    def click_until(self, x, y, condition, what, limit=20):
        """Presses the left button at (x, y), holds it until the game shows the
        press took, lets go; the state that showed it."""
        self.release_all()
        self.move(x, y)
        self.press('left', x, y)
        try:
            end = time.monotonic() + limit
            while time.monotonic() < end:
                s = self.next_frame()
                if condition(s):
                    return s
            raise RuntimeError(what)
        finally:
            self.release('left')

    # ---- the journey ----
    def play(self, from_mission=1, limit=1500):
        """Menu, missions, victory screen, back at the menu. Returns the
        (mission, tries, seconds, time units left) of each mission won."""
        s = self.next_frame()
        if s['state'] != 0:
            raise RuntimeError('the game did not open on the menu')
        self.screenshot('menu.png')
        if from_mission == 1:
            self.click_until(*START, lambda s: s['state'] == 1, 'START did not start mission 1')
        else:
            menu = self.driver.execute_script('return PG.test.screen().screen')
            self.click_until(*HESLO, lambda s: self.driver.execute_script('return PG.test.screen().screen') != menu,
                             'HESLO did not ask for the password')
            self.type_text(PASSWORDS[from_mission])

        won, mission, tries, started = [], None, 0, time.monotonic()
        briefing_time, last_key, playing, snapped = None, 0.0, False, False
        end = time.monotonic() + limit
        while time.monotonic() < end:
            s = self.next_frame()
            if s['ended']:
                raise RuntimeError('the program ended: %r' % self.driver.execute_script('return PG.test.note()'))
            state = s['state']
            if state == FAILURE_SCREEN:
                playing = False
                if self.log:
                    print('mission %d lost on try %d' % (mission, tries), flush=True)
                self.click_until(*RETRY, lambda s: s['state'] == mission, 'the retry button did not retry')
                tries += 1
                briefing_time = s['time']
                continue
            if state == 0:
                continue
            if state != mission:
                # The briefing of a new mission: keys cut it and start play.
                if mission is not None:
                    won.append(self.report(mission, tries, started, s['time']))
                mission, tries, started, playing = state, 1, time.monotonic(), False
                briefing_time = s['time']
                self.release_all()
            if not playing:
                if s['time'] != briefing_time:
                    playing = True
                elif time.monotonic() - last_key > 0.4:
                    self.key(' ', 'Space', 32)
                    last_key = time.monotonic()
                    continue
                else:
                    continue
            if mission == 6 and s['targets'] == 0:
                won.append(self.report(mission, tries, started, s['time']))
                self.release_all()
                self.victory()
                return won
            if s['targets'] <= 0 or s['time'] <= 0:
                self.release_all()
                continue
            if mission == 6 and s['targets'] <= 35 and not snapped:
                snapped = self.screenshot('play.png')
            self.frame(s['slots'])
        raise RuntimeError('no victory within %d s' % limit)

    def report(self, mission, tries, started, time_left):
        won = (mission, tries, time.monotonic() - started, time_left)
        if self.log:
            print('mission %d won on try %d in %.0f s, with %d time units left' % won, flush=True)
            if self.door_key:
                print('the door held with the door key %d times so far' % self.door_holds, flush=True)
        return won

    def frame(self, slots):
        """One frame of play: the door, then a shot or letting the button up."""
        if self.door_key:
            if door_wanted(slots) != self.space:
                self.hold_door(not self.space)
        elif door_wanted(slots) != bool(self.buttons & 2):
            if self.buttons & 2:
                self.release('right')
            else:
                self.press('right')
        # A shot needs the left button up in the frame before.
        if self.buttons & 1:
            self.release('left')
            return
        column = aim(slots)
        if column is None:
            self.move(158, AIM_Y)
        else:
            self.move(column, AIM_Y)
            self.press('left')

    def victory(self):
        # The victory picture fades in, then its words bounce until a key.
        end = time.monotonic() + 3
        while time.monotonic() < end:
            if self.next_frame()['state'] != 6:
                raise RuntimeError('the victory screen ended without a key')
        screens = set()
        for _ in range(3):
            self.next_frame()
            screens.add(self.driver.execute_script('return PG.test.screen().screen'))
        if len(screens) < 2:
            raise RuntimeError('the victory screen stands still')
        self.screenshot('victory.png')
        end = time.monotonic() + 20
        while time.monotonic() < end:
            self.key('x', 'KeyX', 88)
            for _ in range(10):
                if self.next_frame()['state'] == 0:
                    return
        raise RuntimeError('a key did not end the victory screen')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site')
    parser.add_argument('out')
    parser.add_argument('--seed', type=int, default=7)
    parser.add_argument('--from-mission', type=int, default=1, choices=(1, 6))
    parser.add_argument('--door-key', action='store_true')
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    os.makedirs(args.out, exist_ok=True)
    port = free_port()
    server = subprocess.Popen(
        ['/usr/bin/python3', '-m', 'http.server', str(port), '--bind', '127.0.0.1', '--directory',
         os.path.dirname(site)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    driver = None
    try:
        for _ in range(100):
            try:
                socket.create_connection(('127.0.0.1', port)).close()
                break
            except OSError:
                time.sleep(0.05)
        driver = start_browser()
        url = 'http://127.0.0.1:%d/%s/?seed=%d' % (port, os.path.basename(site), args.seed)
        began = time.monotonic()
        Player(driver, url, args.out, log=True, door_key=args.door_key).play(args.from_mission)
        print('victory screen left for the menu after %.0f s' % (time.monotonic() - began))
    finally:
        if driver:
            driver.quit()
        server.terminate()
        server.wait()


if __name__ == '__main__':
    sys.exit(main())
