#!/bin/sh
# What a whole run of "znakopis /?" costs next to a small terminfo program:
# both run on the same pseudo-terminal (80x25, TERM=xterm-256color) as a user
# starts them, many times in alternating rounds so that both see the same
# machine load. For each the script prints the wall-clock time from the spawn
# to the end of the process — its fastest tenth (what a run costs when it does
# not wait for a core) and its median — and the median processor time (user
# and system, from the kernel's accounting), and their ratios.
#
#   bench/startup_time.sh [path/to/znakopis] [runs]
#
# Goal, checked (exit status 1 when missed): znakopis /? takes at most twice
# the wall-clock time of tput cols (fastest tenth).
set -eu
binary=${1:-$(dirname "$0")/../build/app/znakopis}
runs=${2:-300}
[ -x "$binary" ] || { echo "no program at $binary" >&2; exit 2; }
command -v tput >/dev/null || { echo "no tput" >&2; exit 2; }
exec python3 - "$binary" "$runs" <<'PYTHON'
import fcntl, os, pty, select, shutil, struct, sys, tempfile, termios, time

binary = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2])
folder = tempfile.mkdtemp(prefix="znakopis-bench-")
master, slave = pty.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
environment = {k: v for k, v in os.environ.items()
               if not k.startswith(("ZNAKOPIS_", "DISPLAY", "WAYLAND_DISPLAY"))}
environment.update(TERM="xterm-256color", LANG="C.UTF-8")
programs = {"znakopis /?": [binary, "/?"], "tput cols": [shutil.which("tput"), "cols"]}

def drain():
    while select.select([master], [], [], 0)[0]:
        try:
            if not os.read(master, 65536):
                return
        except OSError:
            return

def one_run(argv):
    actions = [(os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
               (os.POSIX_SPAWN_DUP2, slave, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, environment, file_actions=actions, setsid=True)
    while True:
        # The pseudo-terminal's buffer must not fill while the program writes.
        drain()
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done:
            break
        select.select([master], [], [], 0.0005)
    elapsed = time.perf_counter() - start
    drain()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv} ended with {os.waitstatus_to_exitcode(status)}")
    return elapsed, usage.ru_utime + usage.ru_stime

os.chdir(folder)
wall = {name: [] for name in programs}
cpu = {name: [] for name in programs}
for name, argv in programs.items():  # warm the page cache
    for _ in range(5):
        one_run(argv)
rounds = 10
for _ in range(rounds):
    for name, argv in programs.items():
        for _ in range(max(1, runs // rounds)):
            elapsed, used = one_run(argv)
            wall[name].append(elapsed)
            cpu[name].append(used)
shutil.rmtree(folder, ignore_errors=True)

def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))] * 1000

fast = {name: quantile(values, 0.1) for name, values in wall.items()}
typical = {name: quantile(values, 0.5) for name, values in wall.items()}
processor = {name: quantile(values, 0.5) for name, values in cpu.items()}
for name in programs:
    print(f"{name:12} wall-clock {fast[name]:.2f} ms fastest tenth, {typical[name]:.2f} ms median;"
          f" processor {processor[name]:.2f} ms median ({len(wall[name])} runs)")
def ratio(figures):
    return figures["znakopis /?"] / figures["tput cols"]
print(f"ratio        wall-clock {ratio(fast):.2f} fastest tenth, {ratio(typical):.2f} median;"
      f" processor {ratio(processor):.2f} (goal: at most 2 on the fastest tenth)")
sys.exit(0 if ratio(fast) <= 2 else 1)
PYTHON
