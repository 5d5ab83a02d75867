// The studio key in the studio page's web storage, inside the whole
// application against the fake studio: with a key already stored (the
// storage is filled by an earlier run, as after a restart) and a photo
// waiting in the output folder, the time from the application's start to
// the studio page loaded (the web engine's own start-up), to the first key
// read and to the photo sent with the key; and the time one read through
// the loaded studio page takes (median of 20).
//
// The fake studio lives in this process; the filling run and the measured
// run are child processes of it, so the measured start includes starting
// the web engine.
#include "AppBenchSupport.h"
#include "BenchSupport.h"
#include "FakeStudio.h"
#include "app/AppModel.h"
#include "core/Links.h"
#include "core/MemberMigration.h"
#include "core/SyncEngine.h"
#include "platform/SettingsStore.h"
#include "ui/kit/WebHolder.h"
#include "ui/kit/WebOffscreenStorage.h"
#include "ui/kit/WebProfile.h"
#include "web/StudioKeyStore.h"
#include "web/WebRuntime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReads = 20;

// Stores the key in the origin's storage of the application's profile.
int seed(const QString& home, const QString& origin, const QString& key)
{
    const AppPaths paths = AppPaths::underHome(home);
    auto profile = WebProfile::persistent(paths.appSupport() + QStringLiteral("/webview"));
    auto storage = std::make_unique<OffscreenStorage>(*profile);
    QFuture<std::optional<QString>> done = storage->run(origin, StudioKeyStore::saveScript(key));
    bench::spin([&] { return done.isFinished(); });
    const bool ok = !done.isCanceled() && done.result() == QStringLiteral("ok");
    storage.reset();
    return ok ? 0 : 1;
}

int measure(const QString& home, const QString& origin)
{
    const AppPaths paths = AppPaths::underHome(home);
    SettingsStore settings(paths.settingsFile());
    settings.setValue("webURL", origin);
    // Installed a day ago, with auto-send on (the mode set, so the older
    // version's keys are not taken for a legacy installation): the waiting
    // photo is newer than what a first start leaves unsent.
    settings.setValue(MemberMigration::modeKey, MemberMigration::memberMode);
    settings.setValue("enabled", true);
    settings.setValue("webKeepFrom", QDateTime::currentDateTimeUtc().addDays(-1));
    // A photo waiting in the output folder, old enough to go.
    const QString photo = paths.vorbelOut() + QStringLiteral("/Bench/waiting.jpg");
    QDir().mkpath(QFileInfo(photo).path());
    QFile f(photo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bench::photo(640, 480)) <= 0)
        return 1;
    f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    f.close();

    QElapsedTimer clock;
    clock.start();
    AppModelEnv env = bench::appEnv(paths, settings);
    bench::askStudioForNetwork(env, origin);
    AppModel model(std::move(env));
    WebHolder& web = model.web();
    const QString admin = Links::adminURL(origin);
    std::optional<double> pageLoaded, firstRead;
    const bool sent = bench::spin([&] {
        if (!pageLoaded && web.loaded() == admin && !web.loading())
            pageLoaded = clock.nsecsElapsed() / 1e6;
        if (!firstRead && model.runtime().keyStore().cachedKeyHash())
            firstRead = clock.nsecsElapsed() / 1e6;
        return model.engine().uploadedSession() > 0;
    });
    if (!sent || !firstRead) {
        std::printf("  nothing sent within 60 s\n");
        return 1;
    }
    const double firstSent = clock.nsecsElapsed() / 1e6;
    bench::spin([&] { return web.loaded() == admin && !web.loading(); });
    if (!pageLoaded)
        pageLoaded = clock.nsecsElapsed() / 1e6;
    std::vector<double> reads;
    for (int i = 0; i < kReads; ++i) {
        std::optional<AdminKeyRead> answer;
        QElapsedTimer t;
        t.start();
        web.readSlot(origin, StudioKeyStore::slot, [&answer](AdminKeyRead r) { answer = r; });
        bench::spin([&] { return answer.has_value(); });
        if (answer->kind != AdminKeyRead::Kind::key) {
            std::printf("  the page did not give the key\n");
            return 1;
        }
        reads.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(reads.begin(), reads.end());
    std::printf("  application start to the studio page loaded (web engine): %7.1f ms\n", *pageLoaded);
    std::printf("  application start to first key read (key in storage):     %7.1f ms\n", *firstRead);
    std::printf("  application start to the waiting photo sent with the key:  %7.1f ms\n", firstSent);
    std::printf("  readSlot through the loaded studio page, %d reads:     median %5.2f ms, worst %5.2f ms\n", kReads,
                reads[reads.size() / 2], reads.back());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareWebEngine();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("seed"))
        return seed(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("measure"))
        return measure(args[2], args[3]);

    QTemporaryDir dir;
    FakeStudio studio;
    const QString origin = studio.base().toString();
    const auto child = [&](const QStringList& childArgs) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.start(args[0], childArgs);
        bench::spin([&] { return p.state() == QProcess::NotRunning; }, 180000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    std::printf("Studio key in the studio page's web storage (fake studio on loopback, offscreen)\n");
    std::fflush(stdout);
    if (!child({"seed", dir.path(), origin, studio.studioKey}))
        return 1;
    return child({"measure", dir.path(), origin}) ? 0 : 1;
}
