// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A file system mounted through FUSE, as a USB stick or a network share is on a desktop, inside a folder of the
// test's own. The image or source folder lies beside the mount point; the mount goes with this object.
class FuseMount
{
public:
    enum class Kind { Vfat, Exfat, Ntfs, Bindfs };

    // options go to bindfs, such as --delete-deny. A FAT file system holds the tree of the folder contents from the
    // start, written with mtools as another system would have written it.
    FuseMount(Kind kind, const std::filesystem::path &parent, const std::vector<std::string> &options = {},
              const std::filesystem::path &contents = {});
    ~FuseMount();
    FuseMount(const FuseMount &) = delete;
    FuseMount &operator=(const FuseMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why the mount was refused, in the tools' own words.
    const std::string &error() const { return m_error; }
    const std::filesystem::path &dir() const { return m_dir; }

    // Unmounts a FAT file system, waits until its driver has written everything, and checks it with fsck: what fsck
    // found wrong, or nothing when it is sound.
    std::string unmountAndCheck();

private:
    // Starts a FUSE driver that stays in the foreground and waits until its mount is there.
    bool startDriver(const std::vector<std::string> &command);
    void unmount();
    // Runs a program to its end; true when it exits with status 0. Its output goes to output when asked for, else
    // into the error text when it fails.
    bool run(const std::vector<std::string> &command, std::string *output = nullptr);

    std::filesystem::path m_parent;
    std::filesystem::path m_dir;
    bool m_mounted = false;
    // The driver, where it runs as this process's child.
    pid_t m_driver = -1;
    std::string m_error;
};

// A file system of the kernel's own, mounted inside a folder of the test's own: tmpfs, or ext4 made without the file
// type in its folder entries (mkfs.ext4 -O ^filetype), as older ext2 volumes are, whose listings tell no entry's type
// (DT_UNKNOWN). The image lies beside the mount point; the mount goes with this object.
class KernelMount
{
public:
    enum class Kind { Tmpfs, Ext4WithoutTypes };

    KernelMount(Kind kind, const std::filesystem::path &parent);
    ~KernelMount();
    KernelMount(const KernelMount &) = delete;
    KernelMount &operator=(const KernelMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why the mount was refused, in the tools' own words.
    const std::string &error() const { return m_error; }
    const std::filesystem::path &dir() const { return m_dir; }

private:
    std::filesystem::path m_parent;
    std::filesystem::path m_dir;
    bool m_mounted = false;
    std::string m_error;
};

// A folder of the test's own: on the local file system, or on a mount of the kind given inside it.
class TestFolder
{
public:
    explicit TestFolder(std::optional<FuseMount::Kind> kind = std::nullopt,
                        const std::vector<std::string> &options = {});
    explicit TestFolder(KernelMount::Kind kind);

    // False when the mount was refused; error() says why.
    bool isReady() const;
    std::string error() const;
    const std::filesystem::path &path() const;

private:
    TemporaryFolder m_temp;
    std::optional<FuseMount> m_mount;
    std::optional<KernelMount> m_kernelMount;
};

// Sets the immutable attribute on a file or folder while it lives: nothing can rename, remove or add to it, not
// even root.
class ImmutableFlag
{
public:
    explicit ImmutableFlag(std::filesystem::path path);
    ~ImmutableFlag();
    ImmutableFlag(const ImmutableFlag &) = delete;
    ImmutableFlag &operator=(const ImmutableFlag &) = delete;

    bool isSet() const { return m_set; }

private:
    bool change(bool on) const;

    std::filesystem::path m_path;
    bool m_set = false;
};
