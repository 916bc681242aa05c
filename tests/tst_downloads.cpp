// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "downloads.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Which files of a folder a browser or download tool is still writing, known from the folder's names alone.

namespace {

struct InProgressCase
{
    std::vector<std::string> folder;
    std::string name;
    bool inProgress;
};

void PrintTo(const InProgressCase &row, std::ostream *out)
{
    *out << '"' << row.name << "\" among " << row.folder.size() << " names";
}

class DownloadsInProgress : public testing::TestWithParam<InProgressCase>
{
};

} // namespace

TEST_P(DownloadsInProgress, AreToldByName)
{
    const InProgressCase &row = GetParam();
    downloads::InProgress inProgress;
    for (const std::string &name : row.folder)
        inProgress.note(name);
    EXPECT_EQ(inProgress.contains(row.name), row.inProgress);
}

INSTANTIATE_TEST_SUITE_P(
    TemporaryNames, DownloadsInProgress,
    testing::Values(InProgressCase{{}, "big.iso.part", true}, InProgressCase{{}, "report.partial", true},
                    InProgressCase{{}, "setup.exe.crdownload", true}, InProgressCase{{}, "page.download", true},
                    InProgressCase{{}, "a.opdownload", true}, InProgressCase{{}, "film.mkv.!qB", true},
                    InProgressCase{{}, "film.mkv.!ut", true}, InProgressCase{{}, "x.iso.aria2", true},
                    InProgressCase{{}, "upload.zip.filepart", true},
                    // Exact, case included, and only as the last extension.
                    InProgressCase{{}, "big.iso.PART", false}, InProgressCase{{}, "setup.CRDOWNLOAD", false},
                    InProgressCase{{}, "film.mkv.!QB", false}, InProgressCase{{}, "big.part.iso", false},
                    InProgressCase{{}, "report.parts", false}, InProgressCase{{}, "part", false},
                    // A name whose only period is its first has no extension.
                    InProgressCase{{}, ".part", false}));

INSTANTIATE_TEST_SUITE_P(
    Companions, DownloadsInProgress,
    testing::Values(
        // The empty file a browser keeps beside its .part, and the file an .aria2 control file names.
        InProgressCase{{"big.iso", "big.iso.part"}, "big.iso", true},
        InProgressCase{{"x.iso.aria2", "x.iso"}, "x.iso", true},
        InProgressCase{{"/home/u/Downloads/big.iso.part"}, "big.iso", true},
        InProgressCase{{"notes.part"}, "notes", true},
        // Only those two hold another file back, by its exact name.
        InProgressCase{{"setup.exe.crdownload"}, "setup.exe", false},
        InProgressCase{{"big.iso.part"}, "big.ISO", false}, InProgressCase{{"big.iso.PART"}, "big.iso", false},
        InProgressCase{{"big.iso.part"}, "big", false}, InProgressCase{{"big.iso.part"}, "other.iso", false}));
