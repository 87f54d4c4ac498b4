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
                 empty page afterwards (headless Chromium's own cost, about
                 0.2 % here)                                 goal < 1 % of a core
                 (also printed: the same on the main screen, where nothing
                 blinks; on the least page that shows the same blink, a
                 canvas of the same size whose cursor cell a timer draws
                 again at each change, what any page showing it costs this
                 browser; and the share of each kind of the browser's
                 processes)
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
import urllib.parse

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


def process_kind(pid):
    """A browser process's kind: its --type (renderer, gpu-process, utility
    with its service), or browser."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            words = file.read().decode(errors="replace").replace("\0", " ").split()
    except OSError:
        return "gone"
    kinds = [word[len("--type="):] for word in words if word.startswith("--type=")]
    services = [word.rsplit(".", 1)[-1] for word in words if word.startswith("--utility-sub-type=")]
    return (kinds or ["browser"])[0] + "".join(f" {service}" for service in services)


def process_tree_time(root):
    """The processor time of every process below root (the browser under
    chromedriver), in seconds, by process: (kind, seconds). The scheduler's
    own count of each thread's time on a processor (/proc/.../schedstat),
    exact to the nanosecond: utime and stime are sampled at the clock's
    ticks and miss most of a thread that runs a fraction of a tick at a
    time, as a compositor's does."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as file:
                parent = int(file.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        children.setdefault(parent, []).append(int(entry))
    times, stack = {}, [root]
    while stack:
        for pid in children.get(stack.pop(), []):
            stack.append(pid)
            total = 0
            try:
                for thread in os.listdir(f"/proc/{pid}/task"):
                    with open(f"/proc/{pid}/task/{thread}/schedstat") as file:
                        total += int(file.read().split()[0])
            except OSError:
                continue  # ended meanwhile
            times[pid] = (process_kind(pid), total / 1e9)
    return times


class Bench(page_test.PageTest):
    def runTest(self):
        pass

    def first_frame(self):
        self.driver.get(self.server.address)
        self.wait_for_idle()
        return self.driver.execute_script(
            "const request = performance.getEntriesByType('navigation')[0].requestStart;"
            "return znakopisPage.firstFrameAt() - request;")

    def open_font(self):
        self.drop("bench.fon", bytes(page_test.FONT_BYTES))
        self.wait_for_font("BENCH.FON")

    def key_to_frame(self):
        for _ in range(KEY_PRESSES):
            self.keys(" ")
        return self.page("keyToFrame()")

    def blinking_cursor(self):
        # F10, N: Novy asks for a name, in a field with the cursor in it.
        self.keys(Keys.F10, "n")
        frames = self.page("frames()")
        self.wait_for("the cursor to blink", lambda: self.page("frames()") > frames + 2)

    def least_blinking_page_idle(self):
        """The browser's cost on the least page that shows the same blink: a
        canvas of the page's size and place (a desynchronized one, as the
        page's) with one cell's lines drawn again at each change of the
        blink, by a timer of the blink's period, and nothing else."""
        left, top, width, height = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        page = f"""<body style="margin:0;background:#000">
<canvas id="c" width="720" height="400" style="position:absolute;left:{left}px;top:{top}px;
 width:{width}px;height:{height}px;image-rendering:pixelated"></canvas><script>
const context = c.getContext("2d", {{ alpha: false, desynchronized: true }});
context.fillRect(0, 0, 720, 400);
const cell = context.createImageData(9, 16);
let on = false;
let changes = 0;
function blink() {{
  on = !on;
  ++changes;
  for (let at = 0; at < cell.data.length; at += 4) cell.data.fill(on ? 170 : 0, at, at + 3);
  for (let at = 3; at < cell.data.length; at += 4) cell.data[at] = 255;
  context.putImageData(cell, 360, 192);
  setTimeout(blink, 8000 / 70);
}}
setTimeout(blink, 8000 / 70);
</script></body>"""
        self.driver.get("data:text/html," + urllib.parse.quote(page))
        self.wait_for("the least page to blink", lambda: self.driver.execute_script(
            "return changes > 2;"))
        return self.idle()

    def empty_page_idle(self):
        """The browser's cost on an empty page: the lesser of two spans, as
        the processes of the page before may still be ending in the first."""
        self.driver.get("data:text/html,<title>empty</title>")
        return min(self.idle(), self.idle(), key=lambda times: sum(times.values()))

    def idle(self):
        """The share of a core that each kind of the browser's processes
        takes over a span."""
        root = self.driver.service.process.pid
        before, started = process_tree_time(root), time.monotonic()
        time.sleep(IDLE_SECONDS)  # a measurement over a span, not a wait for an event
        after, span = process_tree_time(root), time.monotonic() - started
        # A process that ended meanwhile takes its time with it; one that
        # started counts from 0.
        shares = {}
        for pid, (kind, used) in after.items():
            shares[kind] = shares.get(kind, 0) + (used - before.get(pid, (kind, 0))[1]) / span
        return shares

    def picture_mismatches(self):
        try:
            self.assert_canvas_shows_screen()
            return 0
        except AssertionError as error:
            return str(error)


def shares(times):
    """The kinds of process that took a tenth of a per cent or more."""
    return ", ".join(f"{kind} {share * 100:.2f} %" for kind, share in
                     sorted(times.items(), key=lambda item: -item[1]) if share >= 0.001)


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
        bench.open_page()
        bench.open_font()
        # Before the keys, whose garbage the browser collects for a while.
        still = bench.idle()
        latencies = bench.key_to_frame()
        key = statistics.median(latencies)
        report("key to frame, median", f"{key:.1f} ms (90th percentile "
               f"{statistics.quantiles(latencies, n=10)[-1]:.1f} ms)", "5 ms", key <= 5)
        bench.blinking_cursor()
        frames = bench.page("frames()")
        blinking = bench.idle()
        blinks = (bench.page("frames()") - frames) / IDLE_SECONDS
        mismatches = bench.picture_mismatches()
        least = sum(bench.least_blinking_page_idle().values())
        # The browser's own cost, once the page is gone and the browser has
        # long settled after its start.
        empty = sum(bench.empty_page_idle().values())
        report("idle with the cursor blinking, the page's own",
               f"{(sum(blinking.values()) - empty) * 100:.2f} % of a core (the browser "
               f"{sum(blinking.values()) * 100:.2f} %: {shares(blinking)}; on an empty page "
               f"{empty * 100:.2f} %; {blinks:.1f} frames a second)", "< 1 %",
               sum(blinking.values()) - empty < 0.01)
        print(f"idle on the least page that shows the same blink (one cell drawn "
              f"again at each change, nothing else): {(least - empty) * 100:.2f} % of a core")
        print(f"idle on the main screen, nothing blinking, the page's own: "
              f"{(sum(still.values()) - empty) * 100:.2f} % of a core ({shares(still)})")
        report("canvas pixels unlike the VGA picture", mismatches, "0", mismatches == 0)
    finally:
        bench.doCleanups()
    if missed:
        print("missed: " + ", ".join(missed))
        sys.exit(1)


if __name__ == "__main__":
    main()
