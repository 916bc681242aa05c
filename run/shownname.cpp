#include "shownname.h"

#include <optional>
#include <vector>

namespace {

// A character of the name, or a byte that starts no valid UTF-8 sequence.
struct Unit
{
    char32_t value;
    bool isByte;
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

// Characters that would split the line, hide themselves or turn the text around it.
bool isHidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool isEscaped(const Unit &unit)
{
    return unit.isByte || isHidden(unit.value);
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

bool isPlain(std::string_view bytes)
{
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c >= 0x7f || c == '\\')
            return false;
    }
    return true;
}

} // namespace

QString shownName(std::string_view bytes)
{
    // Most names are plain ASCII.
    if (isPlain(bytes))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));

    std::vector<Unit> units;
    units.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            units.push_back({static_cast<char32_t>(bytes[at]), false});
            ++at;
        } else if (const auto character = decode(bytes.substr(at))) {
            units.push_back({character->first, false});
            at += character->second;
        } else {
            units.push_back({static_cast<unsigned char>(bytes[at]), true});
            ++at;
        }
    }

    QString shown;
    shown.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        if (unit.isByte) {
            shown += u"\\x";
            appendHex(shown, unit.value, 2);
        } else if (unit.value == U'\n') {
            shown += u"\\n";
        } else if (unit.value == U'\t') {
            shown += u"\\t";
        } else if (unit.value == U'\r') {
            shown += u"\\r";
        } else if (unit.value < 0x80 && isHidden(unit.value)) {
            // Below 0x80 no byte is invalid, so this reads as the character, never as a byte.
            shown += u"\\x";
            appendHex(shown, unit.value, 2);
        } else if (isHidden(unit.value)) {
            shown += u"\\u";
            appendHex(shown, unit.value, 4);
        } else if (unit.value == U'\\') {
            // A backslash stays one where what follows could not make it read as an escape.
            const bool ambiguous = i + 1 < units.size() && (isEscaped(units[i + 1]) || startsAnEscape(units[i + 1]));
            shown += ambiguous ? u"\\\\" : u"\\";
        } else {
            if (QChar::requiresSurrogates(unit.value)) {
                shown += QChar(QChar::highSurrogate(unit.value));
                shown += QChar(QChar::lowSurrogate(unit.value));
            } else {
                shown += QChar(char16_t(unit.value));
            }
        }
    }
    return shown;
}
