// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textunits.h"

#include <QChar>

#include <utility>

namespace {

enum class Kind { Blank, Letter, Mark };

Kind kindOf(char32_t character)
{
    if (QChar::isSpace(character))
        return Kind::Blank;
    if (QChar::isLetterOrNumber(character) || QChar::isMark(character) || character == U'_')
        return Kind::Letter;
    return Kind::Mark;
}

bool endsSentence(char32_t character)
{
    return character == U'.' || character == U'!' || character == U'?' || character == U'\u2026';
}

// The code point at offset, and where the next one starts; a lone surrogate counts as a character of its own.
std::pair<char32_t, qsizetype> characterAt(QStringView text, qsizetype offset)
{
    const QChar first = text[offset];
    if (first.isHighSurrogate() && offset + 1 < text.size() && text[offset + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text[offset + 1]), offset + 2};
    return {first.unicode(), offset + 1};
}

} // namespace

TextRange textUnitAround(QStringView text, qsizetype offset, TextUnit unit)
{
    TextRange range{0, text.size()};
    Kind previous = Kind::Blank;
    bool sentenceEnded = false;
    for (qsizetype at = 0; at < text.size();) {
        const auto [character, next] = characterAt(text, at);
        const Kind kind = kindOf(character);
        bool starts = false;
        switch (unit) {
        case TextUnit::Character:
            starts = true;
            break;
        case TextUnit::Word:
            starts = kind != Kind::Blank && (kind == Kind::Mark || previous != Kind::Letter);
            break;
        case TextUnit::Sentence:
            starts = kind != Kind::Blank && previous == Kind::Blank && sentenceEnded;
            break;
        }
        if (starts && at > 0) {
            if (at > offset) {
                range.end = at;
                break;
            }
            range.start = at;
        }
        if (kind != Kind::Blank)
            sentenceEnded = endsSentence(character);
        previous = kind;
        at = next;
    }
    return range;
}
