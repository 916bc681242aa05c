// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "downloads.h"
#include "expectedtables.h"
#include "files.h"
#include "filetests.h"
#include "windowdriver.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int casesPerSeed = 40;

// Every regular file and link below a folder, by path relative to it; links are not followed.
struct Snapshot
{
    std::map<std::string, std::string> files; // path -> content
    std::map<std::string, std::string> links; // path -> link text
};

Snapshot snapshotOf(const fs::path &dir)
{
    Snapshot snapshot;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(dir)) {
        const std::string relative = entry.path().lexically_relative(dir).string();
        if (entry.is_symlink())
            snapshot.links.emplace(relative, fs::read_symlink(entry.path()).string());
        else if (entry.is_regular_file())
            snapshot.files.emplace(relative, readFile(entry.path()));
    }
    return snapshot;
}

// A run cannot create the folder when a part of its path is taken by something that is not a folder.
bool isBlocked(const fs::path &dir, const std::string &folder)
{
    fs::path path = dir;
    for (const fs::path &part : fs::path(folder)) {
        path /= part;
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)) && !fs::is_directory(fs::status(path, error)))
            return true;
    }
    return false;
}

enum class Outcome { Stays, Moves, Either };

const char *describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Stays:
        return "stay";
    case Outcome::Moves:
        return "move";
    case Outcome::Either:
        return "move or stay";
    }
    return "";
}

// The sub-folder a file of that name moves to: its category and its extension in lower case with a capital first
// letter, or a folder of its own for no extension or one the table does not know.
std::string folderOf(const std::string &name)
{
    const std::string_view extension = filetests::extensionOf(name);
    if (extension.empty())
        return "Plain-Files";
    const std::optional<std::string_view> category = expectedCategoryOf(extension);
    if (!category)
        return "Uncategorized";
    std::string folder(extension.substr(1));
    for (char &c : folder)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (folder.front() >= 'a' && folder.front() <= 'z')
        folder.front() = static_cast<char>(folder.front() - 'a' + 'A');
    return std::string(*category) + '/' + folder;
}

using HeldBack = std::set<std::string, std::less<>>;

// What the rules say of a top-level entry, judged before the run.
Outcome outcomeOf(const fs::path &dir, const std::string &name, const HeldBack &held,
                  const downloads::InProgress &inProgress)
{
    std::error_code error;
    const std::string_view extension = filetests::extensionOf(name);
    const bool critical = std::find(EXPECTED_CRITICAL_FILES.begin(), EXPECTED_CRITICAL_FILES.end(), extension) !=
                          EXPECTED_CRITICAL_FILES.end();
    if (name.starts_with('.') || critical || name == "Quillmar.cpp" || !fs::is_regular_file(dir / name, error))
        return Outcome::Stays;
    if (extension.empty() && held.contains("Plain-Files"))
        return Outcome::Stays;
    if (const std::optional<std::string_view> category = expectedCategoryOf(extension);
        category && held.contains(*category))
        return Outcome::Stays;
    if (extension == ".ini" || inProgress.contains(name) || isBlocked(dir, folderOf(name)))
        return Outcome::Stays;
    return Outcome::Moves;
}

// The names a moving file may take in its folder, in the order they are tried: name, stem1.ext, stem2.ext...
std::string candidateName(const std::string &name, int number)
{
    if (number == 0)
        return name;
    const std::string_view extension = filetests::extensionOf(name);
    return name.substr(0, name.size() - extension.size()) + std::to_string(number) + std::string(extension);
}

// The number of the candidate that filename is, or -1 when it is none of them.
int candidateNumber(const std::string &name, const std::string &filename)
{
    if (filename == name)
        return 0;
    const std::string_view extension = filetests::extensionOf(name);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
    const std::string_view found = filename;
    if (found.size() <= stem.size() + extension.size() || !found.starts_with(stem) || !found.ends_with(extension))
        return -1;
    const std::string_view digits = found.substr(stem.size(), found.size() - stem.size() - extension.size());
    if (digits.front() == '0' || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(std::string(digits));
}

// Builds one directory of the kind users point the program at, with unique content in every file.
class DirectoryMaker
{
public:
    DirectoryMaker(QRandomGenerator &random, fs::path dir) : m_random(random), m_dir(std::move(dir))
    {
        std::vector<std::string> keys;
        for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
            for (std::string &extension : extensionsOf(category))
                keys.push_back(std::move(extension));
        }
        std::sort(keys.begin(), keys.end());
        m_keys = std::move(keys);
        // The folders a run creates are never made under another guise.
        for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
            m_taken.emplace(category.name);
        m_taken.insert("Uncategorized");
    }

    void make()
    {
        fs::create_directory(m_dir);
        std::vector<std::string> files;
        for (int i = bounded(21); i > 0; --i)
            files.push_back(freshName());
        if (!files.empty() && bounded(3) == 0)
            blockDestinationOf(files[bounded(files.size())]);
        for (const std::string &file : files) {
            write(m_dir / file);
            if (bounded(10) < 3)
                occupyCandidates(file);
        }

        std::vector<fs::path> folders;
        std::vector<fs::path> folderFiles;
        for (int i = bounded(3); i > 0; --i) {
            const fs::path folder = m_dir / freshName();
            fs::create_directory(folder);
            folders.push_back(folder);
            for (int j = 1 + bounded(3); j > 0; --j) {
                folderFiles.push_back(folder / freshName());
                write(folderFiles.back());
            }
        }

        std::shuffle(files.begin(), files.end(), m_random);
        for (std::size_t i = std::min<std::size_t>(bounded(4), files.size()); i > 0; --i)
            fs::create_symlink(m_dir / files[i - 1], m_dir / freshName());
        for (std::size_t i = std::min<std::size_t>(bounded(3), folderFiles.size()); i > 0; --i)
            fs::create_symlink(folderFiles[i - 1], m_dir / freshName());
        for (int i = bounded(3); i > 0; --i)
            fs::create_symlink(m_dir / ("missing-" + std::to_string(++m_serial)), m_dir / freshName());
        for (const fs::path &folder : folders) {
            if (bounded(2) == 0)
                fs::create_symlink(folder, m_dir / freshName());
        }
    }

private:
    int bounded(std::size_t limit) { return static_cast<int>(m_random.bounded(static_cast<quint32>(limit))); }

    std::string stem()
    {
        static const std::array<const char *, 8> pieces = {"a", "Report", "IMG_2024", " (1)", "-", "_v2", "é", "x9"};
        std::string text;
        for (int i = 1 + bounded(3); i > 0; --i)
            text += pieces[bounded(pieces.size())];
        return text;
    }

    // As written, in capitals, or with random letters' case flipped.
    std::string anyCase(std::string text)
    {
        const int style = bounded(3);
        for (char &c : text) {
            const bool lower = c >= 'a' && c <= 'z';
            const bool upper = c >= 'A' && c <= 'Z';
            if ((style == 1 && lower) || (style == 2 && (lower || upper) && bounded(2) == 0))
                c = static_cast<char>(c ^ 0x20);
        }
        return text;
    }

    std::string knownExtension() { return anyCase(m_keys[bounded(m_keys.size())]); }

    std::string name()
    {
        static const std::array<const char *, 6> unknown = {".gz", ".crdownload", ".part", ".Heic", ".qz7", ".x"};
        const int roll = bounded(100);
        if (roll < 40)
            return stem() + knownExtension();
        if (roll < 52)
            return stem() + unknown[bounded(unknown.size())];
        if (roll < 64)
            return stem();
        if (roll < 70)
            return stem() + '.';
        if (roll < 76)
            return '.' + stem() + (bounded(2) == 0 ? knownExtension() : std::string());
        if (roll < 82)
            return stem() + anyCase(std::string(EXPECTED_CRITICAL_FILES[bounded(EXPECTED_CRITICAL_FILES.size())]));
        if (roll < 88)
            return stem() + anyCase(".ini");
        if (roll < 91)
            return "Quillmar.cpp";
        return stem() + '.' + stem() + knownExtension();
    }

    std::string freshName()
    {
        std::string candidate = name();
        while (m_taken.contains(candidate))
            candidate = name();
        m_taken.insert(candidate);
        return candidate;
    }

    void write(const fs::path &path)
    {
        std::ofstream out(path, std::ios::binary);
        out.exceptions(std::ios::failbit | std::ios::badbit);
        out << "content " << ++m_serial << '\n';
    }

    // The folder a file would go to exists as a file, so the file has nowhere to go.
    void blockDestinationOf(const std::string &file)
    {
        const fs::path folder = m_dir / folderOf(file);
        if (folder.parent_path() == m_dir)
            return;
        fs::create_directories(folder.parent_path());
        write(folder);
    }

    // Takes the file's own name in its category folder, and sometimes the next numbered ones, so that it must
    // not replace any of them: with a file, a dangling link or a folder holding a file.
    void occupyCandidates(const std::string &file)
    {
        const std::string folderName = folderOf(file);
        if (isBlocked(m_dir, folderName))
            return;
        const fs::path folder = m_dir / folderName;
        fs::create_directories(folder);
        int number = 0;
        do {
            const fs::path occupant = folder / candidateName(file, number++);
            if (fs::exists(fs::symlink_status(occupant)))
                continue;
            const int kind = bounded(10);
            if (kind < 7) {
                write(occupant);
            } else if (kind < 9) {
                fs::create_symlink(m_dir / ("missing-" + std::to_string(++m_serial)), occupant);
            } else {
                fs::create_directory(occupant);
                write(occupant / "inside");
            }
        } while (bounded(10) < 4);
    }

    QRandomGenerator &m_random;
    fs::path m_dir;
    std::vector<std::string> m_keys;
    std::set<std::string> m_taken;
    int m_serial = 0;
};

// Where each top-level entry of before went: compares both snapshots and returns what is wrong.
std::vector<std::string> problemsOf(const fs::path &dir, const Snapshot &before, const Snapshot &after,
                                    const std::map<std::string, Outcome> &expected)
{
    std::vector<std::string> problems;

    std::map<std::string, std::string> pathOfContent;
    for (const auto &[path, content] : after.files) {
        if (!pathOfContent.emplace(content, path).second)
            problems.push_back("content \"" + content.substr(0, content.size() - 1) +
                               "\" twice: " + pathOfContent[content] + " and " + path);
    }
    std::map<std::string, std::string> pathOfLink;
    for (const auto &[path, target] : after.links) {
        if (!pathOfLink.emplace(target, path).second)
            problems.push_back("link to " + target + " twice: " + pathOfLink[target] + " and " + path);
    }
    if (after.files.size() != before.files.size() || after.links.size() != before.links.size())
        problems.push_back("files/links before: " + std::to_string(before.files.size()) + '/' +
                           std::to_string(before.links.size()) + ", after: " + std::to_string(after.files.size()) +
                           '/' + std::to_string(after.links.size()));

    const auto check = [&](const std::string &was, const std::map<std::string, std::string> &now,
                           const std::string &key, const std::string &what) {
        const auto found = now.find(key);
        if (found == now.end()) {
            problems.push_back(what + ' ' + was + " is gone");
            return;
        }
        const std::string &is = found->second;
        if (was.find('/') != std::string::npos) {
            if (is != was)
                problems.push_back(what + ' ' + was + " inside a folder moved to " + is);
            return;
        }
        const Outcome outcome = expected.at(was);
        const fs::path folder = folderOf(was);
        const int number =
            fs::path(is).parent_path() == folder ? candidateNumber(was, fs::path(is).filename().string()) : -1;
        if (is != was && number < 0) {
            problems.push_back(what + ' ' + was + " ended up at " + is);
            return;
        }
        if ((is == was && outcome == Outcome::Moves) || (is != was && outcome == Outcome::Stays))
            problems.push_back(what + ' ' + was + " should " + describe(outcome) + ", is at " + is);
        for (int taken = 0; taken < number; ++taken) {
            if (!fs::exists(fs::symlink_status(dir / folder / candidateName(was, taken))))
                problems.push_back(what + ' ' + was + " went to " + is + " though " + candidateName(was, taken) +
                                   " was free");
        }
    };
    for (const auto &[path, content] : before.files)
        check(path, pathOfContent, content, "file");
    for (const auto &[path, target] : before.links)
        check(path, pathOfLink, target, "link");
    return problems;
}

} // namespace

class TestNothingLost : public QObject
{
    Q_OBJECT

private slots:
    void sortKeepsEveryFile_data();
    void sortKeepsEveryFile();
};

void TestNothingLost::sortKeepsEveryFile_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1U, 20240611U, 777U, 31337U})
        QTest::addRow("seed %u", seed) << seed;
}

void TestNothingLost::sortKeepsEveryFile()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    WindowDriver driver;

    std::vector<std::string_view> boxNames = {"All"};
    for (const ExpectedCategory &category : EXPECTED_CATEGORIES)
        boxNames.push_back(category.box);
    for (int index = 0; index < casesPerSeed; ++index) {
        const fs::path dir = fs::path(tmp.path().toStdString()) / ("case" + std::to_string(index));
        std::string where = "seed " + std::to_string(seed) + ", case " + std::to_string(index);
        try {
            DirectoryMaker(random, dir).make();
        } catch (const std::exception &error) {
            QFAIL(qPrintable(QString::fromStdString(where + ": cannot make the directory: " + error.what())));
        }

        driver.typePath(QString::fromStdString(dir.string()));
        for (int clicks = static_cast<int>(random.bounded(5U)); clicks > 0; --clicks)
            driver.clickBox(boxNames[random.bounded(static_cast<quint32>(boxNames.size()))]);
        HeldBack held;
        where += ", held back:";
        for (const ExpectedCategory &category : EXPECTED_CATEGORIES) {
            if (driver.widget<QCheckBox>(category.box)->isChecked()) {
                held.emplace(category.name);
                where += ' ';
                where += category.name;
            }
        }

        const Snapshot before = snapshotOf(dir);
        downloads::InProgress inProgress;
        for (const fs::directory_entry &entry : fs::directory_iterator(dir))
            inProgress.note(entry.path().filename().string());
        std::map<std::string, Outcome> expected;
        for (const auto &entry : before.files) {
            if (entry.first.find('/') == std::string::npos)
                expected[entry.first] = outcomeOf(dir, entry.first, held, inProgress);
        }
        // A link is reached either before its target moves away or after, when it no longer leads to a file.
        for (const auto &[path, target] : before.links) {
            if (path.find('/') != std::string::npos)
                continue;
            const fs::path targetPath = target;
            const auto targetOutcome = expected.find(targetPath.filename().string());
            const bool targetMoves = targetPath.parent_path() == dir && targetOutcome != expected.end() &&
                                     targetOutcome->second == Outcome::Moves;
            const Outcome own = outcomeOf(dir, path, held, inProgress);
            expected[path] = own == Outcome::Moves && targetMoves ? Outcome::Either : own;
        }

        const QList<ModalAnswerer::Box> boxes = driver.start({QMessageBox::Yes});
        QStringList titles;
        for (const ModalAnswerer::Box &box : boxes)
            titles.append(box.title);
        QVERIFY2(boxes.size() == 1,
                 qPrintable(QString::fromStdString(where) + u": boxes shown: " + titles.join(u", ")));

        const std::vector<std::string> problems = problemsOf(dir, before, snapshotOf(dir), expected);
        std::string report = where;
        for (const std::string &problem : problems)
            report += "\n    " + problem;
        QVERIFY2(problems.empty(), report.c_str());
    }
}

QTEST_MAIN(TestNothingLost)
#include "tst_nothinglost.moc"
