// Camera to gallery on loopback, inside the whole application with its
// default settings: from the end of an FTP STOR of a 24-megapixel JPEG on
// the direct route to the fake studio holding the photo and its thumbnail.
// Prints the median and the worst of 50 photos, with where the time goes;
// offscreen unless QT_QPA_PLATFORM says otherwise.
#include "AppBenchSupport.h"
#include "BenchSupport.h"

#include "FakeStudio.h"
#include "app/AppModel.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "web/WebRuntime.h"

#include <QApplication>
#include <QMutex>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr int kPhotos = 50;

// When the studio received a photo's full image and its thumbnail.
struct Arrivals {
    QMutex lock;
    std::map<QString, bench::Clock::time_point> full;
    std::map<QString, bench::Clock::time_point> thumb;

    std::optional<bench::Clock::time_point> at(std::map<QString, bench::Clock::time_point>& m, const QString& name)
    {
        QMutexLocker guard(&lock);
        const auto it = m.find(name);
        return it == m.end() ? std::nullopt : std::optional(it->second);
    }
};

double ms(bench::Clock::time_point from, bench::Clock::time_point to)
{
    return bench::seconds(from, to) * 1000;
}

void report(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("  %-44s median %6.0f ms, worst %6.0f ms\n", what, v[v.size() / 2], v.back());
}

} // namespace

int main(int argc, char** argv)
{
    // The application object holds the studio web view.
    bench::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::underHome(dir.path());
    SettingsStore settings(paths.settingsFile());
    FakeStudio studio;
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "direct");
    settings.setValue("ftpJob", "Bench");

    Arrivals arrivals;
    auto note = [&arrivals](std::map<QString, bench::Clock::time_point>& m) {
        return [&arrivals, &m](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
            const auto now = bench::Clock::now();
            QMutexLocker guard(&arrivals.lock);
            m.emplace(r.segments().last(), now);
            return std::nullopt;
        };
    };
    studio.script("PUT", "events/*/upload/thumbs/*", note(arrivals.thumb));
    studio.script("PUT", "events/*/upload/*", note(arrivals.full));

    AppModel model(bench::studioAppEnv(paths, settings, studio));
    model.engine().start();
    while (model.ftp().listeningPorts().isEmpty() || !model.runtime().codeOK())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    const QByteArray jpeg = bench::photo(6000, 4000);
    std::printf("Camera to gallery, 24 MP JPEG of %.1f MB, %d photos one after another, default settings "
                "(loop %d s, minimum age %d s, %d transfers)\n",
                jpeg.size() / 1048576.0, kPhotos, model.engine().interval(), model.engine().minAge(),
                model.engine().transfers());

    std::vector<double> total, reply, toFull, toThumb;
    bench::runParallel(1, [&](int) {
        bench::Camera camera(model.ftp().listeningPorts().first(), model.ftp().password());
        for (int i = 0; i < kPhotos; ++i) {
            const QString name = QStringLiteral("DSC_%1").arg(i, 4, 10, QLatin1Char('0'));
            bench::Clock::time_point sent;
            camera.upload(name + ".JPG", jpeg, &sent);
            const auto replied = bench::Clock::now(); // the photo is claimed; its resize follows
            const QString stored = name + ".jpg";
            std::optional<bench::Clock::time_point> full, thumb;
            while (!(thumb = arrivals.at(arrivals.thumb, stored)))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            full = arrivals.at(arrivals.full, stored);
            total.push_back(ms(sent, *thumb));
            reply.push_back(ms(sent, replied));
            toFull.push_back(ms(replied, *full));
            toThumb.push_back(ms(*full, *thumb));
        }
    });
    report("end of STOR -> studio holds photo and thumbnail", total);
    std::printf("where the time goes:\n");
    report("end of STOR -> 226 reply (photo claimed)", reply);
    report("226 reply -> full photo arrives (resize, age, pass)", toFull);
    report("full photo -> thumbnail arrives", toThumb);
    return 0;
}
