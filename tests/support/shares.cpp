// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shares.h"

#include "files.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool accepts(const sockaddr *address, socklen_t length)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && ::connect(fd, address, length) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

// Whether a server listens on the port of 127.0.0.1.
bool listensOn(int port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return accepts(reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

bool listensAt(const fs::path &socket)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    return accepts(reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

bool isMountPoint(const fs::path &folder)
{
    struct stat inside = {};
    struct stat above = {};
    return ::stat(folder.c_str(), &inside) == 0 && ::stat(folder.parent_path().c_str(), &above) == 0 &&
           inside.st_dev != above.st_dev;
}

// The environment with these variables set anew.
std::vector<std::string> environmentWith(const std::vector<std::string> &settings)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        const auto named = [&](const std::string &setting) {
            return variable.substr(0, variable.find('=') + 1) == setting.substr(0, setting.find('=') + 1);
        };
        if (std::none_of(settings.begin(), settings.end(), named))
            result.emplace_back(variable);
    }
    result.insert(result.end(), settings.begin(), settings.end());
    return result;
}

std::vector<char *> pointersTo(const std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (const std::string &string : strings)
        pointers.push_back(const_cast<char *>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

GvfsShare::GvfsShare(Kind kind, const fs::path &parent)
    : m_parent(parent), m_serverDir(parent / "share"), m_mountPoint(parent / "gvfs")
{
    const fs::path home = parent / "home";
    const fs::path runtime = parent / "runtime";
    for (const fs::path &folder : {m_serverDir, m_mountPoint, home, runtime, parent / "logs"})
        fs::create_directories(folder);
    fs::permissions(runtime, fs::perms::owner_all);
    // A session of the test's own: gvfs keeps its metadata and settings in this home, and its volume monitors, which
    // would ask the system's udisks, stay off.
    m_environment = environmentWith(
        {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + runtime.string(), "XDG_DATA_HOME=" + (home / "data").string(),
         "XDG_CONFIG_HOME=" + (home / "config").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (parent / "bus").string(), "GIO_USE_VOLUME_MONITOR=unix"});
    const bool served = kind == Kind::Smb ? startSamba() : startGanesha();
    if (!served ||
        !mountThroughGvfs(kind == Kind::Smb ? "smb://127.0.0.1/share" : "nfs://127.0.0.1" + m_serverDir.string()))
        stopAll();
}

GvfsShare::~GvfsShare()
{
    stopAll();
}

bool GvfsShare::startSamba()
{
    const fs::path state = m_parent / "samba";
    std::string settings = "[global]\n"
                           "interfaces = 127.0.0.1\n"
                           "bind interfaces only = yes\n"
                           "smb ports = 445\n"
                           "disable netbios = yes\n"
                           "server role = standalone server\n"
                           "map to guest = Bad User\n"
                           "load printers = no\n"
                           "printcap name = /dev/null\n"
                           "disable spoolss = yes\n"
                           "usershare max shares = 0\n"
                           "log file = " +
                           (m_parent / "logs" / "smbd").string() + "\n";
    for (const char *folder : {"private dir", "lock directory", "state directory", "cache directory", "pid directory",
                               "ncalrpc dir", "binddns dir"}) {
        const fs::path path = state / std::string(folder).substr(0, std::string(folder).find(' '));
        fs::create_directories(path);
        settings += std::string(folder) + " = " + path.string() + "\n";
    }
    // Guests write as root, as the test's own files are root's.
    settings += "[share]\n"
                "path = " +
                m_serverDir.string() +
                "\n"
                "read only = no\n"
                "guest ok = yes\n"
                "force user = root\n";
    const fs::path configuration = state / "smb.conf";
    writeFile(configuration, settings);
    return start("smbd", {"smbd", "--foreground", "--no-process-group", "--debug-stdout",
                          "--configfile=" + configuration.string()}) &&
           waitFor("smbd listening on 127.0.0.1:445", [] { return listensOn(445); });
}

bool GvfsShare::startGanesha()
{
    const fs::path state = m_parent / "ganesha";
    fs::create_directories(state / "recovery");
    const fs::path configuration = state / "ganesha.conf";
    // NFSv3, as gvfs speaks it: the mount protocol and the portmapper that finds it.
    // Not every sandbox lets ganesha 6 mark itself as one that writes back memory (PR_SET_IO_FLUSHER); ganesha 4
    // only warns of the setting it does not know.
    writeFile(configuration, "NFS_CORE_PARAM {\n"
                             "  Protocols = 3; Enable_NLM = false; Enable_RQUOTA = false;\n"
                             "  allow_set_io_flusher_fail = true;\n"
                             "}\n"
                             "NFS_KRB5 { Active_krb5 = false; }\n"
                             "NFSv4 { Graceless = true; RecoveryRoot = " +
                                 (state / "recovery").string() +
                                 "; }\n"
                                 "EXPORT {\n"
                                 "  Export_Id = 1; Path = " +
                                 m_serverDir.string() +
                                 "; Pseudo = /share;\n"
                                 "  Access_Type = RW; Squash = No_Root_Squash; SecType = sys; Protocols = 3;\n"
                                 "  Transports = TCP; FSAL { Name = VFS; }\n"
                                 // What another client does on the server's disk is seen at once, as the kernel's
                                 // NFS server sees it.
                                 "  Attr_Expiration_Time = 0;\n"
                                 "}\n"
                                 "LOG { Default_Log_Level = WARN; }\n");
    const auto registered = [this](const char *program) {
        return [this, program] {
            return run("rpcinfo", {"rpcinfo", "-T", "tcp", "127.0.0.1", program, "3"});
        };
    };
    // ganesha exports a file system it finds among the mounts: in a chroot whose top is no mount point it would
    // find none, so the share is a mount of its own.
    if (!run("mount", {"mount", "--bind", m_serverDir.string(), m_serverDir.string()}))
        return fail("the share's folder cannot be mounted onto itself", "mount");
    m_boundServerDir = true;
    return start("rpcbind", {"rpcbind", "-f"}) &&
           waitFor("the portmapper listening on 127.0.0.1:111", [] { return listensOn(111); }) &&
           start("ganesha", {"ganesha.nfsd", "-F", "-L", (m_parent / "logs" / "ganesha").string(), "-f",
                             configuration.string(), "-p", (state / "pid").string()}) &&
           waitFor("nfs-ganesha's mount service", registered("100005")) &&
           waitFor("nfs-ganesha's NFS service", registered("100003"));
}

bool GvfsShare::mountThroughGvfs(const std::string &uri)
{
    const fs::path bus = m_parent / "bus";
    if (!start("dbus-daemon", {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus.string()}) ||
        !waitFor("the session's D-Bus", [&] { return listensAt(bus); }))
        return false;
    // Its own FUSE daemon would mount under the runtime folder: the one started here mounts where the test says.
    if (!start("gvfsd", {"/usr/libexec/gvfsd", "--no-fuse"}) ||
        !run("gdbus", {"gdbus", "wait", "--session", "--timeout", "60", "org.gtk.vfs.Daemon"}))
        return fail("gvfsd did not come onto the session's bus", "gvfsd");
    if (!start("gvfsd-fuse", {"/usr/libexec/gvfsd-fuse", m_mountPoint.string(), "-f"}) ||
        !waitFor("gvfsd-fuse's mount", [this] { return isMountPoint(m_mountPoint); }))
        return false;
    if (!run("gio-mount", {"gio", "mount", "--anonymous", uri}))
        return fail("gio mount " + uri + " failed", "gio-mount");
    m_uri = uri;
    // The FUSE daemon learns of the new mount from gvfsd, a moment later.
    fs::path shown;
    if (!waitFor("the share in gvfsd-fuse's folder", [&] {
            std::error_code unreadable;
            const fs::directory_iterator entries(m_mountPoint, unreadable);
            if (!unreadable && entries != fs::directory_iterator())
                shown = entries->path();
            return !shown.empty();
        }))
        return false;
    m_dir = shown;
    return true;
}

bool GvfsShare::start(const std::string &name, const std::vector<std::string> &command)
{
    const fs::path log = m_parent / "logs" / name;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // A process group of its own: a server that signals its group as it ends (smbd does) reaches nothing else, the
    // test and ctest included.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const std::vector<char *> argv = pointersTo(command);
    const std::vector<char *> envp = pointersTo(m_environment);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        m_error = command.front() + " cannot start: " + std::strerror(spawnError);
        return false;
    }
    m_children.push_back({name, pid});
    return true;
}

bool GvfsShare::run(const std::string &name, const std::vector<std::string> &command)
{
    if (!start(name, command))
        return false;
    const pid_t pid = m_children.back().pid;
    m_children.pop_back();
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool GvfsShare::waitFor(const std::string &what, const std::function<bool()> &ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const Child child = m_children.back();
    while (!ready()) {
        if (::waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
            m_children.pop_back();
            return fail("no " + what + ": " + child.name + " ended", child.name);
        }
        if (std::chrono::steady_clock::now() > deadline)
            return fail("no " + what + " within a minute", child.name);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool GvfsShare::fail(const std::string &step, const std::string &name)
{
    m_error = step + "; its output:\n" + readFile(m_parent / "logs" / name);
    return false;
}

std::string GvfsShare::report() const
{
    std::string report;
    for (const Child &child : m_children) {
        // Looked at without reaping, so that stopAll() still waits for it.
        siginfo_t info = {};
        const bool ended =
            ::waitid(P_PID, id_t(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
        report += "--- " + child.name + (ended ? " ended with " + std::to_string(info.si_status) : " runs") + "\n";
        const std::string log = readFile(m_parent / "logs" / child.name);
        report += log.substr(log.size() > 2000 ? log.size() - 2000 : 0) + "\n";
    }
    return report;
}

void GvfsShare::stopAll()
{
    if (!m_uri.empty())
        run("gio-unmount", {"gio", "mount", "--unmount", m_uri});
    m_uri.clear();
    m_dir.clear();
    while (!m_children.empty()) {
        const Child child = m_children.back();
        m_children.pop_back();
        ::kill(child.pid, SIGTERM);
        // A server that does not end within ten seconds is ended all the same.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(child.pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child.pid, SIGKILL);
                ::waitpid(child.pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The FUSE daemon unmounts as it ends; should it not have, nothing may be left in the test's folder.
    if (isMountPoint(m_mountPoint))
        run("fusermount", {"fusermount3", "-u", "-z", m_mountPoint.string()});
    if (m_boundServerDir)
        run("umount", {"umount", "-l", m_serverDir.string()});
    m_boundServerDir = false;
}
