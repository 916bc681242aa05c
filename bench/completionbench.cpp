// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a key in the path field takes while the list of folders offers a folder of many sub-folders: from the
// key to the list drawn again, for keys that leave every sub-folder offered.

#include "benchfixture.h"
#include "windowdriver.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

// Handles what the key left queued, the list's repaint among it.
void settle()
{
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

struct Timing
{
    double median = 0;
    double longest = 0;
};

Timing timing(std::vector<double> seconds)
{
    std::ranges::sort(seconds);
    return {seconds[seconds.size() / 2], seconds.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int folders = argc > 1 ? std::stoi(argv[1]) : 20000;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    const fs::path dir = work / "completion";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int n = 0; n < folders; ++n)
        fs::create_directory(dir / ("Folder-" + std::to_string(100000 + n)));

    WindowDriver driver;
    driver.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&driver.window()))
        return 1;
    QWindow *keyboard = driver.window().windowHandle();
    auto *list = driver.widget("directoryLineEdit")->findChild<QCompleter *>()->popup();
    for (const QChar character : QString::fromStdString(dir.string() + '/'))
        QTest::keyClick(keyboard, character.toLatin1());
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 60000)) {
        std::fprintf(stderr, "the list never opened\n");
        return 1;
    }
    settle();

    // Each key is followed by Backspace, which offers every folder again.
    struct Key
    {
        const char *name;
        char typed;
        std::vector<double> seconds;
        std::vector<double> back;
    };
    std::vector<Key> keys = {{"F, in the folders' own case", 'F', {}, {}}, {"f, in another case", 'f', {}, {}}};
    for (int round = 0; round < 25; ++round) {
        for (Key &key : keys) {
            Clock::time_point start = Clock::now();
            QTest::keyClick(keyboard, key.typed);
            settle();
            key.seconds.push_back(secondsSince(start));
            start = Clock::now();
            QTest::keyClick(keyboard, Qt::Key_Backspace);
            settle();
            key.back.push_back(secondsSince(start));
        }
    }
    std::printf("%d sub-folders, %d offered after each key\n", folders, int(list->model()->rowCount()));
    for (const Key &key : keys) {
        const Timing typed = timing(key.seconds);
        const Timing back = timing(key.back);
        std::printf("%-28s median %6.1f ms, longest %6.1f ms; Backspace after it: median %6.1f ms, longest %6.1f ms\n",
                    key.name, typed.median * 1000, typed.longest * 1000, back.median * 1000, back.longest * 1000);
    }
    fs::remove_all(dir);
    return 0;
}
