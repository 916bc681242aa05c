// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a sort run of a large folder takes through the window, beside the plain loop (its own program, which
// knows no window) on an identical folder, and how soon the run's log can be seen and moved through afterwards.

#include "benchfixture.h"
#include "windowdriver.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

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

struct Phase
{
    double seconds = 0;
    double before = 0; // the size of its process when the phase starts
    double peak = 0;
};

// The plain loop in a process of its own, beside this program; its own figures, or seconds -1 when it failed.
Phase timeLoop(const fs::path &dir)
{
    QProcess loop;
    loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loop.start(QCoreApplication::applicationDirPath() + u"/plainloop"_s, {QString::fromStdString(dir.string())});
    Phase phase;
    phase.seconds = -1;
    if (!loop.waitForFinished(-1) || loop.exitStatus() != QProcess::NormalExit || loop.exitCode() != 0)
        return phase;
    const QList<QByteArray> figures = loop.readAllStandardOutput().simplified().split(' ');
    if (figures.size() == 3) {
        phase.seconds = figures[0].toDouble();
        phase.peak = figures[1].toDouble();
        phase.before = figures[2].toDouble();
    }
    return phase;
}

// The longest the window's thread went without handling its events while the run moved the files: a timer due every
// 10 ms notes how late it comes.
class TurnGaps : public QObject
{
public:
    TurnGaps()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - m_last).count());
            m_last = now;
        });
    }
    // From the click on, once the confirmation has been answered.
    void start()
    {
        m_last = Clock::now();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    double longest = 0;

private:
    QTimer m_timer;
    Clock::time_point m_last;
};

// The processor time spent from a moment on: the whole process's, and the window's thread's alone.
class ProcessorTime
{
public:
    ProcessorTime() : m_process(now(RUSAGE_SELF)), m_thread(now(RUSAGE_THREAD)) {}

    struct Spent
    {
        double user = 0;
        double system = 0;
        double windowUser = 0;
    };
    // On the window's thread.
    Spent spent() const
    {
        const Times process = now(RUSAGE_SELF);
        const Times thread = now(RUSAGE_THREAD);
        return {process.user - m_process.user, process.system - m_process.system, thread.user - m_thread.user};
    }

private:
    struct Times
    {
        double user;
        double system;
    };
    static Times now(int who)
    {
        rusage usage = {};
        ::getrusage(who, &usage);
        const auto seconds = [](const timeval &time) {
            return double(time.tv_sec) + double(time.tv_usec) / 1e6;
        };
        return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
    }

    Times m_process;
    Times m_thread;
};

// The longest the status bar went without renewing its message once it had shown one during the run.
class ProgressGaps : public QObject
{
public:
    explicit ProgressGaps(QStatusBar *bar)
    {
        connect(bar, &QStatusBar::messageChanged, this, [this](const QString &message) {
            const Clock::time_point now = Clock::now();
            if (message.isEmpty()) {
                m_last.reset();
                return;
            }
            if (m_last)
                longest = std::max(longest, std::chrono::duration<double>(now - *m_last).count());
            m_last = now;
            ++renewals;
        });
    }

    double longest = 0;
    int renewals = 0;

private:
    std::optional<Clock::time_point> m_last;
};

struct RunPhase : Phase
{
    double longestGap = 0;          // between two turns of the window's event loop during the run
    ProcessorTime::Spent processor; // from the click until the slot returns
    double longestProgressGap = 0;
    int progressRenewals = 0;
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
    const ProcessorTime processor;
    TurnGaps gaps;
    const ProgressGaps progress(driver.window().statusBar());
    {
        // The gaps count from the moment the confirmation closes, when the run begins.
        ModalAnswerer answerer({QMessageBox::Yes});
        answerer.beforeAnswering(
            [&gaps](QMessageBox &box) { QObject::connect(&box, &QDialog::finished, &gaps, &TurnGaps::start); });
        driver.clickButton("sortButton");
    }
    gaps.stop();
    const Clock::time_point returned = Clock::now();
    phase.processor = processor.spent();
    phase.longestProgressGap = progress.longest;
    phase.progressRenewals = progress.renewals;
    phase.longestGap = gaps.longest;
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

    if (loop.seconds < 0) {
        std::fprintf(stderr, "sortbench: the plain loop failed\n");
        return 1;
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
    std::printf("processor      run: user %.2f s, system %.2f s; of it the window's thread: user %.2f s\n",
                run.processor.user, run.processor.system, run.processor.windowUser);
    if (run.inView < 0)
        std::printf("closing line   not seen a minute after the slot returned\n");
    else
        std::printf("closing line   drawn in view %.3f s after the slot returned; click to closing line seen %.3f s, "
                    "%.2f x the loop\n",
                    run.inView, run.seconds, run.seconds / loop.seconds);
    std::printf("window idle    %.3f s after the slot returned\n", run.idle);
    std::printf("event loop     turned at least every %.0f ms during the run\n", run.longestGap * 1000);
    std::printf("progress       renewed %d times, at least every %.0f ms once shown\n", run.progressRenewals,
                run.longestProgressGap * 1000);
    std::printf("scrolling      slowest of %lld steps %.1f ms (%s)\n", static_cast<long long>(run.steps),
                run.slowest.seconds * 1000, qPrintable(run.slowest.what));
    std::printf("pane           %s\n", qPrintable(run.summary));
    std::printf("left in place  loop %zu, run %zu\n", leftLoop, leftRun);

    for (const fs::path &dir : dirs)
        fs::remove_all(dir);
    return leftLoop == leftRun ? 0 : 1;
}
