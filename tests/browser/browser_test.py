#!/usr/bin/python3
"""Mission 6 of the web page won in Debian's Chromium, headless, driven
through chromium-driver by play_through.py's player with the DevTools
protocol's input events. The other browser cases, in Chromium and Firefox
alike, are page_test.mjs's.

Usage: browser_test.py SITE_DIR   (build/web/site)
"""
import os
import socket
import subprocess
import sys
import time
import unittest

from chromium import free_port, start_browser
from play_through import Player

SITE = os.path.abspath(sys.argv[1])


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.port = free_port()
        cls.server = subprocess.Popen(
            ['/usr/bin/python3', '-m', 'http.server', str(cls.port), '--bind', '127.0.0.1', '--directory', SITE],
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

    def test_mission_6_by_password_won_to_the_victory_screen(self):
        # Aimed from the state after each frame; a lost try is retried, so a
        # slow machine costs time, not the result.
        url = 'http://127.0.0.1:%d/?seed=7' % self.port
        won = Player(self.driver, url, None).play(from_mission=6, limit=400)
        self.assertEqual([mission for mission, *_ in won], [6])
        self.assertEqual(self.driver.execute_script('return PG.test.state()')['state'], 0,
                         'the key did not lead from the victory screen to the menu')
        self.assertIsNone(self.driver.execute_script('return PG.test.note()'))


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
