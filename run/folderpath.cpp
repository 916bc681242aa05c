// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folderpath.h"

#include "asciicase.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view fileScheme = "file:";

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// The bytes a URI's path stands for. An escape for a slash would join two names into one and one for a NUL would end
// the path early, so either leaves the URI naming no folder.
std::optional<std::string> percentDecoded(std::string_view encoded)
{
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        if (encoded[at] != '%') {
            bytes += encoded[at];
            continue;
        }
        if (at + 2 >= encoded.size())
            return std::nullopt;
        const int high = hexValue(encoded[at + 1]);
        const int low = hexValue(encoded[at + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const char byte = char(high * 16 + low);
        if (byte == '\0' || byte == '/')
            return std::nullopt;
        bytes += byte;
        at += 2;
    }
    return bytes;
}

// The local path of a file URI: no host, or localhost, and nothing after the path.
std::optional<std::string> localPathOf(std::string_view uri)
{
    std::string_view rest = uri.substr(fileScheme.size());
    if (rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t pathStart = std::min(rest.find('/'), rest.size());
        const std::string_view host = rest.substr(0, pathStart);
        if (!host.empty() && !equalsIgnoringAsciiCase(host, "localhost"))
            return std::nullopt;
        rest.remove_prefix(pathStart);
    }
    if (!rest.starts_with('/'))
        return std::nullopt;
    return percentDecoded(rest);
}

// A terminal quotes a dropped path as one shell word: 'My Files', or 'Bob'\''s Files' for a name with a quote. A
// text in quotes that is no such word, such as 'Bob's', loses only the outer two.
std::string withoutSurroundingQuotes(const std::string &text)
{
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'')
        return text;
    std::string word;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\'') {
            const std::size_t closing = text.find('\'', at + 1);
            if (closing == std::string::npos)
                return text.substr(1, text.size() - 2);
            word.append(text, at + 1, closing - at - 1);
            at = closing + 1;
        } else if (text.compare(at, 2, "\\'") == 0) {
            word += '\'';
            at += 2;
        } else {
            return text.substr(1, text.size() - 2);
        }
    }
    return word;
}

std::optional<std::string> homeFromPasswd(const char *user)
{
    std::vector<char> buffer(1024);
    for (;;) {
        passwd entry{};
        passwd *found = nullptr;
        const int error = user ? getpwnam_r(user, &entry, buffer.data(), buffer.size(), &found)
                               : getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (std::size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_dir || !*found->pw_dir)
            return std::nullopt;
        return std::string(found->pw_dir);
    }
}

// The own home as the shell takes it: HOME, else the user database.
std::optional<std::string> ownHome()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home);
    return homeFromPasswd(nullptr);
}

} // namespace

std::string withHomeExpanded(std::string path)
{
    if (!path.starts_with('~'))
        return path;
    const std::size_t userEnd = std::min(path.find('/'), path.size());
    const std::string user = path.substr(1, userEnd - 1);
    const std::optional<std::string> home = user.empty() ? ownHome() : homeFromPasswd(user.c_str());
    if (!home)
        return path;
    return *home + path.substr(userEnd);
}

QString firstLine(const QString &text)
{
    const auto lineBreak = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    return text.first(lineBreak - text.begin());
}

std::optional<std::string> meantFolder(const QString &text)
{
    std::string path = firstLine(text).toStdString();
    std::erase(path, '"');
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    if (equalsIgnoringAsciiCase(std::string_view(path).substr(0, fileScheme.size()), fileScheme)) {
        std::optional<std::string> local = localPathOf(path);
        if (!local)
            return std::nullopt;
        path = std::move(*local);
    }
    return withHomeExpanded(withoutSurroundingQuotes(path));
}
