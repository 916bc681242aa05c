// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A file name or path as the log shows it: each name on one line, and two different names never alike. Valid UTF-8
// stays as it is, blanks, accents and emoji included. Escaped are the bytes that are no UTF-8 (\xff), control
// characters (\n, \t, \x01), every character that draws nothing or turns the text around it (\u200b, \u202e, and
// \u{e0041} beyond four hex digits), and a backslash that could be read as the start of an escape (\\). Variation
// selectors stay, since they belong to the emoji and letters before them.
//
// From byte apartFrom on, the file's own name in a path, the characters that let a name look like another one are
// escaped too: combining marks and variation selectors, letters composed of others, Hangul vowels and finals, and
// spaces other than the plain one. LookAlikes tells which names need it.
QString shownName(std::string_view bytes, std::size_t apartFrom = std::string_view::npos);

// The names of one folder that would look alike in the log: names whose characters compose to the same ones, or that
// differ in variation selectors or in the kind of their spaces, such as "café" typed on Linux and written by a Mac.
// Only a name that is not already in that shared form is shown apart, so the other one reads as it is.
class LookAlikes
{
public:
    // Every name of the folder, before settle.
    void note(std::string_view name);
    // After the last name.
    void settle();
    bool showsApart(std::string_view name) const;

private:
    // One hash of each name's look, until settle: four bytes a name, since a folder may hold a million. Two looks
    // that share a hash by chance only show a name apart that needed not be.
    std::vector<std::uint32_t> m_looks;
    // Sorted: the looks of more than one name.
    std::vector<std::uint32_t> m_shared;
};
