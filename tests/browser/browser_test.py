#!/usr/bin/python3
"""The web page in a real browser: Debian's Chromium, headless, driven through
chromium-driver with real input events at the canvas's coordinates.

Usage: browser_test.py SITE_DIR NATIVE_RUNNER
SITE_DIR is build/web/site; NATIVE_RUNNER is the native plantguard-headless,
whose snap of the menu the page's first menu page must equal.
"""
import base64
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.keys import Keys

from chromium import free_port, start_browser
from play_through import Player

SITE, NATIVE_RUNNER = os.path.abspath(sys.argv[1]), sys.argv[2]
# The server serves the site's parent, so that a test can serve a changed copy beside it.
ROOT = os.path.dirname(SITE)
SABOTEUR = 1
FAILURE_SCREEN = 11
STREET_Y, HIT_BOTTOM = 123, 167


def rgb_of(screen, registers):
    """The page's pixels through the registers, six bits spread over eight."""
    expand = lambda v: ((v & 63) << 2) | ((v & 63) >> 4)
    colours = [bytes(expand(registers[3 * i + k]) for k in range(3)) for i in range(256)]
    return b''.join(colours[p] for p in screen)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = free_port()
        cls.server = subprocess.Popen(
            ['/usr/bin/python3', '-m', 'http.server', str(cls.port), '--bind', '127.0.0.1', '--directory', ROOT],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(('127.0.0.1', cls.port)).close()
                break
            except OSError:
                time.sleep(0.05)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()

    def setUp(self):
        self.driver = start_browser()
        self.addCleanup(self.driver.quit)

    # ---- the page ----
    def url(self, query='?seed=7'):
        return 'http://127.0.0.1:%d/%s/%s' % (self.port, os.path.basename(SITE), query)

    def open(self, query='?seed=7'):
        self.driver.get(self.url(query))
        self.until(lambda: self.js('return typeof PG !== "undefined" && PG.test.pages() > 0'), 'no page shown')
        self.assertIsNone(self.js('return PG.test.note()'), 'the page shows a note instead of the game')
        # Records what became of each context menu and key press after the page's handlers.
        self.js('''window.pgSeen = {menus: 0, menusShown: 0, keys: []};
                   window.addEventListener('contextmenu', e => { pgSeen.menus++; if (!e.defaultPrevented) pgSeen.menusShown++; });
                   window.addEventListener('keydown', e => pgSeen.keys.push([e.code, e.defaultPrevented]));''')

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js('return PG.test.state()')

    def screen(self):
        s = self.js('return PG.test.screen()')
        return base64.b64decode(s['screen']), base64.b64decode(s['registers'])

    def until(self, condition, what, limit=30):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail(what)

    def client_point(self, x, y):
        r = self.js('return document.getElementById("screen").getBoundingClientRect().toJSON()')
        return int(r['left'] + (x + 0.5) * r['width'] / 320), int(r['top'] + (y + 0.5) * r['height'] / 200)

    def pointer(self, x, y, button=None, down=None):
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(*self.client_point(x, y))
        if down is True:
            actions.pointer_action.pointer_down(button)
        elif down is False:
            actions.pointer_action.pointer_up(button)
        actions.perform()

    def press_until(self, x, y, condition, what, button=MouseButton.LEFT):
        """Presses the button at page pixel (x, y), holds it until the game shows the press took, lets go."""
        self.pointer(x, y, button, True)
        try:
            return self.until(condition, what)
        finally:
            self.pointer(x, y, button, False)

    def key(self, keys):
        ActionChains(self.driver).send_keys(keys).perform()

    def touch(self, kind, points):
        self.js('''const stage = document.getElementById('stage');
                   const touches = arguments[1].map(([x, y], i) =>
                       new Touch({identifier: i, target: stage, clientX: x, clientY: y}));
                   stage.dispatchEvent(new TouchEvent(arguments[0], {touches, targetTouches: touches,
                       changedTouches: touches, bubbles: true, cancelable: true}));''',
                kind, [self.client_point(x, y) for x, y in points])

    # ---- the tests ----
    def test_first_menu_page_equals_the_native_snap(self):
        with tempfile.TemporaryDirectory() as work:
            script = os.path.join(work, 'menu.script')
            snap = os.path.join(work, 'menu.png')
            with open(script, 'w') as f:
                f.write('100 snap %s\n200 close\n' % snap)
            subprocess.run([NATIVE_RUNNER, '--script', script], check=True, stdout=subprocess.DEVNULL)
            expected = Image.open(snap).convert('RGB').tobytes()
        self.open()
        self.assertEqual(self.state()['state'], 0)
        screen, registers = self.screen()
        self.assertEqual(len(screen), 64000)
        self.assertTrue(rgb_of(screen, registers) == expected, 'the menu differs from the native snap')

    def test_mouse_and_keys_from_the_menu_to_the_failure_screen(self):
        self.open()
        menu, _ = self.screen()
        # START: the briefing of mission 1 begins.
        self.press_until(88, 103, lambda: self.state()['state'] == 1, 'START did not start mission 1')
        self.until(lambda: self.screen()[0] != menu, 'no briefing shown')
        # A key cuts the slide: the whole briefing stands at once, and one click starts play.
        pages = self.js('return PG.test.pages()')
        self.key(Keys.SPACE)
        self.until(lambda: self.js('return PG.test.pages()') > pages, 'no page after the key')
        last = None
        for _ in range(100):
            time.sleep(0.3)
            now = self.screen()[0]
            if now == last:
                break
            last = now
        self.assertLess(self.js('return PG.test.pages()') - pages, 60, 'the key did not cut the briefing')
        self.press_until(160, 100, lambda: self.state()['slots'], 'the click did not start play')

        # A shot at a saboteur under the pointer lowers the quota.
        quota = self.state()['targets']
        self.assertGreater(quota, 0)
        for _ in range(60):
            s = self.state()
            if s['targets'] < quota:
                break
            targets = [p for p in s['slots'] if p[0] == 1 and p[1] == SABOTEUR and 20 <= p[2] <= 280]
            if not targets:
                time.sleep(0.1)
                continue
            _, _, x, velocity, width = targets[0]
            aim = max(0, min(319, x + width // 2 + 2 * velocity))
            self.pointer(aim, (STREET_Y + HIT_BOTTOM) // 2, MouseButton.LEFT, True)
            time.sleep(0.15)
            self.pointer(aim, (STREET_Y + HIT_BOTTOM) // 2, MouseButton.LEFT, False)
            time.sleep(0.15)
        self.assertLess(self.state()['targets'], quota, 'no saboteur was hit')

        # The right button held opens the door, and no context menu opens.
        self.press_until(200, 60, lambda: self.state()['door'] == 2, 'the right button did not open the door',
                         MouseButton.RIGHT)
        self.until(lambda: self.state()['door'] == 0, 'the door did not close on letting go')
        seen = self.js('return pgSeen')
        self.assertGreater(seen['menus'], 0, 'the browser sent no context menu event')
        self.assertEqual(seen['menusShown'], 0, 'a context menu opened')

        # Escape abandons the mission: the failure screen.
        self.key(Keys.ESCAPE)
        self.until(lambda: self.state()['state'] == FAILURE_SCREEN, 'Escape did not lead to the failure screen')
        for code, prevented in self.js('return pgSeen.keys'):
            self.assertTrue(prevented, '%s reached the browser' % code)

    def test_buttons_let_go_when_the_window_loses_focus(self):
        # The release happens in another window, so this one never hears of it.
        # Headless Chromium blurs no window for another, hence the event by hand.
        self.open()
        self.press_until(40, 190, lambda: self.state()['mouse'][2] == 2, 'the right button was not seen',
                         MouseButton.RIGHT)
        self.pointer(40, 190, MouseButton.LEFT, True)
        self.until(lambda: self.state()['mouse'][2] == 1, 'the left button was not seen')
        self.js('window.dispatchEvent(new Event("blur"))')
        self.until(lambda: self.state()['mouse'][2] == 0, 'the buttons stay held after the window lost focus')
        # Back in the window, a click on START is a press again.
        self.pointer(40, 190, MouseButton.LEFT, False)
        self.press_until(88, 103, lambda: self.state()['state'] == 1, 'the click after the blur did not start')

    def test_password_typed_on_the_keyboard(self):
        self.open()
        menu, _ = self.screen()
        self.press_until(221, 105, lambda: self.screen()[0] != menu, 'HESLO did not ask for the password')
        self.key('farsteig' + Keys.ENTER)
        self.until(lambda: self.state()['state'] == 3, 'the password did not start mission 3')

    def test_mission_6_by_password_won_to_the_victory_screen(self):
        # Aimed from the state after each frame; a lost try is retried, so a
        # slow machine costs time, not the result.
        won = Player(self.driver, self.url(), None).play(from_mission=6, limit=400)
        self.assertEqual([mission for mission, *_ in won], [6])
        self.assertEqual(self.state()['state'], 0, 'the key did not lead from the victory screen to the menu')
        self.assertIsNone(self.js('return PG.test.note()'))

    def test_konec_ends_with_play_again(self):
        self.open()
        self.press_until(152, 152, lambda: self.js('return PG.test.ended()'), 'KONEC did not end the program')
        self.assertEqual(self.js('return PG.test.note()'), '', 'the end shows an error')
        again = self.driver.find_element('id', 'again')
        self.assertTrue(again.is_displayed(), 'no "Play again" button')
        self.assertEqual(again.text, 'Play again')
        again.click()
        self.until(lambda: self.js('return typeof PG !== "undefined" && PG.test.pages() > 0 && !PG.test.ended()'),
                   'Play again did not start the game anew')
        self.assertEqual(self.state()['state'], 0)

    def test_run_time_error_shows_its_message(self):
        # A copy of the site whose packed files lack the text font: the game
        # stops with run-time error 2 as it starts.
        with tempfile.TemporaryDirectory(dir=ROOT) as broken:
            for name in os.listdir(SITE):
                with open(os.path.join(SITE, name), 'rb') as f:
                    data = f.read()
                if name == 'plantguard.js':
                    self.assertIn(b'"/fonts/vorla.fn"', data)
                    data = data.replace(b'"/fonts/vorla.fn"', b'"/fonts/other.fn"')
                with open(os.path.join(broken, name), 'wb') as f:
                    f.write(data)
            self.driver.get('http://127.0.0.1:%d/%s/' % (self.port, os.path.basename(broken)))
            # The page shows "Loading…" until the program ends.
            note = self.until(lambda: self.js('return typeof PG !== "undefined" && PG.test.ended() && PG.test.note()'),
                              'no message on the page')
        self.assertIn('Runtime error 2', note)
        self.assertIn('vorla.fn', note)
        self.assertFalse(self.driver.find_element('id', 'again').is_displayed())

    def test_touch_taps_start(self):
        self.open()
        self.touch('touchstart', [(88, 103)])
        try:
            self.until(lambda: self.state()['state'] == 1, 'a tap on START did not start mission 1')
        finally:
            self.touch('touchend', [])
        self.until(lambda: self.state()['mouse'][2] == 0, 'the finger lifted, the button still down')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
