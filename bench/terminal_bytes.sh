#!/bin/sh
# What the terminal display costs on a real terminal: the program runs in a
# pseudo-terminal of 80x25 (TERM=xterm-256color by default, BENCH_TERM to
# change it) on a font of noisy glyphs (BENCH_FONT names a real one instead), so
# that every glyph box changes with the code; the script counts the bytes the
# program sends and the time and CPU it takes.
#
#   bench/terminal_bytes.sh [path/to/znakopis]
#
# Goals, each checked (exit status 1 when one is missed):
#   first screen          <= 24 KB
#   start-up              <  100 ms  (exec to the last byte of the first screen)
#   pixel toggle (Space)  <= 64 bytes
#   code change (Ctrl+Right, three glyph boxes) <= 4 KB
#   waiting for a key     <  1 % of a core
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

start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.chdir(folder)
    os.environ.update(TERM=os.environ.get("BENCH_TERM", "xterm-256color"), LANG="C.UTF-8")
    os.environ.pop("ZNAKOPIS_DISPLAY", None)
    os.execv(binary, [binary, "bench"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))


# The terminal's answer to Primary Device Attributes, which the program asks
# at start-up as every terminal answers it: a VT220 without sixel graphics.
DEVICE_ATTRIBUTES = b"\x1b[?62;22c"
answered = False


def collect(quiet=0.15, limit=5.0):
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
            os.write(fd, DEVICE_ATTRIBUTES)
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


first, last = collect(quiet=0.3)
startup_ms = (last - start) * 1000
if "F1 = Pomoc".encode() not in first:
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

results = [
    ("first screen (bytes)", len(first), 24 * 1024),
    ("start-up (ms)", round(startup_ms, 1), 100),
    ("pixel toggle, worst (bytes)", max(toggles), 64),
    ("code change, worst (bytes)", max(changes), 4096),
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
