#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program's text controls over AT-SPI as a screen reader does: the character, word, sentence and line at,
before and after every offset, with every boundary and granularity AT-SPI has, and the line at the caret as Orca
builds it from the attribute runs. Exits 1 naming the first wrong or missing answer.

Usage: atspi_text.py field PID TIMEOUT FOLDER  edits the path field through AT-SPI, moves its caret with the
                                               keyboard, and leaves FOLDER in it
       atspi_text.py pane PID TIMEOUT          reads the log pane after a run

A call that never returns freezes the program for good; one unanswered within a second is caught, and it fails once
the program then answers nothing at all within TIMEOUT seconds, so that a loaded machine's slow answer passes."""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from atspi_present import main_window  # noqa: E402

# libatspi calls get_text_at_offset and the like deprecated; they are what Orca 43 asks, and all that Qt answers.
warnings.simplefilter("ignore", DeprecationWarning)

HANG_MS = 1000
BOUNDARIES = [Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END,
              Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.SENTENCE_END,
              Atspi.TextBoundaryType.LINE_START, Atspi.TextBoundaryType.LINE_END]
GRANULARITIES = [Atspi.TextGranularity.CHAR, Atspi.TextGranularity.WORD, Atspi.TextGranularity.SENTENCE,
                 Atspi.TextGranularity.LINE, Atspi.TextGranularity.PARAGRAPH]


def prefixes(text):
    return [text[:end] for end in range(1, len(text) + 1)]


# Paths as they are typed, ending anywhere, and texts that begin with a mark or a blank.
TEXTS = (prefixes("~/My Files") + prefixes("/tmp/x") + prefixes(".x")
         + ["", "abc", "-x", "#x", " ~", "~//", "a. b? c", "/tmp/desk/home/My Files", "~/Téléchargements"])


class Failure(Exception):
    pass


def timed_out(error):
    return "Did not receive a reply" in error.message


class Reader:
    def __init__(self, pid, patience):
        self.pid = pid
        self.patience_ms = int(patience * 1000)
        Atspi.set_timeout(HANG_MS, HANG_MS)
        self.heard = []
        self.listener = Atspi.EventListener.new(self.heard.append)
        for event in ("object:text-changed:insert", "object:text-caret-moved"):
            self.listener.register(event)

    def control(self, name):
        def search(accessible):
            if accessible.get_role() == Atspi.Role.TEXT and accessible.get_name() == name:
                return accessible
            for index in range(accessible.get_child_count()):
                child = accessible.get_child_at_index(index)
                found = child and search(child)
                if found:
                    return found
            return None
        window = main_window(self.pid)
        found = window and search(window)
        if not found:
            raise Failure("no text control named %r on the accessibility bus" % name)
        return found

    def ask(self, what, call, *arguments):
        """The answer to one call; a D-Bus error reply is an answer too, as an exception."""
        try:
            return call(*arguments)
        except GLib.Error as error:
            if not timed_out(error):
                raise
        Atspi.set_timeout(self.patience_ms, self.patience_ms)
        try:
            return call(*arguments)
        except GLib.Error as error:
            if timed_out(error):
                raise Failure("the program froze: no answer to %s" % what) from None
            raise
        finally:
            Atspi.set_timeout(HANG_MS, HANG_MS)

    def wait_for(self, what, ready):
        deadline = time.monotonic() + self.patience_ms / 1000
        context = GLib.MainContext.default()
        while not ready():
            if time.monotonic() > deadline:
                raise Failure("no %s" % what)
            if not context.iteration(False):
                time.sleep(0.01)

    def heard_from(self, control, event_type, detail1=None, data=None):
        return any(event.type == event_type and event.source == control
                   and (detail1 is None or event.detail1 == detail1) and (data is None or event.any_data == data)
                   for event in self.heard)

    def check_offsets(self, control, text):
        """Every offset of the text, the end included, with every boundary, then every granularity, and the run of
        text attributes at every character."""
        count = len(text)
        for offset in range(count + 1):
            for boundary in BOUNDARIES:
                where = "offset %d of %r, %s" % (offset, text, boundary.value_nick)
                at = self.answer(control, text, "get_text_at_offset", offset, boundary)
                if boundary == Atspi.TextBoundaryType.CHAR:
                    if at[1:] != ((offset, offset + 1) if offset < count else (count, count)):
                        raise Failure("the character at %s is %r" % (where, at))
                elif not (at[1] <= offset < at[2] or (offset == count and at[2] == count and
                                                        (at[1] < at[2] or count == 0))):
                    raise Failure("the unit at %s does not hold it: %r" % (where, at))
                before = self.answer(control, text, "get_text_before_offset", offset, boundary)
                if (before[0] or at[1] > 0) and not (before[1] < before[2] <= at[1]):
                    raise Failure("before %s: %r, while the unit at it is %r" % (where, before, at))
                after = self.answer(control, text, "get_text_after_offset", offset, boundary)
                if (after[0] or at[2] < count) and not (at[2] <= after[1] < after[2]):
                    raise Failure("after %s: %r, while the unit at it is %r" % (where, after, at))
            for granularity in GRANULARITIES:
                try:
                    self.answer(control, text, "get_string_at_offset", offset, granularity)
                except GLib.Error:
                    pass  # libatspi before 2.50 asks a method Qt does not have, and Qt answers so at once
            if offset < count:
                _, start, end = self.ask("get_text_attributes(%d) on %r" % (offset, text),
                                         Atspi.Text.get_text_attributes, control, offset)
                if not start <= offset < end:
                    raise Failure("the attributes at offset %d of %r are said to lie at %d-%d" % (offset, text,
                                                                                                  start, end))

    def answer(self, control, text, method, offset, kind):
        """The text, start and end answered; an empty text may carry any offsets, as nothing lies there."""
        what = "%s(%d, %s) on %r" % (method, offset, kind.value_nick, text)
        got = self.ask(what, getattr(Atspi.Text, method), control, offset, kind)
        answer = (got.content, got.start_offset, got.end_offset)
        if got.content and not (0 <= got.start_offset <= got.end_offset <= len(text)
                                and got.content == text[got.start_offset:got.end_offset]):
            raise Failure("%s answered %r" % (what, answer))
        return answer

    def orca_line(self, control):
        """The current line as Orca 43 speaks it: the line at the caret (the last character's, at the end), cut
        into the runs of text attributes, which it joins again where they share a language, here all of them."""
        def text(start, end):
            return self.ask("get_text(%d, %d)" % (start, end), Atspi.Text.get_text, control, start, end)
        count = self.ask("get_character_count", Atspi.Text.get_character_count, control)
        caret = self.ask("get_caret_offset", Atspi.Text.get_caret_offset, control)
        if count == 0:
            return ""
        target = max(0, caret - 1) if caret == count else caret
        if count == 1:
            line, start = text(target, target + 1), target
        else:
            got = self.ask("the line at %d" % target, Atspi.Text.get_text_at_offset, control, target,
                           Atspi.TextBoundaryType.LINE_START)
            line, start = got.content, got.start_offset
        end = start + len(line.rstrip("\n").rstrip("\r"))
        runs = []
        offset = start
        while offset < end:
            _, run_start, run_end = self.ask("the attribute run at %d" % offset, Atspi.Text.get_attribute_run,
                                             control, offset, True)
            runs.append((max(run_start, offset), run_end))
            offset = max(run_end, offset + 1)
        if not runs:
            return ""
        return text(max(start, runs[0][0]), min(end, runs[-1][1]))

    def key(self, control, key, caret):
        self.heard.clear()
        subprocess.run(["xdotool", "key", key], check=True)
        self.wait_for("caret at %d after %s" % (caret, key),
                      lambda: self.heard_from(control, "object:text-caret-moved", detail1=caret))


def check_field(reader, folder):
    field = reader.control("Directory to sort")
    for text in TEXTS + [folder]:
        reader.heard.clear()
        if not reader.ask("set_text_contents", Atspi.EditableText.set_text_contents, field, text):
            raise Failure("the field did not take %r" % text)
        if text:
            reader.wait_for("text-changed:insert of %r" % text,
                            lambda: reader.heard_from(field, "object:text-changed:insert", data=text))
        got = reader.ask("get_text", Atspi.Text.get_text, field, 0, -1)
        if got != text:
            raise Failure("the field holds %r after %r was set" % (got, text))
        reader.check_offsets(field, text)
        if text:
            for key, caret in (("Home", 0), ("End", len(text))):
                reader.key(field, key, caret)
                line = reader.orca_line(field)
                if line != text:
                    raise Failure("with the caret at %d Orca reads %r for %r" % (caret, line, text))
    print("the path field answered every offset of %d texts" % (len(TEXTS) + 1))


def check_pane(reader):
    pane = reader.control("Result Summary")
    reader.wait_for("closing line of the run in the pane",
                    lambda: "Process Finished" in reader.ask("get_text", Atspi.Text.get_text, pane, 0, -1))
    text = reader.ask("get_text", Atspi.Text.get_text, pane, 0, -1)
    reader.check_offsets(pane, text)
    # Line by line, as the pane wraps them, from its first to its last.
    start = 0
    while start < len(text):
        line, _, end = reader.answer(pane, text, "get_text_at_offset", start, Atspi.TextBoundaryType.LINE_START)
        if end <= start:
            raise Failure("the line at %d ends at %d" % (start, end))
        reader.ask("set_caret_offset", Atspi.Text.set_caret_offset, pane, start)
        heard = reader.orca_line(pane)
        if heard != line.rstrip("\n"):
            raise Failure("with the caret at %d Orca reads %r for the line %r" % (start, heard, line))
        start = end
    try:
        reader.ask("set_text_contents", Atspi.EditableText.set_text_contents, pane, "rewritten")
    except GLib.Error:
        pass
    if reader.ask("get_text", Atspi.Text.get_text, pane, 0, -1) != text:
        raise Failure("the read-only pane took a new text from the accessibility bus")
    print("the log pane answered every offset of its %d characters and kept its text" % len(text))


def main():
    command, pid, patience = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    reader = Reader(pid, patience)
    try:
        if command == "field":
            check_field(reader, sys.argv[4])
        else:
            check_pane(reader)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)


main()
