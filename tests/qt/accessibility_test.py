#!/usr/bin/python3
"""The windowed program as a screen reader meets it: through AT-SPI alone.

Run inside a D-Bus session of its own (accessibility_test.sh makes it), where the AT-SPI bus and
registry start on demand. Starts a virtual X server and on it the program given as the first
argument, reads the accessible trees of the main, split and join windows and of the boxes that they
show, and drives one split only through the accessible interfaces: the fields' texts set through
EditableText, "Chop File" pressed through its action, the status box read through Text; then reads
and answers a failure prompt, a notice and the question before a join replaces a file; then reads
the progress window of a join long enough to show it. Prints one line per failed check and ends
with status 1 if any failed.
"""

import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

STEP_CAP = 60.0  # seconds that one awaited change may take before the test gives up on it
# Milliseconds that one call into the program may take: generous for a loaded machine, and the time
# that a press of a menu item opening a modal window costs (see press). No longer wait for a program
# that has just started.
CALL_CAP = 5000
MAIN_TITLE = "Welcome..."
SPLIT_TITLE = 'Please enter the required info then click "Chop File"'
JOIN_TITLE = 'Please enter the required info the click "Join Files"'
HELP_TITLE = "Vorlith Help"
# The topics of the user guide, linked from its first one.
GUIDE_TOPICS = ["Cutting a file into parts", "Joining parts into one file", "The set manifest and checking a set",
                "Sets made by other splitters", "Removable media", "When a file operation fails", "Long runs",
                "Recovery data: a set that survives lost parts", "From the command line"]
TEXT_ROLES = ("text", "entry")


class GaveUp(Exception):
    pass


failures = []
passes = 0


def check(name, expected, actual):
    global passes
    if expected == actual:
        passes += 1
    else:
        failures.append(name)
        print(f"FAIL {name}\n  expected: {expected!r}\n  actual:   {actual!r}", flush=True)


def wait_for(what, probe):
    """Polls `probe` until it gives something true, for at most STEP_CAP seconds."""
    deadline = time.monotonic() + STEP_CAP
    while True:
        try:
            value = probe()
        except GLib.Error:
            value = None  # the tree changed while the probe walked it
        if value:
            return value
        if time.monotonic() > deadline:
            raise GaveUp(f"gave up waiting for {what}")
        time.sleep(0.05)


def children(node):
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child is not None]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for application in children(desktop):
        if application.get_process_id() == pid:
            # Every question goes to the program: its tree changes as windows come and go.
            application.set_cache_mask(Atspi.Cache.NONE)
            return application
    return None


def window(application, name):
    """The program's shown top-level window called `name`, or None."""
    for top in children(application):
        if top.name == name and showing(top):
            return top
    return None


def shown_box(application):
    """The shown dialog of the program (a notice, a failure prompt, the error box), or None."""
    for top in children(application):
        if top.getRoleName() in ("dialog", "alert") and showing(top):
            return top
    return None


def named(root, role_names, name):
    """The shown control under `root` with one of `role_names` and the accessible name `name`."""
    for node in descendants(root):
        if node.getRoleName() in role_names and node.name == name and showing(node):
            return node
    return None


def the(root, role_names, name):
    """The control that a step acts on: as `named`, but a missing one ends the run, saying which."""
    node = named(root, role_names, name)
    if node is None:
        raise GaveUp(f"no shown control named {name!r} ({' or '.join(role_names)}) to act on")
    return node


def controls(root, role_names):
    return [node for node in descendants(root) if node.getRoleName() in role_names and showing(node)]


def press(node):
    """Runs the node's press (or click) action, as a screen reader's user does."""
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            try:
                action.doAction(names.index(wanted))
            except GLib.Error:
                # A menu item that opens a modal window answers only once the window has closed,
                # so the call runs out of time; the caller awaits the item's effect instead.
                pass
            return
    raise GaveUp(f"{node.name!r} has no press action, only {names}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def set_text(node, value):
    node.queryEditableText().setTextContents(value)


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name
    return None


def check_fields(where, root, fields):
    """Each edit field named by its label and tied to it; the status box named "Status"."""
    for label in fields:
        field = named(root, TEXT_ROLES, label)
        check(f"{where}: a text field is named {label!r}", True, field is not None)
        if field is not None:
            check(f"{where}: the field {label!r} is labelled by its label", label, labelled_by(field))
            check(f"{where}: the field {label!r} is editable", True,
                  field.getState().contains(pyatspi.STATE_EDITABLE))
    status = named(root, TEXT_ROLES, "Status")
    check(f"{where}: the status box is a text named 'Status'", True, status is not None)
    unnamed = [node.getRoleName() for node in controls(root, TEXT_ROLES) if not node.name]
    check(f"{where}: text fields without a name", [], unnamed)
    return status


def check_buttons(where, root, captions):
    names = sorted(node.name for node in controls(root, ("push button",)))
    check(f"{where}: the buttons, named by their captions", sorted(captions), names)


def check_menu(where, root, captions):
    items = [node.name for node in controls(root, ("menu item",))]
    for caption in captions:
        check(f"{where}: a menu item is named {caption!r}", True, caption in items)
    check(f"{where}: menu items without a name", [], [name for name in items if not name])


def check_box(where, box, message, captions):
    """A notice or failure prompt: an alert named by the program's title that says its message."""
    check(f"{where}: role", "alert", box.getRoleName())
    check(f"{where}: name", "Vorlith", box.name)
    check(f"{where}: description", message, box.description)
    texts = [node.name for node in controls(box, ("label",))]
    check(f"{where}: its text as a label", [message], texts)
    check_buttons(where, box, captions)


def check_recovery_menu(split):
    """The Recovery menu's items: one group of radio buttons, the chosen one checked, chosen by their
    press action."""
    recovery = the(split, ("menu item",), "Recovery")
    popups = [child for child in children(recovery) if child.getRoleName() == "popup menu"]
    check("split window: the Recovery menu has its popup menu", 1, len(popups))
    if not popups:
        return

    def items():
        return [(item.getRoleName(), item.name, item.getState().contains(pyatspi.STATE_CHECKED))
                for item in children(popups[0])]

    captions = ["None", "1 part", "2 parts", "10 % of the parts"]
    check("split window: the Recovery items are radio buttons, None checked",
          [("radio button", caption, caption == "None") for caption in captions], items())
    two = [item for item in children(popups[0]) if item.name == "2 parts"]
    if two:
        press(two[0])
        wait_for("2 parts to be checked", lambda: ("radio button", "2 parts", True) in items())
        check("split window: choosing 2 parts checks it alone",
              [("radio button", caption, caption == "2 parts") for caption in captions], items())


def check_help_viewer(application, main):
    """Help opens the user guide in a window named after it, whose document a screen reader reads
    with its links, and whose links it can follow."""
    press(the(main, ("menu item",), "Help"))
    viewer = wait_for("the help viewer", lambda: window(application, HELP_TITLE))
    check("help viewer: role", "frame", viewer.getRoleName())
    documents = [node for node in descendants(viewer) if node.getRoleName() in ("document frame", "document")]
    check("help viewer: one document", 1, len(documents))
    if not documents:
        return
    document = documents[0]
    check("help viewer: the document is named after the guide", HELP_TITLE, document.name)
    text = document.queryText()
    whole = text.getText(0, text.characterCount)
    check("help viewer: the document's text is the guide's", True,
          whole.startswith("Vorlith\nVorlith cuts one large file into numbered part files"))
    links = [node for node in children(document) if node.getRoleName() == "link"]
    # The topic list, then the links of the text beneath it.
    check("help viewer: the links of the first topic", GUIDE_TOPICS + ["Sets made by other splitters"],
          [link.name for link in links])
    joining = [link for link in links if link.name == "Joining parts into one file"]
    if joining:
        press(joining[0])
        heading = whole.index("Joining parts into one file", whole.index("From the command line"))
        wait_for("the caret at the topic", lambda: text.caretOffset == heading)
        check("help viewer: following a link moves the caret to its topic", "Joining parts into one file",
              text.getText(text.caretOffset, text.caretOffset + len("Joining parts into one file")))


def open_work_window(application, main, item, title):
    press(the(main, ("menu item",), item))
    return wait_for(f"the window {title!r}", lambda: window(application, title))


def close_work_window(application, work, title):
    press(the(work, ("push button",), "Cancel"))
    wait_for(f"the window {title!r} to close", lambda: not window(application, title))


def split_through_the_tree(application, split, folder):
    """One split, set up, started and read through the accessible interfaces alone."""
    data = bytes((i * 7 + 3) % 256 for i in range(5000))
    source = os.path.join(folder, "data.bin")
    with open(source, "wb") as out:
        out.write(data)
    output = os.path.join(folder, "data")
    set_text(the(split, TEXT_ROLES, "Input Filename:"), source)
    set_text(the(split, TEXT_ROLES, "Output Filename:"), output)
    set_text(the(split, TEXT_ROLES, "How many 1K blocks per chopped portion?"), "2")
    check("split: the input field holds what was set", source,
          text_of(the(split, TEXT_ROLES, "Input Filename:")))
    press(the(split, ("push button",), "Chop File"))

    status = the(split, TEXT_ROLES, "Status")
    lines = wait_for("the split's last line",
                     lambda: [line for line in text_of(status).split("\n") if line.startswith("Manifest: ")]
                     and text_of(status).split("\n"))
    check("split: the status box's lines", [
        "Copying 4 K bytes...",
        f"File: {output}.1 written (2 K bytes written)",
        f"File: {output}.2 written (2 K bytes written)",
        f"File: {output}.3 written (1 K bytes written)",
        "Finished! Total of 4 K bytes written.",
        f"Manifest: {output}.sfv written (3 parts).",
    ], lines)
    for number, start, end in ((1, 0, 2048), (2, 2048, 4096), (3, 4096, 5000)):
        part = f"{output}.{number}"
        with open(part, "rb") as written:
            check(f"split: {part} holds its share of the input", data[start:end], written.read())
    check("split: no fourth part", False, os.path.exists(f"{output}.4"))


def failure_prompt_through_the_tree(application, split, folder):
    """A part that cannot be created: the failure prompt, read and answered through the tree; the
    split's last line then says why it was given up."""
    missing = os.path.join(folder, "no such folder")
    set_text(the(split, TEXT_ROLES, "Output Filename:"), os.path.join(missing, "data"))
    press(the(split, ("push button",), "Chop File"))
    box = wait_for("the failure prompt", lambda: shown_box(application))
    message = box.description
    lines = message.split("\n")
    check("failure prompt: names the file operation", "File Create Error Try again?", lines[0])
    check("failure prompt: the reason beneath names the file", True,
          len(lines) == 2 and lines[1].startswith(f"Cannot create file {missing}/data"))
    check_box("failure prompt", box, message, ["Cancel", "Abort", "Retry"])
    press(the(box, ("push button",), "Cancel"))
    wait_for("the failure prompt to close", lambda: not shown_box(application))
    status = the(split, TEXT_ROLES, "Status")
    last = wait_for("the split's last line", lambda: text_of(status).split("\n")[-1].startswith("Abandoned: ")
                    and text_of(status).split("\n")[-1])
    check("failure prompt: the last line after Cancel", f"Abandoned: {lines[-1]}.", last)


def question_through_the_tree(application, join, folder):
    """A join into an existing file: the question, read and answered No through the tree."""
    output = os.path.join(folder, "data.bin")
    with open(output, "rb") as kept:
        before = kept.read()
    set_text(the(join, TEXT_ROLES, "Part 1 Filename:"), os.path.join(folder, "data.1"))
    set_text(the(join, TEXT_ROLES, "Output Filename:"), output)
    press(the(join, ("push button",), "Join Files"))
    box = wait_for("the question", lambda: shown_box(application))
    check_box("question", box, f"Output file already exists:\n{output}\nReplace it?", ["Yes", "No"])
    press(the(box, ("push button",), "No"))
    wait_for("the question to close", lambda: not shown_box(application))
    status = the(join, TEXT_ROLES, "Status")
    lines = wait_for("the join's line", lambda: text_of(status) and text_of(status).split("\n"))
    check("question: No keeps the file, in one line", [f"Kept the existing output file: {output}"], lines)
    with open(output, "rb") as kept:
        check("question: the file kept", before, kept.read())


def notice_through_the_tree(application, join):
    """A blank extension: the notice, read and dismissed through the tree."""
    set_text(the(join, TEXT_ROLES, "Output Filename Extension:"), "")
    press(the(join, ("push button",), "Change File Extension"))
    box = wait_for("the notice", lambda: shown_box(application))
    check_box("notice", box, "Error: you can't specify a blank extension.", ["OK"])
    press(the(box, ("push button",), "OK"))
    wait_for("the notice to close", lambda: not shown_box(application))


def read_slowly(path, into):
    """Reads the pipe `path` at about 32 MiB a second, counting the bytes in into[0]."""
    with open(path, "rb") as pipe:
        while chunk := pipe.read(1 << 20):
            into[0] += len(chunk)
            time.sleep(0.03)


def figures_with_rate(progress):
    """The progress window's controls as (role, name, node) once a label gives the rate, else None."""
    shown = [(node.getRoleName(), node.name, node) for node in descendants(progress)]
    return shown if any(role == "label" and " bytes per second" in name for role, name, _ in shown) else None


def progress_through_the_tree(application, join, folder):
    """A join long enough for the progress window: into a pipe that is read slowly (the program
    answers the accessibility bus between the MiB it moves). The window is named after the run;
    its bar, named "Progress", has a value; its figures are labels."""
    parts = os.path.join(folder, "slow")
    os.mkdir(parts)
    for number in range(1, 5):
        with open(os.path.join(parts, f"data.{number}"), "wb") as out:
            out.write(bytes([number]) * (64 << 20))
    output = os.path.join(parts, "out.bin")
    os.mkfifo(output)
    received = [0]
    reader = threading.Thread(target=read_slowly, args=(output, received), daemon=True)
    reader.start()
    try:
        set_text(the(join, TEXT_ROLES, "Part 1 Filename:"), os.path.join(parts, "data.1"))
        set_text(the(join, TEXT_ROLES, "Output Filename:"), output)
        # The press answers only once the join has ended: it is not waited for.
        button = the(join, ("push button",), "Join Files")
        Atspi.set_timeout(200, -1)
        press(button)
        Atspi.set_timeout(CALL_CAP, -1)
        progress = wait_for("the progress window", lambda: window(application, "Joining out.bin"))
        check("progress window: role", "dialog", progress.getRoleName())
        shown = wait_for("the rate among the figures", lambda: figures_with_rate(progress))
        labels = [name for role, name, _ in shown if role == "label"]
        check("progress window: the part at work, as a label", True,
              any(re.fullmatch(r"data\.[1-4] of 4", text) for text in labels))
        check("progress window: the bytes done of the total, as a label", True,
              any(re.fullmatch(r"[0-9.]+ [KM] bytes of 256 M bytes", text) for text in labels))
        bars = [node for role, name, node in shown if role == "progress bar" and name == "Progress"]
        check("progress window: a bar named 'Progress'", 1, len(bars))
        if bars:
            value = bars[0].queryValue()
            check("progress window: the bar's value is a share of its maximum", (True, 1000.0),
                  (0 < value.currentValue <= 1000, value.maximumValue))
    finally:
        reader.join(timeout=STEP_CAP)
    status = the(join, TEXT_ROLES, "Status")
    wait_for("the join's last line", lambda: "Output file: " in text_of(status))
    check("progress window: the join wrote every byte", 256 << 20, received[0])
    wait_for("the progress window to close", lambda: not window(application, "Joining out.bin"))


def start_x_server():
    """A virtual X server on a display that it picks itself, so that servers started at the same
    time by other runs never collide. Gives the server and its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,))
    os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + STEP_CAP
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                server.kill()
                server.wait()
                raise GaveUp("the X server gave no display")
            number += chunk
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)
        process.wait()


def program_on_the_bus(process):
    """The program's accessible application once it is there; a program that ended fails the wait."""
    if process.poll() is not None:
        raise GaveUp(f"the program ended with status {process.returncode} before it was on the bus")
    return find_application(process.pid)


def check_program(application, process, folder):
    """The three windows and the boxes they show, read and driven through the accessible tree."""
    main = wait_for("the main window", lambda: window(application, MAIN_TITLE))
    check("main window: role", "frame", main.getRoleName())
    check_menu("main window", main, ["Chop a File", "Join Files", "Quit", "Help"])
    check("main window: its banner", True, named(main, ("label",), "Vorlith") is not None)
    check("main window: labels without a name", [], [node.getRoleName() for node in controls(main, ("label",))
                                                     if not node.name])

    split = open_work_window(application, main, "Chop a File", SPLIT_TITLE)
    check("split window: role", "frame", split.getRoleName())
    check_fields("split window", split,
                 ["Input Filename:", "Output Filename:", "How many 1K blocks per chopped portion?"])
    check_buttons("split window", split, ["Browse...", "Chop File", "Cancel"])
    check_menu("split window", split, ["Main Menu", "Help", "Recovery"])
    split_through_the_tree(application, split, folder)
    failure_prompt_through_the_tree(application, split, folder)
    check_recovery_menu(split)
    close_work_window(application, split, SPLIT_TITLE)

    join = open_work_window(application, main, "Join Files", JOIN_TITLE)
    check("join window: role", "frame", join.getRoleName())
    check_fields("join window", join, ["Part 1 Filename:", "Output Filename:", "Output Filename Extension:"])
    check_buttons("join window", join, ["Browse...", "Change File Extension", "Join Files", "Cancel"])
    check_menu("join window", join, ["Main Menu", "Help"])
    notice_through_the_tree(application, join)
    set_text(the(join, TEXT_ROLES, "Output Filename Extension:"), "zip")
    question_through_the_tree(application, join, folder)
    progress_through_the_tree(application, join, folder)
    close_work_window(application, join, JOIN_TITLE)

    check_help_viewer(application, main)

    press(the(main, ("menu item",), "Quit"))
    check("Quit ends the program with 0", 0, process.wait(timeout=STEP_CAP))


def run(program, folder):
    Atspi.set_timeout(CALL_CAP, -1)
    server = process = None
    try:
        server, display = start_x_server()
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        process = subprocess.Popen([program], cwd=folder, env=environment)
        application = wait_for("the program on the accessibility bus", lambda: program_on_the_bus(process))
        check_program(application, process, folder)
    except Exception as error:  # a step that could not go on: the rest is not checked
        failures.append(str(error))
        print(f"FAIL {type(error).__name__}: {error}", flush=True)
    finally:
        for started in (process, server):
            if started:
                stop(started)


def main():
    with tempfile.TemporaryDirectory() as folder:
        run(os.path.abspath(sys.argv[1]), folder)
    print(f"{passes} passed, {len(failures)} failed")
    return 1 if failures or passes == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
