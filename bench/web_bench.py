#!/usr/bin/python3
"""Measures the web page in headless Chromium and prints table rows (the
columns of scripts/bench.sh): the bytes of a first visit, raw and gzipped;
the time from navigation to the first menu page (the fastest of several
fresh visits); and the CPU time of the browser's renderer (and of the whole
browser) over 20 s in the menu and 20 s of play in mission 1.

Usage: web_bench.py SITE_DIR [VISITS]
"""
import gzip
import os
import subprocess
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
from chromium import free_port, start_browser  # noqa: E402

SITE = sys.argv[1]
VISITS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
HZ = os.sysconf('SC_CLK_TCK')


def row(what, ours, goal='', met=''):
    print('| %s | %s |  |  | %s | %s |' % (what, ours, goal, met))


def processes(root):
    """The browser's processes under chromedriver's pid: {pid: command line}."""
    children = {}
    for pid in os.listdir('/proc'):
        if pid.isdigit():
            try:
                with open('/proc/%s/stat' % pid) as f:
                    ppid = int(f.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(pid))
            except OSError:
                pass
    found, pending = {}, [root]
    while pending:
        pid = pending.pop()
        for child in children.get(pid, []):
            try:
                with open('/proc/%d/cmdline' % child, 'rb') as f:
                    found[child] = f.read().replace(b'\0', b' ').decode()
            except OSError:
                continue
            pending.append(child)
    return found


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open('/proc/%d/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def sizes():
    total_raw = total_gz = 0
    for name in ('index.html', 'page.js', 'plantguard.js', 'plantguard.wasm', 'plantguard.data'):
        with open(os.path.join(SITE, name), 'rb') as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        row('first visit: %s (raw, gzip)' % name, '%d B, %d B gzip' % (len(data), gz))
    row('first visit: all five files', '%d B, %d B gzip' % (total_raw, total_gz), '< 400 KB gzip',
        'yes' if total_gz < 400 * 1024 else 'no')


def first_menu_page(url):
    best = None
    for _ in range(VISITS):
        d = start_browser()
        try:
            d.get(url)
            for _ in range(400):
                ms = d.execute_script('return typeof PG !== "undefined" ? PG.test.firstPageMs() : null')
                if ms is not None:
                    break
                time.sleep(0.025)
            best = ms if best is None or (ms is not None and ms < best) else best
        finally:
            d.quit()
    row('navigation to the first menu page (headless Chromium, fastest of %d fresh visits)' % VISITS,
        '%.0f ms' % best, '< 300 ms', 'yes' if best < 300 else 'no')


def cpu(url):
    d = start_browser()
    try:
        d.get(url)
        while not d.execute_script('return typeof PG !== "undefined" && PG.test.pages() > 0'):
            time.sleep(0.05)
        procs = processes(d.service.process.pid)
        renderers = [p for p, cmd in procs.items() if '--type=renderer' in cmd]

        def at(x, y):
            r = d.execute_script('return document.getElementById("screen").getBoundingClientRect().toJSON()')
            return int(r['left'] + (x + 0.5) * r['width'] / 320), int(r['top'] + (y + 0.5) * r['height'] / 200)

        def click(x, y, hold=0.12):
            a = ActionBuilder(d)
            a.pointer_action.move_to_location(*at(x, y))
            a.pointer_action.pointer_down(MouseButton.LEFT)
            a.perform()
            time.sleep(hold)
            a = ActionBuilder(d)
            a.pointer_action.pointer_up(MouseButton.LEFT)
            a.perform()

        def state():
            return d.execute_script('return PG.test.state()')

        time.sleep(2)
        r0, a0 = cpu_ticks(renderers), cpu_ticks(procs)
        time.sleep(20)
        r1, a1 = cpu_ticks(renderers), cpu_ticks(procs)
        menu_r, menu_a = (r1 - r0) / HZ / 20, (a1 - a0) / HZ / 20

        click(88, 103)
        while state()['state'] != 1:
            time.sleep(0.05)
        time.sleep(1.5)
        ActionChains(d).send_keys(Keys.SPACE).perform()
        time.sleep(0.5)
        while not state()['slots']:
            click(160, 100)
            time.sleep(0.5)
        time.sleep(1.5)
        # Aiming along the street and shooting into the sky; only stretches
        # spent in the mission count. A clock run out or Escape brings the
        # failure screen, whose retry starts play again.
        played = renderer = everything = 0.0
        x = 20
        while played < 20:
            s = state()
            if s['state'] not in range(1, 7) or not s['slots']:
                click(248, 89)
                time.sleep(1.5)
                continue
            t0, r0, a0 = time.monotonic(), cpu_ticks(renderers), cpu_ticks(procs)
            for _ in range(3):
                a = ActionBuilder(d)
                a.pointer_action.move_to_location(*at(x, 140))
                a.perform()
                time.sleep(0.3)
                click(x, 30)
                x = (x + 37) % 300 + 10
                time.sleep(0.2)
            if state()['state'] in range(1, 7):
                played += time.monotonic() - t0
                renderer += (cpu_ticks(renderers) - r0) / HZ
                everything += (cpu_ticks(procs) - a0) / HZ
        play_r, play_a = renderer / played, everything / played
    finally:
        d.quit()
    row('CPU of the renderer, menu, 20 s', '%.1f%% of a core' % (100 * menu_r))
    row('CPU of the whole browser, menu, 20 s', '%.1f%% of a core' % (100 * menu_a))
    row('CPU of the renderer, mission 1 playing, %.0f s' % played, '%.1f%% of a core' % (100 * play_r), '< 10%',
        'yes' if play_r < 0.10 else 'no')
    row('CPU of the whole browser, mission 1 playing, %.0f s' % played, '%.1f%% of a core' % (100 * play_a))


def main():
    port = free_port()
    server = subprocess.Popen(['/usr/bin/python3', '-m', 'http.server', str(port), '--bind', '127.0.0.1',
                               '--directory', SITE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        url = 'http://127.0.0.1:%d/' % port
        sizes()
        first_menu_page(url)
        cpu(url)
    finally:
        server.terminate()
        server.wait()


if __name__ == '__main__':
    main()
