// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files.h"
#include "folderentries.h"
#include "freename.h"
#include "noreplacemove.h"
#include "openfolder.h"
#include "realfs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Moving one file: never onto anything that is already there, whatever it is.

namespace fs = std::filesystem;

namespace {

using Method = NoReplaceMove::Method;

// Moves from/name to to/newName with that way alone, as a run whose file system takes it would.
bool moveWith(Method method, const fs::path &from, const fs::path &to)
{
    NoReplaceMove mover(method);
    return mover.move(OpenFolder::open(from.parent_path().string()), from.filename().string(),
                      OpenFolder::open(to.parent_path().string()), to.filename().string());
}

enum class AtDestination { Nothing, File, DanglingLink, LinkToFile, Folder };

struct NoReplaceCase
{
    std::string label;
    Method method;
    AtDestination atDestination;
};

class NoReplace : public testing::TestWithParam<NoReplaceCase>
{
protected:
    TemporaryFolder temp;
};

std::vector<NoReplaceCase> noReplaceCases()
{
    std::vector<NoReplaceCase> cases;
    for (const auto &[method, methodName] :
         {std::pair{Method::Rename, "Rename"}, std::pair{Method::Link, "Link"},
          std::pair{Method::Placeholder, "Placeholder"}, std::pair{Method::CheckThenRename, "CheckThenRename"}}) {
        for (const auto &[at, place] :
             {std::pair{AtDestination::Nothing, "FreeName"}, std::pair{AtDestination::File, "FileThere"},
              std::pair{AtDestination::DanglingLink, "DanglingLinkThere"},
              std::pair{AtDestination::LinkToFile, "LinkToFileThere"}, std::pair{AtDestination::Folder, "FolderThere"}})
            cases.push_back({std::string(methodName) + '_' + place, method, at});
    }
    return cases;
}

} // namespace

TEST_P(NoReplace, RefusesAnyTakenName)
{
    const auto &[label, method, atDestination] = GetParam();
    const fs::path &root = temp.path();
    const fs::path source = root / "report.pdf";
    const fs::path destination = root / "taken.pdf";
    const fs::path other = root / "other";
    writeFile(source, "moving");
    writeFile(other, "other");
    switch (atDestination) {
    case AtDestination::Nothing:
        break;
    case AtDestination::File:
        writeFile(destination, "already there");
        break;
    case AtDestination::DanglingLink:
        fs::create_symlink(root / "nowhere", destination);
        break;
    case AtDestination::LinkToFile:
        fs::create_symlink(other, destination);
        break;
    case AtDestination::Folder:
        fs::create_directory(destination);
        break;
    }
    const fs::file_status before = fs::symlink_status(destination);

    const bool moved = moveWith(method, source, destination);

    if (atDestination == AtDestination::Nothing) {
        ASSERT_TRUE(moved);
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
        EXPECT_EQ(readFile(destination), "moving");
        return;
    }
    EXPECT_FALSE(moved);
    EXPECT_EQ(readFile(source), "moving");
    EXPECT_EQ(fs::symlink_status(destination).type(), before.type());
    if (atDestination == AtDestination::File) {
        EXPECT_EQ(readFile(destination), "already there");
    }
    if (atDestination == AtDestination::DanglingLink) {
        EXPECT_EQ(fs::read_symlink(destination), root / "nowhere");
    }
    if (atDestination == AtDestination::LinkToFile) {
        EXPECT_EQ(fs::read_symlink(destination), other);
    }
    EXPECT_EQ(readFile(other), "other");
}

INSTANTIATE_TEST_SUITE_P(Moves, NoReplace, testing::ValuesIn(noReplaceCases()),
                         [](const testing::TestParamInfo<NoReplaceCase> &row) { return row.param.label; });

namespace {

struct FreeNameCase
{
    std::string name;
    // Names already in the folder; "x/" is a folder, "x->" a dangling link, anything else a file.
    std::vector<std::string> taken;
    std::string expected;
};

void PrintTo(const FreeNameCase &row, std::ostream *out)
{
    *out << row.name << " -> " << row.expected;
}

class FreeName : public testing::TestWithParam<FreeNameCase>
{
protected:
    TemporaryFolder temp;
};

bool isFolderOrLink(const std::string &entry)
{
    return entry.ends_with('/') || entry.ends_with("->");
}

} // namespace

TEST_P(FreeName, TakesTheFirstFreeNumberedName)
{
    const FreeNameCase &row = GetParam();
    const fs::path folder = temp.path() / "Documents" / "Pdf";
    fs::create_directories(folder);
    for (const std::string &entry : row.taken) {
        if (entry.ends_with('/'))
            fs::create_directory(folder / entry.substr(0, entry.size() - 1));
        else if (entry.ends_with("->"))
            fs::create_symlink(temp.path() / "nowhere", folder / entry.substr(0, entry.size() - 2));
        else
            writeFile(folder / entry, "taken");
    }
    const fs::path source = temp.path() / row.name;
    writeFile(source, "moving");

    NoReplaceMove mover;
    const FreeNameMove moved =
        moveToFreeName(mover, OpenFolder::open(temp.path().string()), row.name, OpenFolder::open(folder.string()));

    EXPECT_EQ(moved.newName, row.expected);
    EXPECT_TRUE(moved.strays.empty());
    EXPECT_EQ(readFile(folder / row.expected), "moving");
    EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
    for (const std::string &entry : row.taken) {
        if (!isFolderOrLink(entry)) {
            EXPECT_EQ(readFile(folder / entry), "taken") << entry;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Names, FreeName,
                         testing::Values(FreeNameCase{"report.pdf", {}, "report.pdf"},
                                         FreeNameCase{"report.pdf", {"report.pdf"}, "report1.pdf"},
                                         FreeNameCase{
                                             "report.pdf", {"report.pdf", "report1.pdf", "report2.pdf"}, "report3.pdf"},
                                         // A gap is used.
                                         FreeNameCase{"report.pdf", {"report.pdf", "report2.pdf"}, "report1.pdf"},
                                         FreeNameCase{"README", {"README"}, "README1"},
                                         // Only the last extension counts.
                                         FreeNameCase{"archive.tar.gz", {"archive.tar.gz"}, "archive.tar1.gz"},
                                         FreeNameCase{"notes.", {"notes."}, "notes1."},
                                         FreeNameCase{"report.pdf", {"report.pdf/"}, "report1.pdf"},
                                         FreeNameCase{"report.pdf", {"report.pdf->"}, "report1.pdf"},
                                         FreeNameCase{"<b>bold<b>.txt", {"<b>bold<b>.txt"}, "<b>bold<b>1.txt"}));

namespace {

// EveryNumberTaken is what a file system that maps many names onto one looks like: the search must end.
enum class Failure { SourceVanished, FreeNameTooLong, FolderRemoved, EveryNumberTaken };

struct FailureCase
{
    Failure failure;
    int error;
    std::string step;
    // Names already in the folder, which all stay as they were.
    int taken;
};

class FreeNameFailure : public testing::TestWithParam<FailureCase>
{
protected:
    TemporaryFolder temp;
};

} // namespace

TEST_P(FreeNameFailure, ReportsAndLeavesTheFile)
{
    const auto &[failure, error, step, taken] = GetParam();
    const fs::path folder = temp.path() / "Documents" / "Txt";
    fs::create_directories(folder);
    // The longest name a folder can hold: the numbered one is one byte too long.
    const std::string name = failure == Failure::FreeNameTooLong ? std::string(251, 'n') + ".txt" : "notes.txt";
    const fs::path source = temp.path() / name;
    if (failure != Failure::SourceVanished)
        writeFile(source, "stays");
    for (int number = 0; number < taken; ++number)
        writeFile(folder / (number == 0 ? name : "notes" + std::to_string(number) + ".txt"), "taken");
    const OpenFolder from = OpenFolder::open(temp.path().string());
    const fs::path target = failure == Failure::FolderRemoved ? temp.path() / "Removed" : folder;
    fs::create_directories(target);
    const OpenFolder to = OpenFolder::open(target.string());
    if (failure == Failure::FolderRemoved)
        fs::remove(target);

    try {
        NoReplaceMove mover;
        moveToFreeName(mover, from, name, to);
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_EQ(thrown.code().value(), error);
        EXPECT_EQ(thrown.path1(), source);
        EXPECT_TRUE(std::string(thrown.what()).starts_with("filesystem error: " + step + ": ")) << thrown.what();
    }
    if (failure != Failure::SourceVanished) {
        EXPECT_EQ(readFile(source), "stays");
    }
    int entries = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        ++entries;
        EXPECT_EQ(readFile(entry.path()), "taken") << entry.path();
    }
    EXPECT_EQ(entries, taken);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FreeNameFailure,
    testing::Values(FailureCase{Failure::SourceVanished, ENOENT, "cannot rename, and the file is at neither name", 0},
                    FailureCase{Failure::FreeNameTooLong, ENAMETOOLONG,
                                "cannot find a free name short enough for the file system", 1},
                    FailureCase{Failure::FolderRemoved, ENOENT, "cannot rename", 0},
                    FailureCase{Failure::EveryNumberTaken, EEXIST, "cannot find a free name", maxFreeNameNumber + 1}));

// A numbered name longer than the file system takes is never asked for, counted as the file system counts: bytes on
// Linux's own file systems, UTF-16 characters on FAT and exFAT. Debian 12's fusefat removes the old name before it
// refuses a name that long.
namespace {

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int time = 0; time < times; ++time)
        text += piece;
    return text;
}

struct LongNameCase
{
    std::string label;
    std::optional<FuseMount::Kind> kind;
    std::string name;
    // Beside a namesake: the numbered name it moves to, or the one too long to ask for, and then the file stays.
    std::string numbered;
    bool fits;
};

class LongName : public testing::TestWithParam<LongNameCase>
{
};

const std::string l251 = std::string(251, 'l');
// Two bytes and one UTF-16 character each.
const std::string e125 = repeated("\u00e9", 125);
const std::string e200 = repeated("\u00e9", 200);
// Four bytes and two UTF-16 characters each.
const std::string emoji125 = repeated("\U0001F600", 125);

} // namespace

TEST_P(LongName, IsNeverAskedForBeyondTheLimit)
{
    const LongNameCase &row = GetParam();
    const TestFolder folder(row.kind);
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path source = folder.path() / row.name;
    const fs::path to = folder.path() / "Documents" / "Pdf";
    fs::create_directories(to);
    writeFile(source, "moving");
    writeFile(to / row.name, "taken");
    ASSERT_EQ(readFile(source), "moving") << "the file system does not take the name itself";
    const OpenFolder fromFolder = OpenFolder::open(folder.path().string());
    const OpenFolder toFolder = OpenFolder::open(to.string());
    NoReplaceMove mover = NoReplaceMove::forFolder(fromFolder);

    try {
        EXPECT_EQ(moveToFreeName(mover, fromFolder, row.name, toFolder).newName, row.numbered);
        EXPECT_TRUE(row.fits) << "moved to a name too long";
        EXPECT_EQ(readFile(to / row.numbered), "moving");
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_FALSE(row.fits) << thrown.what();
        EXPECT_EQ(std::string(thrown.what()),
                  "filesystem error: cannot find a free name short enough for the file system: File name too long [" +
                      source.string() + "] [" + (to / row.numbered).string() + "]");
        EXPECT_EQ(readFile(source), "moving");
    }
    EXPECT_EQ(readFile(to / row.name), "taken");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongName,
    testing::Values(
        LongNameCase{"LocalFits", std::nullopt, e125 + ".pdf", e125 + "1.pdf", true},
        LongNameCase{"LocalOneByteTooMany", std::nullopt, e125 + "a.pdf", e125 + "a1.pdf", false},
        LongNameCase{"BindfsOneByteTooMany", FuseMount::Kind::Bindfs, e125 + "a.pdf", e125 + "a1.pdf", false},
        LongNameCase{"FusefatFits", FuseMount::Kind::Vfat, l251.substr(1) + ".pdf", l251.substr(1) + "1.pdf", true},
        LongNameCase{"FusefatOneTooMany", FuseMount::Kind::Vfat, l251 + ".pdf", l251 + "1.pdf", false},
        LongNameCase{"ExfatCountsCharacters", FuseMount::Kind::Exfat, e200 + ".pdf", e200 + "1.pdf", true},
        LongNameCase{"ExfatCountsTwoBeyondTheBasicPlane", FuseMount::Kind::Exfat, emoji125 + "a.pdf",
                     emoji125 + "a1.pdf", false},
        LongNameCase{"ExfatOneTooMany", FuseMount::Kind::Exfat, l251 + ".pdf", l251 + "1.pdf", false},
        LongNameCase{"NtfsOneTooMany", FuseMount::Kind::Ntfs, l251 + ".pdf", l251 + "1.pdf", false}),
    [](const testing::TestParamInfo<LongNameCase> &row) { return row.param.label; });

namespace {

// Where a move fails: a real obstacle on a local file system, a bindfs mount that denies removal and rename, a name
// longer than Debian 12's fusefat takes, or a driver that reports a step failed after all or part of it was done.
enum class Obstacle {
    RemovedFolder,
    LockedFile,
    LockedFolder,
    NoRemoval,
    NoRenameOrRemoval,
    NameTooLongForFusefat,
    DoneThoughRefused,
    OldNameLostThoughRefused,
    NewNameReplacedMeanwhile,
};
// What holds the file afterwards.
enum class Left { OldName, BothNames, OldNameAndPlaceholder, NewName, NeitherName, OldNameAndAnotherFile };

// What the faulty driver does at the move's next rename, or its next removal of a name, before it reports failure;
// once.
enum class Fault { None, DoesIt, RemovesTheOldName, ReplacesTheNewName };
Fault fault = Fault::None;
// The file that another program puts at the new name, and that name.
std::string replacement;
std::string replaced;

struct StepCase
{
    std::string label;
    Method method;
    Obstacle obstacle;
    // The step and its error, as the error line shows them.
    std::string message;
    Left left;
};

class FailedStep : public testing::TestWithParam<StepCase>
{
};

const std::string denied = ": Operation not permitted";
const std::string noEntry = ": No such file or directory";
const std::string ioError = ": Input/output error";

std::optional<FuseMount::Kind> mountFor(Obstacle obstacle)
{
    switch (obstacle) {
    case Obstacle::NoRemoval:
    case Obstacle::NoRenameOrRemoval:
        return FuseMount::Kind::Bindfs;
    case Obstacle::NameTooLongForFusefat:
        return FuseMount::Kind::Vfat;
    default:
        return std::nullopt;
    }
}

Fault faultFor(Obstacle obstacle)
{
    switch (obstacle) {
    case Obstacle::DoneThoughRefused:
        return Fault::DoesIt;
    case Obstacle::OldNameLostThoughRefused:
        return Fault::RemovesTheOldName;
    case Obstacle::NewNameReplacedMeanwhile:
        return Fault::ReplacesTheNewName;
    default:
        return Fault::None;
    }
}

} // namespace

TEST_P(FailedStep, SaysWhereTheFileIs)
{
    const StepCase &row = GetParam();
    std::vector<std::string> options = {"--delete-deny"};
    if (row.obstacle == Obstacle::NoRenameOrRemoval)
        options.push_back("--rename-deny");
    const TestFolder folder(mountFor(row.obstacle), options);
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path &base = folder.path();
    const fs::path source = base / "from" / "report.pdf";
    // One character more than FAT takes.
    const std::string newName =
        row.obstacle == Obstacle::NameTooLongForFusefat ? std::string(252, 'r') + ".pdf" : "report.pdf";
    const fs::path destination = base / "to" / newName;
    fs::create_directories(source.parent_path());
    writeFile(source, "moving");
    fs::create_directory(destination.parent_path());
    writeFile(base / "another", "another");
    const OpenFolder from = OpenFolder::open(source.parent_path().string());
    const OpenFolder to = OpenFolder::open(destination.parent_path().string());
    if (row.obstacle == Obstacle::RemovedFolder)
        fs::remove(destination.parent_path());
    std::optional<ImmutableFlag> lock;
    if (row.obstacle == Obstacle::LockedFile || row.obstacle == Obstacle::LockedFolder) {
        lock.emplace(row.obstacle == Obstacle::LockedFile ? source : source.parent_path());
        ASSERT_TRUE(lock->isSet()) << "the immutable attribute cannot be set here";
    }
    replacement = (base / "another").string();
    replaced = destination.string();
    fault = faultFor(row.obstacle);

    // Debian 12's fusefat takes the old name away while it refuses the new one; Debian 13's refuses the name and
    // keeps the file. Either way the line says where the file is.
    const auto keptByDriver = [&] {
        return row.obstacle == Obstacle::NameTooLongForFusefat && fs::exists(fs::symlink_status(source));
    };
    try {
        NoReplaceMove mover(row.method);
        mover.move(from, "report.pdf", to, newName);
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        const std::string message = keptByDriver() ? "cannot rename: Invalid argument" : row.message;
        EXPECT_EQ(std::string(thrown.what()),
                  "filesystem error: " + message + " [" + source.string() + "] [" + destination.string() + "]");
    }
    fault = Fault::None;
    lock.reset();

    std::error_code tooLong;
    switch (keptByDriver() ? Left::OldName : row.left) {
    case Left::OldName:
        EXPECT_EQ(readFile(source), "moving");
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination, tooLong)));
        break;
    case Left::BothNames:
        EXPECT_EQ(readFile(source), "moving");
        EXPECT_TRUE(fs::equivalent(source, destination));
        break;
    case Left::OldNameAndPlaceholder:
        EXPECT_EQ(readFile(source), "moving");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination)));
        EXPECT_TRUE(readFile(destination).starts_with("Quillmar placeholder for \"report.pdf\"\n"))
            << readFile(destination);
        break;
    case Left::NewName:
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
        EXPECT_EQ(readFile(destination), "moving");
        break;
    case Left::NeitherName:
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination)));
        break;
    case Left::OldNameAndAnotherFile:
        EXPECT_EQ(readFile(source), "moving");
        EXPECT_EQ(readFile(destination), "another");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStep,
    testing::Values(
        StepCase{"RenameIntoRemovedFolder", Method::Rename, Obstacle::RemovedFolder, "cannot rename" + noEntry,
                 Left::OldName},
        StepCase{"LinkIntoRemovedFolder", Method::Link, Obstacle::RemovedFolder, "cannot link" + noEntry,
                 Left::OldName},
        StepCase{"PlaceholderInRemovedFolder", Method::Placeholder, Obstacle::RemovedFolder,
                 "cannot create the new name" + noEntry, Left::OldName},
        StepCase{"CheckThenRenameIntoRemovedFolder", Method::CheckThenRename, Obstacle::RemovedFolder,
                 "cannot rename" + noEntry, Left::OldName},
        StepCase{"RenameOfLockedFile", Method::Rename, Obstacle::LockedFile, "cannot rename" + denied, Left::OldName},
        // The link is made, the old name cannot go, so the new one goes again.
        StepCase{"LinkFromLockedFolder", Method::Link, Obstacle::LockedFolder, "cannot remove the old name" + denied,
                 Left::OldName},
        StepCase{"PlaceholderForLockedFile", Method::Placeholder, Obstacle::LockedFile, "cannot rename" + denied,
                 Left::OldName},
        StepCase{"LinkWhereNothingMayGo", Method::Link, Obstacle::NoRemoval,
                 "cannot remove the old name, so the file now has both names" + denied, Left::BothNames},
        StepCase{"PlaceholderWhereNothingMayGoOrMove", Method::Placeholder, Obstacle::NoRenameOrRemoval,
                 "cannot rename, and the placeholder made for it stays" + denied, Left::OldNameAndPlaceholder},
        // Debian 12's fusefat removes the old name, then refuses the new one.
        StepCase{"FusefatRenameToTooLongName", Method::CheckThenRename, Obstacle::NameTooLongForFusefat,
                 "cannot rename, and the file is at neither name" + denied, Left::NeitherName},
        StepCase{"RenameDoneThoughRefused", Method::Rename, Obstacle::DoneThoughRefused,
                 "cannot rename, and the file is now at the new name" + ioError, Left::NewName},
        StepCase{"CheckThenRenameDoneThoughRefused", Method::CheckThenRename, Obstacle::DoneThoughRefused,
                 "cannot rename, and the file is now at the new name" + ioError, Left::NewName},
        StepCase{"PlaceholderRenameDoneThoughRefused", Method::Placeholder, Obstacle::DoneThoughRefused,
                 "cannot rename, and the file is now at the new name" + ioError, Left::NewName},
        // The placeholder goes again; the file is lost by the driver.
        StepCase{"PlaceholderRenameLosesTheFile", Method::Placeholder, Obstacle::OldNameLostThoughRefused,
                 "cannot rename, and the file is at neither name" + denied, Left::NeitherName},
        StepCase{"LinkWhoseOldNameGoesThoughRefused", Method::Link, Obstacle::DoneThoughRefused,
                 "cannot remove the old name, and the file is now at the new name" + ioError, Left::NewName},
        // Whatever took the new name's place meanwhile stays.
        StepCase{"LinkWhoseNewNameIsReplaced", Method::Link, Obstacle::NewNameReplacedMeanwhile,
                 "cannot remove the old name" + denied, Left::OldNameAndAnotherFile}),
    [](const testing::TestParamInfo<StepCase> &row) { return row.param.label; });

// A run stopped at any moment of a move through a placeholder or a hard link: the process ends there, as under a
// kill, and the next run over the same folder finishes the move, leaving nothing behind.
namespace {

// AfterRename: after a rename onto a placeholder, or one that refuses a taken name. BeforeRemovalOfOldName: before any
// name is removed, as when the hard link is made and the old name goes next.
enum class Moment { None, BeforePlaceholder, BeforeItsText, BeforeRename, AfterRename, BeforeRemovalOfOldName };
Moment stopAt = Moment::None;
// The placeholder is made, and its text comes next.
bool placeholderMade = false;

[[noreturn]] void stopHere()
{
    ::_exit(0);
}

} // namespace

// The move's own system calls, as the test binary links them: each ends the process at the chosen moment.
extern "C" int openat(int folder, const char *path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if ((flags & O_EXCL) != 0 && stopAt == Moment::BeforePlaceholder)
        stopHere();
    const int fd = int(::syscall(SYS_openat, folder, path, flags, mode));
    placeholderMade = (flags & O_EXCL) != 0 && fd >= 0;
    return fd;
}

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    if (placeholderMade && stopAt == Moment::BeforeItsText)
        stopHere();
    return ::syscall(SYS_write, fd, data, size);
}

namespace {

// A program that saves a newer version of a file at its name, as an editor does, by a rename onto it: once the move
// has looked at that name, right before the move's next step that takes the name away.
struct Saver
{
    int folder = -1;
    std::string name;
    std::string newerVersion;
    std::string path;
    // Where FUSE refuses the rename that refuses a taken name, such a rename takes nothing away.
    bool renamesRefusing = true;
    bool looked = false;
};
Saver saver;

void saveWhenDue(int folder, const char *name)
{
    if (saver.looked && folder == saver.folder && name == saver.name) {
        ::syscall(SYS_renameat2, AT_FDCWD, saver.newerVersion.c_str(), AT_FDCWD, saver.path.c_str(), 0);
        saver = {};
    }
}

} // namespace

extern "C" int fstatat(int folder, const char *path, struct stat *status, int flags)
{
    if (folder == saver.folder && path == saver.name)
        saver.looked = true;
    return int(::syscall(SYS_newfstatat, folder, path, status, flags));
}

namespace {

// The rename, as a faulty driver may do it.
int renameWith(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    if (flags == 0 || saver.renamesRefusing)
        saveWhenDue(fromFolder, from);
    const Fault doing = std::exchange(fault, Fault::None);
    if (doing == Fault::RemovesTheOldName) {
        ::syscall(SYS_unlinkat, fromFolder, from, 0);
        errno = EPERM;
        return -1;
    }
    const int result = int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
    if (doing == Fault::DoesIt && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

} // namespace

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    if (stopAt == Moment::BeforeRename)
        stopHere();
    const int result = renameWith(fromFolder, from, toFolder, to, 0);
    if (stopAt == Moment::AfterRename)
        stopHere();
    return result;
}

// A name that another program removes right after the move's next rename that succeeds, once.
std::string removedAfterRename;

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    const int result = renameWith(fromFolder, from, toFolder, to, flags);
    if (result == 0 && !removedAfterRename.empty())
        ::syscall(SYS_unlinkat, AT_FDCWD, std::exchange(removedAfterRename, {}).c_str(), 0);
    if (stopAt == Moment::AfterRename && result == 0)
        stopHere();
    return result;
}

extern "C" int unlinkat(int folder, const char *name, int flags)
{
    if (stopAt == Moment::BeforeRemovalOfOldName)
        stopHere();
    saveWhenDue(folder, name);
    const Fault doing = std::exchange(fault, Fault::None);
    if (doing == Fault::ReplacesTheNewName) {
        ::syscall(SYS_renameat2, AT_FDCWD, replacement.c_str(), AT_FDCWD, replaced.c_str(), 0);
        errno = EPERM;
        return -1;
    }
    const int result = int(::syscall(SYS_unlinkat, folder, name, flags));
    if (doing == Fault::DoesIt && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

namespace {

enum class Where { Local, Exfat };

// One run over the folder, through placeholders unless told otherwise, as on a file system without a rename that
// refuses a taken name, or, with no method, learning it as a run does: every regular file in from moves to to.
// Returns what it reported on the way.
std::vector<std::string> runOnce(const fs::path &from, const fs::path &to,
                                 std::optional<Method> method = Method::Placeholder)
{
    const OpenFolder source = OpenFolder::open(from.string());
    const OpenFolder destination = OpenFolder::open(to.string());
    NoReplaceMove mover = method ? NoReplaceMove(*method) : NoReplaceMove::forFolder(source);
    std::vector<std::string> reported;
    for (const fs::directory_entry &entry : fs::directory_iterator(from)) {
        for (const Stray &stray : moveToFreeName(mover, source, entry.path().filename().string(), destination).strays)
            reported.push_back((stray.kind == Stray::Kind::EmptyFile ? "empty file " : "placeholder ") + stray.path);
    }
    return reported;
}

// The same run in a process of its own that ends at the moment given; true when it ended there.
bool runStoppedAt(Moment moment, const fs::path &from, const fs::path &to,
                  std::optional<Method> method = Method::Placeholder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        stopAt = moment;
        runOnce(from, to, method);
        ::_exit(1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == (moment == Moment::None ? 1 : 0);
}

std::map<std::string, std::string> contentsOf(const fs::path &folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        contents.emplace(entry.path().filename().string(), readFile(entry.path()));
    return contents;
}

struct StopCase
{
    std::string label;
    Where where;
    Moment moment;
    // Names already in the destination folder before the first run.
    std::vector<std::string> taken;
    // What the destination folder holds after the second run: name -> content.
    std::map<std::string, std::string> expected;
    // What the second run reports, by name in the destination folder.
    std::vector<std::string> reported = {};
};

class StoppedRun : public testing::TestWithParam<StopCase>
{
};

} // namespace

TEST_P(StoppedRun, IsFinishedByTheNextRun)
{
    const StopCase &row = GetParam();
    const TestFolder folder(row.where == Where::Exfat ? std::optional(FuseMount::Kind::Exfat) : std::nullopt);
    ASSERT_TRUE(folder.isReady()) << "exFAT cannot be mounted here: " << folder.error();
    const fs::path &base = folder.path();
    const fs::path from = base / "Downloads";
    const fs::path to = base / "Documents";
    fs::create_directories(from);
    fs::create_directories(to);
    writeFile(from / "report.pdf", "moving");
    for (const std::string &name : row.taken)
        writeFile(to / name, "taken");

    ASSERT_TRUE(runStoppedAt(row.moment, from, to)) << "the run did not stop where it was meant to";
    std::vector<std::string> reported;
    for (const std::string &name : row.reported)
        reported.push_back("empty file " + (to / name).string());
    EXPECT_EQ(runOnce(from, to), reported);

    EXPECT_EQ(contentsOf(to), row.expected);
    EXPECT_TRUE(fs::is_empty(from));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoppedRun,
    testing::Values(
        StopCase{"NotStopped", Where::Local, Moment::None, {}, {{"report.pdf", "moving"}}},
        StopCase{"BeforePlaceholder", Where::Local, Moment::BeforePlaceholder, {}, {{"report.pdf", "moving"}}},
        // The one moment where the placeholder does not yet say what it is: it is kept, and reported.
        StopCase{"BetweenPlaceholderAndItsText",
                 Where::Local,
                 Moment::BeforeItsText,
                 {},
                 {{"report.pdf", ""}, {"report1.pdf", "moving"}},
                 {"report.pdf"}},
        StopCase{"BetweenPlaceholderAndRename", Where::Local, Moment::BeforeRename, {}, {{"report.pdf", "moving"}}},
        StopCase{"AfterRename", Where::Local, Moment::AfterRename, {}, {{"report.pdf", "moving"}}},
        // The numbered name's placeholder is taken over too.
        StopCase{"BetweenPlaceholderAndRenameOfNumberedName",
                 Where::Local,
                 Moment::BeforeRename,
                 {"report.pdf"},
                 {{"report.pdf", "taken"}, {"report1.pdf", "moving"}}},
        StopCase{"ExfatBeforePlaceholder", Where::Exfat, Moment::BeforePlaceholder, {}, {{"report.pdf", "moving"}}},
        StopCase{"ExfatBetweenPlaceholderAndItsText",
                 Where::Exfat,
                 Moment::BeforeItsText,
                 {},
                 {{"report.pdf", ""}, {"report1.pdf", "moving"}},
                 {"report.pdf"}},
        StopCase{
            "ExfatBetweenPlaceholderAndRename", Where::Exfat, Moment::BeforeRename, {}, {{"report.pdf", "moving"}}},
        StopCase{"ExfatAfterRename", Where::Exfat, Moment::AfterRename, {}, {{"report.pdf", "moving"}}}),
    [](const testing::TestParamInfo<StopCase> &row) { return row.param.label; });

// The next run begins with the file whose placeholder a stopped run left empty, on exFAT through Debian 12's
// exfat-fuse, learning the way to move as a run does: the empty file is at the first name it asks for, before the
// file system has refused anything, and is still reported.
TEST(EmptyPlaceholder, AtTheNextRunsFirstNameIsReported)
{
    const TestFolder folder(FuseMount::Kind::Exfat);
    ASSERT_TRUE(folder.isReady()) << "exFAT cannot be mounted here: " << folder.error();
    const fs::path from = folder.path() / "Downloads";
    const fs::path to = folder.path() / "Documents";
    fs::create_directories(from);
    fs::create_directories(to);
    writeFile(from / "report.pdf", "moving");

    if (!runStoppedAt(Moment::BeforeItsText, from, to, std::nullopt)) {
        ASSERT_EQ(contentsOf(to), (std::map<std::string, std::string>{{"report.pdf", "moving"}}));
        GTEST_SKIP() << "this exfat-fuse renames refusing a taken name, and makes no placeholder";
    }
    EXPECT_EQ(runOnce(from, to, std::nullopt), std::vector<std::string>{"empty file " + (to / "report.pdf").string()});

    EXPECT_EQ(contentsOf(to), (std::map<std::string, std::string>{{"report.pdf", ""}, {"report1.pdf", "moving"}}));
    EXPECT_TRUE(fs::is_empty(from));
}

TEST(Placeholders, OfAnotherFileIsReportedAndStays)
{
    const TemporaryFolder temp;
    const fs::path from = temp.path() / "Downloads";
    const fs::path to = temp.path() / "Documents";
    fs::create_directories(from);
    fs::create_directories(to);
    writeFile(from / "report.pdf", "first");
    writeFile(to / "report.pdf", "taken");
    // Stopped with a placeholder at report1.pdf; then the user renames the file it was for.
    ASSERT_TRUE(runStoppedAt(Moment::BeforeRename, from, to));
    fs::rename(from / "report.pdf", from / "report1.pdf");

    EXPECT_EQ(runOnce(from, to), std::vector<std::string>{"placeholder " + (to / "report1.pdf").string()});

    EXPECT_EQ(readFile(to / "report.pdf"), "taken");
    EXPECT_EQ(readFile(to / "report11.pdf"), "first");
    EXPECT_TRUE(readFile(to / "report1.pdf").starts_with("Quillmar placeholder for \"report.pdf\"\n"))
        << readFile(to / "report1.pdf");
}

TEST(Placeholders, LookalikeIsTheUsersFile)
{
    const TemporaryFolder temp;
    const fs::path from = temp.path() / "Downloads";
    const fs::path to = temp.path() / "Documents";
    fs::create_directories(from);
    fs::create_directories(to);
    writeFile(from / "report.pdf", "moving");
    const std::string lookalike = "Quillmar placeholder for \"report.pdf\"\n";
    writeFile(to / "report.pdf", lookalike);

    EXPECT_EQ(runOnce(from, to), std::vector<std::string>());

    EXPECT_EQ(readFile(to / "report.pdf"), lookalike);
    EXPECT_EQ(readFile(to / "report1.pdf"), "moving");
}

// A second name of the file at the name it would take: a run stopped between the hard link and the removal of the old
// name (NTFS, bindfs) leaves one, and so does a hard link of the user's. The move is finished there, wherever the file
// system, and the file keeps that name alone; a copy, or a hard link of another file, is another file.
namespace {

// A song in Downloads, on its way to Audios, in a folder of the test's own or on a mount of the kind given.
struct SongFolders
{
    explicit SongFolders(std::optional<FuseMount::Kind> kind) : folder(kind)
    {
        if (!folder.isReady())
            return;
        fs::create_directories(from);
        fs::create_directories(to);
        writeFile(from / "song.mp3", "moving");
    }

    const TestFolder folder;
    const fs::path from = folder.path() / "Downloads";
    const fs::path to = folder.path() / "Audios";
};

enum class AtTheName { LeftByStoppedRun, HardLink, Copy, HardLinkOfAnotherFile };

struct SecondNameCase
{
    std::string label;
    std::optional<FuseMount::Kind> kind;
    AtTheName atTheName;
    // Other files in the destination folder from the start.
    std::vector<std::string> taken;
    // Where the file ends up, and what the destination folder then holds: name -> content.
    std::string newName;
    std::map<std::string, std::string> expected;
};

class SecondName : public testing::TestWithParam<SecondNameCase>
{
};

} // namespace

TEST_P(SecondName, IsWhereTheMoveEnds)
{
    const SecondNameCase &row = GetParam();
    const SongFolders songs(row.kind);
    ASSERT_TRUE(songs.folder.isReady()) << "cannot be mounted here: " << songs.folder.error();
    const fs::path &from = songs.from;
    const fs::path &to = songs.to;
    for (const std::string &name : row.taken)
        writeFile(to / name, "taken");
    switch (row.atTheName) {
    case AtTheName::LeftByStoppedRun:
        ASSERT_TRUE(runStoppedAt(Moment::BeforeRemovalOfOldName, from, to, Method::Link))
            << "the run did not stop where it was meant to";
        ASSERT_TRUE(fs::equivalent(from / "song.mp3", to / row.newName));
        break;
    case AtTheName::HardLink:
        fs::create_hard_link(from / "song.mp3", to / row.newName);
        break;
    case AtTheName::Copy:
        writeFile(to / "song.mp3", "moving");
        break;
    case AtTheName::HardLinkOfAnotherFile:
        writeFile(songs.folder.path() / "other.mp3", "moving");
        fs::create_hard_link(songs.folder.path() / "other.mp3", to / "song.mp3");
        break;
    }
    const OpenFolder source = OpenFolder::open(from.string());
    NoReplaceMove mover = NoReplaceMove::forFolder(source);

    const FreeNameMove moved = moveToFreeName(mover, source, "song.mp3", OpenFolder::open(to.string()));

    EXPECT_EQ(moved.newName, row.newName);
    EXPECT_TRUE(moved.strays.empty());
    EXPECT_TRUE(fs::is_empty(from));
    EXPECT_EQ(contentsOf(to), row.expected);
    const std::uintmax_t names = row.atTheName == AtTheName::HardLinkOfAnotherFile ? 2 : 1;
    EXPECT_EQ(fs::hard_link_count(to / "song.mp3"), names);
}

INSTANTIATE_TEST_SUITE_P(
    Links, SecondName,
    testing::Values(
        SecondNameCase{
            "StoppedRun", std::nullopt, AtTheName::LeftByStoppedRun, {}, "song.mp3", {{"song.mp3", "moving"}}},
        SecondNameCase{"StoppedRunAtNumberedName",
                       std::nullopt,
                       AtTheName::LeftByStoppedRun,
                       {"song.mp3"},
                       "song1.mp3",
                       {{"song.mp3", "taken"}, {"song1.mp3", "moving"}}},
        SecondNameCase{"BindfsStoppedRun",
                       FuseMount::Kind::Bindfs,
                       AtTheName::LeftByStoppedRun,
                       {},
                       "song.mp3",
                       {{"song.mp3", "moving"}}},
        SecondNameCase{"NtfsStoppedRun",
                       FuseMount::Kind::Ntfs,
                       AtTheName::LeftByStoppedRun,
                       {},
                       "song.mp3",
                       {{"song.mp3", "moving"}}},
        SecondNameCase{"NtfsStoppedRunAtNumberedName",
                       FuseMount::Kind::Ntfs,
                       AtTheName::LeftByStoppedRun,
                       {"song.mp3"},
                       "song1.mp3",
                       {{"song.mp3", "taken"}, {"song1.mp3", "moving"}}},
        SecondNameCase{"UsersHardLink", std::nullopt, AtTheName::HardLink, {}, "song.mp3", {{"song.mp3", "moving"}}},
        SecondNameCase{"UsersHardLinkAtNumberedName",
                       std::nullopt,
                       AtTheName::HardLink,
                       {"song.mp3"},
                       "song1.mp3",
                       {{"song.mp3", "taken"}, {"song1.mp3", "moving"}}},
        SecondNameCase{
            "Copy", std::nullopt, AtTheName::Copy, {}, "song1.mp3", {{"song.mp3", "moving"}, {"song1.mp3", "moving"}}},
        SecondNameCase{"HardLinkOfAnotherFile",
                       std::nullopt,
                       AtTheName::HardLinkOfAnotherFile,
                       {},
                       "song1.mp3",
                       {{"song.mp3", "moving"}, {"song1.mp3", "moving"}}}),
    [](const testing::TestParamInfo<SecondNameCase> &row) { return row.param.label; });

// Where the name a file would take is a second name of it, a program that saves a newer version at the file's old
// name between the move's look at it and the old name's going keeps that version: it is moved on to a free name of
// its own, and the line names that one.
namespace {

class NewerVersion : public testing::TestWithParam<std::optional<FuseMount::Kind>>
{
};

} // namespace

TEST_P(NewerVersion, SavedAtTheOldNameIsKept)
{
    const SongFolders songs(GetParam());
    ASSERT_TRUE(songs.folder.isReady()) << "cannot be mounted here: " << songs.folder.error();
    const fs::path &from = songs.from;
    const fs::path &to = songs.to;
    ASSERT_TRUE(runStoppedAt(Moment::BeforeRemovalOfOldName, from, to, Method::Link))
        << "the run did not stop where it was meant to";
    writeFile(songs.folder.path() / "newer.mp3", "newer");
    const OpenFolder source = OpenFolder::open(from.string());
    NoReplaceMove mover = NoReplaceMove::forFolder(source);
    saver = {source.fd(), "song.mp3", (songs.folder.path() / "newer.mp3").string(), (from / "song.mp3").string(),
             !GetParam()};

    const FreeNameMove moved = moveToFreeName(mover, source, "song.mp3", OpenFolder::open(to.string()));
    const bool saved = saver.path.empty();
    saver = {};

    EXPECT_TRUE(saved) << "the move never took the old name away";
    EXPECT_EQ(moved.newName, "song1.mp3");
    EXPECT_TRUE(moved.strays.empty());
    EXPECT_TRUE(fs::is_empty(from));
    EXPECT_EQ(contentsOf(to), (std::map<std::string, std::string>{{"song.mp3", "moving"}, {"song1.mp3", "newer"}}));
}

INSTANTIATE_TEST_SUITE_P(Mounts, NewerVersion,
                         testing::Values(std::nullopt, std::optional(FuseMount::Kind::Bindfs),
                                         std::optional(FuseMount::Kind::Ntfs)),
                         [](const testing::TestParamInfo<std::optional<FuseMount::Kind>> &row) {
                             return !row.param ? "Local" : *row.param == FuseMount::Kind::Bindfs ? "Bindfs" : "Ntfs";
                         });

// The second name goes meanwhile, as when the user deletes it, while the file leaves its old name for the next free
// number: the file keeps that one, which is now its only name.
TEST(SecondNameGoneMeanwhile, LeavesTheFileItsNewName)
{
    const SongFolders songs(std::nullopt);
    ASSERT_TRUE(runStoppedAt(Moment::BeforeRemovalOfOldName, songs.from, songs.to, Method::Link));
    removedAfterRename = (songs.to / "song.mp3").string();

    NoReplaceMove mover;
    const FreeNameMove moved =
        moveToFreeName(mover, OpenFolder::open(songs.from.string()), "song.mp3", OpenFolder::open(songs.to.string()));
    const bool removed = removedAfterRename.empty();
    removedAfterRename.clear();

    EXPECT_TRUE(removed) << "the file never left its old name by a rename";
    EXPECT_EQ(moved.newName, "song1.mp3");
    EXPECT_TRUE(fs::is_empty(songs.from));
    EXPECT_EQ(contentsOf(songs.to), (std::map<std::string, std::string>{{"song1.mp3", "moving"}}));
}

// A run stopped at any moment while a file leaves its old name for a second name of it: what a stop leaves either
// holds the file with another of its names, or is finished or reported by the next run.
namespace {

struct SecondNameStopCase
{
    std::string label;
    std::optional<FuseMount::Kind> kind;
    Moment moment;
    // What the destination folder holds after the next run: name -> content; and what that run reports.
    std::map<std::string, std::string> expected;
    std::vector<std::string> reported = {};
};

void PrintTo(const SecondNameStopCase &row, std::ostream *out)
{
    *out << row.label;
}

class StoppedAtSecondName : public testing::TestWithParam<SecondNameStopCase>
{
};

} // namespace

TEST_P(StoppedAtSecondName, LeavesNothingUnexplained)
{
    const SecondNameStopCase &row = GetParam();
    const SongFolders songs(row.kind);
    ASSERT_TRUE(songs.folder.isReady()) << "cannot be mounted here: " << songs.folder.error();
    const fs::path &from = songs.from;
    const fs::path &to = songs.to;
    // Where hard links are the way, as a run learns it; the kernel's own rename refuses a taken name.
    const Method method = row.kind ? Method::Link : Method::Rename;
    ASSERT_TRUE(runStoppedAt(Moment::BeforeRemovalOfOldName, from, to, Method::Link));

    ASSERT_TRUE(runStoppedAt(row.moment, from, to, method)) << "the run did not stop where it was meant to";
    std::vector<std::string> reported;
    for (const std::string &name : row.reported)
        reported.push_back("empty file " + (to / name).string());
    EXPECT_EQ(runOnce(from, to, method), reported);

    EXPECT_TRUE(fs::is_empty(from));
    EXPECT_EQ(contentsOf(to), row.expected);
    // A name that holds the file holds it as a second name, never as a copy.
    for (const auto &[name, content] : row.expected) {
        if (content == "moving") {
            EXPECT_TRUE(fs::equivalent(to / name, to / "song.mp3")) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoppedAtSecondName,
    testing::Values(
        // The rename that refuses a taken name takes the file to the next number, which then goes again.
        SecondNameStopCase{
            "LocalAfterRename", std::nullopt, Moment::AfterRename, {{"song.mp3", "moving"}, {"song1.mp3", "moving"}}},
        SecondNameStopCase{"LocalBeforeRemoval",
                           std::nullopt,
                           Moment::BeforeRemovalOfOldName,
                           {{"song.mp3", "moving"}, {"song1.mp3", "moving"}}},
        // Without such a rename a placeholder holds the next number first.
        SecondNameStopCase{
            "BindfsBeforePlaceholder", FuseMount::Kind::Bindfs, Moment::BeforePlaceholder, {{"song.mp3", "moving"}}},
        SecondNameStopCase{"BindfsBeforeItsText",
                           FuseMount::Kind::Bindfs,
                           Moment::BeforeItsText,
                           {{"song.mp3", "moving"}, {"song1.mp3", ""}},
                           {"song1.mp3"}},
        SecondNameStopCase{
            "BindfsBeforeRename", FuseMount::Kind::Bindfs, Moment::BeforeRename, {{"song.mp3", "moving"}}},
        SecondNameStopCase{"BindfsAfterRename",
                           FuseMount::Kind::Bindfs,
                           Moment::AfterRename,
                           {{"song.mp3", "moving"}, {"song1.mp3", "moving"}}},
        SecondNameStopCase{"NtfsBeforeItsText",
                           FuseMount::Kind::Ntfs,
                           Moment::BeforeItsText,
                           {{"song.mp3", "moving"}, {"song1.mp3", ""}},
                           {"song1.mp3"}},
        SecondNameStopCase{"NtfsBeforeRename", FuseMount::Kind::Ntfs, Moment::BeforeRename, {{"song.mp3", "moving"}}}),
    [](const testing::TestParamInfo<SecondNameStopCase> &row) { return row.param.label; });

// An empty file of the user's at the name a file would take, on the kernel's own file systems, where names are never
// held by placeholders: another file, never reported as left by an interrupted move.
namespace {

class EmptyFileAtTheName : public testing::TestWithParam<std::optional<KernelMount::Kind>>
{
};

} // namespace

TEST_P(EmptyFileAtTheName, IsTheUsersOwn)
{
    const TestFolder folder = GetParam() ? TestFolder(*GetParam()) : TestFolder();
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path from = folder.path() / "Downloads";
    const fs::path to = folder.path() / "Documents";
    fs::create_directories(from);
    fs::create_directories(to);
    writeFile(from / "report.pdf", "moving");
    writeFile(to / "report.pdf", "");
    const OpenFolder source = OpenFolder::open(from.string());
    NoReplaceMove mover = NoReplaceMove::forFolder(source);

    const FreeNameMove moved = moveToFreeName(mover, source, "report.pdf", OpenFolder::open(to.string()));

    EXPECT_EQ(moved.newName, "report1.pdf");
    EXPECT_TRUE(moved.strays.empty());
    EXPECT_EQ(contentsOf(to), (std::map<std::string, std::string>{{"report.pdf", ""}, {"report1.pdf", "moving"}}));
}

INSTANTIATE_TEST_SUITE_P(Local, EmptyFileAtTheName,
                         testing::Values(std::nullopt, std::optional(KernelMount::Kind::Tmpfs)),
                         [](const testing::TestParamInfo<std::optional<KernelMount::Kind>> &row) {
                             return row.param ? "Tmpfs" : "TestsFolder";
                         });

// A listing that tells no entry's type (DT_UNKNOWN), as ext2 volumes without file types and some FUSE drivers give:
// each entry's type then comes from its status, so that every regular file is still found, and moved.
TEST(UntypedListing, FindsEveryRegularFile)
{
    const TestFolder folder(KernelMount::Kind::Ext4WithoutTypes);
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path &base = folder.path();
    writeFile(base / "report.pdf", "report");
    writeFile(base / "empty", "");
    fs::create_directory(base / "Folder");
    writeFile(base / "Folder" / "inside.txt", "inside");
    fs::create_symlink("Folder/inside.txt", base / "link-to-file");
    fs::create_symlink("Folder", base / "link-to-folder");
    fs::create_symlink("nowhere", base / "dangling-link");
    ASSERT_EQ(::mkfifo((base / "fifo").c_str(), 0600), 0);
    // A link to a regular file counts as one, as with a listing that tells types.
    const std::map<std::string, bool> regular = {
        {"report.pdf", true},      {"empty", true},          {"link-to-file", true}, {"Folder", false},
        {"link-to-folder", false}, {"dangling-link", false}, {"fifo", false},        {"lost+found", false},
    };
    const OpenFolder open = OpenFolder::open(base.string());
    fs::create_directory(base / "Sorted");
    const OpenFolder sorted = OpenFolder::open((base / "Sorted").string());
    NoReplaceMove mover = NoReplaceMove::forFolder(open);

    std::map<std::string, bool> found;
    for (FolderEntries entries(open); const auto entry = entries.next();) {
        const std::string name(entry->name);
        if (name == "." || name == ".." || name == "Sorted")
            continue;
        EXPECT_EQ(entry->type, DT_UNKNOWN) << name;
        found[name] = entries.isRegularFile(*entry);
        if (found[name])
            moveToFreeName(mover, open, name, sorted);
    }

    EXPECT_EQ(found, regular);
    EXPECT_EQ(readFile(base / "Sorted" / "report.pdf"), "report");
    EXPECT_TRUE(fs::is_regular_file(base / "Sorted" / "empty"));
    EXPECT_EQ(fs::read_symlink(base / "Sorted" / "link-to-file"), "Folder/inside.txt");
}

// The way a run moves files, by what the folder's file system turns out to take.
namespace {

struct MethodCase
{
    std::string label;
    std::optional<FuseMount::Kind> kind;
    // Either, where newer versions of the driver offer the rename that refuses a taken name.
    std::vector<Method> methods;
};

class MethodOfMount : public testing::TestWithParam<MethodCase>
{
};

} // namespace

TEST_P(MethodOfMount, IsLearntByTheFirstMove)
{
    const MethodCase &row = GetParam();
    const TestFolder mounted(row.kind);
    ASSERT_TRUE(mounted.isReady()) << "cannot be mounted here: " << mounted.error();
    const fs::path &base = mounted.path();
    fs::create_directories(base / "Documents");
    for (const char *name : {"one.pdf", "two.pdf"})
        writeFile(base / name, name);
    const OpenFolder folder = OpenFolder::open(base.string());
    const OpenFolder documents = OpenFolder::open((base / "Documents").string());
    NoReplaceMove mover = NoReplaceMove::forFolder(folder);

    EXPECT_TRUE(mover.move(folder, "one.pdf", documents, "one.pdf"));
    EXPECT_TRUE(mover.move(folder, "two.pdf", documents, "two.pdf"));

    EXPECT_NE(std::find(row.methods.begin(), row.methods.end(), mover.method()), row.methods.end())
        << "learnt " << int(mover.method());
    EXPECT_EQ(readFile(base / "Documents/one.pdf"), "one.pdf");
    EXPECT_EQ(readFile(base / "Documents/two.pdf"), "two.pdf");
}

INSTANTIATE_TEST_SUITE_P(Mounts, MethodOfMount,
                         testing::Values(MethodCase{"Local", std::nullopt, {Method::Rename}},
                                         MethodCase{"Bindfs", FuseMount::Kind::Bindfs, {Method::Link}},
                                         MethodCase{"Ntfs", FuseMount::Kind::Ntfs, {Method::Link}},
                                         MethodCase{
                                             "Exfat", FuseMount::Kind::Exfat, {Method::Placeholder, Method::Rename}},
                                         MethodCase{"Fusefat", FuseMount::Kind::Vfat, {Method::CheckThenRename}}),
                         [](const testing::TestParamInfo<MethodCase> &row) { return row.param.label; });

// Another user swaps a file of a placeholder's size and a FIFO at a taken name again and again (RENAME_EXCHANGE)
// while files move there: the look for a placeholder at that name must never wait for the FIFO's writer.
TEST(TakenName, SwappedWithFifoHoldsNothingUp)
{
    const TemporaryFolder temp;
    const fs::path from = temp.path() / "Downloads";
    const fs::path to = temp.path() / "Documents" / "Pdf";
    fs::create_directories(from);
    fs::create_directories(to);
    // Of a placeholder's size, so that the look at the taken name opens it.
    writeFile(to / "trap.pdf", std::string(300, 'x'));
    ASSERT_EQ(::mkfifo((to / "fifo").c_str(), 0600), 0);

    constexpr int moves = 5000;
    const pid_t child = ::fork();
    if (child == 0) {
        const OpenFolder source = OpenFolder::open(from.string());
        const OpenFolder destination = OpenFolder::open(to.string());
        NoReplaceMove mover;
        for (int move = 0; move < moves; ++move) {
            writeFile(from / "trap.pdf", "moving");
            if (moveToFreeName(mover, source, "trap.pdf", destination).newName != "trap1.pdf")
                ::_exit(1);
            fs::remove(to / "trap1.pdf");
        }
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done)
            ::syscall(SYS_renameat2, AT_FDCWD, (to / "trap.pdf").c_str(), AT_FDCWD, (to / "fifo").c_str(),
                      RENAME_EXCHANGE);
    });
    // Far longer than the moves take (half a second): a move that waits for a writer waits for ever.
    int status = 0;
    pid_t ended = 0;
    for (int tenths = 0; tenths < 300 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++tenths)
        ::usleep(100'000);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    done = true;
    swapper.join();

    ASSERT_EQ(ended, child) << "a move was held up by the FIFO";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a move went elsewhere, status " << status;
    EXPECT_EQ(readFile(fs::is_fifo(to / "fifo") ? to / "trap.pdf" : to / "fifo"), std::string(300, 'x'));
}
