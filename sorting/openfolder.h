// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <utility>

// The path of the entry name in the folder at path, as a listing of the folder gives it: one '/' between them.
std::string pathIn(std::string_view folder, std::string_view name);
// The path of relative below the folder at path, joined as typed: a '/' always, so that a separator at the end of
// the chosen folder's path shows twice in the paths of the folders below it.
std::string pathBelow(std::string_view folder, std::string_view relative);

// A folder held open by its descriptor. Every step inside it is taken relative to the folder itself, so a link put
// in its place, or in place of one of its sub-folders, leads nowhere else.
class OpenFolder
{
public:
    // Opens the folder at path, following a link to it: the chosen folder may be reached through one. path is kept
    // as the run writes it in its lines. Throws std::filesystem::filesystem_error.
    static OpenFolder open(const std::string &path);

    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder();

    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }
    // The path of an entry, as the lines show it.
    std::string pathOf(std::string_view name) const { return pathIn(m_path, name); }

protected:
    // A folder known by its path whose descriptor comes and goes, as for the destination folders, of which a run
    // holds only so many open at once: fd() is -1 while it holds none.
    explicit OpenFolder(std::string path) : m_path(std::move(path)) {}
    // Takes fd as the folder's descriptor.
    void hold(int fd);
    // Closes the descriptor; the path stays.
    void release();
    // Only while no other thread may read path().
    void setPath(std::string path) { m_path = std::move(path); }

private:
    OpenFolder(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    std::string m_path;
};
