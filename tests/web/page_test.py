#!/usr/bin/env python3
"""The web page end to end in a real headless Chromium.

Each case of this file is one ctest test (its class name is the argument).
The page is served from build-web/page by a server of the test's own on
127.0.0.1, to a fresh browser profile; the browser is Debian's chromium,
driven through chromedriver by python3-selenium. Every wait looks again and
again at what the page shows, with the ceiling of tests/support/WaitFor.h.

The pictures are checked against expected_picture (tests/web), which works
every pixel out by the VGA rule of tests/support/VgaPicture.h, as the window
tests do, never by the renderer the page uses.
"""

import base64
import functools
import http.server
import os
import shlex
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PATIENCE = 60  # seconds: the one ceiling, which only a fault reaches
LOOK_INTERVAL = 0.02
WIDTH, HEIGHT = 720, 400
FONT_BYTES = 4096


def setting(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set: run this through ctest in the web build")
    return value


def distinct_font():
    """256 glyphs that all differ (VgaPicture.h's DistinctFont)."""
    font = bytearray(FONT_BYTES)
    for code in range(256):
        for row in range(16):
            font[code * 16 + row] = ((code * 37 + row * 11 + (code >> 3) * row) ^ row) & 0xFF
    return bytes(font)


class PageServer:
    """build-web/page on 127.0.0.1, on a port of its own, in a thread."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.address = f"http://127.0.0.1:{self.httpd.server_address[1]}/index.html"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def start_browser(profile, downloads):
    options = Options()
    options.binary_location = setting("ZNAKOPIS_CHROMIUM")
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}", "--window-size=1600,1000",
                 "--force-device-scale-factor=1"]:
        options.add_argument(flag)
    # Chromium refuses to start as root inside its sandbox; users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service(setting("ZNAKOPIS_CHROMEDRIVER")), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    header = b"P6\n720 400\n255\n"
    assert data.startswith(header), path
    return data[len(header):]


def read_png(data):
    """A PNG of 8-bit RGB or RGBA pixels (what Chromium's screenshots are),
    by the format's own rules: its width, height and RGB rows."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "a PNG"
    at, compressed = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "8-bit RGB(A), in rows"
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            up_left = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - up_left), 2, up_left))[2]
                line[x] = (line[x] + near) & 0xFF
        rows.append(bytes(line) if step == 3 else
                    b"".join(line[x:x + 3] for x in range(0, stride, 4)))
        previous = line
    return width, height, rows


class PageTest(unittest.TestCase):
    """A browser with a fresh profile on a fresh server, for one case."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.downloads = os.path.join(self.work.name, "downloads")
        os.mkdir(self.downloads)
        self.server = PageServer(setting("ZNAKOPIS_PAGE_DIR"))
        self.driver = start_browser(os.path.join(self.work.name, "profile"), self.downloads)
        self.addCleanup(self.close)

    def close(self):
        self.driver.quit()
        self.server.close()
        self.work.cleanup()

    # --- waiting and looking ---------------------------------------------
    def wait_for(self, what, predicate):
        try:
            return WebDriverWait(self.driver, PATIENCE, LOOK_INTERVAL).until(
                lambda driver: predicate())
        except TimeoutException:
            self.fail(f"waited in vain for {what}; console: {self.console()}")

    def page(self, script):
        return self.driver.execute_script(f"return window.znakopisPage && znakopisPage.{script};")

    def open_page(self):
        self.driver.get(self.server.address)
        self.wait_for_idle()

    def wait_for_idle(self):
        """The program waits for a key and has taken everything sent to it."""
        self.wait_for("the program to wait for a key", lambda: self.page("idle()"))

    def console(self):
        if not hasattr(self, "log"):
            self.log = []
        self.log += self.driver.get_log("browser")
        return self.log

    def assert_no_console_errors(self):
        errors = [entry for entry in self.console() if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def canvas(self):
        return base64.b64decode(self.page("canvas()"))

    def shown_screen(self):
        screen = self.page("screen()")
        return (base64.b64decode(screen["cells"]) + base64.b64decode(screen["glyphs"]),
                screen["cursor"])

    def file(self, name):
        return base64.b64decode(self.page(f"readFile('/c/{name}')"))

    # --- what the user does ----------------------------------------------
    def keys(self, *keys, then_idle=True):
        canvas = self.driver.find_element("id", "screen")
        ActionChains(self.driver).send_keys_to_element(canvas, *keys).perform()
        if then_idle:
            self.wait_for_idle()

    def key_chord(self, modifier, key):
        canvas = self.driver.find_element("id", "screen")
        (ActionChains(self.driver).key_down(modifier, canvas).send_keys(key).key_up(modifier)
         .perform())
        self.wait_for_idle()

    def cell_point(self, row, column):
        """The viewport point at the middle of a cell (1-based) of the picture."""
        rect = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width / 720];")
        left, top, scale = rect
        return (int(left + ((column - 1) * 9 + 4.5) * scale),
                int(top + ((row - 1) * 16 + 8) * scale))

    def pointer(self, steps):
        """Steps of ("move", row, column), ("down", button), ("up", button)."""
        builder = ActionBuilder(self.driver)
        for step in steps:
            if step[0] == "move":
                builder.pointer_action.move_to_location(*self.cell_point(step[1], step[2]))
            elif step[0] == "down":
                builder.pointer_action.pointer_down(step[1])
            else:
                builder.pointer_action.pointer_up(step[1])
        builder.perform()
        self.wait_for_idle()

    def drop(self, name, data):
        """Drops a file onto the page, as a file manager does."""
        self.driver.execute_script(
            "const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));"
            "const transfer = new DataTransfer();"
            "transfer.items.add(new File([bytes], arguments[0]));"
            "document.getElementById('stage').dispatchEvent("
            "  new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));",
            name, base64.b64encode(data).decode())

    def upload(self, path):
        """Chooses a file in the Open picker."""
        picker = self.driver.find_element("id", "picker")
        self.driver.execute_script("arguments[0].hidden = false;", picker)
        picker.send_keys(path)

    def wait_for_font(self, name):
        self.wait_for(f"{name} under edit",
                      lambda: self.page("fontUnderEdit()") == f"/c/{name}" and
                      self.page("idle()"))

    def quit_storing(self):
        """Esc, then Ano: the glyph under edit is stored and the run ends."""
        self.keys(Keys.ESCAPE)
        self.keys("a", then_idle=False)
        self.wait_for("the end of the run", lambda: self.page("ended()"))

    # --- pictures --------------------------------------------------------
    def expected(self, *arguments):
        """Runs expected_picture; gives its picture and what it printed."""
        output = os.path.join(self.work.name, "expected.ppm")
        command = shlex.split(setting("ZNAKOPIS_NODE")) + [setting("ZNAKOPIS_EXPECTED_PICTURE")]
        command += [arguments[0], *arguments[1:-1], output] if arguments[0] == "render" else \
            [arguments[0], arguments[1], arguments[2], output, *arguments[3:]]
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        return read_ppm(output), done.stdout

    def assert_picture(self, rgba, rgb, cursor):
        """Every pixel as expected; the cursor's cell in either blink half."""
        mismatched = []
        cursor_cell = None
        if cursor:
            row, column, first, last = cursor
            cursor_cell = (row, column, first, last)
        for y in range(HEIGHT):
            for x in range(WIDTH):
                at = y * WIDTH + x
                shown = tuple(rgba[at * 4:at * 4 + 3])
                want = tuple(rgb[at * 3:at * 3 + 3])
                if shown == want:
                    continue
                if cursor_cell and y // 16 == cursor_cell[0] and x // 9 == cursor_cell[1] and \
                        cursor_cell[2] <= y % 16 <= cursor_cell[3]:
                    continue  # the cursor's scan lines, in its visible half
                mismatched.append((x, y, shown, want))
        self.assertEqual(len(mismatched), 0, f"first mismatches: {mismatched[:5]}")

    def assert_page_shows_canvas(self):
        """What the browser shows (its own screenshot of the page) is the
        canvas enlarged by its whole factor, every pixel a crisp square of
        its colour, with black beside it. A frame drawn just now may not
        have reached the screen yet: the two are compared until they agree."""
        left, top, scale = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width / 720];")
        # At whole pixels (the test's device pixel is one CSS pixel).
        self.assertEqual([left, top, scale], [int(left), int(top), int(scale)])
        left, top, scale = int(left), int(top), int(scale)
        unlike = []

        def shown_as_canvas():
            canvas = self.canvas()
            shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
            _, _, rows = read_png(base64.b64decode(shot["data"]))
            unlike.clear()
            if rows[top][(left - 1) * 3:left * 3] != b"\0\0\0":
                unlike.append("no black beside the picture")
            for y in range(HEIGHT):
                pixels = [canvas[at:at + 3] for at in range(y * WIDTH * 4, (y + 1) * WIDTH * 4, 4)]
                want = b"".join(pixel * scale for pixel in pixels)
                for line in range(scale):
                    if rows[top + y * scale + line][left * 3:(left + WIDTH * scale) * 3] != want:
                        unlike.append(f"picture row {y}")
            return not unlike
        try:
            WebDriverWait(self.driver, PATIENCE, LOOK_INTERVAL).until(lambda _: shown_as_canvas())
        except TimeoutException:
            self.fail(f"the screen never showed the canvas: {unlike[:5]}")

    def assert_canvas_shows_screen(self):
        """The canvas is the VGA picture of the cells and glyphs it shows."""
        screen, cursor = self.shown_screen()
        screen_file = os.path.join(self.work.name, "screen.bin")
        with open(screen_file, "wb") as file:
            file.write(screen)
        picture, _ = self.expected("render", screen_file, "unused")
        self.assert_picture(self.canvas(), picture, cursor)


def psf_glyphs_by_character(data):
    """A PSF font's glyph rows (8x16) for each character of its Unicode
    table, read by the layout of kbd's psf.h: version 1 or 2, gzip'd or not."""
    import gzip
    import struct
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        mode, size = data[2], data[3]
        count = 512 if mode & 1 else 256
        assert mode & 2 and size == 16, "an 8x16 PSF 1 with a table"
        header = 4
        table = data[header + count * size:]
        entries = [[]]
        for (value,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
            if value == 0xFFFF:
                entries.append([])
            else:
                entries[-1].append(value)
        characters_of = []
        for entry in entries[:count]:
            single = entry[:entry.index(0xFFFE)] if 0xFFFE in entry else entry
            characters_of.append("".join(chr(value) for value in single))
    else:
        magic, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        assert magic == 0x864AB572 and flags & 1 and height == 16 and width == 8, "an 8x16 PSF 2"
        table = data[header + count * size:]
        characters_of = [entry.split(b"\xfe")[0].decode("utf-8")
                         for entry in table.split(b"\xff")[:count]]
    glyphs = {}
    for index, characters in enumerate(characters_of):
        for character in characters:
            glyphs.setdefault(character, data[header + index * size:header + index * size + 16])
    return glyphs


def cursor_of(printed):
    words = printed.split()
    return None if words[1] == "none" else [int(word) for word in words[1:5]]


def glyph_rows(font, code):
    return font[code * 16:code * 16 + 16]


class FirstFrame(PageTest):
    """The first frame is the expected VGA picture, pixel for pixel."""

    def test_first_frame(self):
        started = time.monotonic()
        self.open_page()
        empty_drive = os.path.join(self.work.name, "drive")
        os.mkdir(empty_drive)
        picture, printed = self.expected("run", empty_drive, setting("ZNAKOPIS_STARTUP_FONT"))
        self.assert_picture(self.canvas(), picture, cursor_of(printed))
        self.assert_canvas_shows_screen()
        self.assert_page_shows_canvas()
        # The picture is scaled by a whole factor, centred on black.
        width, height = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.width, r.height];")
        self.assertEqual(width % WIDTH, 0)
        self.assertEqual(width // WIDTH, height // HEIGHT)
        self.assertGreaterEqual(width // WIDTH, 2)  # a 1600x1000 window fits twice
        self.assertLess(time.monotonic() - started, PATIENCE)
        self.assert_no_console_errors()


class FullScreen(PageTest):
    """Full screen takes the keyboard lock, hides the bar, and the editor
    keeps the keys."""

    def test_full_screen_keeps_the_keys_for_the_editor(self):
        self.open_page()
        self.driver.find_element("id", "fullscreen").click()
        self.wait_for("full screen", lambda: self.driver.execute_script(
            "return document.fullscreenElement !== null;"))
        self.assertEqual(self.driver.find_element("id", "status").text, "")  # no refusal
        self.assertFalse(self.driver.find_element("id", "bar").is_displayed())
        frames = self.page("frames()")
        self.keys(Keys.ARROW_LEFT)  # the file dialog's drive list
        self.assertGreater(self.page("frames()"), frames)
        self.assert_canvas_shows_screen()
        self.assert_no_console_errors()


class KeysAndPointer(PageTest):
    """A dropped font opens at once; keys, clicks and a drag edit it."""

    def open_font(self, font):
        self.open_page()
        self.drop("muj.fon", font)
        self.wait_for_font("MUJ.FON")

    def test_main_screen_is_the_expected_picture(self):
        font = distinct_font()
        self.open_font(font)
        drive = os.path.join(self.work.name, "drive")
        os.mkdir(drive)
        with open(os.path.join(drive, "MUJ.FON"), "wb") as file:
            file.write(font)
        picture, printed = self.expected("run", drive, setting("ZNAKOPIS_STARTUP_FONT"),
                                         "MUJ.FON")
        self.assert_picture(self.canvas(), picture, cursor_of(printed))
        self.assert_no_console_errors()

    def test_keys_draw_and_transform(self):
        self.open_font(bytes(FONT_BYTES))
        # Space sets the pixel under the cursor, Right and Down move it, Ctrl+I
        # inverts the glyph, Ctrl+Right steps to the next code, where Enter
        # sets the pixel under the cursor, which stays where it was.
        self.keys(" ", Keys.ARROW_RIGHT, Keys.ARROW_DOWN, " ")
        self.key_chord(Keys.CONTROL, "i")
        self.key_chord(Keys.CONTROL, Keys.ARROW_RIGHT)
        self.keys(Keys.RETURN)
        self.assert_canvas_shows_screen()
        self.assert_page_shows_canvas()  # the frames drawn since reach the screen
        self.quit_storing()
        stored = self.file("MUJ.FON")
        changed = [code for code in range(256) if any(glyph_rows(stored, code))]
        self.assertEqual(len(changed), 2, changed)
        first, second = changed
        self.assertEqual(second, first + 1)
        inverted = bytes(0xFF ^ b for b in [0x80, 0x40] + [0] * 14)
        self.assertEqual(glyph_rows(stored, first), inverted)
        self.assertEqual(glyph_rows(stored, second), bytes([0, 0x40] + [0] * 14))
        self.assert_no_console_errors()

    def test_a_refused_key_sounds_the_tone_through_web_audio(self):
        self.open_font(bytes(FONT_BYTES))
        # F10, N: Novy asks for a name of letters, digits and _; "!" is refused.
        self.keys(Keys.F10, "n")
        self.assertEqual(self.page("tones()"), [])
        # The keys made the audio (browsers let a page start it only on the
        # user's input), and it rests in silence: a running audio context
        # keeps the browser's audio threads at work.
        self.wait_for("the audio to rest", lambda: self.page("audioState()") == "suspended")
        self.keys("!")
        self.wait_for("the tone", lambda: len(self.page("tones()")) == 1)
        hertz, milliseconds = self.page("tones()")[0]
        self.assertGreater(hertz, 0)
        self.assertGreater(milliseconds, 0)
        # The tone plays to its end (the audio ran), and the audio rests again.
        self.wait_for("the tone to be heard", lambda: self.page("tonesHeard()") == 1)
        self.wait_for("the audio to rest", lambda: self.page("audioState()") == "suspended")
        # Another refusal wakes it again.
        self.keys("!")
        self.wait_for("the second tone to be heard", lambda: self.page("tonesHeard()") == 2)
        self.wait_for("the audio to rest", lambda: self.page("audioState()") == "suspended")
        self.assert_no_console_errors()

    def test_an_idle_wait_unwinds_the_program_once_and_only_for_the_blink(self):
        self.open_font(bytes(FONT_BYTES))
        # Each asynchronous call unwinds the program's whole stack and rewinds
        # it; a program waiting for a key, with no file changed, makes one
        # each wait: the wait itself. Counted from here on: an unwind begins
        # when the program is in its normal state.
        self.driver.execute_script(
            "window.counted = {waits: 0, unwinds: 0, last: null};"
            "const page = Module.znakopis, waitForInput = page.waitForInput;"
            "page.waitForInput = (milliseconds, forKey) => {"
            "  ++counted.waits;"
            "  counted.last = milliseconds;"
            "  return waitForInput(milliseconds, forKey);"
            "};"
            "const sleep = Asyncify.handleSleep;"
            "Asyncify.handleSleep = function (start) {"
            "  if (Asyncify.state === Asyncify.State.Normal) ++counted.unwinds;"
            "  return sleep.call(this, start);"
            "};")
        # Nothing blinks on the main screen: the wait has no end but a key
        # (the longest a browser's timer takes).
        self.keys(Keys.ARROW_RIGHT)
        self.wait_for("a wait without end", lambda: self.page("idle()") and
                      self.driver.execute_script("return counted.last;") == 2 ** 31 - 1)
        # F10, N: Novy's name field, where the cursor blinks; each wait ends
        # at the blink's next change.
        self.keys(Keys.F10, "n")
        self.wait_for("eight waits", lambda: self.page("idle()") and
                      self.driver.execute_script("return counted.waits;") >= 8)
        counted = self.driver.execute_script("return counted;")
        self.assertEqual(counted["unwinds"], counted["waits"], counted)
        self.assertLessEqual(counted["last"], 8 * 1000 / 70 + 1)  # 8 frames at 70 Hz
        self.assert_no_console_errors()

    def test_clicks_and_a_drag_draw(self):
        self.open_font(bytes(FONT_BYTES))
        grid_row, grid_column = 9, 25  # pixel (0, 0) of the grid; two columns a pixel
        # A left click sets pixel (2, 3), a right click clears it again after
        # a left click on (5, 1); a drag paints row 10 from pixel 0 to 7.
        self.pointer([("move", grid_row + 2, grid_column + 6), ("down", 0), ("up", 0)])
        self.pointer([("move", grid_row + 5, grid_column + 2), ("down", 0), ("up", 0)])
        self.pointer([("move", grid_row + 5, grid_column + 2), ("down", 2), ("up", 2)])
        drag = [("move", grid_row + 10, grid_column), ("down", 0)]
        drag += [("move", grid_row + 10, grid_column + 2 * x) for x in range(1, 8)]
        self.pointer(drag + [("up", 0)])
        self.assert_canvas_shows_screen()
        self.quit_storing()
        stored = self.file("MUJ.FON")
        changed = [code for code in range(256) if any(glyph_rows(stored, code))]
        self.assertEqual(len(changed), 1, changed)
        rows = [0] * 16
        rows[2] = 0x80 >> 3
        rows[10] = 0xFF
        self.assertEqual(list(glyph_rows(stored, changed[0])), rows)
        self.assert_no_console_errors()


class Fonts(PageTest):
    """Fonts in and out: a console font uploaded and put into code page 852's
    order, a raw one dropped, edited, installed and stored, and downloads."""

    CONSOLE_FONT = "Lat2-Terminus16.psf.gz"
    # Characters of code page 852 with their bytes there.
    CP852 = {"A": 0x41, "z": 0x7A, "\u010d": 0x9F, "\u0159": 0xFD, "\u00e1": 0xA0,
             "\u2592": 0xB1}

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        self.wait_for(f"the download of {name}", lambda: os.path.exists(path) and
                      not any(entry.endswith(".crdownload") for entry in os.listdir(self.downloads)))
        with open(path, "rb") as file:
            return file.read()

    def test_a_console_font_uploaded_takes_code_page_852_order(self):
        self.open_page()
        source = os.path.join(setting("ZNAKOPIS_CONSOLE_FONTS"), self.CONSOLE_FONT)
        self.upload(source)
        self.wait_for_font("LAT2-TER.FON")
        font = self.file("LAT2-TER.FON")
        self.assertEqual(len(font), FONT_BYTES)
        with open(source, "rb") as file:
            glyphs = psf_glyphs_by_character(file.read())
        for character, byte in self.CP852.items():
            self.assertEqual(glyph_rows(font, byte), glyphs[character], character)
        self.assert_no_console_errors()

    def test_a_dropped_font_is_edited_installed_stored_and_downloaded(self):
        self.open_page()
        font = distinct_font()
        self.drop("muj.fon", font)
        self.wait_for_font("MUJ.FON")
        startup = self.shown_screen()[0][4000:]
        self.assertNotEqual(startup, font)
        # F10 and Z: Zaved installs the font; every glyph on the screen is then
        # the font's, and the canvas shows them.
        self.keys(Keys.F10, "z")
        screen, _ = self.shown_screen()
        self.assertEqual(screen[4000:], font)
        self.assert_canvas_shows_screen()
        # Ctrl+I inverts the glyph under edit; Save stores it and downloads the
        # font, byte for byte what drive C: holds.
        self.key_chord(Keys.CONTROL, "i")
        self.driver.find_element("id", "save").click()
        self.wait_for_font("MUJ.FON")
        stored = self.file("MUJ.FON")
        changed = [code for code in range(256) if glyph_rows(stored, code) != glyph_rows(font, code)]
        self.assertEqual(len(changed), 1)
        self.assertEqual(glyph_rows(stored, changed[0]),
                         bytes(0xFF ^ b for b in glyph_rows(font, changed[0])))
        self.assertEqual(self.downloaded("MUJ.FON"), stored)
        # Save as PSF: the converter's PSF 2 with code page 852's table.
        self.driver.find_element("css selector", ".save-as[data-ending='.psf']").click()
        self.wait_for_font("MUJ.FON")
        glyphs = psf_glyphs_by_character(self.downloaded("MUJ.psf"))
        for character, byte in self.CP852.items():
            self.assertEqual(glyphs[character], glyph_rows(stored, byte), character)
        self.assert_no_console_errors()

    def test_a_font_uploaded_and_another_dropped_are_both_edited_and_stored(self):
        self.open_page()
        # Open: the console font, put into code page 852's order; Ctrl+I
        # inverts the glyph under edit.
        self.upload(os.path.join(setting("ZNAKOPIS_CONSOLE_FONTS"), self.CONSOLE_FONT))
        self.wait_for_font("LAT2-TER.FON")
        uploaded = self.file("LAT2-TER.FON")
        self.key_chord(Keys.CONTROL, "i")
        # A font dropped onto the page then: the run on the first ends,
        # storing its glyph, and the editor opens the second.
        font = distinct_font()
        self.drop("muj.fon", font)
        self.wait_for_font("MUJ.FON")
        stored = self.file("LAT2-TER.FON")
        changed = [code for code in range(256)
                   if glyph_rows(stored, code) != glyph_rows(uploaded, code)]
        self.assertEqual(len(changed), 1, changed)
        self.assertEqual(glyph_rows(stored, changed[0]),
                         bytes(0xFF ^ b for b in glyph_rows(uploaded, changed[0])))
        # Zaved installs the dropped font, not the uploaded one: every glyph
        # on the screen is then its own.
        self.keys(Keys.F10, "z")
        screen, _ = self.shown_screen()
        self.assertEqual(screen[4000:], font)
        self.assert_canvas_shows_screen()
        # An edit of the second, stored as the run ends.
        self.key_chord(Keys.CONTROL, "i")
        self.quit_storing()
        stored = self.file("MUJ.FON")
        changed = [code for code in range(256) if glyph_rows(stored, code) != glyph_rows(font, code)]
        self.assertEqual(len(changed), 1, changed)
        self.assertEqual(glyph_rows(stored, changed[0]),
                         bytes(0xFF ^ b for b in glyph_rows(font, changed[0])))
        self.assertEqual(sorted(self.page("fileNames()")), ["LAT2-TER.FON", "MUJ.FON"])
        self.assert_no_console_errors()

    def test_a_file_too_large_for_a_font_is_refused_unread(self):
        self.open_page()
        self.drop("muj.fon", distinct_font())
        self.wait_for_font("MUJ.FON")
        # A change under edit, not stored: a refusal before anything is read
        # leaves the run alone (ending it would store the glyph).
        self.keys(" ")
        self.driver.execute_script(
            "const transfer = new DataTransfer();"
            "transfer.items.add(new File([new Uint8Array((32 << 20) + 1)], 'huge.psf'));"
            "document.getElementById('stage').dispatchEvent("
            "  new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));")
        self.wait_for("the refusal", lambda: "huge.psf: too large for a font file (33554433 bytes)"
                      in self.driver.find_element("id", "status").text)
        self.assertTrue(self.page("idle()"))
        self.assertEqual(self.file("MUJ.FON"), distinct_font())  # the run went on
        self.assertEqual(sorted(self.page("fileNames()")), ["MUJ.FON"])
        self.assert_no_console_errors()

    def test_a_font_takes_the_name_the_editor_makes_of_its_file_name(self):
        """A file's name becomes the 8.3 name DOS makes of it, as the editor
        makes it and its panel shows it; a name that holds another font is
        left to that font, and the new one takes an alias of it."""
        font, other = distinct_font(), bytes(FONT_BYTES)
        cases = [
            ("my font.fon", font, "MYFONT.FON"),  # a blank
            ("\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148.fon", font,
             "\u017dLU\u0164OU\u010cK.FON"),  # letters of code page 852
            ("cp852.v2.fon", font, "CP852.FON"),  # two dots
            ("\u5b57\u4f53.fon", font, "FONT.FON"),  # no letter code page 852 has
            ("My Font.fon", font, "MYFONT.FON"),  # the same font again
            ("my font.fon", other, "MYFONT~1.FON"),  # another font: the name is taken
        ]
        self.open_page()
        for at, (file_name, data, name) in enumerate(cases):
            with self.subTest(file_name):
                if at > 0:
                    self.quit_storing()  # so that the run that opens it is a new one
                self.drop(file_name, data)
                self.wait_for_font(name)
                self.assertEqual(self.file(name), data)
                codes = self.shown_screen()[0][0:80 * 25 * 2:2]
                self.assertIn(name.encode("cp852"), codes)
        self.assertEqual(self.file("MYFONT.FON"), font)
        self.assertEqual(sorted(self.page("fileNames()")),
                         sorted({name for _, _, name in cases}))
        self.assert_no_console_errors()

    def test_a_file_that_is_no_font_is_refused_and_the_font_stays(self):
        self.open_page()
        self.drop("muj.fon", distinct_font())
        self.wait_for_font("MUJ.FON")
        self.drop("notes.txt", b"no font at all\n")
        self.wait_for("the refusal", lambda: "notes.txt" in
                      self.driver.find_element("id", "status").text)
        self.wait_for_font("MUJ.FON")
        self.assertEqual(sorted(self.page("fileNames()")), ["MUJ.FON"])
        self.assert_no_console_errors()


class DiskInPlace(PageTest):
    """With the File System Access API a font opened from the disk is edited
    in place: each store writes it back, when the way back loses nothing.
    The disk is the browser's own private file system (real file handles),
    which the picker hands out."""

    def put_on_disk(self, name, data):
        self.driver.execute_async_script(
            "const [name, text, done] = arguments;"
            "const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));"
            "navigator.storage.getDirectory().then(async (root) => {"
            "  const handle = await root.getFileHandle(name, {create: true});"
            "  const writable = await handle.createWritable();"
            "  await writable.write(bytes);"
            "  await writable.close();"
            "  window.showOpenFilePicker = async () => [handle];"
            "  done();"
            "});", name, base64.b64encode(data).decode())

    def on_disk(self, name):
        return base64.b64decode(self.driver.execute_async_script(
            "const [name, done] = arguments;"
            "navigator.storage.getDirectory().then(async (root) => {"
            "  const file = await (await root.getFileHandle(name)).getFile();"
            "  const bytes = new Uint8Array(await file.arrayBuffer());"
            "  let text = '';"
            "  for (const byte of bytes) text += String.fromCharCode(byte);"
            "  done(btoa(text));"
            "});", name))

    def test_a_raw_font_is_written_back_at_every_store(self):
        self.open_page()
        font = distinct_font()
        self.put_on_disk("disk.fon", font)
        self.driver.find_element("id", "open").click()
        self.wait_for_font("DISK.FON")
        self.assertIn("edited in place", self.driver.find_element("id", "status").text)
        self.assertEqual(self.on_disk("disk.fon"), font)  # opening writes nothing
        self.key_chord(Keys.CONTROL, "i")
        self.quit_storing()
        stored = self.file("DISK.FON")
        self.assertNotEqual(stored, font)
        self.wait_for("the file on the disk written back",
                      lambda: self.on_disk("disk.fon") == stored)
        self.assert_no_console_errors()

    def test_a_font_holding_more_is_opened_as_a_copy(self):
        self.open_page()
        source = os.path.join(setting("ZNAKOPIS_CONSOLE_FONTS"), Fonts.CONSOLE_FONT)
        with open(source, "rb") as file:
            original = file.read()
        self.put_on_disk("big.psf.gz", original)
        self.driver.find_element("id", "open").click()
        self.wait_for_font("BIG.FON")
        self.assertIn("opened as a copy", self.driver.find_element("id", "status").text)
        self.key_chord(Keys.CONTROL, "i")
        self.quit_storing()
        self.assertNotEqual(self.file("BIG.FON"), bytes(FONT_BYTES))
        self.assertEqual(self.on_disk("big.psf.gz"), original)
        self.assert_no_console_errors()


class Storage(PageTest):
    """Drive C: keeps what the editor stored, across reloads and when the
    page is hidden."""

    def test_a_reload_keeps_the_font_and_opens_it_again(self):
        self.open_page()
        self.drop("muj.fon", bytes(FONT_BYTES))
        self.wait_for_font("MUJ.FON")
        self.keys(" ")
        self.quit_storing()
        stored = self.file("MUJ.FON")
        self.assertEqual(sum(1 for b in stored if b), 1)
        self.driver.refresh()
        self.wait_for_font("MUJ.FON")
        self.assertEqual(self.file("MUJ.FON"), stored)
        self.assert_no_console_errors()

    def test_a_reload_opens_the_font_the_editor_opened_itself(self):
        self.open_page()
        self.drop("a.fon", bytes(FONT_BYTES))
        self.wait_for_font("A.FON")
        self.drop("b.fon", distinct_font())
        self.wait_for_font("B.FON")
        # F10, O: Otevri; "a" jumps to A.FON in the file dialog, Enter opens it.
        self.keys(Keys.F10, "o")
        self.keys("a")
        self.keys(Keys.RETURN)
        self.wait_for_font("A.FON")
        self.driver.refresh()
        self.wait_for_font("A.FON")
        self.assert_no_console_errors()

    def test_a_hidden_page_stores_the_glyph_under_edit(self):
        self.open_page()
        self.drop("muj.fon", bytes(FONT_BYTES))
        self.wait_for_font("MUJ.FON")
        self.keys(" ", Keys.ARROW_RIGHT, " ")
        self.assertEqual(self.file("MUJ.FON"), bytes(FONT_BYTES))  # not stored yet
        self.driver.minimize_window()
        self.wait_for("the glyph stored", lambda: self.file("MUJ.FON") != bytes(FONT_BYTES))
        self.driver.maximize_window()
        self.wait_for_font("MUJ.FON")
        # What reached the browser's storage comes back after a reload.
        self.driver.refresh()
        self.wait_for_font("MUJ.FON")
        stored = self.file("MUJ.FON")
        changed = [code for code in range(256) if any(glyph_rows(stored, code))]
        self.assertEqual(len(changed), 1)
        self.assertEqual(glyph_rows(stored, changed[0]), bytes([0xC0] + [0] * 15))
        self.assert_no_console_errors()


    def test_a_page_shown_again_while_its_run_ends_edits_again(self):
        self.open_page()
        self.drop("muj.fon", bytes(FONT_BYTES))
        self.wait_for_font("MUJ.FON")
        self.keys(" ")
        # The page hears of the run's end only when the test lets it: the
        # page is shown again before that, as it is when a run takes long to
        # end (its glyph stored, its files written through).
        self.driver.execute_script(
            "window.heldEnd = null;"
            "const page = Module.znakopis, programEnded = page.programEnded;"
            "page.programEnded = (status) => {"
            "  heldEnd = () => { page.programEnded = programEnded; programEnded(status); };"
            "};")
        self.driver.minimize_window()
        self.wait_for("the run to end", lambda: self.driver.execute_script(
            "return heldEnd !== null;"))
        self.driver.maximize_window()
        self.wait_for("the page shown", lambda: self.driver.execute_script(
            "return document.visibilityState === 'visible';"))
        self.driver.execute_script("heldEnd();")
        self.wait_for_font("MUJ.FON")
        self.assertEqual([b for b in self.file("MUJ.FON") if b], [0x80])  # stored by hiding
        # The editor edits again: the pixel beside it.
        self.keys(Keys.ARROW_RIGHT, " ")
        self.quit_storing()
        self.assertEqual([b for b in self.file("MUJ.FON") if b], [0xC0])
        self.assert_no_console_errors()


class Tabs(PageTest):
    """Two pages on one font, side by side in two windows (a tab behind
    another is hidden, and a hidden page ends its run): the second is refused
    as a second editor is, and neither loses what the other wrote to drive
    C:."""

    def test_a_second_page_on_the_same_font_is_refused(self):
        self.open_page()
        self.drop("muj.fon", bytes(FONT_BYTES))
        self.wait_for_font("MUJ.FON")
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        self.driver.get(self.server.address)  # opens the font edited last
        self.wait_for("the refusal", lambda: self.page("ended()") and
                      "MUJ.FON: open in another editor" in
                      self.driver.find_element("id", "status").text)
        # The second tab's own fonts are its own; the first goes on editing.
        self.drop("jiny.fon", distinct_font())
        self.wait_for_font("JINY.FON")
        self.keys(" ")
        self.quit_storing()
        second_font = self.file("JINY.FON")
        self.driver.switch_to.window(first)
        self.keys(" ")
        self.quit_storing()
        self.assertEqual(sum(1 for b in self.file("MUJ.FON") if b), 1)
        # Both fonts are in the browser's storage: a reload of either tab finds them.
        self.driver.refresh()
        self.wait_for_font("MUJ.FON")
        self.assertEqual(sorted(self.page("fileNames()")), ["JINY.FON", "MUJ.FON"])
        self.assertEqual(self.file("JINY.FON"), second_font)
        self.assert_no_console_errors()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: page_test.py CASE")
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1], sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
