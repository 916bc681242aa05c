// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "realfs.h"

#include "files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a program to its end; true when it exits with status 0. Its output goes to output when asked for, else into
// error when it fails.
bool runIn(const fs::path &parent, const std::vector<std::string> &command, std::string *output, std::string &error)
{
    // Into a file, not a pipe: a daemon that a mount leaves behind must not hold up the reading.
    const fs::path log = parent / "output";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    const bool succeeded =
        spawnError == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string text = spawnError == 0 ? readFile(log) : std::string(std::strerror(spawnError)) + '\n';
    fs::remove(log);
    if (output)
        *output = text;
    if (!succeeded) {
        for (const std::string &argument : command)
            error += argument + ' ';
        error += "failed: " + text;
    }
    return succeeded;
}

} // namespace

FuseMount::FuseMount(Kind kind, const fs::path &parent, const std::vector<std::string> &options,
                     const fs::path &contents)
    : m_parent(parent), m_dir(parent / "mnt")
{
    fs::create_directories(m_dir);
    if (kind == Kind::Bindfs) {
        const fs::path source = parent / "source";
        fs::create_directories(source);
        std::vector<std::string> command = {"bindfs"};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), {source.string(), m_dir.string()});
        m_mounted = run(command);
        return;
    }

    const std::string image = (parent / "image").string();
    if (!run({"truncate", "--size=32M", image}))
        return;
    switch (kind) {
    case Kind::Vfat:
        // fusefat 0.1a, with the 2 KB clusters of a default FAT16, leaves a stale entry that shares a moved file's
        // clusters after some renames out of a folder, plain mv included; with 8 KB ones the tests' folders are safe.
        m_mounted = run({"mkfs.vfat", "-F", "16", "-s", "16", image}) &&
                    (contents.empty() || run({"mcopy", "-s", "-i", image, contents.string(), "::"})) &&
                    startDriver({"fusefat", "-f", "-o", "rw+", image, m_dir.string()});
        break;
    case Kind::Exfat: {
        // Run by root, exfat-fuse mounts block devices only; the loop device goes when the mount lets go of it.
        std::string device;
        if (!run({"mkfs.exfat", image}) || !run({"losetup", "--find", "--show", image}, &device))
            return;
        device.erase(device.find_last_not_of('\n') + 1);
        m_mounted = run({"mount.exfat-fuse", device, m_dir.string()});
        run({"losetup", "--detach", device});
        break;
    }
    case Kind::Ntfs:
        m_mounted = run({"mkntfs", "--force", "--quiet", "--fast", image}) && run({"ntfs-3g", image, m_dir.string()});
        break;
    case Kind::Bindfs:
        break;
    }
}

FuseMount::~FuseMount()
{
    unmount();
}

void FuseMount::unmount()
{
    // Lazily when something still holds it open, so that the folder can go in any case.
    if (m_mounted && !run({"fusermount3", "-u", m_dir.string()}))
        run({"fusermount3", "-u", "-z", m_dir.string()});
    m_mounted = false;
    // The driver writes what it holds back only once unmounted.
    if (m_driver > 0)
        ::waitpid(m_driver, nullptr, 0);
    m_driver = -1;
}

std::string FuseMount::unmountAndCheck()
{
    unmount();
    std::string report;
    return run({"fsck.vfat", "-n", (m_parent / "image").string()}, &report) ? std::string() : report;
}

bool FuseMount::startDriver(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawnError = posix_spawnp(&m_driver, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        m_driver = -1;
        m_error = command.front() + " cannot start: " + std::strerror(spawnError);
        return false;
    }
    // Mounted once the folder lies on a file system of its own.
    struct stat parent = {};
    struct stat mountPoint = {};
    for (int tries = 0; tries < 1000; ++tries) {
        if (::stat(m_parent.c_str(), &parent) == 0 && ::stat(m_dir.c_str(), &mountPoint) == 0 &&
            parent.st_dev != mountPoint.st_dev)
            return true;
        int status = 0;
        if (::waitpid(m_driver, &status, WNOHANG) == m_driver) {
            m_driver = -1;
            m_error = command.front() + " ended without mounting";
            return false;
        }
        ::usleep(10'000);
    }
    ::kill(m_driver, SIGTERM);
    ::waitpid(m_driver, nullptr, 0);
    m_driver = -1;
    m_error = command.front() + " did not mount within 10 s";
    return false;
}

bool FuseMount::run(const std::vector<std::string> &command, std::string *output)
{
    return runIn(m_parent, command, output, m_error);
}

KernelMount::KernelMount(Kind kind, const fs::path &parent) : m_parent(parent), m_dir(parent / "mnt")
{
    fs::create_directories(m_dir);
    switch (kind) {
    case Kind::Tmpfs:
        m_mounted =
            runIn(m_parent, {"mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", m_dir.string()}, nullptr, m_error);
        break;
    case Kind::Ext4WithoutTypes: {
        const std::string image = (parent / "image").string();
        // The loop device goes with the mount.
        m_mounted =
            runIn(m_parent, {"truncate", "--size=16M", image}, nullptr, m_error) &&
            runIn(m_parent, {"mkfs.ext4", "-q", "-F", "-O", "^filetype,^has_journal", image}, nullptr, m_error) &&
            runIn(m_parent, {"mount", "-o", "loop", image, m_dir.string()}, nullptr, m_error);
        break;
    }
    }
}

KernelMount::~KernelMount()
{
    // Lazily when something still holds it open, so that the folder can go in any case.
    if (m_mounted && !runIn(m_parent, {"umount", m_dir.string()}, nullptr, m_error))
        runIn(m_parent, {"umount", "-l", m_dir.string()}, nullptr, m_error);
}

TestFolder::TestFolder(std::optional<FuseMount::Kind> kind, const std::vector<std::string> &options)
{
    if (kind)
        m_mount.emplace(*kind, m_temp.path(), options);
}

TestFolder::TestFolder(KernelMount::Kind kind)
{
    m_kernelMount.emplace(kind, m_temp.path());
}

bool TestFolder::isReady() const
{
    return m_mount ? m_mount->isMounted() : !m_kernelMount || m_kernelMount->isMounted();
}

std::string TestFolder::error() const
{
    return m_mount ? m_mount->error() : m_kernelMount ? m_kernelMount->error() : std::string();
}

const fs::path &TestFolder::path() const
{
    return m_mount ? m_mount->dir() : m_kernelMount ? m_kernelMount->dir() : m_temp.path();
}

ImmutableFlag::ImmutableFlag(fs::path path) : m_path(std::move(path)), m_set(change(true)) {}

ImmutableFlag::~ImmutableFlag()
{
    if (m_set)
        change(false);
}

bool ImmutableFlag::change(bool on) const
{
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}
