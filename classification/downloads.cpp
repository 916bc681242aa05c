#include "classification/downloads.h"

#include "classification/filetests.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <memory>

namespace downloads {

namespace {

// Firefox and others (.part, .partial), Chromium, Safari, Opera, qBittorrent, µTorrent, aria2, WinSCP.
constexpr std::array<std::string_view, 9> temporaryExtensions = {
    ".part", ".partial", ".crdownload", ".download", ".opdownload", ".!qB", ".!ut", ".aria2", ".filepart"};

// The extensions whose file stands beside the one it will become, or names it.
constexpr std::array<std::string_view, 2> companionExtensions = {".part", ".aria2"};

[[noreturn]] void failToRead(const std::string &folder)
{
    const std::error_code error(errno, std::generic_category());
    throw std::filesystem::filesystem_error("cannot read the folder", folder, error);
}

} // namespace

bool isTemporaryName(std::string_view name)
{
    const std::string_view extension = filetests::extensionOf(name);
    return std::find(temporaryExtensions.begin(), temporaryExtensions.end(), extension) != temporaryExtensions.end();
}

InProgress InProgress::inFolder(const std::string &folder)
{
    // readdir, not std::filesystem: a name needs no path object of its own, which halves the time of this pass.
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        failToRead(folder);
    InProgress inProgress;
    for (;;) {
        errno = 0; // readdir tells its end from an error only by errno
        const dirent *entry = ::readdir(dir.get());
        if (!entry)
            break;
        inProgress.note(entry->d_name);
    }
    if (errno != 0)
        failToRead(folder);
    return inProgress;
}

void InProgress::note(std::string_view path)
{
    const std::string_view name = filetests::fileNameOf(path);
    const std::string_view extension = filetests::extensionOf(name);
    if (std::find(companionExtensions.begin(), companionExtensions.end(), extension) != companionExtensions.end())
        m_companions.emplace(name.substr(0, name.size() - extension.size()));
}

bool InProgress::contains(std::string_view name) const
{
    return isTemporaryName(name) || (!m_companions.empty() && m_companions.contains(name));
}

} // namespace downloads
