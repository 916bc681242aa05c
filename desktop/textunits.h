// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// A stretch of a text, from its first character up to, not including, end.
struct TextRange
{
    qsizetype start = 0;
    qsizetype end = 0;

    friend bool operator==(const TextRange &, const TextRange &) = default;
};

enum class TextUnit { Character, Word, Sentence };

// The unit of text that holds the character at offset, which lies inside text. A character is a whole code point. A
// word is a run of letters and digits, or one punctuation mark or symbol, with the blanks that follow it; blanks at
// the start of the text stand alone. So "~/My Files" is read "~", "/", "My ", "Files". A sentence ends after a full
// stop, a question or exclamation mark or an ellipsis, and the blanks that follow. One pass over text, at most.
TextRange textUnitAround(QStringView text, qsizetype offset, TextUnit unit);
