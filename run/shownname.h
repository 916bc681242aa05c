// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// A file name or path as the log shows it: each name on one line, and two different names never the same text. Valid
// UTF-8 stays as it is, blanks, accents and emoji included. Escaped are the bytes that are no UTF-8 (\xff), control
// characters (\n, \t, \x01), every character that draws nothing or turns the text around it (\u200b, \u202e, and
// \u{e0041} beyond four hex digits), and a backslash that could be read as the start of an escape (\\). Variation
// selectors stay, since they belong to the emoji and letters before them.
//
// Texts that differ can still look alike. From byte apartFrom on, the file's own name in a path, the characters that
// let a name look like another one are escaped too: combining marks and variation selectors, letters composed of
// others, Hangul vowels and finals, and spaces other than the plain one. Which names need it is for LookAlikes and
// DestinationLookAlikes (lookalikes.h) to tell.
QString shownName(std::string_view bytes, std::size_t apartFrom = std::string_view::npos);

// Whether every byte is printable ASCII other than the backslash: such a name is shown as its bytes, as it is.
bool isPlainAscii(std::string_view bytes);
