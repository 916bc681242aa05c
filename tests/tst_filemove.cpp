#include "files.h"
#include "sorting/freename.h"
#include "sorting/renamenoreplace.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Moving one file: never onto anything that is already there, whatever it is.

namespace fs = std::filesystem;

namespace {

using MoveFunction = std::error_code (*)(const std::string &, const std::string &);

enum class AtDestination { Nothing, File, DanglingLink, LinkToFile, Folder };

struct NoReplaceCase
{
    std::string label;
    MoveFunction move;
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
    for (const auto &[move, moveName] : {std::pair{&renameNoReplace, "Rename"}, std::pair{&moveByLink, "Link"}}) {
        for (const auto &[at, place] :
             {std::pair{AtDestination::Nothing, "FreeName"}, std::pair{AtDestination::File, "FileThere"},
              std::pair{AtDestination::DanglingLink, "DanglingLinkThere"},
              std::pair{AtDestination::LinkToFile, "LinkToFileThere"}, std::pair{AtDestination::Folder, "FolderThere"}})
            cases.push_back({std::string(moveName) + '_' + place, move, at});
    }
    return cases;
}

} // namespace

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
    const fs::file_status before = fs::symlink_status(destination);

    const std::error_code error = move(source.string(), destination.string());

    if (atDestination == AtDestination::Nothing) {
        ASSERT_FALSE(error) << error.message();
        EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
        EXPECT_EQ(readFile(destination), "moving");
        return;
    }
    EXPECT_EQ(error, std::make_error_code(std::errc::file_exists));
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

    const std::string moved = moveToFreeName(source.string(), folder.string());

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

enum class Failure { SourceVanished, FreeNameTooLong, FolderMissing };

struct FailureCase
{
    Failure failure;
    int error;
};

class FreeNameFailure : public testing::TestWithParam<FailureCase>
{
protected:
    TemporaryFolder temp;
};

} // namespace

TEST_P(FreeNameFailure, ReportsAndLeavesTheFile)
{
    const auto [failure, error] = GetParam();
    const fs::path folder = temp.path() / "Documents" / "Txt";
    fs::create_directories(folder);
    // The longest name a folder can hold: the numbered one is one byte too long.
    const std::string name = failure == Failure::FreeNameTooLong ? std::string(251, 'n') + ".txt" : "notes.txt";
    const fs::path source = temp.path() / name;
    if (failure != Failure::SourceVanished)
        writeFile(source, "stays");
    if (failure == Failure::FreeNameTooLong)
        writeFile(folder / name, "taken");
    const fs::path target = failure == Failure::FolderMissing ? temp.path() / "Missing" : folder;

    try {
        moveToFreeName(source.string(), target.string());
        ADD_FAILURE() << "the move did not report its failure";
    } catch (const fs::filesystem_error &thrown) {
        EXPECT_EQ(thrown.code().value(), error);
        EXPECT_EQ(thrown.path1(), source);
    }
    if (failure != Failure::SourceVanished) {
        EXPECT_EQ(readFile(source), "stays");
    }
    const auto entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(entries, failure == Failure::FreeNameTooLong ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, FreeNameFailure,
                         testing::Values(FailureCase{Failure::SourceVanished, ENOENT},
                                         FailureCase{Failure::FreeNameTooLong, ENAMETOOLONG},
                                         FailureCase{Failure::FolderMissing, ENOENT}));
