"""Reads the trainer as a screen reader does, over AT-SPI, in English and in Russian: every control has a
name, a wrong answer's verdict arrives as a description event on the answer field, which keeps the focus,
each letter cell names its letter and verdict, and the statistics window brings its figures.

Run by atspi_session.sh inside a display and a session bus of their own.
Usage: atspi_reading.py PROGRAM_FOLDER WORK_FOLDER
"""
import os
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 60  # seconds for any one thing awaited; an ASan build starts slowly on a busy machine

BASE = "Haus\n[haʊs]\nhouse\nKatze\n[ˈkatsə]\ncat\n"
WRONG_ANSWER = "hxusx"  # letters 2 and 5 of "house" are wrong

# What each language is expected to say; the names come from the packs, the verdicts from the program.
LANGUAGES = {
    "English": {
        "answer": "Your translation",
        "ok": "OK",
        "verdict": "Wrong! letters 2 and 5 are wrong",
        "cells": ["Letter 1: h, right", "Letter 2: x, wrong", "Letter 5: x, wrong"],
        "figures": ["Correct words: 2", "Incorrect words: 0"],
    },
    "Russian": {
        "answer": "Ваш перевод",
        "ok": "ОК",
        "verdict": "Неверно! буквы 2 и 5 неверны",
        "cells": ["Буква 1: h, верно", "Буква 2: x, неверно", "Буква 5: x, неверно"],
        "figures": ["Верных слов: 2", "Неверных слов: 0"],
    },
}

# Roles a user acts on, or moves to with the keyboard: each needs a name. A combo box's list and field are
# parts of it, named with the box by the label it is related to.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER, pyatspi.ROLE_LINK,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG,
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)


def wait_for(condition, what):
    """The condition's first true value, waiting on the bus's events; a failure after TIMEOUT."""
    deadline = time.monotonic() + TIMEOUT
    context = GLib.MainContext.default()
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        # Wakes the blocking iteration at the latest after 50 ms, so the condition is asked again.
        GLib.timeout_add(50, lambda: False)
        context.iteration(True)


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def role_name(accessible):
    return accessible.getRoleName()


def describe(accessible):
    parent = accessible.parent
    return "%s %r in %s %r" % (role_name(accessible), accessible.name,
                               role_name(parent) if parent else "-", parent.name if parent else "")


def prepare_folder(program, work, language):
    folder = os.path.join(work, language)
    os.makedirs(os.path.join(folder, "Plugins"))
    shutil.copy2(os.path.join(program, "quorvel"), folder)
    shutil.copytree(os.path.join(program, "Langs"), os.path.join(folder, "Langs"))
    base = os.path.join(folder, "food.qrv")
    with open(base, "w", encoding="utf-8") as file:
        file.write(BASE)
    settings = {
        "Language": language, "Remembering opened base": 1, "Last opened base": base,
        "Blocking notifications": 0, "Automatic word changing": 0, "Changing interval": 0,
        "Training from the end": 0, "Repeat input": 1, "Showing notification panel": 1,
        "Overall orphography statistics": 0, "Orphography statistics": 1, "Showing transcription": 1,
        "Hiding translation time": 10,
    }
    with open(os.path.join(folder, "settings.ini"), "w", encoding="utf-8") as file:
        file.write("[QRV Configuration]\n")
        file.writelines("%s=%s\n" % item for item in settings.items())
    return folder


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:  # an application that left the bus meanwhile
            continue
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def find(root, role, name):
    for accessible in walk(root):
        if accessible.getRole() == role and accessible.name == name:
            return accessible
    return None


def unnamed_controls(root):
    return [describe(a) for a in walk(root)
            if a.getRole() in CONTROL_ROLES and not a.name.strip()
            and not (a.parent and a.parent.getRole() == pyatspi.ROLE_COMBO_BOX)]


def read_language(program, work, language):
    expected = LANGUAGES[language]
    folder = prepare_folder(program, work, language)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_ACCESSIBILITY="1", ASAN_OPTIONS="detect_leaks=0")
    log = open(os.path.join(work, language + ".log"), "w")
    process = subprocess.Popen([os.path.join(folder, "quorvel")], cwd=folder, env=environment,
                               stdout=log, stderr=subprocess.STDOUT)
    descriptions = []

    def heard(event):
        descriptions.append((event.source, event.source.description))

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-description")
    try:
        app = wait_for(lambda: application_of(process.pid), "the program on the accessibility bus")
        main = wait_for(lambda: find(app, pyatspi.ROLE_TEXT, expected["answer"]), "the answer field")
        for message in unnamed_controls(app):
            check(False, "%s: a control without a name: %s" % (language, message))

        ok = find(app, pyatspi.ROLE_PUSH_BUTTON, expected["ok"])
        check(ok is not None, "%s: no OK button named %r" % (language, expected["ok"]))

        def answer(text):
            """Types the answer and presses OK, and waits for its verdict: a press over AT-SPI is a click
            that Qt delivers a moment later, and the next answer must not overtake it."""
            before = len(heard_on_field())
            main.queryEditableText().setTextContents(text)
            ok.queryAction().doAction(0)
            wait_for(lambda: len(heard_on_field()) > before, "the verdict of %r" % text)

        def heard_on_field():
            return [d for s, d in descriptions if s == main]

        # "Repeat input" keeps the entry after a wrong answer: the same verdict twice is heard twice.
        for times in (1, 2):
            answer(WRONG_ANSWER)
            said = heard_on_field()
            check(said[-1] == expected["verdict"],
                  "%s: verdict %d heard is %r, not %r" % (language, times, said[-1], expected["verdict"]))
        check(main.description == expected["verdict"], "%s: the answer field describes %r" % (language, main.description))

        labels = {a.name for a in walk(app) if a.getRole() == pyatspi.ROLE_LABEL}
        for cell in expected["cells"]:
            check(cell in labels, "%s: no letter cell named %r" % (language, cell))

        # The right answer to the last entry ends the pass: the statistics window opens with its figures.
        answer("house")
        answer("cat")
        try:
            stats = wait_for(lambda: [w for w in windows(app) if expected["figures"][0] in w.description],
                             "the statistics window with its figures")[0]
        except TimeoutError:
            print("%s: the windows say %r" % (language, [(w.name, w.description) for w in windows(app)]))
            raise
        for figure in expected["figures"]:
            check(figure in stats.description, "%s: the statistics window does not say %r" % (language, figure))
        for message in unnamed_controls(stats):
            check(False, "%s: a control without a name: %s" % (language, message))
    finally:
        pyatspi.Registry.deregisterEventListener(heard, "object:property-change:accessible-description")
        process.terminate()
        try:
            process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        log.close()


def main():
    program, work = sys.argv[1], sys.argv[2]
    for language in LANGUAGES:
        try:
            read_language(program, work, language)
        except TimeoutError as error:
            check(False, "%s: %s" % (language, error))
            with open(os.path.join(work, language + ".log")) as log:
                print(log.read())
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("every control named and every verdict heard, in", ", ".join(LANGUAGES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
