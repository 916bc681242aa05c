// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchfixture.h"

#include "downloads.h"
#include "filetests.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The extension of file i, or "hidden": roughly what a Downloads folder holds.
std::string_view kindOf(std::size_t i)
{
    static const std::array<std::string_view, 100> mix = [] {
        constexpr std::pair<std::string_view, int> weights[] = {
            {".pdf", 10}, {".jpg", 10}, {".png", 8},        {".docx", 5},    {".mp4", 5},   {".mp3", 4},
            {".zip", 4},  {".txt", 4},  {".xlsx", 3},       {".deb", 2},     {".exe", 2},   {".py", 2},
            {".html", 2}, {".webp", 2}, {".JPG", 4},        {".PDF", 3},     {".MP4", 2},   {".PNG", 1},
            {".Docx", 1}, {"", 10},     {".crdownload", 3}, {".gz", 3},      {".part", 2},  {".iso", 1},
            {".heic", 1}, {".ini", 1},  {".bashrc", 1},     {".torrent", 1}, {"hidden", 3},
        };
        std::array<std::string_view, 100> table{};
        std::size_t next = 0;
        for (const auto &[extension, weight] : weights) {
            for (int copy = 0; copy < weight; ++copy)
                table.at(next++) = extension;
        }
        return table;
    }();
    // A fixed scramble, so that kinds are spread over the folder rather than in runs.
    return mix[(i * 2654435761U) % mix.size()];
}

std::string fileName(std::size_t i)
{
    static constexpr std::array<std::string_view, 5> prefixes = {"IMG_", "Screenshot 2024-05-01 at ", "report-",
                                                                 "invoice ", "setup_v"};
    const std::string_view extension = kindOf(i);
    const std::string number = std::to_string(i);
    if (extension == "hidden")
        return '.' + std::string(prefixes[i % prefixes.size()]) + number;
    return std::string(prefixes[i % prefixes.size()]) + number + std::string(extension);
}

void createEmptyFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fs::filesystem_error("cannot create", path, std::error_code(errno, std::generic_category()));
    ::close(fd);
}

} // namespace

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double statusMegabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    }
    return -1;
}

double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool moves(const std::string &name)
{
    return !filetests::isHidden(name) && !filetests::isCritical(name) && !filetests::isException(name) &&
           !downloads::isTemporaryName(name);
}

void buildFixtures(const std::array<fs::path, 2> &dirs, std::size_t n)
{
    for (const fs::path &dir : dirs)
        fs::create_directory(dir);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = fileName(i);
        for (const fs::path &dir : dirs) {
            createEmptyFile(dir.string() + '/' + name);
            if (i % 500 == 0 && moves(name)) {
                const fs::path folder = dir / filetests::categoryPath(name);
                fs::create_directories(folder);
                createEmptyFile(folder.string() + '/' + name);
            }
        }
    }
}

std::size_t filesLeft(const fs::path &dir)
{
    std::size_t count = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}
