// Main-thread cost of starting the recursive folder watch over a large
// output folder: 50 jobs of 2,000 photos each (empty files; the walk's cost
// is the listing and the stats, not the bytes). Prints, for the watch as
// built and for a synchronous walk of the same tree (the peer measured in
// the same run): the time the creating call holds the main thread, the
// longest the event loop is kept from running until the whole tree is
// watched, and the time until then.
#include "platform/InotifyWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kJobs = 50;
constexpr int kPhotos = 2000;
constexpr int kRuns = 5;

void makeTree(const QString& root)
{
    for (int j = 0; j < kJobs; ++j) {
        const QString job = root + QStringLiteral("/job%1").arg(j);
        QDir().mkpath(job + QStringLiteral("/thumbs"));
        for (int p = 0; p < kPhotos; ++p) {
            QFile f(job + QStringLiteral("/IMG_%1.jpg").arg(p, 5, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
    }
}

// What the watch did before: every folder watched and every entry stat'ed
// inside the creating call.
void synchronousWalk(const QString& root)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(fd, QFile::encodeName(root).constData(), IN_CREATE | IN_CLOSE_WRITE | IN_ONLYDIR);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() && !info.isSymLink())
            inotify_add_watch(fd, QFile::encodeName(info.filePath()).constData(), IN_CREATE | IN_CLOSE_WRITE | IN_ONLYDIR);
    }
    close(fd);
}

struct Figures {
    double createMs = 0;  // the creating call
    double stallMs = 0;   // longest gap between event-loop turns, the creating call included
    double watchedMs = 0; // until the whole tree is watched
};

// Runs `start` on the main thread with a 1 ms heartbeat, until `done`.
template <typename Start, typename Done>
Figures measure(Start start, Done done)
{
    Figures f;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        f.stallMs = std::max(f.stallMs, double(now - last) / 1e6);
        last = now;
    });
    beat.start();
    clock.start();
    auto held = start();
    f.createMs = double(clock.nsecsElapsed()) / 1e6;
    f.stallMs = f.createMs;
    last = clock.nsecsElapsed();
    while (!done(held))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    f.watchedMs = double(clock.nsecsElapsed()) / 1e6;
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, const std::vector<Figures>& runs)
{
    std::vector<double> create, stall, watched;
    for (const Figures& f : runs) {
        create.push_back(f.createMs);
        stall.push_back(f.stallMs);
        watched.push_back(f.watchedMs);
    }
    std::printf("%-34s create %8.1f ms   worst main-thread stall %8.1f ms   all watched after %8.1f ms   (median of %d)\n",
                what, median(create), median(stall), median(watched), kRuns);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/out");
    makeTree(root);
    std::printf("tree: %d jobs x %d photos (warm cache)\n", kJobs, kPhotos);
    synchronousWalk(root); // warms the cache

    std::vector<Figures> before, after;
    for (int i = 0; i < kRuns; ++i) {
        before.push_back(measure([&] { synchronousWalk(root); return 0; }, [](int) { return true; }));
        after.push_back(measure([&] { return std::make_unique<InotifyWatch>(QStringList{root}); },
                                [](const std::unique_ptr<InotifyWatch>& w) { return w->isReady(); }));
    }
    report("synchronous walk (before)", before);
    report("walk off the main thread (after)", after);
    return 0;
}
