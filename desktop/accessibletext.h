// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLineEdit;
class QPlainTextEdit;

// A screen reader reads a text control by offsets: the character, word, sentence or line at, before or after each
// one, and the runs of text attributes, which it joins to read a line. Qt 6.4 and 6.8 never answer the word at the
// start of a line edit's text that begins with punctuation, or at its end, and leave the whole program frozen; Qt
// 6.4 gives a line edit's text empty runs, which cost Orca the line's last character. With this the control answers
// every offset and every boundary at once, its text in one run, and tells a screen reader all else Qt tells of it.
// Call it before the window is shown.
void giveOwnAccessibleText(QLineEdit &field);

// The same for a read-only pane of lines; a screen reader reads it but cannot change it.
void giveOwnAccessibleText(QPlainTextEdit &pane);
