#!/usr/bin/python3
"""What the windowed program tells the desktop of a long run, as the desktop's own tools hear it.

Run inside a D-Bus session of its own (desktop_signals_test.sh makes it). Starts a virtual X server,
dbus-monitor recording the launcher entry's signals and the notifications asked for, and a stand-in
notification service; starts the program given as the first argument with the join window of a set
whose output is a pipe that the test reads slowly, so that each join shows its progress for a few
seconds; and presses "Join Files" with the keyboard (xdotool). Checks:
- a join in the foreground: the launcher entry's progress (com.canonical.Unity.LauncherEntry
  Update, application://vorlith.desktop, progress and progress-visible), hidden at the end, and no
  notification;
- a join that ends while another program's window has the focus: a notification
  (org.freedesktop.Notifications Notify) naming the run, with its last status line, the category
  transfer.complete and the desktop-entry hint; one that ends with a warning: transfer.error;
- without the notification service, and without any session bus, the join still writes every
  byte and the program goes on.
Prints one line per failed check and ends with status 1 if any failed.
"""

import os
import re
import subprocess
import sys
import tempfile
import threading
import time

import accessibility_test as shared
from accessibility_test import STEP_CAP, GaveUp, check, start_x_server, stop, wait_for

JOIN_TITLE = 'Please enter the required info the click "Join Files"'
PART_SIZE = 16 << 20


def make_set(folder, sizes):
    """Parts name.1, name.2 ... of `sizes` bytes in `folder`, without a manifest, and the output
    that the join window proposes for them (name.zip) as a pipe. Gives the part 1 and the pipe."""
    os.mkdir(folder)
    for number, size in enumerate(sizes, 1):
        with open(os.path.join(folder, f"set.{number}"), "wb") as out:
            out.write(bytes([number]) * size)
    output = os.path.join(folder, "set.zip")
    os.mkfifo(output)
    return os.path.join(folder, "set.1"), output


def read_slowly(path, into):
    """Reads the pipe `path` at about 16 MiB a second, counting the bytes in into[0]."""
    with open(path, "rb") as pipe:
        while chunk := pipe.read(1 << 20):
            into[0] += len(chunk)
            time.sleep(0.06)


class Desktop:
    """The virtual X server and what runs on it."""

    def __init__(self, display):
        self.display = display
        self.environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")

    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=self.environment, capture_output=True, text=True,
                              timeout=STEP_CAP)
        return done.stdout.split()

    def window_of(self, process, title):
        """The shown window of `process` whose title contains `title`, waited for."""
        def found():
            if process.poll() is not None:
                raise GaveUp(f"the program ended with status {process.returncode}")
            windows = self.xdotool("search", "--all", "--onlyvisible", "--pid", str(process.pid), "--name",
                                   re.escape(title))
            return windows[0] if windows else None
        return wait_for(f"the window {title!r}", found)

    def start(self, program, arguments, environment=None):
        return subprocess.Popen([program, *arguments], env=environment or self.environment)


def join_once(desktop, process, output, other, switch_away=False):
    """Presses "Join Files" in the join window of `process`, its output the pipe `output`, which is
    read slowly; with `switch_away`, the focus goes to the window `other` once the progress window
    shows. Gives the bytes read."""
    received = [0]
    reader = threading.Thread(target=read_slowly, args=(output, received), daemon=True)
    reader.start()
    window = desktop.window_of(process, JOIN_TITLE)
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "alt+j")
    if switch_away:
        desktop.window_of(process, "Joining set.zip")
        desktop.xdotool("windowfocus", "--sync", other)
    reader.join(timeout=STEP_CAP)
    if reader.is_alive():
        raise GaveUp(f"the join into {output} did not end ({received[0]} bytes read)")
    # What the program sends at the end of the run reaches the bus a moment after the last byte.
    time.sleep(1)
    return received[0]


def messages(record):
    """The messages that dbus-monitor printed to the file `record`: each its member and its
    arguments' plain values in order ("string", "double", "boolean", "uint32", "int32")."""
    found = []
    with open(record, encoding="utf-8", errors="replace") as text:
        for line in text:
            head = re.match(r"^(signal|method call|error) .*member=(\w+)", line)
            if head:
                found.append({"kind": head.group(1), "member": head.group(2), "values": []})
            elif re.match(r"^(method return|error) ", line):
                found.append({"kind": line.split()[0], "member": "", "values": []})
            elif found:
                value = re.search(r'(string|double|boolean|uint32|int32) (".*"|\S+)$', line)
                if value:
                    found[-1]["values"].append(value.group(2).strip('"'))
    return found


def launcher_updates(record):
    """The launcher entry's updates: (application, progress-visible, progress) each."""
    updates = []
    for message in messages(record):
        if message["kind"] == "signal" and message["member"] == "Update":
            values = dict(zip(message["values"][1::2], message["values"][2::2]))
            updates.append((message["values"][0], values.get("progress-visible"), float(values.get("progress", -1))))
    return updates


def notifications(record):
    """The notifications asked for: (application, icon, summary, body, hints) each."""
    asked = []
    for message in messages(record):
        if message["kind"] == "method call" and message["member"] == "Notify":
            values = message["values"]
            hints = dict(zip(values[5:-1:2], values[6:-1:2]))
            asked.append((values[0], values[2], values[3], values[4], hints))
    return asked


def check_updates(where, updates):
    """A run's launcher updates: progress shown, growing, then hidden."""
    shown = [progress for application, visible, progress in updates if visible == "true"]
    check(f"{where}: every update is for application://vorlith.desktop", True,
          bool(updates) and all(application == "application://vorlith.desktop" for application, _, _ in updates))
    check(f"{where}: the progress is shown, growing, between 0 and 1", True,
          len(shown) >= 2 and shown == sorted(shown) and 0 <= shown[0] and shown[-1] <= 1)
    check(f"{where}: the progress is hidden at the end", "false", updates[-1][1] if updates else None)


def run(program, folder):
    server = monitor = service = None
    programs = []
    try:
        server, display = start_x_server()
        desktop = Desktop(display)
        record = os.path.join(folder, "bus.txt")
        with open(record, "w") as out:
            monitor = subprocess.Popen(
                ["dbus-monitor", "--session", "type='signal',interface='com.canonical.Unity.LauncherEntry'",
                 "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"], stdout=out)
        service = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "notification_stand_in.py")])
        wait_for("the stand-in notification service", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"],
            capture_output=True, text=True).stdout.endswith("true\n"))

        part1, output = make_set(os.path.join(folder, "whole"), [PART_SIZE] * 4)
        joining = desktop.start(program, ["--join", part1])
        programs.append(joining)
        # Another program's window, to take the focus as a person switching away would.
        other = desktop.start(program, [])
        programs.append(other)
        away = desktop.window_of(other, "Welcome...")

        check("foreground: the join wrote every byte", 4 * PART_SIZE, join_once(desktop, joining, output, away))
        check_updates("foreground", launcher_updates(record))
        check("foreground: no notification", [], notifications(record))

        seen = len(launcher_updates(record))
        check("background: the join wrote every byte", 4 * PART_SIZE,
              join_once(desktop, joining, output, away, True))
        check_updates("background", launcher_updates(record)[seen:])
        check("background: the notification", [("Vorlith", "vorlith", "Join finished: set.zip",
                                                 f"Output file: {output} written (65536 K bytes).",
                                                 {"category": "transfer.complete", "desktop-entry": "vorlith"})],
              notifications(record))

        short_part1, short_output = make_set(os.path.join(folder, "short"), [PART_SIZE, PART_SIZE // 2, PART_SIZE])
        warned = desktop.start(program, ["--join", short_part1])
        programs.append(warned)
        join_once(desktop, warned, short_output, away, True)
        asked = notifications(record)[1:]
        check("warning: the notification's summary and category",
              [("Join finished with a warning: set.zip", "transfer.error")],
              [(summary, hints.get("category")) for _, _, summary, _, hints in asked])
        check("warning: the notification's body is the warning", True,
              len(asked) == 1 and asked[0][3].startswith("Warning: "))

        stop(service)
        service = None
        check("no notification service: the join wrote every byte", 4 * PART_SIZE,
              join_once(desktop, joining, output, away, True))
        check("no notification service: the program goes on", None, joining.poll())

        no_bus = dict(desktop.environment)
        no_bus.pop("DBUS_SESSION_BUS_ADDRESS", None)
        alone = desktop.start(program, ["--join", part1], no_bus)
        programs.append(alone)
        check("no session bus: the join wrote every byte", 4 * PART_SIZE,
              join_once(desktop, alone, output, away, True))
        check("no session bus: the program goes on", None, alone.poll())
    except Exception as error:  # a step that could not go on: the rest is not checked
        shared.failures.append(str(error))
        print(f"FAIL {type(error).__name__}: {error}", flush=True)
    finally:
        for started in [*programs, service, monitor, server]:
            if started:
                stop(started)


def main():
    with tempfile.TemporaryDirectory() as folder:
        run(os.path.abspath(sys.argv[1]), folder)
    print(f"{shared.passes} passed, {len(shared.failures)} failed")
    return 1 if shared.failures or shared.passes == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
