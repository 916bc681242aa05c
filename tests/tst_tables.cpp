// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "asciicase.h"
#include "categories.h"
#include "expectedtables.h"
#include "tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The built-in data every decision of a run rests on: one wrong key files a user's files under "Uncategorized".

TEST(Tables, SwitchesStartOff)
{
    // No window exists in this process, so the switches are as the program starts.
    const std::map<std::string, bool> expected = {
        {"Documents", false},
        {"Images", false},
        {"Audios", false},
        {"Videos", false},
        {"Programming-Languages", false},
        {"System-Files", false},
        {"Plain-Files", false},
        {"Executables", false},
        {"Shortcuts", false},
    };
    EXPECT_EQ(FileCategory, expected);
}

class CategoryName : public testing::TestWithParam<std::pair<Category, const char *>>
{
};

TEST_P(CategoryName, IsTheFolderAndSwitchName)
{
    const auto &[category, name] = GetParam();
    EXPECT_EQ(nameOf(category), name);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCategory, CategoryName,
    testing::Values(std::pair{Category::Documents, "Documents"}, std::pair{Category::Images, "Images"},
                    std::pair{Category::Audios, "Audios"}, std::pair{Category::Videos, "Videos"},
                    std::pair{Category::ProgrammingLanguages, "Programming-Languages"},
                    std::pair{Category::SystemFiles, "System-Files"}, std::pair{Category::PlainFiles, "Plain-Files"},
                    std::pair{Category::Executables, "Executables"}, std::pair{Category::Shortcuts, "Shortcuts"}));

TEST(Tables, FolderNamesWithoutExtension)
{
    EXPECT_EQ(PLAIN_FILES, "Plain-Files");
    EXPECT_EQ(UNCATEGORIZED, "Uncategorized");
}

// Every key with its category, exactly the 384 of the table: none missing, none more, none elsewhere.
TEST(Tables, EveryExtensionInItsCategory)
{
    std::set<std::string> listed;
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        const std::vector<std::string> extensions = extensionsOf(category);
        ASSERT_EQ(extensions.size(), category.count) << "the test's own list of " << category.name;
        for (const std::string &extension : extensions) {
            ASSERT_TRUE(listed.insert(extension).second) << "the test lists " << extension << " twice";
            const auto found = CATEGORIES.find(extension);
            if (found == CATEGORIES.end())
                ADD_FAILURE() << extension << " is missing; it belongs to " << category.name;
            else
                EXPECT_EQ(found->second, category.name) << extension;
        }
        EXPECT_EQ(std::count_if(CATEGORIES.begin(), CATEGORIES.end(),
                                [&](const auto &entry) { return entry.second == category.name; }),
                  category.count)
            << category.name;
    }
    EXPECT_EQ(listed.size(), 384U);
    EXPECT_EQ(CATEGORIES.size(), 384U);
    for (const auto &[extension, category] : CATEGORIES)
        EXPECT_TRUE(listed.contains(extension)) << extension << " -> " << category << " is no key of the table";
}

class Mapping : public testing::TestWithParam<std::pair<const char *, const char *>>
{
};

TEST_P(Mapping, KeyHasItsCategory)
{
    const auto &[extension, category] = GetParam();
    const auto found = CATEGORIES.find(extension);
    ASSERT_NE(found, CATEGORIES.end()) << extension;
    EXPECT_EQ(found->second, category) << extension;
}

// Named twice in the built-in list; the first category stays.
INSTANTIATE_TEST_SUITE_P(NamedTwice, Mapping,
                         testing::Values(std::pair{".ts", "Videos"}, std::pair{".mov", "Videos"},
                                         std::pair{".wmv", "Videos"}, std::pair{".vid", "Videos"},
                                         std::pair{".mjp", "Videos"}, std::pair{".ifv", "Videos"}));

// Signs and capitals kept as written.
INSTANTIATE_TEST_SUITE_P(SignsAndCapitals, Mapping,
                         testing::Values(std::pair{".dtcp-ip", "Videos"}, std::pair{".doink-gs", "Videos"},
                                         std::pair{".dvr-ms", "Videos"}, std::pair{".m-jpeg", "Videos"},
                                         std::pair{".3gp_128x96", "Videos"}, std::pair{".rec_part0", "Videos"},
                                         std::pair{".rec_part1", "Videos"}, std::pair{".mp4;v=1", "Videos"},
                                         std::pair{".ratDVD", "Videos"}, std::pair{".mkv3D", "Videos"}));

// Mappings a reader might not expect.
INSTANTIATE_TEST_SUITE_P(Unexpected, Mapping,
                         testing::Values(std::pair{".torrent", "Documents"}, std::pair{".live", "Images"},
                                         std::pair{".anydesk", "Videos"}, std::pair{".scr", "Videos"},
                                         std::pair{".dat", "Videos"}, std::pair{".ps", "Videos"},
                                         std::pair{".sol", "Videos"}, std::pair{".dir", "Videos"},
                                         std::pair{".json", "Programming-Languages"},
                                         std::pair{".xml", "Programming-Languages"},
                                         std::pair{".yaml", "Programming-Languages"}, std::pair{".zip", "System-Files"},
                                         std::pair{".tar", "System-Files"}, std::pair{".apk", "System-Files"},
                                         std::pair{".deb", "System-Files"}));

// One of every category, first and last of the longest.
INSTANTIATE_TEST_SUITE_P(EveryCategory, Mapping,
                         testing::Values(std::pair{".pdf", "Documents"}, std::pair{".txt", "Documents"},
                                         std::pair{".avif", "Images"}, std::pair{".m4a", "Audios"},
                                         std::pair{".mp4", "Videos"}, std::pair{".k3g", "Videos"},
                                         std::pair{".cmd", "Executables"}, std::pair{".lnk", "Shortcuts"},
                                         std::pair{".scss", "Programming-Languages"},
                                         std::pair{".c", "Programming-Languages"}));

TEST(Tables, NotKeys)
{
    for (const char *text :
         {"", ".", ".PDF", "pdf", ".ratdvd", ".mkv3d", ".ini", ".bashrc", ".ssh", ".profile", ".gz", ".mp4;v=2"})
        EXPECT_FALSE(CATEGORIES.contains(text)) << '"' << text << '"';
}

TEST(Tables, KeyShape)
{
    for (const auto &[extension, category] : CATEGORIES) {
        EXPECT_TRUE(extension.size() >= 2 && extension.front() == '.') << extension;
        EXPECT_EQ(extension.find('.', 1), std::string::npos) << extension;
        // Files without an extension have a switch but no key.
        EXPECT_NE(category, "Plain-Files") << extension;
    }
}

TEST(Tables, SkipLists)
{
    const std::vector<std::string> critical = {
        ".bashrc", ".bash_profile", ".profile", ".bash_logout", ".bash_history", ".ssh", ".sudo_as_admin_successful"};
    EXPECT_EQ(CRITICAL_FILES, critical);
    EXPECT_EQ(EXCEPTIONS, std::vector<std::string>{".ini"});
    for (const std::string &extension : critical)
        EXPECT_FALSE(CATEGORIES.contains(extension)) << extension;
}

TEST(Tables, LookupIgnoresLetterCase)
{
    const std::vector<std::pair<const char *, const char *>> cases = {
        {".pdf", "Documents"},
        {".PDF", "Documents"},
        {".JPeG", "Images"},
        // A key with capitals, as written, in lower and in upper case.
        {".ratDVD", "Videos"},
        {".ratdvd", "Videos"},
        {".MKV3D", "Videos"},
        {".MP4;V=1", "Videos"},
        {".GZ", "none"},
        {"", "none"},
        {".", "none"},
        {".pd\xc3\xa9", "none"},
        // Only ASCII letters fold: the Kelvin sign is not a K.
        {".\xe2\x84\xaak", "none"},
        // The first and last letters fold; the bytes beside them do not, even where a key holds one.
        {".AVI", "Videos"},
        {".ZIP", "System-Files"},
        {".3GP_128X96", "Videos"},
        {".3gp\x7f"
         "128x96",
         "none"},
    };
    for (const auto &[extension, category] : cases) {
        const std::string *found = categoryOf(extension);
        EXPECT_EQ(found ? *found : "none", category) << '"' << extension << '"';
    }
}

// The one letter case of the rules, which the file URI's scheme and host use too: ASCII letters alone, whatever the
// user's locale, and never the bytes of a UTF-8 sequence, whose lead and continuation bytes differ by 0x20 as well.
TEST(Tables, OnlyAsciiLettersFold)
{
    const std::vector<std::tuple<const char *, const char *, bool>> cases = {
        {"localhost", "LocalHost", true},
        {"AZ", "az", true},
        {"file:", "FILE:", true},
        {"@", "`", false},
        {"[", "{", false},
        {"_", "\x7f", false},
        {"\xc3\x89", "\xc3\xa9", false},
        {"\xc9", "\xe9", false},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"", "", true},
    };
    for (const auto &[a, b, equal] : cases) {
        EXPECT_EQ(equalsIgnoringAsciiCase(a, b), equal) << '"' << a << "\" \"" << b << '"';
        EXPECT_EQ(equalsIgnoringAsciiCase(b, a), equal) << '"' << b << "\" \"" << a << '"';
    }
    EXPECT_EQ(asciiUpper('a'), 'A');
    EXPECT_EQ(asciiUpper('z'), 'Z');
    EXPECT_EQ(asciiUpper('{'), '{');
    EXPECT_EQ(asciiUpper('\xe9'), '\xe9');
}
