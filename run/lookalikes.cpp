// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookalikes.h"

#include "folderentries.h"
#include "shownname.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

bool isVariationSelector(char32_t c)
{
    return (c >= 0x180b && c <= 0x180d) || c == 0x180f || (c >= 0xfe00 && c <= 0xfe0f) ||
           (c >= 0xe0100 && c <= 0xe01ef);
}

std::uint32_t hashOf(std::string_view bytes)
{
    return std::uint32_t(std::hash<std::string_view>{}(bytes));
}

std::uint32_t hashOf(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return hashOf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Whether a UTF-16 unit may begin a character that the look of a name changes: a variation selector, those beyond
// U+FFFF coming after the high surrogate U+DB40, or a space other than the plain one.
bool mayChangeTheLook(char16_t unit)
{
    return unit >= 0xa0 &&
           (unit == 0xdb40 || isVariationSelector(unit) || QChar::category(char32_t(unit)) == QChar::Separator_Space);
}

// What a shown name looks like at a glance: its characters composed, without variation selectors, and every space a
// plain one.
QString lookOf(const QString &shown)
{
    QString composed = shown.normalized(QString::NormalizationForm_C);
    // Most names hold neither.
    if (std::none_of(composed.utf16(), composed.utf16() + composed.size(), mayChangeTheLook))
        return composed;
    QString look;
    look.reserve(composed.size());
    for (const char32_t c : composed.toUcs4()) {
        if (isVariationSelector(c))
            continue;
        if (QChar::category(c) == QChar::Separator_Space)
            look += u' ';
        else
            look += QStringView(QChar::fromUcs4(c));
    }
    return look;
}

struct Look
{
    std::uint32_t hash;
    // Whether the name is shown as its look already.
    bool isShared;
};

// A plain ASCII name looks like itself only: it needs no look of its own.
Look lookOfName(std::string_view name)
{
    if (isPlainAscii(name))
        return {hashOf(name), true};
    const QString shown = shownName(name);
    const QString look = lookOf(shown);
    return {hashOf(look), look == shown};
}

// The looks of the names in folder, sorted, but the name that has just moved in; nothing when it cannot be read.
std::optional<std::vector<std::uint32_t>> looksIn(const OpenFolder &folder, std::string_view movedIn)
{
    std::vector<std::uint32_t> looks;
    try {
        for (FolderEntries names(folder); const auto name = names.next();) {
            if (name->name != movedIn)
                looks.push_back(lookOfName(name->name).hash);
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    std::sort(looks.begin(), looks.end());
    return looks;
}

} // namespace

void LookAlikes::note(std::string_view name)
{
    m_looks.push_back(lookOfName(name).hash);
}

void LookAlikes::settle()
{
    std::sort(m_looks.begin(), m_looks.end());
    for (auto same = std::adjacent_find(m_looks.begin(), m_looks.end()); same != m_looks.end();
         same = std::adjacent_find(std::upper_bound(same, m_looks.end(), *same), m_looks.end()))
        m_shared.push_back(*same);
    m_looks = {};
}

bool LookAlikes::showsApart(std::string_view name) const
{
    if (m_shared.empty() || isPlainAscii(name))
        return false;
    const Look look = lookOfName(name);
    return !look.isShared && std::binary_search(m_shared.begin(), m_shared.end(), look.hash);
}

bool DestinationLookAlikes::showsApart(const OpenFolder &folder, std::string_view newName)
{
    if (isPlainAscii(newName))
        return false;
    const Look look = lookOfName(newName);
    if (look.isShared)
        return false;
    auto [known, isNew] = m_folders.try_emplace(&folder);
    if (isNew)
        known->second = looksIn(folder, newName);
    return !known->second || std::binary_search(known->second->begin(), known->second->end(), look.hash);
}
