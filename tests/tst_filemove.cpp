/*
 * Runs the file-moving functions against a real directory tree and checks both what they report
 * and what is left on disk. Three functions with one signature, renameNoReplace, moveByLink and
 * moveByPlaceholder, are passed through the case tables as pointers, while moveToFreeName is
 * called directly. The tests hold them to one contract: a move function returns true once the file
 * has its new name and false when that name is taken, and a step that fails throws
 * fs::filesystem_error. A test body builds its tree in the fixture's temporary folder, makes one
 * call, then reads the tree again. The last suite also needs a bindfs mount and the immutable
 * attribute, and fails where it cannot get them.
 */
#include "files.h"
#include "freename.h"
#include "realfs.h"
#include "renamenoreplace.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Moving one file: never onto anything that is already there, whatever it is.

namespace fs = std::filesystem;

namespace {

using MoveFunction = bool (*)(const std::string &, const std::string &);

enum class AtDestination { Nothing, File, DanglingLink, LinkToFile, Folder };

struct NoReplaceCase
{
    // Used as the gtest name of the case, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    std::string label;
    MoveFunction move;
    AtDestination atDestination;
};

// gtest builds a new fixture object for each case, so no case sees files left by another.
class NoReplace : public testing::TestWithParam<NoReplaceCase>
{
protected:
    TemporaryFolder temp;
};

// Crosses the three move functions with the five destination states, giving 15 cases labelled like
// Link_DanglingLinkThere. A new move function needs only one more pair in the outer list, but its
// signature must match the others because the braced list holds a single pair type.
std::vector<NoReplaceCase> noReplaceCases()
{
    std::vector<NoReplaceCase> cases;
    for (const auto &[move, moveName] : {std::pair{&renameNoReplace, "Rename"}, std::pair{&moveByLink, "Link"},
                                         std::pair{&moveByPlaceholder, "Placeholder"}}) {
        for (const auto &[at, place] :
             {std::pair{AtDestination::Nothing, "FreeName"}, std::pair{AtDestination::File, "FileThere"},
              std::pair{AtDestination::DanglingLink, "DanglingLinkThere"},
              std::pair{AtDestination::LinkToFile, "LinkToFileThere"}, std::pair{AtDestination::Folder, "FolderThere"}})
            cases.push_back({std::string(moveName) + '_' + place, move, at});
    }
    return cases;
}

} // namespace

// The free-name case is the control: without it, a function that refused every move would pass. In
// the other cases the source, the destination and the unrelated file must all come through
// unchanged.
TEST_P(NoReplace, RefusesAnyTakenName)
{
    const auto &[label, move, atDestination] = GetParam();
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
    // symlink_status looks at the name itself. fs::status would follow links, reporting a dangling
    // one as not found and a link to a file as a regular file, so a replaced link could go
    // unnoticed.
    const fs::file_status before = fs::symlink_status(destination);

    const bool moved = move(source.string(), destination.string());

    if (atDestination == AtDestination::Nothing) {
        // Fatal, unlike the checks around it, because the destination is only worth reading if the
        // move took place.
        ASSERT_TRUE(moved);
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
        EXPECT_EQ(readFile(destination), "moving");
        return;
    }
    EXPECT_FALSE(moved);
    EXPECT_EQ(readFile(source), "moving");
    // Compares the type alone; the branches below add the contents or the link target where there
    // is one to compare.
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
    // In the LinkToFile case this file is the link's target, so a move that wrote through the link
    // would show here as "moving".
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
    // The bare name, without the folder; the test joins the two.
    std::string expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FreeNameCase
// to be used in failure messages.
void PrintTo(const FreeNameCase &row, std::ostream *out)
{
    *out << row.name << " -> " << row.expected;
}

class FreeName : public testing::TestWithParam<FreeNameCase>
{
protected:
    TemporaryFolder temp;
};

// Tells the marked entries from plain files: their last characters are notation and not part of
// the name on disk, and they have no "taken" text to read back.
bool isFolderOrLink(const std::string &entry)
{
    return entry.ends_with('/') || entry.ends_with("->");
}

} // namespace

// The source lies outside the target folder, so it does not itself count among the taken names.
TEST_P(FreeName, TakesTheFirstFreeNumberedName)
{
    const FreeNameCase &row = GetParam();
    const fs::path folder = temp.path() / "Documents" / "Pdf";
    fs::create_directories(folder);
    // The marker is cut off before the entry is made: "report.pdf->" loses two characters and
    // becomes a link called report.pdf, "report.pdf/" loses one and becomes a folder of that name.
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

    const std::string moved = moveToFreeName(source.string(), folder.string());

    // The return value is the full path of the new name, not just the file name.
    EXPECT_EQ(moved, (folder / row.expected).string());
    EXPECT_EQ(readFile(moved), "moving");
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
enum class Failure { SourceVanished, FreeNameTooLong, FolderMissing, EveryNumberTaken };

struct FailureCase
{
    Failure failure;
    // An errno value, compared with the code carried by the exception.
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

// Checks the exception's code, its first path and the start of its text, then that the source and
// the target folder's contents are as before.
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
    // Number 0 stands for the plain name, so taken = 3 would make notes.txt, notes1.txt and
    // notes2.txt. EveryNumberTaken therefore needs maxFreeNameNumber + 1 files to fill 0 up to the
    // maximum. The too-long case has taken = 1 and so uses only its own name.
    for (int number = 0; number < taken; ++number)
        writeFile(folder / (number == 0 ? name : "notes" + std::to_string(number) + ".txt"), "taken");
    const fs::path target = failure == Failure::FolderMissing ? temp.path() / "Missing" : folder;

    try {
        moveToFreeName(source.string(), target.string());
        // Reached only if nothing was thrown. It is not fatal, so the state of the disk is still
        // checked afterwards.
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_EQ(thrown.code().value(), error);
        EXPECT_EQ(thrown.path1(), source);
        EXPECT_TRUE(std::string(thrown.what()).starts_with("filesystem error: " + step + ": ")) << thrown.what();
    }
    if (failure != Failure::SourceVanished) {
        EXPECT_EQ(readFile(source), "stays");
    }
    // Counting catches an extra file left by the failed move, and reading catches a changed one.
    // In the FolderMissing case this is not the target folder, and it must stay empty.
    int entries = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        ++entries;
        EXPECT_EQ(readFile(entry.path()), "taken") << entry.path();
    }
    EXPECT_EQ(entries, taken);
}

INSTANTIATE_TEST_SUITE_P(Failures, FreeNameFailure,
                         testing::Values(FailureCase{Failure::SourceVanished, ENOENT, "cannot rename", 0},
                                         FailureCase{Failure::FreeNameTooLong, ENAMETOOLONG, "cannot rename", 1},
                                         FailureCase{Failure::FolderMissing, ENOENT, "cannot rename", 0},
                                         FailureCase{Failure::EveryNumberTaken, EEXIST, "cannot find a free name",
                                                     maxFreeNameNumber + 1}));

namespace {

// Where a move fails: a real obstacle on a local file system, or a bindfs mount that denies removal and rename.
enum class Obstacle { MissingFolder, LockedFile, LockedFolder, NoRemoval, NoRenameOrRemoval };
// What holds the file afterwards.
enum class Left { OldName, BothNames, OldNameAndEmptyFile };

// One move function, the obstacle put in its way, and the message and leftovers expected from it.
struct StepCase
{
    std::string label;
    MoveFunction move;
    Obstacle obstacle;
    // The step and its error, as the error line shows them.
    std::string message;
    Left left;
};

class FailedStep : public testing::TestWithParam<StepCase>
{
protected:
    TemporaryFolder temp;
};

// System error texts for EPERM and ENOENT, with the separator in front so that they can follow the
// name of a step directly.
const std::string denied = ": Operation not permitted";
const std::string noEntry = ": No such file or directory";

} // namespace

// Whatever step fails, the old name must still hold the whole file; row.left says what may exist
// at the destination besides.
TEST_P(FailedStep, IsNamedAndLeavesTheFileWhole)
{
    const StepCase &row = GetParam();
    // Stays empty for obstacles that need no mount. As a local it is destroyed before the
    // fixture's folder, over which it is mounted.
    std::optional<FuseMount> mount;
    if (row.obstacle == Obstacle::NoRemoval || row.obstacle == Obstacle::NoRenameOrRemoval) {
        std::vector<std::string> options = {"--delete-deny"};
        if (row.obstacle == Obstacle::NoRenameOrRemoval)
            options.push_back("--rename-deny");
        mount.emplace(FuseMount::Kind::Bindfs, temp.path(), options);
        ASSERT_TRUE(mount->isMounted()) << "bindfs refused the mount: " << mount->error();
    }
    // Paths must be built from here and not from temp: the denials apply only to operations that
    // go through the mount.
    const fs::path base = mount ? mount->dir() : temp.path();
    const fs::path source = base / "from" / "report.pdf";
    const fs::path destination = base / "to" / "report.pdf";
    fs::create_directories(source.parent_path());
    writeFile(source, "moving");
    if (row.obstacle != Obstacle::MissingFolder)
        fs::create_directory(destination.parent_path());
    // Set only after the source has been written, since an immutable file cannot be written and an
    // immutable folder takes no new entries. Locking "from" leaves "to" usable, which is how
    // LinkFromLockedFolder gets as far as making the link before removal fails.
    std::optional<ImmutableFlag> lock;
    if (row.obstacle == Obstacle::LockedFile || row.obstacle == Obstacle::LockedFolder) {
        lock.emplace(row.obstacle == Obstacle::LockedFile ? source : source.parent_path());
        ASSERT_TRUE(lock->isSet()) << "the immutable attribute cannot be set here";
    }

    try {
        row.move(source.string(), destination.string());
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        // Compares the whole text, so it depends on the standard library's layout for what() and
        // on untranslated system messages.
        EXPECT_EQ(std::string(thrown.what()),
                  "filesystem error: " + row.message + " [" + source.string() + "] [" + destination.string() + "]");
    }
    // Ends the lock before the checks and the clean-up, whether or not the move threw. On an empty
    // optional this does nothing.
    lock.reset();

    EXPECT_EQ(readFile(source), "moving");
    switch (row.left) {
    case Left::OldName:
        EXPECT_FALSE(fs::exists(fs::symlink_status(destination)));
        break;
    case Left::BothNames:
        // True only if both names lead to the same file, so a copy with equal contents would fail.
        EXPECT_TRUE(fs::equivalent(source, destination));
        break;
    case Left::OldNameAndEmptyFile:
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination)));
        EXPECT_EQ(fs::file_size(destination), 0U);
        break;
    }
}

// Where removal alone is denied, the link method cannot take back its new name, so both remain.
// The placeholder method is stuck only when rename is denied too, which leaves its empty file
// behind.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStep,
    testing::Values(
        StepCase{"RenameIntoMissingFolder", &renameNoReplace, Obstacle::MissingFolder, "cannot rename" + noEntry,
                 Left::OldName},
        StepCase{"LinkIntoMissingFolder", &moveByLink, Obstacle::MissingFolder, "cannot link" + noEntry, Left::OldName},
        StepCase{"PlaceholderInMissingFolder", &moveByPlaceholder, Obstacle::MissingFolder,
                 "cannot create the new name" + noEntry, Left::OldName},
        StepCase{"RenameOfLockedFile", &renameNoReplace, Obstacle::LockedFile, "cannot rename" + denied, Left::OldName},
        // The link is made, the old name cannot go, so the new one goes again.
        StepCase{"LinkFromLockedFolder", &moveByLink, Obstacle::LockedFolder, "cannot remove the old name" + denied,
                 Left::OldName},
        StepCase{"PlaceholderForLockedFile", &moveByPlaceholder, Obstacle::LockedFile, "cannot rename" + denied,
                 Left::OldName},
        StepCase{"LinkWhereNothingMayGo", &moveByLink, Obstacle::NoRemoval,
                 "cannot remove the old name, so the file now has both names" + denied, Left::BothNames},
        StepCase{"PlaceholderWhereNothingMayGoOrMove", &moveByPlaceholder, Obstacle::NoRenameOrRemoval,
                 "cannot rename, and the empty file made for it stays" + denied, Left::OldNameAndEmptyFile}),
    [](const testing::TestParamInfo<StepCase> &row) { return row.param.label; });
