// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "filesystemtype.h"
#include "freename.h"
#include "noreplacemove.h"
#include "openfolder.h"
#include "placeholder.h"
#include "shares.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

// Moving files on a network share as GNOME's file manager shows it, through gvfs: SMB from samba, NFS from
// nfs-ganesha, both served on 127.0.0.1 by the test itself. Another client works in the same folders on the server.

namespace fs = std::filesystem;

namespace {

using Kind = GvfsShare::Kind;
using Method = NoReplaceMove::Method;

struct Served
{
    explicit Served(Kind kind) : share(kind, temp.path()) {}

    TemporaryFolder temp;
    GvfsShare share;
};

// One share of each kind for the whole suite, since servers and gvfs take seconds to start; each test works in a
// folder of its own on it.
std::map<Kind, std::unique_ptr<Served>> served;

class StopShares : public testing::Environment
{
public:
    void TearDown() override { served.clear(); }
};

[[maybe_unused]] const testing::Environment *const stopShares = testing::AddGlobalTestEnvironment(new StopShares);

std::string kindName(Kind kind)
{
    return kind == Kind::Smb ? "Smb" : "Nfs";
}

// Each test's folder has a name of its own.
int tests = 0;

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A fresh folder on the share, with a Documents folder in it: `base` through gvfs, `server` the same on the server.
template <typename Param> class OnShare : public testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        std::unique_ptr<Served> &entry = served[kind()];
        if (!entry)
            entry = std::make_unique<Served>(kind());
        ASSERT_TRUE(entry->share.isMounted()) << entry->share.error();
        const std::string name = "test" + std::to_string(++tests);
        base = entry->share.dir() / name;
        server = entry->share.serverDir() / name;
        fs::create_directories(base / "Documents");
    }

    void TearDown() override
    {
        if (this->HasFailure())
            std::cerr << "The share's programs:\n" << served[kind()]->share.report();
    }

    virtual Kind kind() const = 0;

    fs::path base;
    fs::path server;
};

class ThroughGvfs : public OnShare<Kind>
{
protected:
    Kind kind() const override { return GetParam(); }
};

const auto kinds = testing::Values(Kind::Smb, Kind::Nfs);
const auto kindLabel = [](const testing::TestParamInfo<Kind> &row) {
    return kindName(row.param);
};

} // namespace

// gvfs takes the rename that refuses a taken name, but looks and then renames: the run moves through placeholders,
// whose exclusive creation is the server's own, and the rename onto the placeholder replaces it, so that the way
// holds for every file.
TEST_P(ThroughGvfs, MovesThroughPlaceholders)
{
    writeFile(base / "one.pdf", "one");
    writeFile(base / "two.pdf", "two");
    const OpenFolder folder = OpenFolder::open(base.string());
    const OpenFolder documents = OpenFolder::open((base / "Documents").string());
    ASSERT_EQ(fileSystemTypeOf(folder.fd()), "fuse.gvfsd-fuse");
    NoReplaceMove mover = NoReplaceMove::forFolder(folder);
    EXPECT_EQ(mover.method(), Method::Placeholder);

    EXPECT_TRUE(mover.move(folder, "one.pdf", documents, "one.pdf"));
    EXPECT_TRUE(mover.move(folder, "two.pdf", documents, "two.pdf"));

    EXPECT_EQ(mover.method(), Method::Placeholder);
    EXPECT_EQ(namesIn(server), std::set<std::string>{"Documents"});
    EXPECT_EQ(namesIn(server / "Documents"), (std::set<std::string>{"one.pdf", "two.pdf"}));
    EXPECT_EQ(readFile(server / "Documents" / "one.pdf"), "one");
    EXPECT_EQ(readFile(server / "Documents" / "two.pdf"), "two");
}

// Another client creates a file of its own on the server, at the name a file is moving to, at a moment spread over
// the time a move takes: one of the two gets the name, the other the next one, and the move never removes the other
// client's file. On NFS nothing is replaced either: the server's rename replaces the placeholder at once. samba
// (4.17) renames onto a name only after a look of its own, inside the server, while the client's rename over the
// placeholder has removed it just before: a file made in that instant, a fraction of a millisecond, is still
// replaced, by the server's own rename. The server's folder tells what happened at each name. gvfs's own no-replace
// rename, which looks from the client, after which samba's client library removes whatever came meanwhile, lost 14
// to 27 (SMB) and 28 to 42 (NFS) of these 300.
namespace {

struct RaceCase
{
    Kind kind;
    // The server's rename onto a free name looks first, and replaces a file made right after its look.
    bool serverLooksFirst;
};

class Race : public OnShare<RaceCase>
{
protected:
    Kind kind() const override { return GetParam().kind; }
};

// What happened to each name of a folder, in order, as the kernel tells it: 'c' made, 'd' removed, 'r' renamed onto.
class FolderEvents
{
public:
    explicit FolderEvents(const fs::path &folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO);
    }
    ~FolderEvents() { ::close(m_fd); }
    FolderEvents(const FolderEvents &) = delete;
    FolderEvents &operator=(const FolderEvents &) = delete;

    // What happened to the name until now.
    const std::string &at(const std::string &name)
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length = 0; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (std::size_t offset = 0; offset < std::size_t(length);) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                if (event->len > 0)
                    m_events[event->name] += (event->mask & IN_CREATE) ? 'c' : (event->mask & IN_DELETE) ? 'd' : 'r';
                offset += sizeof(inotify_event) + event->len;
            }
        }
        return m_events[name];
    }

private:
    int m_fd;
    std::map<std::string, std::string> m_events;
};

} // namespace

TEST_P(Race, AnotherClientsNewFileIsNeverReplaced)
{
    constexpr int trials = 300;
    const OpenFolder from = OpenFolder::open(base.string());
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    NoReplaceMove mover = NoReplaceMove::forFolder(from);
    FolderEvents onServer(server / "Documents");
    std::mt19937 random(1);
    std::chrono::nanoseconds lastMove = std::chrono::milliseconds(1);
    std::vector<std::string> lost;
    int oursFirst = 0;
    int theirsFirst = 0;

    for (int trial = 0; trial < trials; ++trial) {
        const std::string name = "report" + std::to_string(trial) + ".pdf";
        const fs::path theirs = server / "Documents" / name;
        writeFile(base / name, "ours");
        const auto start = std::chrono::steady_clock::now();
        const std::chrono::nanoseconds delay(
            std::uniform_int_distribution<std::chrono::nanoseconds::rep>(0, lastMove.count())(random));
        bool created = false;
        std::thread otherClient([&] {
            std::this_thread::sleep_until(start + delay);
            const int fd = ::open(theirs.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            created = fd >= 0 && ::write(fd, "theirs", 6) == 6;
            if (fd >= 0)
                ::close(fd);
        });
        std::string newName;
        try {
            newName = moveToFreeName(mover, from, name, to).newName;
        } catch (const fs::filesystem_error &thrown) {
            ADD_FAILURE() << thrown.what();
        }
        lastMove = std::chrono::steady_clock::now() - start;
        otherClient.join();

        // Made, then renamed onto: replaced by the server's own rename, right after its look.
        const bool replacedByServer = onServer.at(name).ends_with("cr");
        if (created && readFile(theirs) != "theirs" && !(GetParam().serverLooksFirst && replacedByServer))
            lost.push_back(name + " (" + onServer.at(name) + ")");
        if (!newName.empty()) {
            EXPECT_EQ(readFile(server / "Documents" / newName), "ours") << newName;
            ++(newName == name ? oursFirst : theirsFirst);
        }
    }

    EXPECT_EQ(lost, std::vector<std::string>()) << "of " << trials;
    // Each came first some of the time: the other client's file came at every moment of the move.
    EXPECT_GT(oursFirst, 0);
    EXPECT_GT(theirsFirst, 0);
    EXPECT_EQ(mover.method(), Method::Placeholder);
}

INSTANTIATE_TEST_SUITE_P(Shares, Race, testing::Values(RaceCase{Kind::Smb, true}, RaceCase{Kind::Nfs, false}),
                         [](const testing::TestParamInfo<RaceCase> &row) { return kindName(row.param.kind); });

// A failed rename takes the placeholder made for it away again: here the file was deleted on the server meanwhile.
// Where the file then is, the line says as the server tells it, and ganesha 6 still tells of a file removed from its
// disk behind it.
TEST_P(ThroughGvfs, FailedRenameTakesThePlaceholderAway)
{
    writeFile(base / "gone.pdf", "gone");
    fs::remove(server / "gone.pdf");
    const OpenFolder from = OpenFolder::open(base.string());
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    NoReplaceMove mover = NoReplaceMove::forFolder(from);

    try {
        mover.move(from, "gone.pdf", to, "gone.pdf");
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        const std::string message = thrown.what();
        EXPECT_TRUE(message.starts_with("filesystem error: cannot rename")) << message;
        EXPECT_NE(message.find(": No such file or directory ["), std::string::npos) << message;
        EXPECT_EQ(message.find("placeholder"), std::string::npos) << message;
    }

    EXPECT_EQ(namesIn(server / "Documents"), std::set<std::string>())
        << "holding " << readFile(server / "Documents" / "gone.pdf");
}

// A run stopped between making the placeholder and the rename leaves it: the next run moves the file onto it.
TEST_P(ThroughGvfs, PlaceholderOfAStoppedRunIsTakenOver)
{
    writeFile(base / "report.pdf", "moving");
    const OpenFolder from = OpenFolder::open(base.string());
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    ASSERT_TRUE(placeholder::make(to, "report.pdf", "report.pdf", from.pathOf("report.pdf")));
    NoReplaceMove mover = NoReplaceMove::forFolder(from);

    const FreeNameMove moved = moveToFreeName(mover, from, "report.pdf", to);

    EXPECT_EQ(moved.newName, "report.pdf");
    EXPECT_TRUE(moved.strays.empty());
    EXPECT_EQ(namesIn(server / "Documents"), std::set<std::string>{"report.pdf"});
    EXPECT_EQ(readFile(server / "Documents" / "report.pdf"), "moving");
}

// samba writes the time of a file written through gvfs once more as gvfs closes it, after the close has returned,
// so that a placeholder made as a second turns has a time a second later when the run comes to rename onto it. It is
// still the run's own; a file of another's at its name is not, however like it in size and time.
TEST_P(ThroughGvfs, PlaceholderTimedAgainByTheServerIsStillTheRunsOwn)
{
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    const auto makeTimedLater = [&](const std::string &name, const std::optional<std::string> &othersText) {
        const std::optional<struct stat> made = placeholder::make(to, name, name, (base / name).string());
        EXPECT_TRUE(made) << name;
        if (othersText)
            writeFile(server / "Documents" / name, *othersText);
        const timespec times[2] = {made->st_atim, {made->st_mtim.tv_sec + 1, made->st_mtim.tv_nsec}};
        EXPECT_EQ(::utimensat(AT_FDCWD, (server / "Documents" / name).c_str(), times, 0), 0) << name;
        return *made;
    };

    const struct stat timedAgain = makeTimedLater("report.pdf", std::nullopt);
    EXPECT_TRUE(placeholder::isStill(to, "report.pdf", timedAgain, true));
    const std::string othersText(std::size_t(timedAgain.st_size), 'x');
    const struct stat replaced = makeTimedLater("notes.pdf", othersText);
    EXPECT_FALSE(placeholder::isStill(to, "notes.pdf", replaced, true));
}

INSTANTIATE_TEST_SUITE_P(Shares, ThroughGvfs, kinds, kindLabel);

// The share takes names of 255 bytes, as a server on Linux does: samba refuses a longer one with EINVAL, an NFS
// server with ENAMETOOLONG, and gvfs itself claims 1,024. A numbered name longer than that is never asked for, and
// the way the run moves stays for the next file.
namespace {

struct LongNameCase
{
    std::string label;
    std::string name;
    // Beside a namesake: the numbered name it moves to, or the one too long to ask for, and then the file stays.
    std::string numbered;
    bool fits;
};

class LongNameOnShare : public OnShare<std::tuple<Kind, LongNameCase>>
{
protected:
    Kind kind() const override { return std::get<0>(GetParam()); }
};

const std::string l250 = std::string(250, 'l');
// Two bytes each: 255 bytes with "a.pdf", but 130 characters, which a count of characters would take.
std::string accented125()
{
    std::string text;
    for (int letter = 0; letter < 125; ++letter)
        text += "\u00e9";
    return text;
}

} // namespace

TEST_P(LongNameOnShare, IsNeverAskedForBeyondWhatTheShareTakes)
{
    const LongNameCase &row = std::get<1>(GetParam());
    writeFile(base / row.name, "moving");
    writeFile(base / "Documents" / row.name, "taken");
    ASSERT_EQ(readFile(server / row.name), "moving") << "the share does not take the name itself";
    writeFile(base / "next.pdf", "next");
    const OpenFolder from = OpenFolder::open(base.string());
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    NoReplaceMove mover = NoReplaceMove::forFolder(from);

    try {
        EXPECT_EQ(moveToFreeName(mover, from, row.name, to).newName, row.numbered);
        EXPECT_TRUE(row.fits) << "moved to a name too long";
        EXPECT_EQ(readFile(server / "Documents" / row.numbered), "moving");
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_FALSE(row.fits) << thrown.what();
        EXPECT_EQ(std::string(thrown.what()),
                  "filesystem error: cannot find a free name short enough for the file system: File name too long [" +
                      (base / row.name).string() + "] [" + (base / "Documents" / row.numbered).string() + "]");
        EXPECT_EQ(readFile(server / row.name), "moving");
    }
    EXPECT_EQ(readFile(server / "Documents" / row.name), "taken");
    EXPECT_EQ(mover.method(), Method::Placeholder);

    EXPECT_EQ(moveToFreeName(mover, from, "next.pdf", to).newName, "next.pdf");
    EXPECT_EQ(mover.method(), Method::Placeholder);
    EXPECT_EQ(readFile(server / "Documents" / "next.pdf"), "next");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongNameOnShare,
    testing::Combine(kinds, testing::Values(LongNameCase{"Fits", l250 + ".pdf", l250 + "1.pdf", true},
                                            LongNameCase{"OneByteTooMany", l250 + "l.pdf", l250 + "l1.pdf", false},
                                            LongNameCase{"AccentedOneByteTooMany", accented125() + "a.pdf",
                                                         accented125() + "a1.pdf", false})),
    [](const testing::TestParamInfo<std::tuple<Kind, LongNameCase>> &row) {
        return kindName(std::get<0>(row.param)) + std::get<1>(row.param).label;
    });

// Whatever a share answers for a name too long, EINVAL included, is that name's failure: it never tells the run to
// move another way, which the rest of the run would then keep.
namespace {

struct RefusalCase
{
    Kind kind;
    Method method;
    // The step and its error, as the error line shows them.
    std::string message;
};

class TooLongName : public OnShare<RefusalCase>
{
protected:
    Kind kind() const override { return GetParam().kind; }
};

} // namespace

TEST_P(TooLongName, KeepsTheWayOfMoving)
{
    const RefusalCase &row = GetParam();
    const std::string tooLong = std::string(252, 'r') + ".pdf";
    writeFile(base / "report.pdf", "moving");
    const OpenFolder from = OpenFolder::open(base.string());
    const OpenFolder to = OpenFolder::open((base / "Documents").string());
    NoReplaceMove mover(row.method);

    try {
        mover.move(from, "report.pdf", to, tooLong);
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_EQ(std::string(thrown.what()), "filesystem error: " + row.message + " [" +
                                                  (base / "report.pdf").string() + "] [" +
                                                  (base / "Documents" / tooLong).string() + "]");
    }

    EXPECT_EQ(mover.method(), row.method);
    EXPECT_EQ(readFile(server / "report.pdf"), "moving");
    EXPECT_TRUE(fs::is_empty(server / "Documents"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, TooLongName,
                         testing::Values(RefusalCase{Kind::Smb, Method::Rename, "cannot rename: Invalid argument"},
                                         RefusalCase{Kind::Smb, Method::Link, "cannot link: Invalid argument"},
                                         RefusalCase{Kind::Nfs, Method::Rename, "cannot rename: File name too long"},
                                         RefusalCase{Kind::Nfs, Method::Link, "cannot link: File name too long"}),
                         [](const testing::TestParamInfo<RefusalCase> &row) {
                             return kindName(row.param.kind) + (row.param.method == Method::Rename ? "Rename" : "Link");
                         });
