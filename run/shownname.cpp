// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shownname.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A character of the name, or a byte that starts no valid UTF-8 sequence.
struct Unit
{
    char32_t value;
    bool isByte;
    bool escaped;
};

// The code point of the UTF-8 sequence at the start of bytes and its length, when it is a valid one.
std::optional<std::pair<char32_t, std::size_t>> decode(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3f);
    }
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return std::nullopt;
    return std::pair{value, length};
}

struct Range
{
    char32_t first;
    char32_t last;
};

// Unicode 15.0's control characters, line and paragraph separators, format characters and default-ignorable code
// points, the variation selectors left out: characters that split the line, turn the text around them, or draw
// nothing at all.
constexpr std::array<Range, 27> hiddenRanges{{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE00FF}, {0xE01F0, 0xE0FFF},
}};

bool isHidden(char32_t c)
{
    if (c < 0x80)
        return c < 0x20 || c == 0x7f;
    const auto after = std::upper_bound(hiddenRanges.begin(), hiddenRanges.end(), c,
                                        [](char32_t value, const Range &range) { return value < range.first; });
    return after != hiddenRanges.begin() && c <= std::prev(after)->last;
}

// The characters that composing a name, or reading it at a glance, may take for others: combining marks (variation
// selectors among them), letters with a canonical decomposition, Hangul vowels and finals, which compose with the
// letter before them though they are no marks, and spaces other than the plain one.
bool looksLikeOthers(char32_t c)
{
    if (c < 0x80)
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
        return true;
    default:
        return QChar::decompositionTag(c) == QChar::Canonical || (c >= 0x1161 && c <= 0x1175) ||
               (c >= 0x11a8 && c <= 0x11c2);
    }
}

// The letters that follow a backslash in an escape.
bool startsAnEscape(const Unit &unit)
{
    return !unit.isByte && (unit.value == U'\\' || unit.value == U'x' || unit.value == U'u' || unit.value == U'n' ||
                            unit.value == U't' || unit.value == U'r');
}

void appendHex(QString &shown, char32_t value, int digits)
{
    shown += QString::number(uint(value), 16).rightJustified(digits, u'0');
}

void appendEscape(QString &shown, const Unit &unit)
{
    if (unit.isByte) {
        shown += u"\\x";
        appendHex(shown, unit.value, 2);
    } else if (unit.value == U'\n') {
        shown += u"\\n";
    } else if (unit.value == U'\t') {
        shown += u"\\t";
    } else if (unit.value == U'\r') {
        shown += u"\\r";
    } else if (unit.value < 0x80) {
        // Below 0x80 no byte is invalid, so this reads as the character, never as a byte.
        shown += u"\\x";
        appendHex(shown, unit.value, 2);
    } else if (unit.value <= 0xffff) {
        shown += u"\\u";
        appendHex(shown, unit.value, 4);
    } else {
        // The braces tell where the five or six digits end.
        shown += u"\\u{";
        appendHex(shown, unit.value, 5);
        shown += u'}';
    }
}

} // namespace

QString shownName(std::string_view bytes, std::size_t apartFrom)
{
    // Most names are plain ASCII.
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));

    std::vector<Unit> units;
    units.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            units.push_back({byte, false, isHidden(byte)});
            ++at;
        } else if (const auto character = decode(bytes.substr(at))) {
            const char32_t c = character->first;
            units.push_back({c, false, isHidden(c) || (at >= apartFrom && looksLikeOthers(c))});
            at += character->second;
        } else {
            units.push_back({byte, true, true});
            ++at;
        }
    }

    QString shown;
    shown.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        if (unit.escaped) {
            appendEscape(shown, unit);
        } else if (unit.value == U'\\') {
            // A backslash stays one where what follows could not make it read as an escape.
            const bool ambiguous = i + 1 < units.size() && (units[i + 1].escaped || startsAnEscape(units[i + 1]));
            shown += ambiguous ? u"\\\\" : u"\\";
        } else {
            shown += QStringView(QChar::fromUcs4(unit.value));
        }
    }
    return shown;
}

bool isPlainAscii(std::string_view bytes)
{
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c >= 0x7f || c == '\\')
            return false;
    }
    return true;
}
