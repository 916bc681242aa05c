// How long a sort run of a large folder takes through the window, beside a plain loop that does only the moves,
// and how soon its log can be seen and moved through afterwards.

#include "classification/filetests.h"
#include "sorting/renamenoreplace.h"
#include "windowdriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A line of /proc/self/status in megabytes.
double statusMegabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    }
    return -1;
}

double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// From here on VmHWM counts from the present size, so that each phase reports its own peak.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The extension of file i, or "hidden": roughly what a Downloads folder holds.
std::string_view kindOf(std::size_t i)
{
    static const std::array<std::string_view, 100> mix = [] {
        constexpr std::pair<std::string_view, int> weights[] = {
            {".pdf", 10}, {".jpg", 10}, {".png", 8},        {".docx", 5},    {".mp4", 5},   {".mp3", 4},
            {".zip", 4},  {".txt", 4},  {".xlsx", 3},       {".deb", 2},     {".exe", 2},   {".py", 2},
            {".html", 2}, {".webp", 2}, {".JPG", 4},        {".PDF", 3},     {".MP4", 2},   {".PNG", 1},
            {".Docx", 1}, {"", 10},     {".crdownload", 3}, {".gz", 3},      {".part", 2},  {".iso", 1},
            {".heic", 1}, {".ini", 1},  {".bashrc", 1},     {".torrent", 1}, {"hidden", 3},
        };
        std::array<std::string_view, 100> table{};
        std::size_t next = 0;
        for (const auto &[extension, weight] : weights) {
            for (int copy = 0; copy < weight; ++copy)
                table.at(next++) = extension;
        }
        return table;
    }();
    // A fixed scramble, so that kinds are spread over the folder rather than in runs.
    return mix[(i * 2654435761U) % mix.size()];
}

std::string fileName(std::size_t i)
{
    static constexpr std::array<std::string_view, 5> prefixes = {"IMG_", "Screenshot 2024-05-01 at ", "report-",
                                                                 "invoice ", "setup_v"};
    const std::string_view extension = kindOf(i);
    const std::string number = std::to_string(i);
    if (extension == "hidden")
        return '.' + std::string(prefixes[i % prefixes.size()]) + number;
    return std::string(prefixes[i % prefixes.size()]) + number + std::string(extension);
}

// With no category held back, every file moves but hidden, critical and folder settings ones.
bool moves(const std::string &name)
{
    return !filetests::isHidden(name) && !filetests::isCritical(name) && !filetests::isException(name);
}

void createEmptyFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fs::filesystem_error("cannot create", path, std::error_code(errno, std::generic_category()));
    ::close(fd);
}

// The same n empty files in each folder, created in turns so that both lie alike on the disk. Every 500th file
// that moves finds its name already taken in its destination folder. A move never reads a file's data.
void buildFixtures(const std::array<fs::path, 2> &dirs, std::size_t n)
{
    for (const fs::path &dir : dirs)
        fs::create_directory(dir);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = fileName(i);
        for (const fs::path &dir : dirs) {
            createEmptyFile(dir.string() + '/' + name);
            if (i % 500 == 0 && moves(name)) {
                const fs::path folder = dir / filetests::categoryPath(name);
                fs::create_directories(folder);
                createEmptyFile(folder.string() + '/' + name);
            }
        }
    }
}

// Only what any sort of the folder must do: one listing, one status per entry, each folder made once and one
// no-replace rename per file, with a numbered name where the own one is taken.
void plainLoop(const fs::path &dir)
{
    const std::string base = dir.string() + '/';
    std::unordered_set<std::string> folders;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!fs::is_regular_file(fs::status(entry.path())) || !moves(name))
            continue;
        const std::string folder = base + filetests::categoryPath(name);
        if (folders.insert(folder).second)
            fs::create_directories(folder);
        const std::string_view extension = filetests::extensionOf(name);
        const std::string stem = name.substr(0, name.size() - extension.size());
        std::string target = folder + '/' + name;
        for (int number = 1; renameNoReplace(entry.path().string(), target) == std::errc::file_exists; ++number)
            target = folder + '/' + stem + std::to_string(number) + std::string(extension);
    }
}

// Lets the window finish what the run left queued. Returns when the last event was handled: once nothing has come
// for 100 ms, nothing more is on its way. A window that keeps busy for two minutes is left at that.
Clock::time_point processPendingEvents()
{
    using namespace std::chrono_literals;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (Clock::now() - last < 100ms && Clock::now() - start < 120s) {
        if (dispatcher->processEvents(QEventLoop::AllEvents))
            last = Clock::now();
        else
            std::this_thread::sleep_for(1ms);
    }
    return last;
}

// Handles what one step of the user left queued, the pane's repaint among it.
void settle()
{
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
}

// Counts the times a widget is drawn.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// From now until the window has drawn the pane with its last line in view, pressing End as a user would whenever
// that line is not in view; -1 when a minute is not enough.
double secondsUntilLastLineSeen(const WindowDriver &driver)
{
    using namespace std::chrono_literals;
    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const QString lastLine = pane->document()->lastBlock().text();
    PaintCounter drawn(pane->viewport());
    const Clock::time_point start = Clock::now();
    for (;;) {
        settle();
        const bool inView = driver.lastLineInView() == lastLine;
        if (inView && drawn.paints > 0)
            return secondsSince(start);
        if (secondsSince(start) > 60)
            return -1;
        if (inView) {
            std::this_thread::sleep_for(1ms);
        } else {
            drawn.paints = 0;
            QTest::keyClick(pane, Qt::Key_End);
        }
    }
}

struct ScrollStep
{
    QString what;
    double seconds = 0;
};

// The ways a user moves through the log, from its top to its end and back, each timed until the window has
// handled and drawn it.
QList<ScrollStep> scrollSteps(QPlainTextEdit *pane)
{
    QScrollBar *bar = pane->verticalScrollBar();
    QWidget *viewport = pane->viewport();
    const auto key = [pane](Qt::Key pressed) {
        return [pane, pressed] {
            QTest::keyClick(pane, pressed);
        };
    };
    const auto drag = [bar](int percent) {
        return [bar, percent] {
            bar->setSliderPosition(int(qint64(bar->maximum()) * percent / 100));
        };
    };
    const auto groove = [bar](QAbstractSlider::SliderAction action) {
        return [bar, action] {
            bar->triggerAction(action);
        };
    };
    const auto wheel = [viewport](int notches) {
        return [viewport, notches] {
            const QPointF at = viewport->rect().center();
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
    };
    const QList<std::pair<QString, std::function<void()>>> steps = {
        {u"Home"_s, key(Qt::Key_Home)},
        {u"wheel down at the top"_s, wheel(3)},
        {u"page down in the groove"_s, groove(QAbstractSlider::SliderPageStepAdd)},
        {u"bar's arrow down"_s, groove(QAbstractSlider::SliderSingleStepAdd)},
        {u"drag to 50 %"_s, drag(50)},
        {u"wheel down in the middle"_s, wheel(3)},
        {u"wheel up in the middle"_s, wheel(-3)},
        {u"drag to 100 %"_s, drag(100)},
        {u"drag to 0 %"_s, drag(0)},
        {u"drag to 90 %"_s, drag(90)},
        {u"drag to 10 %"_s, drag(10)},
        {u"drag to 70 %"_s, drag(70)},
        {u"drag to 30 %"_s, drag(30)},
        {u"End"_s, key(Qt::Key_End)},
        {u"wheel up at the end"_s, wheel(-3)},
        {u"page up in the groove"_s, groove(QAbstractSlider::SliderPageStepSub)},
        {u"End again"_s, key(Qt::Key_End)},
        {u"Home again"_s, key(Qt::Key_Home)},
        {u"End from the top"_s, key(Qt::Key_End)},
    };
    QList<ScrollStep> timed;
    for (const auto &[what, step] : steps) {
        const Clock::time_point start = Clock::now();
        step();
        settle();
        timed.append({what, secondsSince(start)});
    }
    return timed;
}

std::size_t filesLeft(const fs::path &dir)
{
    std::size_t count = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

struct Phase
{
    double seconds = 0;
    double before = 0; // the process's size when the phase starts: after a run it holds the pane's text
    double peak = 0;
};

Phase timeLoop(const fs::path &dir)
{
    resetPeak();
    Phase phase;
    phase.before = statusMegabytes("VmRSS:");
    const Clock::time_point start = Clock::now();
    plainLoop(dir);
    phase.seconds = secondsSince(start);
    phase.peak = peakMegabytes();
    return phase;
}

struct RunPhase : Phase
{
    double inClick = 0; // the slot, from the click until it returns
    double inView = 0;  // from the slot's return until the closing line is drawn in view
    double idle = 0;    // from the slot's return until the window has nothing left to do
    ScrollStep slowest; // of the steps through the log afterwards
    qsizetype steps = 0;
    QString summary;
};

RunPhase timeRun(WindowDriver &driver, const fs::path &dir)
{
    driver.typePath(QString::fromStdString(dir.string()));
    driver.setBox("All", false);
    processPendingEvents();
    RunPhase phase;
    resetPeak();
    phase.before = statusMegabytes("VmRSS:");
    const Clock::time_point start = Clock::now();
    driver.start({QMessageBox::Yes});
    const Clock::time_point returned = Clock::now();
    phase.inClick = std::chrono::duration<double>(returned - start).count();
    phase.inView = secondsUntilLastLineSeen(driver);
    phase.seconds = phase.inView < 0 ? -1 : phase.inClick + phase.inView;
    phase.idle = std::chrono::duration<double>(processPendingEvents() - returned).count();

    auto *pane = driver.widget<QPlainTextEdit>("outputTextEdit");
    const QList<ScrollStep> steps = scrollSteps(pane);
    phase.steps = steps.size();
    phase.slowest = *std::max_element(steps.begin(), steps.end(),
                                      [](const ScrollStep &a, const ScrollStep &b) { return a.seconds < b.seconds; });
    phase.peak = peakMegabytes();
    // The last line alone: a copy of the whole pane would count in the next phase's size.
    phase.summary = pane->document()->lastBlock().text();
    return phase;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QStringList arguments = QApplication::arguments().mid(1);
    const bool runFirst = arguments.removeAll(QStringLiteral("--run-first")) > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: sortbench N WORKDIR [--run-first]\n");
        return 2;
    }
    const std::size_t n = arguments[0].toULongLong();
    const fs::path work = arguments[1].toStdString();
    const std::array<fs::path, 2> dirs = {work / "loop", work / "run"};

    resetPeak();
    const Clock::time_point buildStart = Clock::now();
    buildFixtures(dirs, n);
    ::sync(); // the fixtures' writeback must not fall inside either timing
    const double buildSeconds = secondsSince(buildStart);
    const double buildPeak = peakMegabytes();

    WindowDriver driver;
    Phase loop;
    RunPhase run;
    if (runFirst) {
        run = timeRun(driver, dirs[1]);
        ::sync();
        loop = timeLoop(dirs[0]);
    } else {
        loop = timeLoop(dirs[0]);
        ::sync();
        run = timeRun(driver, dirs[1]);
    }

    const std::size_t leftLoop = filesLeft(dirs[0]);
    const std::size_t leftRun = filesLeft(dirs[1]);
    std::printf("files          %zu\n", n);
    std::printf("order          %s\n", runFirst ? "run, then loop" : "loop, then run");
    std::printf("fixture        2 x %zu files in %.2f s, peak %.0f MB\n", n, buildSeconds, buildPeak);
    std::printf("loop           %.3f s  %.0f files/s  peak %.0f MB (%.0f MB before it)\n", loop.seconds,
                n / loop.seconds, loop.peak, loop.before);
    std::printf("run            %.3f s  %.0f files/s  peak %.0f MB (%.0f MB before the click)\n", run.inClick,
                n / run.inClick, run.peak, run.before);
    std::printf("ratio          %.2f (run / loop)\n", run.inClick / loop.seconds);
    if (run.inView < 0)
        std::printf("closing line   not seen a minute after the slot returned\n");
    else
        std::printf("closing line   drawn in view %.3f s after the slot returned; click to closing line seen %.3f s, "
                    "%.2f x the loop\n",
                    run.inView, run.seconds, run.seconds / loop.seconds);
    std::printf("window idle    %.3f s after the slot returned\n", run.idle);
    std::printf("scrolling      slowest of %lld steps %.1f ms (%s)\n", static_cast<long long>(run.steps),
                run.slowest.seconds * 1000, qPrintable(run.slowest.what));
    std::printf("pane           %s\n", qPrintable(run.summary));
    std::printf("left in place  loop %zu, run %zu\n", leftLoop, leftRun);

    for (const fs::path &dir : dirs)
        fs::remove_all(dir);
    return leftLoop == leftRun ? 0 : 1;
}
