// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetests.h"
#include "tables.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

// What a run decides from a file's name and the category switches.

namespace {

void setAllSwitches(bool value)
{
    for (auto &[category, exclude] : FileCategory)
        exclude = value;
}

struct Name
{
    std::string_view name;
    std::string_view extension;
    bool hidden;
    bool critical;
    bool exception;
    bool plain;
    // The switch that holds the file back; empty when none does.
    std::string_view heldBackBy;
    std::string_view categoryPath;
};

void PrintTo(const Name &row, std::ostream *out)
{
    *out << '"' << row.name << '"';
}

class NameTests : public testing::TestWithParam<Name>
{
};

constexpr std::string_view none;

} // namespace

TEST_P(NameTests, DecideWhetherAndWhereItMoves)
{
    const Name &row = GetParam();
    EXPECT_EQ(filetests::extensionOf(row.name), row.extension);
    EXPECT_EQ(filetests::isPlain(row.name), row.plain);
    if (!row.name.starts_with('/')) {
        EXPECT_EQ(filetests::isHidden(row.name), row.hidden);
        EXPECT_EQ(filetests::isCritical(row.name), row.critical);
        EXPECT_EQ(filetests::isException(row.name), row.exception);
    }
    EXPECT_EQ(filetests::categoryPath(row.name), row.categoryPath);
    for (const bool value : {false, true}) {
        setAllSwitches(value);
        EXPECT_EQ(filetests::isExcluded(row.name), value && !row.heldBackBy.empty()) << "all switches " << value;
    }
    for (auto &[candidate, exclude] : FileCategory) {
        setAllSwitches(false);
        exclude = true;
        EXPECT_EQ(filetests::isExcluded(row.name), candidate == row.heldBackBy) << "only " << candidate << " on";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, NameTests, testing::Values(
    //   name            extension   hidden critical exception plain  held back by              category path
    Name{"report.pdf",    ".pdf",     false, false, false, false, "Documents",             "Documents/Pdf"},
    Name{"REPORT.PDF",    ".PDF",     false, false, false, false, "Documents",             "Documents/Pdf"},
    Name{"Holiday.JPeG",  ".JPeG",    false, false, false, false, "Images",                "Images/Jpeg"},
    Name{"main.cpp",      ".cpp",     false, false, false, false, "Programming-Languages", "Programming-Languages/Cpp"},
    Name{"clip.264",      ".264",     false, false, false, false, "Videos",                "Videos/264"},
    Name{"clip.mp4;v=1",  ".mp4;v=1", false, false, false, false, "Videos",                "Videos/Mp4;v=1"},
    Name{"backup.tar",    ".tar",     false, false, false, false, "System-Files",          "System-Files/Tar"},
    Name{"backup.ZIP",    ".ZIP",     false, false, false, false, "System-Files",          "System-Files/Zip"},
    Name{"clip.avi",      ".avi",     false, false, false, false, "Videos",                "Videos/Avi"},
    Name{"backup.tar.gz", ".gz",      false, false, false, false, none,                    "Uncategorized"},
    Name{"Makefile",      "",         false, false, false, true,  none,                   "Plain-Files"},
    Name{"notes.",        ".",        false, false, false, false, none,                    "Uncategorized"},
    Name{"a..b",          ".b",       false, false, false, false, none,                    "Uncategorized"},
    Name{".bashrc",       "",         true,  false, false, true,  none,                   "Plain-Files"},
    Name{"..bashrc",      ".bashrc",  true,  true,  false, false, none,                    "Uncategorized"},
    Name{"old.bashrc",    ".bashrc",  false, true,  false, false, none,                    "Uncategorized"},
    Name{"work.profile",  ".profile", false, true,  false, false, none,                    "Uncategorized"},
    Name{"id.ssh",        ".ssh",     false, true,  false, false, none,                    "Uncategorized"},
    Name{"id.SSH",        ".SSH",     false, false, false, false, none,                    "Uncategorized"},
    Name{".ssh",          "",         true,  false, false, true,  none,                   "Plain-Files"},
    Name{"desktop.ini",   ".ini",     false, false, true,  false, none,                    "Uncategorized"},
    Name{"DESKTOP.INI",   ".INI",     false, false, false, false, none,                    "Uncategorized"},
    Name{".ini",          "",         true,  false, false, true,  none,                   "Plain-Files"},
    Name{".config.json",  ".json",    true,  false, false, false, "Programming-Languages", "Programming-Languages/Json"},
    Name{"...",           ".",        true,  false, false, false, none,                    "Uncategorized"},
    Name{"movie.ratDVD",  ".ratDVD",  false, false, false, false, "Videos",                "Videos/Ratdvd"},
    Name{"movie.RATDVD",  ".RATDVD",  false, false, false, false, "Videos",                "Videos/Ratdvd"},
    Name{"movie.ratdvd",  ".ratdvd",  false, false, false, false, "Videos",                "Videos/Ratdvd"},
    Name{"film.MKV3D",    ".MKV3D",   false, false, false, false, "Videos",                "Videos/Mkv3d"},
    Name{"",              "",         false, false, false, true,  none,                   "Plain-Files"},
    Name{".",             "",         true,  false, false, true,  none,                   "Plain-Files"},
    Name{"..",            "",         true,  false, false, true,  none,                   "Plain-Files"},
    Name{"caf\xc3\xa9.PDF", ".PDF",   false, false, false, false, "Documents",             "Documents/Pdf"},
    Name{"photo.jp\xc3\xa9", ".jp\xc3\xa9", false, false, false, false, none,                    "Uncategorized"},
    // A stem that is not UTF-8.
    Name{"caf\xe9.txt",   ".txt",     false, false, false, false, "Documents",             "Documents/Txt"},
    // Full paths: only the last component counts.
    Name{"/home/u/dir.d/Makefile", "", false, false, false, true,  none,                   "Plain-Files"},
    Name{"/home/u/dir.d/notes.md", ".md", false, false, false, false, "Documents",             "Documents/Md"}));
// clang-format on

// A file is held back by the switch of its own category and by no other.
TEST(FileTests, ExclusionFollowsOneSwitch)
{
    const std::pair<const char *, const char *> files[] = {
        {"report.pdf", "Documents"},
        {"REPORT.PDF", "Documents"},
        {"IMG_0001.JPG", "Images"},
        {"movie.ratDVD", "Videos"},
        {"movie.RATDVD", "Videos"},
        {"Setup.EXE", "Executables"},
        {"main.cpp", "Programming-Languages"},
    };
    for (const auto &[name, category] : files) {
        const std::string own(category);
        for (auto &[candidate, exclude] : FileCategory) {
            setAllSwitches(false);
            exclude = true;
            EXPECT_EQ(filetests::isExcluded(name), candidate == own) << name << " with only " << candidate << " on";
        }
        setAllSwitches(true);
        FileCategory[own] = false;
        EXPECT_FALSE(filetests::isExcluded(name)) << name << " with all but " << own << " on";
    }
}
