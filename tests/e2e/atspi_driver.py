#!/usr/bin/python3
"""Drives a running Pellmark window through the AT-SPI accessibility bus, as a screen reader
or a user's assistive tool would: controls are found by their accessible names, pressed and
read back; nothing is clicked at pixel positions.

  atspi_driver.py wait                      until the application's window is in the tree
  atspi_driver.py showing NAME              until the control is shown (exit status 1 if it is
                                            not within 10 s)
  atspi_driver.py press NAME                the control's default action (a button's press)
  atspi_driver.py text NAME                 prints the control's text (edits, labels)
  atspi_driver.py set-text NAME VALUE       replaces an edit's text and confirms it (Enter)
  atspi_driver.py names                     prints "role|name" of every named control
  atspi_driver.py extents NAME              prints the control's "x y width height" on screen
  atspi_driver.py scroll-end NAME           moves a scroll bar (or the first scroll bar inside
                                            the named control) to its end
  atspi_driver.py focus NAME                gives the control the keyboard focus
  atspi_driver.py value NAME                prints a slider's value as assistive tools get it
  atspi_driver.py set-value NAME VALUE      sets a slider's value as assistive tools do
  atspi_driver.py open-list NAME ITEM       opens a list box and prints "x y", the centre of
                                            its item ITEM on screen, for a click to pick it

NAME matches the accessible name exactly; with a leading "~" it matches a prefix; written as
"ROLE|NAME" (e.g. "text|File name:") the role must match too. Controls that share a caption
(the small "-", "+" and "✷" buttons) are told apart by their description, written as
"NAME@DESCRIPTION". Exit status is 1 when the control is not found, 2 on wrong usage.
"""
import sys
import time

import pyatspi

APP = "pellmark"


def app_root(timeout=20.0):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.time() + timeout
    while time.time() < end:
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and (a.name or "").lower() == APP and a.childCount > 0:
                return a
        time.sleep(0.1)
    return None


def walk(acc):
    stack = [acc]
    while stack:
        a = stack.pop()
        if a is None:
            continue
        yield a
        try:
            # Cells of the data grid are many and never what a test looks for.
            if a.getRoleName() == "table":
                continue
            stack.extend(a.getChildAtIndex(i) for i in reversed(range(a.childCount)))
        except Exception:  # a control that went away while walking
            continue


def matches(a, name):
    if "|" in name:
        role, name = name.split("|", 1)
        if a.getRoleName() != role:
            return False
    if "@" in name[1:]:
        name, description = name.split("@", 1)
        if (a.description or "") != description:
            return False
    n = a.name or ""
    return n.startswith(name[1:]) if name.startswith("~") else n == name


def showing(a):
    try:
        return a.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # gone meanwhile
        return False


def find(name, timeout=10.0, shown=False):
    end = time.time() + timeout
    while time.time() < end:
        root = app_root(timeout=max(0.1, end - time.time()))
        if root is not None:
            for a in walk(root):
                try:
                    if matches(a, name) and (not shown or showing(a)):
                        return a
                except Exception:  # a control that went away while looking at it
                    continue
        time.sleep(0.1)
    return None


def text_of(a):
    try:
        t = a.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return a.name or ""


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    cmd = argv[1]
    if cmd == "wait":
        return 0 if app_root() is not None else 1
    if cmd == "names":
        root = app_root()
        if root is None:
            return 1
        for a in walk(root):
            if a.name:
                print(f"{a.getRoleName()}|{a.name}")
        return 0
    if len(argv) < 3:
        return 2
    if cmd == "showing":
        return 0 if find(argv[2], shown=True) is not None else 1
    a = find(argv[2])
    if a is None:
        print(f"atspi_driver: no control named {argv[2]!r}", file=sys.stderr)
        return 1
    if cmd == "press":
        action = a.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle"):
                action.doAction(i)
                return 0
        action.doAction(0)
        return 0
    if cmd == "text":
        print(text_of(a))
        return 0
    if cmd == "extents":
        e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(e.x, e.y, e.width, e.height)
        return 0
    if cmd == "scroll-end":
        bars = [x for x in walk(a) if x.getRoleName() == "scroll bar"]
        if not bars:
            return 1
        value = bars[0].queryValue()
        value.currentValue = value.maximumValue
        return 0
    if cmd == "focus":
        return 0 if a.queryComponent().grabFocus() else 1
    if cmd == "value":
        print(f"{a.queryValue().currentValue:g}")
        return 0
    if cmd == "set-value" and len(argv) >= 4:
        a.queryValue().currentValue = float(argv[3])
        return 0
    if cmd == "open-list" and len(argv) >= 4:
        action = a.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("ShowMenu") if "ShowMenu" in names else 0)
        item = find(f"list item|{argv[3]}")
        if item is None:
            print(f"atspi_driver: no item {argv[3]!r}", file=sys.stderr)
            return 1
        time.sleep(0.3)  # the list is placed once it is open
        e = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(e.x + e.width // 2, e.y + e.height // 2)
        return 0
    if cmd == "set-text" and len(argv) >= 4:
        a.queryEditableText().setTextContents(argv[3])
        a.queryComponent().grabFocus()
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
