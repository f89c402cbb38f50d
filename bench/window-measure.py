#!/usr/bin/env python3
"""Measures the game's window on an X server (Xvfb by default): first paint,
idle CPU on the menu and in a paused game, CPU per frame while playing with a
tap every 250 ms, and peak memory after a minute of play. Other programs can
be measured beside it with the same waiter (--peer), interleaved round by
round.

    bench/window-measure.py --game build-rel/prismora [--display :12] [--rounds 9]
                            [--peer /usr/games/swell-foop "Swell Foop"] [--play-seconds 60]

First paint is the time from starting the program to the first moment its
top-level window is mapped and shows more than one colour, polled through
XGetImage every 2 ms. CPU comes from /proc: all threads (utime + stime of the
process) and the main thread alone. Clicks go through XTEST. Needs only
libX11 and libXtst at run time.
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TICK = os.sysconf("SC_CLK_TCK")
FRAME_MS = 1000 / 60


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class X:
    """The few Xlib and XTEST calls the waiter and the clicker need."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        # A window that goes while it is looked at is no reason to stop.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._handler)
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit(f"cannot open display {display}")
        self.root = x.XDefaultRootWindow(self.d)

    def find(self, name):
        """The largest mapped top-level window of that name (toolkits keep
        small hidden windows of the same name), or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                                 ctypes.byref(n)):
            return None
        found, area = None, 0
        for i in range(n.value):
            title = ctypes.c_char_p()
            if self.x.XFetchName(self.d, kids[i], ctypes.byref(title)) and title.value:
                if title.value.decode(errors="replace") == name:
                    a = self.attributes(kids[i])
                    if a and a.map_state == 2 and a.width * a.height > area:
                        found, area = kids[i], a.width * a.height
                self.x.XFree(title)
        if kids:
            self.x.XFree(kids)
        return found

    def attributes(self, window):
        a = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a)):
            return None
        return a

    def painted(self, window):
        """Mapped and showing more than one colour."""
        a = self.attributes(window)
        if not a or a.map_state != 2 or a.width < 2 or a.height < 2:
            return False
        image = self.x.XGetImage(self.d, window, 0, 0, a.width, a.height, 0xFFFFFF, 2)
        if not image:
            return False
        img = image.contents
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        # The colour bytes only: the fourth byte of each pixel is padding.
        n = len(data) // 4
        varied = any(data[c::4].count(data[c]) != n for c in range(3))
        # What XDestroyImage (a macro) does for an image XGetImage made.
        self.x.XFree(img.data)
        self.x.XFree(image)
        return varied

    def save_png(self, window, path):
        """The window's pixels as an RGB PNG (to look at what was measured)."""
        a = self.attributes(window)
        if not a or a.map_state != 2:
            return
        image = self.x.XGetImage(self.d, window, 0, 0, a.width, a.height, 0xFFFFFF, 2)
        if not image:
            return
        img = image.contents
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        rows = []
        for y in range(img.height):
            line = data[y * img.bytes_per_line:y * img.bytes_per_line + img.width * 4]
            rgb = bytearray(img.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(b"\0" + bytes(rgb))
        self.x.XFree(img.data)
        self.x.XFree(image)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", a.width, a.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))

    def origin(self, window):
        ox, oy, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(ox), ctypes.byref(oy),
                                     ctypes.byref(child))
        return ox.value, oy.value

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, 0, int(x), int(y), 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.x.XFlush(self.d)
        time.sleep(0.03)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x.XFlush(self.d)

    def key(self, keysym):
        code = self.x.XKeysymToKeycode(self.d, keysym)
        self.xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        self.x.XFlush(self.d)


def cpu_ticks(pid, thread=None):
    """utime + stime of the process (all threads) or of one thread."""
    path = f"/proc/{pid}/stat" if thread is None else f"/proc/{pid}/task/{thread}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def peak_memory_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Measured:
    """One program run: started, waited for, measured, ended."""

    def __init__(self, xs, command, title, env):
        self.xs, self.title = xs, title
        self.start = time.perf_counter()
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        self.first_paint_ms = None

    def wait_first_paint(self, timeout=20):
        until = self.start + timeout
        while time.perf_counter() < until:
            self.window = self.xs.find(self.title)
            if self.window is not None and self.xs.painted(self.window):
                self.first_paint_ms = (time.perf_counter() - self.start) * 1000
                return self.first_paint_ms
            if self.proc.poll() is not None:
                raise SystemExit(f"{self.title} ended before its first paint")
            time.sleep(0.002)
        raise SystemExit(f"{self.title} did not paint within {timeout} s")

    def cpu_over(self, seconds, during=None):
        """(all threads, main thread) in % of one core over `seconds`."""
        pid = self.proc.pid
        a0, m0, t0 = cpu_ticks(pid), cpu_ticks(pid, pid), time.perf_counter()
        if during:
            during(seconds)
        else:
            time.sleep(seconds)
        a1, m1, t1 = cpu_ticks(pid), cpu_ticks(pid, pid), time.perf_counter()
        span = t1 - t0
        return 100 * (a1 - a0) / TICK / span, 100 * (m1 - m0) / TICK / span

    def click_content(self, cx, cy):
        # The desktop window is 1280 x 800 for a 640 x 400 content area.
        ox, oy = self.xs.origin(self.window)
        self.xs.click(ox + cx * 2, oy + cy * 2)

    def end(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def game_env(data):
    env = dict(os.environ)
    env["SDL_AUDIODRIVER"] = env.get("SDL_AUDIODRIVER", "dummy")
    env["XDG_DATA_HOME"] = data
    return env


def fresh_data(base):
    data = tempfile.mkdtemp(prefix="data-", dir=base)
    os.makedirs(os.path.join(data, "prismora"), exist_ok=True)
    # A player who has seen the tutorial and the welcome and had today's
    # gift, so the menu rains its pieces and a click on a mode starts the
    # game at once.
    today = time.localtime()
    with open(os.path.join(data, "prismora", "state-data.lua"), "w") as f:
        f.write('{"showedTutorial": true, "showedWelcome": true, "showedGameContextHelp": {"0": true}, '
                f'"dailyBonusAwarded": {{"year": {today.tm_year}, "month": {today.tm_mon}, "day": {today.tm_mday}}}}}')
    return data


def session(xs, args, base):
    """Menu idle, a minute of play, a paused game: the game's figures."""
    data = fresh_data(base)
    run = Measured(xs, [args.game, "--data", os.path.join(data, "prismora"), "--seed", "5"], "Prismora",
                   game_env(data))
    try:
        out = {"first paint ms": run.wait_first_paint()}

        def shot(name):
            if args.shots:
                xs.save_png(run.window, os.path.join(args.shots, name + ".png"))

        # Splash, then the menu and its first falling pieces; the menu comes
        # on (3 s, then its fade) with the desktop build's stand-in
        # advertisement, closed here (its Close; without one the click falls
        # in the bowl, on no button).
        time.sleep(max(0.0, run.start + 6.5 - time.perf_counter()))
        run.click_content(320, 279)
        time.sleep(1)
        out["menu raining % all"], out["menu raining % main"] = run.cpu_over(args.idle_seconds)
        shot("menu-raining")
        # The pile freezes 50 s of game time after the menu opens (3 s after
        # start); a loaded machine's window may run behind real time.
        time.sleep(max(0.0, run.start + args.menu_rest_at - time.perf_counter()))
        out["menu idle % all"], out["menu idle % main"] = run.cpu_over(args.idle_seconds)
        shot("menu-rest")
        run.click_content(320, 279)  # an advertisement shown since, if any
        time.sleep(0.5)
        run.click_content(320, 150)  # Play
        time.sleep(0.5)
        run.click_content(330, 213)  # Tumbrix
        time.sleep(3)
        rng = random.Random(7)

        def play(seconds):
            until = time.perf_counter() + seconds
            while time.perf_counter() < until:
                # A cell of the lower half of the board, where the pieces are.
                run.click_content(265 + 26 * rng.randrange(12), 53 + 26 * rng.randrange(5, 11))
                time.sleep(0.22)

        all_pct, main_pct = run.cpu_over(args.play_seconds, play)
        out["play ms/frame all"] = all_pct / 100 * FRAME_MS
        out["play ms/frame main"] = main_pct / 100 * FRAME_MS
        out["peak MiB after play"] = peak_memory_mib(run.proc.pid)
        shot("play")
        run.click_content(90, 127)  # pause
        time.sleep(1.5)
        out["paused idle % all"], out["paused idle % main"] = run.cpu_over(args.idle_seconds)
        shot("paused")
        return out
    finally:
        run.end()


def peer_session(xs, command, title, args, base):
    """A peer: first paint, idle, a minute of clicks over its window, memory."""
    data = tempfile.mkdtemp(prefix="peer-", dir=base)
    env = dict(os.environ, XDG_DATA_HOME=data, XDG_CONFIG_HOME=data, GSETTINGS_BACKEND="memory")
    run = Measured(xs, command, title, env)
    try:
        out = {"first paint ms": run.wait_first_paint()}
        time.sleep(3)
        out["menu idle % all"], out["menu idle % main"] = run.cpu_over(args.idle_seconds)
        rng = random.Random(7)
        a = xs.attributes(run.window)

        def play(seconds):
            until = time.perf_counter() + seconds
            while time.perf_counter() < until:
                ox, oy = xs.origin(run.window)
                xs.click(ox + a.width * rng.uniform(0.15, 0.85), oy + a.height * rng.uniform(0.3, 0.85))
                time.sleep(0.22)

        all_pct, main_pct = run.cpu_over(args.play_seconds, play)
        out["play ms/frame all"] = all_pct / 100 * FRAME_MS
        out["play ms/frame main"] = main_pct / 100 * FRAME_MS
        out["peak MiB after play"] = peak_memory_mib(run.proc.pid)
        return out
    finally:
        run.end()


def first_paint(xs, command, title, env):
    run = Measured(xs, command, title, env)
    try:
        return run.wait_first_paint()
    finally:
        run.end()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", required=True, help="the prismora executable (a release build)")
    p.add_argument("--display", default=":12")
    p.add_argument("--no-xvfb", action="store_true", help="use a running X server on --display")
    p.add_argument("--rounds", type=int, default=9, help="interleaved first-paint rounds")
    p.add_argument("--idle-seconds", type=float, default=10)
    p.add_argument("--play-seconds", type=float, default=60)
    p.add_argument("--menu-rest-at", type=float, default=65,
                   help="seconds after start to measure the menu at rest")
    p.add_argument("--shots", help="a folder for PNGs of the window at each phase")
    p.add_argument("--peer", nargs=2, action="append", default=[], metavar=("COMMAND", "TITLE"))
    args = p.parse_args()

    base = tempfile.mkdtemp(prefix="prismora-measure-")
    server = None
    if not args.no_xvfb:
        server = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    os.environ["DISPLAY"] = args.display
    try:
        xs = X(args.display)
        programs = [("prismora", [args.game, "--seed", "5"], "Prismora")]
        programs += [(os.path.basename(c), c.split(), t) for c, t in args.peer]
        paints = {name: [] for name, _, _ in programs}
        for _ in range(args.rounds):
            for name, command, title in programs:
                data = fresh_data(base)
                env = game_env(data)
                cmd = command + (["--data", os.path.join(data, "prismora")] if name == "prismora" else [])
                paints[name].append(first_paint(xs, cmd, title, env))
        if args.rounds > 0:
            print(f"first paint over {args.rounds} interleaved rounds (median, min, max ms):")
            for name, values in paints.items():
                print(f"  {name:12s} {statistics.median(values):7.1f} {min(values):7.1f} {max(values):7.1f}")
        results = {"prismora": session(xs, args, base)}
        for command, title in args.peer:
            results[os.path.basename(command)] = peer_session(xs, command.split(), title, args, base)
        keys = list(results["prismora"].keys())
        print(f"{'':24s}" + "".join(f"{n:>14s}" for n in results))
        for k in keys:
            print(f"{k:24s}" + "".join(f"{r.get(k, float('nan')):14.2f}" for r in results.values()))
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
