"""Debian's Chromium, headless, driven through chromedriver: the browser
play_through.py plays the whole game in. Nothing is downloaded; each browser
gets a fresh profile, removed when the program ends."""
import atexit
import shutil
import socket
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def start_browser():
    profile = tempfile.mkdtemp(prefix='pg-chromium-')
    atexit.register(shutil.rmtree, profile, ignore_errors=True)
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    # Without the background networking flags Chromium keeps knocking on a
    # closed network.
    for arg in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--window-size=1000,700',
                '--user-data-dir=' + profile):
        options.add_argument(arg)
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
