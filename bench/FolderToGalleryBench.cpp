// Output folder to gallery on loopback, inside the whole application with
// its default settings: from an exported photo (2048 pixels, as Lightroom's
// plug-in or the direct route writes it) appearing in a job folder to the
// fake studio holding the photo and its thumbnail. Two runs: photos that
// come alone (one every 3 s) and a steady stream (one every 0.5 s, as a
// camera shooting continuously). Prints the median and the worst of each;
// offscreen unless QT_QPA_PLATFORM says otherwise.
#include "AppBenchSupport.h"
#include "BenchSupport.h"

#include "FakeStudio.h"
#include "app/AppModel.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/WebRuntime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

// When the studio received a photo's thumbnail (it follows the photo).
struct Arrivals {
    QMutex lock;
    std::map<QString, bench::Clock::time_point> thumb;

    std::optional<bench::Clock::time_point> at(const QString& name)
    {
        QMutexLocker guard(&lock);
        const auto it = thumb.find(name);
        return it == thumb.end() ? std::nullopt : std::optional(it->second);
    }
};

void report(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("  %-40s median %6.0f ms, worst %6.0f ms (%zu photos)\n", what, v[v.size() / 2], v.back(), v.size());
}

// Writes `count` photos into `job`, one every `everyMs`, each written to a
// temporary file and renamed into place; gives folder-to-gallery times in ms.
std::vector<double> run(const QString& job, const QString& prefix, int count, int everyMs, const QByteArray& jpeg,
                        Arrivals& arrivals)
{
    std::vector<bench::Clock::time_point> placed(count);
    bench::runParallel(1, [&](int) {
        auto next = bench::Clock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(everyMs);
            const QString name = prefix + QStringLiteral("_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            const QString aside = job + QStringLiteral("/.") + name + QStringLiteral(".tmp");
            QFile f(aside);
            if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size())
                std::abort();
            f.close();
            placed[i] = bench::Clock::now();
            QFile::rename(aside, job + QLatin1Char('/') + name);
        }
    });
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        const QString name = prefix + QStringLiteral("_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!bench::spin([&] { return arrivals.at(name).has_value(); }, 30000)) {
            std::printf("  %s never reached the studio\n", qPrintable(name));
            std::exit(1);
        }
        out.push_back(bench::seconds(placed[i], *arrivals.at(name)) * 1000);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::underHome(dir.path());
    SettingsStore settings(paths.settingsFile());
    FakeStudio studio;

    Arrivals arrivals;
    studio.script("PUT", "events/*/upload/thumbs/*", [&arrivals](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        const auto now = bench::Clock::now();
        QMutexLocker guard(&arrivals.lock);
        arrivals.thumb.emplace(r.segments().last(), now);
        return std::nullopt;
    });

    AppModel model(bench::studioAppEnv(paths, settings, studio));
    model.engine().start();
    const QString job = model.engine().folders().value(0, paths.vorbelOut()) + QStringLiteral("/Bench");
    QDir().mkpath(job);
    bench::spin([&] { return model.runtime().codeOK(); });
    bench::idle(2); // the folder watch is set up and the first passes are over

    const QByteArray jpeg = bench::photo(2048, 1365);
    std::printf("Output folder to gallery, %.1f MB JPEG, default settings (loop %d s, minimum age %d s)\n",
                jpeg.size() / 1048576.0, model.engine().interval(), model.engine().minAge());
    report("photos that come alone (one every 3 s)", run(job, QStringLiteral("ONE"), 10, 3000, jpeg, arrivals));
    report("a stream (one every 0.5 s)", run(job, QStringLiteral("RUN"), 30, 500, jpeg, arrivals));
    return 0;
}
