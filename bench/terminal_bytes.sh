#!/bin/sh
# What the terminal display costs on a real terminal: the program runs in a
# pseudo-terminal of 80x25 (TERM=xterm-256color by default, BENCH_TERM to
# change it) on a font of noisy glyphs (BENCH_FONT names a real one instead), so
# that every glyph box changes with the code; the script counts the bytes the
# program sends and the time and CPU it takes.
#
#   bench/terminal_bytes.sh [path/to/znakopis]
#   BENCH_GRAPHICS=kitty bench/terminal_bytes.sh    the VGA picture, kitty
#   BENCH_GRAPHICS=sixel bench/terminal_bytes.sh    the VGA picture, sixel
#
# With BENCH_GRAPHICS the pseudo-terminal answers the program's start-up
# questions as kitty (the graphics query) or as a terminal with sixel (device
# attribute 4) does, with cells of 9x16 pixels: 80x25 cells for kitty, 80x26
# for sixel (whose picture keeps off the last row), so that the picture shows
# at its own size; the program chooses the mode from those answers.
#
# Goals, each checked (exit status 1 when one is missed):
#                         text       kitty     sixel
#   first screen          <= 24 KB   <= 64 KB  <= 160 KB
#   start-up              <  100 ms  < 150 ms  < 150 ms (exec to the last byte
#                                                        of the first screen)
#   pixel toggle (Space)  <= 64 B    <= 2 KB   <= 4 KB
#   code change (Ctrl+Right, three glyph boxes)
#                         <= 4 KB    <= 24 KB  <= 48 KB
#   waiting for a key     <  1 % of a core (the picture's cursor blinking)
#   a lone Esc answered   <= 50 ms   (the quit question appears)
set -eu
binary=${1:-$(dirname "$0")/../build/app/znakopis}
[ -x "$binary" ] || { echo "no program at $binary" >&2; exit 2; }
exec python3 - "$binary" <<'PYTHON'
import fcntl, os, pty, random, select, shutil, struct, sys, tempfile, termios, time

binary = os.path.abspath(sys.argv[1])
folder = tempfile.mkdtemp(prefix="znakopis-bench-")
if os.environ.get("BENCH_FONT"):
    with open(os.environ["BENCH_FONT"], "rb") as source:
        glyphs = source.read(4096).ljust(4096, b"\0")
else:
    glyphs = random.Random(852).randbytes(4096)
with open(os.path.join(folder, "BENCH.FON"), "wb") as font:
    font.write(glyphs)

graphics = os.environ.get("BENCH_GRAPHICS", "")
if graphics not in ("", "kitty", "sixel"):
    print("BENCH_GRAPHICS is kitty, sixel or empty", file=sys.stderr)
    sys.exit(2)
rows = 26 if graphics == "sixel" else 25

start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.chdir(folder)
    os.environ.update(TERM=os.environ.get("BENCH_TERM", "xterm-256color"), LANG="C.UTF-8")
    os.environ.pop("ZNAKOPIS_DISPLAY", None)
    os.environ.pop("ZNAKOPIS_GRAPHICS", None)
    os.execv(binary, [binary, "bench"])
fcntl.ioctl(fd, termios.TIOCSWINSZ,
            struct.pack("HHHH", rows, 80, 720 if graphics else 0, rows * 16 if graphics else 0))


# The terminal's answers to the program's start-up questions. Primary Device
# Attributes is answered by every terminal: here a VT220 without sixel
# graphics, or with them (attribute 4); kitty also answers its graphics query.
ANSWERS = {
    "": b"\x1b[?62;22c",
    "sixel": b"\x1b[?62;4;22c",
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
}[graphics]
answered = False
# The picture's cursor blinks about every 114 ms, and each blink is sent: an
# answer ends after a shorter pause than that.
QUIET = 0.04 if graphics else 0.15


def collect(quiet=QUIET, limit=5.0):
    """Bytes until the program has been silent for `quiet` seconds, and the
    time of the last byte."""
    global answered
    data, last = b"", time.monotonic()
    deadline = last + limit
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if data:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        last = time.monotonic()
        if not answered and b"\x1b[c" in data:
            os.write(fd, ANSWERS)
            answered = True
    return data, last


def answer(keys):
    """Sends keys and gives the bytes of the program's answer."""
    os.write(fd, keys)
    return collect()[0]


def cpu_seconds():
    """CPU time of the program: nanoseconds from schedstat where the kernel
    keeps it, else the clock ticks of stat."""
    try:
        with open(f"/proc/{pid}/schedstat") as stat:
            return int(stat.read().split()[0]) / 1e9
    except OSError:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


first, last = collect(quiet=QUIET if graphics else 0.3)
startup_ms = (last - start) * 1000
shown = {"": "F1 = Pomoc".encode(), "kitty": b"\x1b_Ga=T", "sixel": b"\x1bPq"}[graphics]
if shown not in first:
    print("the main screen did not appear:", first[-300:], file=sys.stderr)
    sys.exit(2)

toggles = [len(answer(b" ")) for _ in range(8)]
changes = [len(answer(b"\x1b[1;5C")) for _ in range(4)]
changes += [len(answer(b"\x1b[1;5D")) for _ in range(4)]

before, t0 = cpu_seconds(), time.monotonic()
time.sleep(3)
idle = (cpu_seconds() - before) / (time.monotonic() - t0) * 100

t0 = time.monotonic()
os.write(fd, b"\x1b")
ready, _, _ = select.select([fd], [], [], 2)
esc_ms = (time.monotonic() - t0) * 1000
collect()
answer(b"a")
_, status = os.waitpid(pid, 0)

limits = {
    "": (24 * 1024, 100, 64, 4096),
    "kitty": (64 * 1024, 150, 2048, 24 * 1024),
    "sixel": (160 * 1024, 150, 4096, 48 * 1024),
}[graphics]
results = [
    ("first screen (bytes)", len(first), limits[0]),
    ("start-up (ms)", round(startup_ms, 1), limits[1]),
    ("pixel toggle, worst (bytes)", max(toggles), limits[2]),
    ("code change, worst (bytes)", max(changes), limits[3]),
    ("waiting for a key (% of a core)", round(idle, 2), 1),
    ("lone Esc answered (ms)", round(esc_ms, 1), 50),
]
missed = False
for name, value, limit in results:
    ok = value <= limit
    missed |= not ok
    print(f"{name:34} {value:>10}   limit {limit:>6}   {'ok' if ok else 'MISSED'}")
print(f"exit status {os.waitstatus_to_exitcode(status)}")
shutil.rmtree(folder, ignore_errors=True)
sys.exit(1 if missed else 0)
PYTHON
