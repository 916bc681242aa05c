// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A network share as GNOME's file manager shows it once opened: served on 127.0.0.1 by a server of the test's own
// (samba for SMB, nfs-ganesha with the portmapper for NFS), mounted by gvfs in a D-Bus session of the test's own, and
// reached through gvfs's FUSE daemon, as a desktop reaches it under /run/user/UID/gvfs/smb-share:server=...,share=...
// The share, the servers' configuration and state, the session's home and the mount point all lie in the folder
// given; everything started stops with this object. The servers take their usual ports, so the test runs in a
// network namespace of its own (with_own_mounts.sh --network).
class GvfsShare
{
public:
    enum class Kind { Smb, Nfs };

    GvfsShare(Kind kind, const std::filesystem::path &parent);
    ~GvfsShare();
    GvfsShare(const GvfsShare &) = delete;
    GvfsShare &operator=(const GvfsShare &) = delete;

    bool isMounted() const { return !m_dir.empty(); }
    // Why the share could not be mounted: the step, and what the program that failed wrote.
    const std::string &error() const { return m_error; }
    // The share's top folder through gvfs, where the user's path leads.
    const std::filesystem::path &dir() const { return m_dir; }
    // The same folder on the server's own disk, where another client's files appear at once.
    const std::filesystem::path &serverDir() const { return m_serverDir; }
    // For a test that failed: whether each program started still runs, and the end of what it wrote.
    std::string report() const;

private:
    struct Child
    {
        std::string name;
        pid_t pid;
    };

    bool startSamba();
    bool startGanesha();
    bool mountThroughGvfs(const std::string &uri);
    // Starts a program in the background, its output going to a log of its own.
    bool start(const std::string &name, const std::vector<std::string> &command);
    // Runs a program to its end; true when it exits with status 0.
    bool run(const std::string &name, const std::vector<std::string> &command);
    // Waits until ready() holds, while the program started last still runs; gives up after a minute, which only a
    // server that does not come up takes.
    bool waitFor(const std::string &what, const std::function<bool()> &ready);
    // Notes why the share is not mounted, with what the program named wrote; false.
    bool fail(const std::string &step, const std::string &name);
    void stopAll();

    std::filesystem::path m_parent;
    std::filesystem::path m_serverDir;
    std::filesystem::path m_mountPoint;
    std::filesystem::path m_dir;
    std::string m_uri;
    bool m_boundServerDir = false;
    std::vector<std::string> m_environment;
    // In the order started; stopped the other way round.
    std::vector<Child> m_children;
    std::string m_error;
};
