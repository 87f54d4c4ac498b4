#!/usr/bin/env python3
"""The web page's goals, measured in Debian's headless Chromium from a server
on 127.0.0.1 (the page test's own harness, tests/web/page_test.py):

  first frame    from the page's request to its first frame drawn, median
                 of fresh profiles (nothing cached)          goal <= 300 ms
  size           every file of the page, gzip -9             goal <= 400 KB
  key to frame   from a key's event to the frame drawn after it, median of
                 Space presses in the grid                   goal 5 ms
  idle           the browser's processor time (every process of it) while
                 the editor waits for a key with the cursor blinking (the
                 name field of Novy), less the same browser's time on an
                 empty page (headless Chromium's own cost, about 1-2 %
                 here)                                       goal < 1 % of a core
  picture        pixels of the canvas that differ from the VGA picture of
                 the screen it shows (expected_picture, as the window's
                 tests check the window)                     goal 0

  /usr/bin/python3 bench/web_page.py [build-web]

Prints one line per figure and exits 1 when a goal is missed. A busy
machine slows the first frame and the key: run it on a quiet one.
"""

import gzip
import os
import shlex
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

import page_test  # noqa: E402  (the harness, once its settings are in place)
from selenium.webdriver.common.keys import Keys  # noqa: E402

FIRST_FRAME_RUNS = 11
KEY_PRESSES = 60
IDLE_SECONDS = 20


def settings(build):
    page = os.path.join(build, "page")
    os.environ.setdefault("ZNAKOPIS_PAGE_DIR", page)
    os.environ.setdefault("ZNAKOPIS_CHROMIUM", "/usr/bin/chromium")
    os.environ.setdefault("ZNAKOPIS_CHROMEDRIVER", "/usr/bin/chromedriver")
    os.environ.setdefault("ZNAKOPIS_NODE", "node --no-experimental-fetch")
    os.environ.setdefault("ZNAKOPIS_EXPECTED_PICTURE",
                          os.path.join(build, "tests", "web", "expected_picture.js"))
    os.environ.setdefault("ZNAKOPIS_STARTUP_FONT", os.path.join(build, "web", "STARTUP.FON"))
    os.environ.setdefault("ZNAKOPIS_CONSOLE_FONTS", "/usr/share/consolefonts")
    return page


def page_size(folder):
    total = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as file:
            total += len(gzip.compress(file.read(), compresslevel=9))
    return total


def process_tree_ticks(root):
    """utime + stime of root and every process below it, in clock ticks."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    total, stack = 0, [root]
    while stack:
        pid = stack.pop()
        for child, fields in children.get(pid, []):
            total += int(fields[11]) + int(fields[12])
            stack.append(child)
    return total


class Bench(page_test.PageTest):
    def runTest(self):
        pass

    def first_frame(self):
        self.driver.get(self.server.address)
        self.wait_for_idle()
        return self.driver.execute_script(
            "const request = performance.getEntriesByType('navigation')[0].requestStart;"
            "return znakopisPage.firstFrameAt() - request;")

    def key_to_frame(self):
        self.drop("bench.fon", bytes(page_test.FONT_BYTES))
        self.wait_for_font("BENCH.FON")
        for _ in range(KEY_PRESSES):
            self.keys(" ")
        return self.page("keyToFrame()")

    def blinking_cursor(self):
        # F10, N: Novy asks for a name, in a field with the cursor in it.
        self.keys(Keys.F10, "n")
        frames = self.page("frames()")
        self.wait_for("the cursor to blink", lambda: self.page("frames()") > frames + 2)

    def empty_page_idle(self):
        self.driver.get("data:text/html,<title>empty</title>")
        return self.idle()

    def idle(self):
        root = self.driver.service.process.pid
        hertz = os.sysconf("SC_CLK_TCK")
        before, started = process_tree_ticks(root), time.monotonic()
        time.sleep(IDLE_SECONDS)  # a measurement over a span, not a wait for an event
        used = (process_tree_ticks(root) - before) / hertz
        return used / (time.monotonic() - started)

    def picture_mismatches(self):
        try:
            self.assert_canvas_shows_screen()
            return 0
        except AssertionError as error:
            return str(error)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-web")
    page = settings(os.path.abspath(build))
    missed = []

    def report(what, value, goal, met):
        print(f"{what}: {value} (goal {goal})")
        if not met:
            missed.append(what)

    size = page_size(page)
    report("size of the page, gzip -9", f"{size / 1000:.0f} KB", "<= 400 KB", size <= 400_000)

    firsts = []
    for _ in range(FIRST_FRAME_RUNS):
        bench = Bench()
        bench.setUp()
        try:
            firsts.append(bench.first_frame())
        finally:
            bench.doCleanups()
    first = statistics.median(firsts)
    report("first frame after the request, median", f"{first:.0f} ms "
           f"({min(firsts):.0f}-{max(firsts):.0f})", "<= 300 ms", first <= 300)

    bench = Bench()
    bench.setUp()
    try:
        empty = bench.empty_page_idle()
        bench.open_page()
        latencies = bench.key_to_frame()
        key = statistics.median(latencies)
        report("key to frame, median", f"{key:.1f} ms (90th percentile "
               f"{statistics.quantiles(latencies, n=10)[-1]:.1f} ms)", "5 ms", key <= 5)
        bench.blinking_cursor()
        frames = bench.page("frames()")
        whole = bench.idle()
        share = whole - empty
        blinks = (bench.page("frames()") - frames) / IDLE_SECONDS
        report("idle with the cursor blinking, the page's own", f"{share * 100:.2f} % of a core "
               f"(the browser {whole * 100:.2f} %, on an empty page {empty * 100:.2f} %; "
               f"{blinks:.1f} frames a second)", "< 1 %", share < 0.01)
        mismatches = bench.picture_mismatches()
        report("canvas pixels unlike the VGA picture", mismatches, "0", mismatches == 0)
    finally:
        bench.doCleanups()
    if missed:
        print("missed: " + ", ".join(missed))
        sys.exit(1)


if __name__ == "__main__":
    main()
