// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "destinationfolders.h"
#include "expectedtables.h"
#include "files.h"
#include "freename.h"
#include "noreplacemove.h"
#include "openfolder.h"
#include "realfs.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The folders a run moves files into: made inside the chosen folder, used only while they are the run's own to use,
// and given up again when they stay empty.

namespace fs = std::filesystem;

namespace {

constexpr uid_t victim = 54320;
constexpr uid_t attacker = 54321;

// Moves name from the chosen folder into the folder at categoryPath as a run does: the folder first, then the move
// to a free name. The file's new path, or what stopped it.
std::string sortInto(DestinationFolders &folders, const OpenFolder &chosen, const std::string &name,
                     const std::string &categoryPath)
{
    NoReplaceMove mover;
    try {
        const OpenFolder &to = folders.folder(categoryPath);
        return to.pathOf(moveToFreeName(mover, chosen, name, to).newName);
    } catch (const std::exception &error) {
        return error.what();
    }
}

std::string refusal(const std::string &step, const std::string &reason, const fs::path &folder)
{
    return "filesystem error: " + step + ": " + reason + " [" + folder.string() + "]";
}

void giveTo(const fs::path &path, uid_t owner)
{
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
}

std::vector<std::string> namesIn(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A lower soft limit of open files while it lives, as `ulimit -n` sets it.
class OpenFilesLimit
{
public:
    explicit OpenFilesLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = limit;
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFilesLimit() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    OpenFilesLimit(const OpenFilesLimit &) = delete;
    OpenFilesLimit &operator=(const OpenFilesLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_before = {};
    bool m_set = false;
};

// Another user for the file system's permission checks while it lives, on this thread: root's permissions bind
// root only so.
class FileSystemUser
{
public:
    explicit FileSystemUser(uid_t user) : m_before(uid_t(::setfsuid(user))) {}
    ~FileSystemUser() { ::setfsuid(m_before); }
    FileSystemUser(const FileSystemUser &) = delete;
    FileSystemUser &operator=(const FileSystemUser &) = delete;

private:
    uid_t m_before;
};

// The permissions that new files and folders do not get, while it lives.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_before;
};

// The folder an extension's files go to, as a user reads it: the category, then the extension in lower case with a
// capital first letter.
std::string folderOf(std::string_view category, const std::string &extension)
{
    std::string folder = extension.substr(1);
    for (char &c : folder)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (folder.front() >= 'a' && folder.front() <= 'z')
        folder.front() = static_cast<char>(folder.front() - 'a' + 'A');
    return std::string(category) + '/' + folder;
}

struct ExtensionFile
{
    std::string name;
    std::string folder;
};

// One file of every extension the program knows, named by its number, prefix before the number.
std::vector<ExtensionFile> oneFileOfEachExtension(const std::string &prefix)
{
    std::vector<ExtensionFile> files;
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
        for (const std::string &extension : extensionsOf(category))
            files.push_back({prefix + std::to_string(files.size()) + extension, folderOf(category.name, extension)});
    }
    return files;
}

} // namespace

// A shared folder such as a shared Downloads, where another user made a category or extension folder beforehand:
// its owner could rename it, files and all, into a folder of his own outside the moment files arrive.
struct OwnerCase
{
    std::string label;
    mode_t chosenMode;
    uid_t chosenOwner;
    // The pre-existing folder and its owner: the user running the program (root), the chosen folder's owner, or a
    // third user. The folders on its way belong to the chosen folder's owner.
    std::string folder;
    uid_t owner;
    bool used;
};

void PrintTo(const OwnerCase &row, std::ostream *out)
{
    *out << row.label;
}

class FolderOwner : public testing::TestWithParam<OwnerCase>
{
protected:
    TemporaryFolder temp;
};

TEST_P(FolderOwner, OfAThirdUserIsNotUsed)
{
    const auto &[label, chosenMode, chosenOwner, folder, owner, used] = GetParam();
    ASSERT_EQ(::geteuid(), 0U) << "the test gives folders to other users";
    const fs::path shared = temp.path() / "shared";
    fs::create_directories(shared / folder);
    ASSERT_EQ(::chmod(shared.c_str(), chosenMode), 0);
    for (const fs::path &path : {shared, shared / "Documents", shared / "Documents/Pdf"}) {
        if (fs::exists(path))
            giveTo(path, chosenOwner);
    }
    giveTo(shared / folder, owner);
    for (const char *name : {"report.pdf", "notes.pdf"}) {
        writeFile(shared / name, name);
        giveTo(shared / name, victim);
    }

    const OpenFolder chosen = OpenFolder::open(shared.string());
    DestinationFolders folders(chosen);
    const std::string report = sortInto(folders, chosen, "report.pdf", "Documents/Pdf");
    const std::string notes = sortInto(folders, chosen, "notes.pdf", "Documents/Pdf");

    if (used) {
        EXPECT_EQ(report, (shared / "Documents/Pdf/report.pdf").string());
        EXPECT_EQ(notes, (shared / "Documents/Pdf/notes.pdf").string());
        EXPECT_EQ(readFile(shared / "Documents/Pdf/report.pdf"), "report.pdf");
        return;
    }
    // Each file that stays has a line of its own that says why.
    const std::string why = refusal("cannot create directories",
                                    "A folder of another user stands where a folder must be", shared / "Documents/Pdf");
    EXPECT_EQ(report, why);
    EXPECT_EQ(notes, why);
    EXPECT_EQ(readFile(shared / "report.pdf"), "report.pdf");
    EXPECT_EQ(readFile(shared / "notes.pdf"), "notes.pdf");
    // Nothing is made in it either.
    EXPECT_TRUE(fs::is_empty(shared / folder));
}

INSTANTIATE_TEST_SUITE_P(
    SharedFolders, FolderOwner,
    testing::Values(OwnerCase{"ThirdUsersCategoryFolderInStickyFolder", 01777, victim, "Documents", attacker, false},
                    OwnerCase{"ThirdUsersExtensionFolderInStickyFolder", 01777, victim, "Documents/Pdf", attacker,
                              false},
                    OwnerCase{"ThirdUsersCategoryFolderInRootsStickyFolder", 01777, 0, "Documents", attacker, false},
                    OwnerCase{"ThirdUsersCategoryFolderInPlainFolder", 0755, victim, "Documents", attacker, false},
                    OwnerCase{"ThirdUsersExtensionFolderInPlainFolder", 0755, victim, "Documents/Pdf", attacker, false},
                    OwnerCase{"ChosenFolderOwnersFolder", 01777, victim, "Documents/Pdf", victim, true},
                    OwnerCase{"RunningUsersFolder", 01777, victim, "Documents/Pdf", 0, true}),
    [](const testing::TestParamInfo<OwnerCase> &row) { return row.param.label; });

// Root sorting another user's folder makes folders that user can tidy as if he had made them, on a share through
// FUSE (bindfs) too.
struct MadeOwnerCase
{
    std::string label;
    uid_t chosenOwner;
    gid_t chosenGroup;
    std::optional<FuseMount::Kind> kind = std::nullopt;
};

void PrintTo(const MadeOwnerCase &row, std::ostream *out)
{
    *out << row.label;
}

class MadeFolder : public testing::TestWithParam<MadeOwnerCase>
{
};

TEST_P(MadeFolder, BelongsToTheChosenFoldersOwner)
{
    const auto &[label, chosenOwner, chosenGroup, kind] = GetParam();
    ASSERT_EQ(::geteuid(), 0U) << "the test gives folders to other users";
    const TestFolder folder(kind);
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path home = folder.path() / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), chosenOwner, chosenGroup), 0);
    writeFile(home / "report.pdf", "report");

    const OpenFolder chosen = OpenFolder::open(home.string());
    DestinationFolders folders(chosen);
    ASSERT_EQ(sortInto(folders, chosen, "report.pdf", "Documents/Pdf"), (home / "Documents/Pdf/report.pdf").string());

    for (const fs::path &made : {home / "Documents", home / "Documents/Pdf"}) {
        struct stat status = {};
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, chosenOwner) << made;
        EXPECT_EQ(status.st_gid, chosenGroup) << made;
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, MadeFolder,
                         testing::Values(MadeOwnerCase{"InAnotherUsersFolder", victim, victim},
                                         MadeOwnerCase{"InAnotherUsersFolderOfASharedGroup", victim, 100},
                                         MadeOwnerCase{"InRootsOwnFolder", 0, 0},
                                         MadeOwnerCase{"InAnotherUsersFolderOnBindfs", victim, victim,
                                                       FuseMount::Kind::Bindfs}),
                         [](const testing::TestParamInfo<MadeOwnerCase> &row) { return row.param.label; });

// Root sorts a user's folder, and right after root makes a folder there, the user puts a folder of root's that lay in
// his folder in its place: root uses it, since it is root's own, but never gives it, or root's files in it, to him.
namespace {

// What another user does right after a folder of that name is made, once: the folder made goes aside, and another
// folder of the same folder takes its place.
struct Swap
{
    std::string name;
    std::string aside;
    std::string swappedIn;
};
std::optional<Swap> swapAfterMaking;

} // namespace

extern "C" int mkdirat(int folder, const char *path, mode_t mode)
{
    const int result = int(::syscall(SYS_mkdirat, folder, path, mode));
    if (result == 0 && swapAfterMaking && swapAfterMaking->name == path) {
        const Swap swap = *std::exchange(swapAfterMaking, std::nullopt);
        ::syscall(SYS_renameat2, folder, swap.name.c_str(), folder, swap.aside.c_str(), 0);
        ::syscall(SYS_renameat2, folder, swap.swappedIn.c_str(), folder, swap.name.c_str(), 0);
    }
    return result;
}

namespace {

class SwappedIn : public testing::TestWithParam<std::optional<FuseMount::Kind>>
{
};

} // namespace

TEST_P(SwappedIn, FolderOfRootsIsNotGivenAway)
{
    ASSERT_EQ(::geteuid(), 0U) << "the test gives folders to other users";
    const TestFolder folder(GetParam());
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path home = folder.path() / "home";
    fs::create_directories(home / "roots");
    writeFile(home / "roots" / "secret", "root's");
    giveTo(home, victim);
    writeFile(home / "report.pdf", "report");
    swapAfterMaking = Swap{"Documents", "aside", "roots"};

    const OpenFolder chosen = OpenFolder::open(home.string());
    DestinationFolders folders(chosen);
    const std::string moved = sortInto(folders, chosen, "report.pdf", "Documents/Pdf");
    const bool swapped = !swapAfterMaking;
    swapAfterMaking.reset();

    ASSERT_TRUE(swapped) << "Documents was never made";
    EXPECT_EQ(moved, (home / "Documents/Pdf/report.pdf").string());
    // The folder made in it is root's too: the user may not make one there himself.
    for (const fs::path &roots : {home / "Documents", home / "Documents/secret", home / "Documents/Pdf"}) {
        struct stat status = {};
        ASSERT_EQ(::lstat(roots.c_str(), &status), 0) << roots;
        EXPECT_EQ(status.st_uid, 0U) << roots;
    }
    EXPECT_EQ(readFile(home / "Documents/secret"), "root's");
}

INSTANTIATE_TEST_SUITE_P(Mounts, SwappedIn, testing::Values(std::nullopt, std::optional(FuseMount::Kind::Bindfs)),
                         [](const testing::TestParamInfo<std::optional<FuseMount::Kind>> &row) {
                             return row.param ? "Bindfs" : "Local";
                         });

// On a file system that ignores letter case, a folder already there in another case is the one used, and it is
// named as it stands, in the paths of the files moved into it too; where case counts it is another folder.
struct CaseCase
{
    std::string label;
    std::optional<FuseMount::Kind> kind;
    // The folders there before the run.
    std::vector<std::string> there;
    // The folder the files go to, as it stands.
    std::string used;
};

void PrintTo(const CaseCase &row, std::ostream *out)
{
    *out << row.label;
}

class FolderInOtherCase : public testing::TestWithParam<CaseCase>
{
};

TEST_P(FolderInOtherCase, IsNamedAsItStands)
{
    const CaseCase &row = GetParam();
    const TestFolder folder(row.kind);
    ASSERT_TRUE(folder.isReady()) << "cannot be mounted here: " << folder.error();
    const fs::path base = folder.path() / "Downloads";
    for (const std::string &there : row.there)
        fs::create_directories(base / there);
    writeFile(base / "song.mp3", "song");
    writeFile(base / "tune.mp3", "tune");

    const OpenFolder chosen = OpenFolder::open(base.string());
    DestinationFolders folders(chosen);
    EXPECT_EQ(sortInto(folders, chosen, "song.mp3", "Audios/Mp3"), (base / row.used / "song.mp3").string());
    EXPECT_EQ(folders.folder("Audios").path(), (base / fs::path(row.used).parent_path()).string());
    EXPECT_EQ(sortInto(folders, chosen, "tune.mp3", "Audios/Mp3"), (base / row.used / "tune.mp3").string());

    // No folder is made beside the one used.
    std::set<std::string> expected;
    for (const std::string &made : row.there) {
        for (fs::path path = made; !path.empty(); path = path.parent_path())
            expected.insert(path.string());
    }
    expected.insert({fs::path(row.used).parent_path().string(), row.used});
    std::set<std::string> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_directory())
            found.insert(entry.path().lexically_relative(base).string());
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(readFile(base / row.used / "song.mp3"), "song");
    EXPECT_EQ(readFile(base / row.used / "tune.mp3"), "tune");
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, FolderInOtherCase,
    testing::Values(CaseCase{"FusefatBoth", FuseMount::Kind::Vfat, {"audios/mp3"}, "audios/mp3"},
                    CaseCase{"ExfatBoth", FuseMount::Kind::Exfat, {"audios/mp3"}, "audios/mp3"},
                    CaseCase{"ExfatCategoryOnly", FuseMount::Kind::Exfat, {"AUDIOS"}, "AUDIOS/Mp3"},
                    CaseCase{"ExfatExtensionOnly", FuseMount::Kind::Exfat, {"Audios/mP3"}, "Audios/mP3"},
                    // Where case counts, another folder in another case is not the one asked for.
                    CaseCase{"LocalIsAnotherFolder", std::nullopt, {"audios/mp3"}, "Audios/Mp3"},
                    CaseCase{"LocalBesideOthersInOtherCase",
                             std::nullopt,
                             {"aUDIOS/mP3", "audios/mp3", "Audios/Mp3"},
                             "Audios/Mp3"},
                    CaseCase{"NtfsIsAnotherFolder", FuseMount::Kind::Ntfs, {"audios/mp3"}, "Audios/Mp3"}),
    [](const testing::TestParamInfo<CaseCase> &row) { return row.param.label; });

// Every extension the program knows, one folder each, under a limit of open files far below their number, with the
// rest of the program holding some of them: each file still moves, and each folder is opened again for a second file
// after all the others.
struct LimitCase
{
    std::string label;
    rlim_t limit;
    // Descriptors that the rest of the program holds meanwhile.
    int heldElsewhere;
};

void PrintTo(const LimitCase &row, std::ostream *out)
{
    *out << row.label;
}

// Descriptors held while it lives, as the rest of a program holds its own.
class HeldDescriptors
{
public:
    explicit HeldDescriptors(int count)
    {
        for (int fd; int(m_held.size()) < count && (fd = ::dup(STDERR_FILENO)) >= 0;)
            m_held.push_back(fd);
    }
    ~HeldDescriptors()
    {
        for (const int fd : m_held)
            ::close(fd);
    }
    HeldDescriptors(const HeldDescriptors &) = delete;
    HeldDescriptors &operator=(const HeldDescriptors &) = delete;

    int count() const { return int(m_held.size()); }

private:
    std::vector<int> m_held;
};

class OpenFiles : public testing::TestWithParam<LimitCase>
{
protected:
    TemporaryFolder temp;
};

TEST_P(OpenFiles, LimitDoesNotStopARunOfEveryExtension)
{
    const auto &[label, limit, heldElsewhere] = GetParam();
    const fs::path &base = temp.path();
    const std::vector<ExtensionFile> first = oneFileOfEachExtension("a");
    const std::vector<ExtensionFile> second = oneFileOfEachExtension("b");
    ASSERT_EQ(first.size(), 384U);
    for (const std::vector<ExtensionFile> &files : {first, second}) {
        for (const ExtensionFile &file : files)
            writeFile(base / file.name, file.name);
    }

    {
        const OpenFilesLimit lowered(limit);
        ASSERT_TRUE(lowered.isSet());
        const OpenFolder chosen = OpenFolder::open(base.string());
        DestinationFolders folders(chosen);
        const HeldDescriptors held(heldElsewhere);
        ASSERT_EQ(held.count(), heldElsewhere);
        for (const std::vector<ExtensionFile> &files : {first, second}) {
            for (const ExtensionFile &file : files)
                ASSERT_EQ(sortInto(folders, chosen, file.name, file.folder), (base / file.folder / file.name).string());
        }
    }

    for (const std::vector<ExtensionFile> &files : {first, second}) {
        for (const ExtensionFile &file : files)
            EXPECT_EQ(readFile(base / file.folder / file.name), file.name);
    }
    EXPECT_EQ(namesIn(base),
              (std::vector<std::string>{"Audios", "Documents", "Executables", "Images", "Programming-Languages",
                                        "Shortcuts", "System-Files", "Videos"}));
}

INSTANTIATE_TEST_SUITE_P(Limits, OpenFiles,
                         testing::Values(LimitCase{"Limit64", 64, 0}, LimitCase{"Limit200", 200, 0},
                                         LimitCase{"Limit395", 395, 0}, LimitCase{"Limit64MostHeldElsewhere", 64, 50}),
                         [](const testing::TestParamInfo<LimitCase> &row) { return row.param.label; });

// A folder the run made, whose opening then failed, is still the run's to remove, and the line names the step that
// failed. Made without any permission, it cannot be opened by a user other than root. (A full table of descriptors
// would fail it the same way, but the sanitizers need a descriptor or two of their own to report an error.)
TEST(MadeButNotOpened, IsReportedAndRemoved)
{
    TemporaryFolder temp;
    const fs::path &base = temp.path();
    giveTo(base, victim);
    writeFile(base / "report.pdf", "report");
    std::string outcome;
    {
        const OpenFolder chosen = OpenFolder::open(base.string());
        DestinationFolders folders(chosen);
        {
            const Umask noPermissions(0777);
            const FileSystemUser user(victim);
            outcome = sortInto(folders, chosen, "report.pdf", "Documents/Pdf");
        }
        folders.removeEmptyFolders();
    }
    EXPECT_EQ(outcome, refusal("cannot open the folder", "Permission denied", base / "Documents/Pdf"));
    EXPECT_EQ(readFile(base / "report.pdf"), "report");
    EXPECT_EQ(namesIn(base), std::vector<std::string>{"report.pdf"});
}

// A folder let go under a low limit and replaced meanwhile, by another folder or by a link: the files that come
// after go neither into the replacement nor through the link.
struct ReplacedCase
{
    std::string label;
    std::string folder;
    bool byLink;
    std::string step;
    std::string reason;
};

void PrintTo(const ReplacedCase &row, std::ostream *out)
{
    *out << row.label;
}

class ReplacedFolder : public testing::TestWithParam<ReplacedCase>
{
protected:
    TemporaryFolder temp;
};

TEST_P(ReplacedFolder, IsNotOpenedAgain)
{
    const auto &[label, replaced, byLink, step, reason] = GetParam();
    const fs::path base = temp.path() / "chosen";
    const fs::path outside = temp.path() / "outside";
    fs::create_directories(outside);
    fs::create_directory(base);
    const std::vector<ExtensionFile> others = oneFileOfEachExtension("other");
    for (const ExtensionFile &file : others)
        writeFile(base / file.name, file.name);
    writeFile(base / "report.pdf", "report");
    writeFile(base / "notes.pdf", "notes");

    const OpenFilesLimit limit(64);
    ASSERT_TRUE(limit.isSet());
    const OpenFolder chosen = OpenFolder::open(base.string());
    DestinationFolders folders(chosen);
    ASSERT_EQ(sortInto(folders, chosen, "report.pdf", "Documents/Pdf"), (base / "Documents/Pdf/report.pdf").string());
    for (const ExtensionFile &file : others)
        ASSERT_EQ(sortInto(folders, chosen, file.name, file.folder), (base / file.folder / file.name).string());

    fs::rename(base / replaced, outside / "taken");
    fs::create_directories(outside / "lure/Pdf");
    if (byLink) {
        fs::create_directory_symlink(replaced == "Documents" ? outside / "lure" : outside / "lure/Pdf",
                                     base / replaced);
    } else {
        fs::create_directories(base / "Documents/Pdf");
    }

    EXPECT_EQ(sortInto(folders, chosen, "notes.pdf", "Documents/Pdf"), refusal(step, reason, base / "Documents/Pdf"));
    EXPECT_EQ(readFile(base / "notes.pdf"), "notes");
    EXPECT_FALSE(fs::exists(base / "Documents/Pdf/notes.pdf"));
    EXPECT_FALSE(fs::exists(outside / "lure/Pdf/notes.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    LowLimit, ReplacedFolder,
    testing::Values(ReplacedCase{"ExtensionFolderByAFolder", "Documents/Pdf", false, "cannot open the folder",
                                 "The folder was replaced during the run"},
                    ReplacedCase{"CategoryFolderByAFolder", "Documents", false, "cannot open the folder",
                                 "The folder was replaced during the run"},
                    ReplacedCase{"ExtensionFolderByALink", "Documents/Pdf", true, "cannot create directories",
                                 "A symbolic link stands where a folder must be"},
                    ReplacedCase{"CategoryFolderByALink", "Documents", true, "cannot create directories",
                                 "A symbolic link stands where a folder must be"}),
    [](const testing::TestParamInfo<ReplacedCase> &row) { return row.param.label; });

// A folder that cannot be made says why in the file system's own words.
enum class Obstacle { ReadOnlyMount, Immutable, NoWritePermission, NoInodesLeft };

struct ObstacleCase
{
    std::string label;
    Obstacle obstacle;
    std::string reason;
};

void PrintTo(const ObstacleCase &row, std::ostream *out)
{
    *out << row.label;
}

class Unmakeable : public testing::TestWithParam<ObstacleCase>
{
protected:
    TemporaryFolder temp;
};

// A mount inside the test's own folder while it lives.
class Mount
{
public:
    Mount(const fs::path &at, const char *type, unsigned long flags, const char *options, const fs::path &source = {})
        : m_at(at)
    {
        m_mounted = ::mount(source.empty() ? type : source.c_str(), at.c_str(), type, flags, options) == 0;
    }
    ~Mount()
    {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    Mount(const Mount &) = delete;
    Mount &operator=(const Mount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Makes the bind mount read-only.
    bool remountReadOnly() const
    {
        return ::mount(nullptr, m_at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path m_at;
    bool m_mounted = false;
};

TEST_P(Unmakeable, FolderReportsItsOwnReason)
{
    const auto &[label, obstacle, reason] = GetParam();
    const fs::path base = temp.path() / "chosen";
    fs::create_directory(base);
    std::optional<Mount> mount;
    std::optional<ImmutableFlag> immutable;
    switch (obstacle) {
    case Obstacle::ReadOnlyMount:
        writeFile(base / "report.pdf", "report");
        mount.emplace(base, nullptr, MS_BIND, nullptr, base);
        ASSERT_TRUE(mount->isMounted());
        ASSERT_TRUE(mount->remountReadOnly());
        break;
    case Obstacle::Immutable:
        writeFile(base / "report.pdf", "report");
        immutable.emplace(base);
        ASSERT_TRUE(immutable->isSet());
        break;
    case Obstacle::NoWritePermission:
        writeFile(base / "report.pdf", "report");
        ASSERT_EQ(::chmod(base.c_str(), 0555), 0);
        break;
    case Obstacle::NoInodesLeft: {
        // The folder itself, the file and one filler take the three inodes.
        mount.emplace(base, "tmpfs", 0, "size=1m,nr_inodes=3");
        ASSERT_TRUE(mount->isMounted());
        writeFile(base / "report.pdf", "report");
        writeFile(base / "filler", "");
        std::error_code full;
        ASSERT_FALSE(fs::create_directory(base / "probe", full));
        break;
    }
    }

    const OpenFolder chosen = OpenFolder::open(base.string());
    std::string outcome;
    {
        DestinationFolders folders(chosen);
        const FileSystemUser user(obstacle == Obstacle::NoWritePermission ? victim : 0);
        outcome = sortInto(folders, chosen, "report.pdf", "Documents/Pdf");
    }

    EXPECT_EQ(outcome, refusal("cannot create directories", reason, base / "Documents/Pdf"));
    EXPECT_EQ(readFile(base / "report.pdf"), "report");
    EXPECT_FALSE(fs::exists(base / "Documents"));
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, Unmakeable,
    testing::Values(ObstacleCase{"ReadOnlyMount", Obstacle::ReadOnlyMount, "Read-only file system"},
                    ObstacleCase{"ImmutableFolder", Obstacle::Immutable, "Operation not permitted"},
                    ObstacleCase{"NoWritePermission", Obstacle::NoWritePermission, "Permission denied"},
                    ObstacleCase{"NoInodesLeft", Obstacle::NoInodesLeft, "No space left on device"}),
    [](const testing::TestParamInfo<ObstacleCase> &row) { return row.param.label; });
