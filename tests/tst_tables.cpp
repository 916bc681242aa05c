#include "classification/categories.h"
#include "classification/tables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The built-in data every decision of a run rests on: one wrong key files a user's files under "Uncategorized".

namespace {

std::string name(Category category)
{
    return std::string(nameOf(category));
}

} // namespace

TEST(Tables, SwitchesStartOff)
{
    // No window exists in this process, so the switches are as the program starts.
    EXPECT_EQ(FileCategory.size(), CATEGORY_BOXES.size());
    for (const CategoryBox &entry : CATEGORY_BOXES) {
        const auto found = FileCategory.find(std::string(entry.category));
        ASSERT_NE(found, FileCategory.end()) << entry.category;
        EXPECT_FALSE(found->second) << entry.category;
    }
}

TEST(Tables, CategorySizes)
{
    const std::vector<std::pair<Category, long>> sizes = {
        {Category::Documents, 22},
        {Category::Images, 10},
        {Category::Audios, 10},
        {Category::Videos, 305},
        {Category::Executables, 3},
        {Category::Shortcuts, 1},
        {Category::ProgrammingLanguages, 29},
        {Category::SystemFiles, 4},
        // Files without an extension have a switch but no key.
        {Category::PlainFiles, 0},
    };
    EXPECT_EQ(CATEGORIES.size(), 384U);
    for (const auto &[category, count] : sizes) {
        const std::string wanted = name(category);
        EXPECT_EQ(std::count_if(CATEGORIES.begin(), CATEGORIES.end(),
                                [&](const auto &entry) { return entry.second == wanted; }),
                  count)
            << wanted;
    }
}

class Mapping : public testing::TestWithParam<std::pair<const char *, Category>>
{
};

TEST_P(Mapping, KeyHasItsCategory)
{
    const auto &[extension, category] = GetParam();
    const auto found = CATEGORIES.find(extension);
    ASSERT_NE(found, CATEGORIES.end()) << extension;
    EXPECT_EQ(found->second, name(category)) << extension;
}

// Named twice in the built-in list; the first category stays.
INSTANTIATE_TEST_SUITE_P(NamedTwice, Mapping,
                         testing::Values(std::pair{".ts", Category::Videos}, std::pair{".mov", Category::Videos},
                                         std::pair{".wmv", Category::Videos}, std::pair{".vid", Category::Videos},
                                         std::pair{".mjp", Category::Videos}, std::pair{".ifv", Category::Videos}));

// Signs and capitals kept as written.
INSTANTIATE_TEST_SUITE_P(
    SignsAndCapitals, Mapping,
    testing::Values(std::pair{".dtcp-ip", Category::Videos}, std::pair{".doink-gs", Category::Videos},
                    std::pair{".dvr-ms", Category::Videos}, std::pair{".m-jpeg", Category::Videos},
                    std::pair{".3gp_128x96", Category::Videos}, std::pair{".rec_part0", Category::Videos},
                    std::pair{".rec_part1", Category::Videos}, std::pair{".mp4;v=1", Category::Videos},
                    std::pair{".ratDVD", Category::Videos}, std::pair{".mkv3D", Category::Videos}));

// Mappings a reader might not expect.
INSTANTIATE_TEST_SUITE_P(
    Unexpected, Mapping,
    testing::Values(std::pair{".torrent", Category::Documents}, std::pair{".live", Category::Images},
                    std::pair{".anydesk", Category::Videos}, std::pair{".scr", Category::Videos},
                    std::pair{".dat", Category::Videos}, std::pair{".ps", Category::Videos},
                    std::pair{".sol", Category::Videos}, std::pair{".dir", Category::Videos},
                    std::pair{".json", Category::ProgrammingLanguages},
                    std::pair{".xml", Category::ProgrammingLanguages},
                    std::pair{".yaml", Category::ProgrammingLanguages}, std::pair{".zip", Category::SystemFiles},
                    std::pair{".tar", Category::SystemFiles}, std::pair{".apk", Category::SystemFiles},
                    std::pair{".deb", Category::SystemFiles}));

// One of every category, first and last of the longest.
INSTANTIATE_TEST_SUITE_P(EveryCategory, Mapping,
                         testing::Values(std::pair{".pdf", Category::Documents}, std::pair{".txt", Category::Documents},
                                         std::pair{".avif", Category::Images}, std::pair{".m4a", Category::Audios},
                                         std::pair{".mp4", Category::Videos}, std::pair{".k3g", Category::Videos},
                                         std::pair{".cmd", Category::Executables},
                                         std::pair{".lnk", Category::Shortcuts},
                                         std::pair{".scss", Category::ProgrammingLanguages},
                                         std::pair{".c", Category::ProgrammingLanguages}));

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
        EXPECT_TRUE(FileCategory.contains(category)) << extension << " -> " << category;
        EXPECT_NE(category, PLAIN_FILES) << extension;
    }
}

TEST(Tables, SkipLists)
{
    const std::vector<std::string> critical = {
        ".bashrc", ".bash_profile", ".profile", ".bash_logout", ".bash_history", ".ssh", ".sudo_as_admin_successful"};
    EXPECT_EQ(CRITICAL_FILES, critical);
    EXPECT_EQ(EXCEPTIONS, std::vector<std::string>{".ini"});
    for (const std::string &extension : CRITICAL_FILES)
        EXPECT_FALSE(CATEGORIES.contains(extension)) << extension;
}

TEST(Tables, BoxesNameEveryCategoryOnce)
{
    for (const CategoryBox &entry : CATEGORY_BOXES) {
        EXPECT_EQ(categoryOfBox(entry.box), entry.category) << entry.box;
        EXPECT_EQ(std::count_if(CATEGORY_BOXES.begin(), CATEGORY_BOXES.end(),
                                [&](const CategoryBox &other) { return other.category == entry.category; }),
                  1)
            << entry.category;
    }
    EXPECT_EQ(categoryOfBox("All"), std::string_view());
    EXPECT_EQ(PLAIN_FILES, name(Category::PlainFiles));
}

TEST(Tables, LookupIgnoresLetterCase)
{
    const std::vector<std::pair<const char *, std::optional<Category>>> cases = {
        {".pdf", Category::Documents},
        {".PDF", Category::Documents},
        {".JPeG", Category::Images},
        // A key with capitals, as written, in lower and in upper case.
        {".ratDVD", Category::Videos},
        {".ratdvd", Category::Videos},
        {".MKV3D", Category::Videos},
        {".MP4;V=1", Category::Videos},
        {".GZ", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {".pd\xc3\xa9", std::nullopt},
        // Only ASCII letters fold: the Kelvin sign is not a K.
        {".\xe2\x84\xaak", std::nullopt},
    };
    for (const auto &[extension, category] : cases) {
        const std::string *found = categoryOf(extension);
        EXPECT_EQ(found ? *found : "none", category ? name(*category) : "none") << '"' << extension << '"';
    }
}
