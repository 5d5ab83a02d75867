// The whole road inside the application: a camera's JPEG sent with a real
// FTP client on the direct route is resized, passed through the web
// runtime's gate to the uploader and reaches the fake studio as photo and
// thumbnail, with the upload log line and the ledger row written.
#include "app/AppModel.h"

#include "FakeStudio.h"
#include "ImageFixtures.h"
#include "MemoryWebKeyStorage.h"
#include "TestSupport.h"
#include "core/FakePowerAssertion.h"
#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/UploaderConfig.h"
#include "tools/RuntimeTools.h"
#include "web/WebRuntime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace {

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The application over a temporary home and a fake studio whose key is stored,
// FTP on the direct route into the job "Wedding".
struct WebApp {
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    FakeStudio studio;
    std::shared_ptr<MemoryWebKeyStorage> storage = std::make_shared<MemoryWebKeyStorage>();

    WebApp()
    {
        storage->visibleOrigin = studio.base().toString();
        storage->storageByOrigin[storage->visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
        settings.setValue("webURL", studio.base().toString());
        settings.setValue("interval", 3600); // passes come from the received photo, not the loop
        settings.setValue("minAge", 0);
        settings.setValue("enabled", true);
        settings.setValue("ftpEnabled", true);
        settings.setValue("ftpRoute", "direct");
        settings.setValue("ftpJob", "Wedding");
    }

    AppModelEnv env()
    {
        SyncEngineEnv sync = SyncEngineEnv::live();
        sync.notify = [](const QString&, const QString&) {};
        sync.watch = [](const QStringList&, std::function<void()>) { return std::make_shared<int>(0); };
        AppModelEnv e(home.paths(), settings, std::make_shared<MemoryCredentialStore>(), std::make_shared<FakePowerAssertion>(),
                      sync);
        e.ftp.ports = {freePort()};
        e.ftp.checkPort = freePort();
        e.ftp.autoTick = false;
        e.keyStorage = storage;
        e.adjustWeb = [this](WebRuntimeEnv& w) {
            w.power = std::make_shared<FakePowerAssertion>();
            w.captiveProbe = studio.captiveProbeUrl();
            w.watchPath = {};
            w.watchWake = {};
        };
        return e;
    }
};

} // namespace

TEST(AppModelWeb, DirectRoutePhotoReachesTheStudio)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    WebApp app;
    testsupport::TempHome& home = app.home;
    FakeStudio& studio = app.studio;
    AppModel model(app.env());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.ftp().listeningPorts().isEmpty(); }));
    // The start-up tick confirms the key.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().fields().codeOK; }));

    const QString file = home.write("camera/DSC_0001.JPG", fixtures::jpeg({3000, 2000}));
    QProcess curl;
    curl.setProcessChannelMode(QProcess::MergedChannels);
    curl.start("curl", {"-sS", "--max-time", "20", "-T", file,
                        QStringLiteral("ftp://vorbel:%1@127.0.0.1:%2/DSC_0001.JPG")
                            .arg(model.ftp().password())
                            .arg(model.ftp().listeningPorts().first())});
    ASSERT_TRUE(testsupport::waitUntil([&] { return curl.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    ASSERT_EQ(curl.exitCode(), 0) << curl.readAll().toStdString();

    // The received photo starts a pass at once; it creates the event and sends both files.
    const auto delivered = [&] {
        const FakeStudio::Event* e = studio.eventForFolder("Wedding");
        return e && e->photos.contains("DSC_0001.jpg") && e->thumbs.contains("DSC_0001.jpg");
    };
    ASSERT_TRUE(testsupport::waitUntil(delivered, std::chrono::seconds(30)));
    const FakeStudio::Event* event = studio.eventForFolder("Wedding");
    EXPECT_TRUE(event->photos.value("DSC_0001.jpg").data.startsWith("\xFF\xD8"));

    const QString state = home.paths().webState();
    ASSERT_TRUE(testsupport::waitUntil([&] { return readText(state + "/sync.log").contains("Wedding/DSC_0001.jpg: Copied (new)"); }));
    const QString ledger = readText(state + "/ledger/" + event->code + ".tsv");
    EXPECT_TRUE(ledger.startsWith("DSC_0001.jpg\t")) << ledger.toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.engine().uploadedToday() == 1; }));
    EXPECT_TRUE(model.engine().log().join("\n").contains(QStringLiteral("⬆ ส่งแล้ว 1 รูป")));
    EXPECT_EQ(model.runtime().snapshot().state, UploaderState::idle);
}

TEST(AppModelWeb, RuntimeToolsWorkInsideTheApplication)
{
    WebApp app;
    AppModel model(app.env());
    RuntimeTools& tools = model.tools();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tools.setup().onboarding().codeOK; }));
    EXPECT_FALSE(tools.setup().onboarding().pluginInstalled);

    // No Lightroom plug-in is carried on this system: the button says so and makes the folders.
    EXPECT_EQ(testsupport::await(tools.setup().installPlugin()), PluginInstallResult::notBundled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return tools.setup().onboarding().foldersReady; }));

    // The pre-event check runs against the studio and leaves nothing there.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.ftp().listening(); }));
    std::optional<PreflightReport> report;
    QObject context;
    QCoro::connect(tools.preflight().runPreflight(), &context, [&report](PreflightReport r) { report = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return report.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(report->codeReady);
    EXPECT_TRUE(report->lightroomReady); // the direct route needs no Lightroom
    EXPECT_EQ(tools.preflight().preflight(), report);
    EXPECT_TRUE(app.studio.events.isEmpty());

    // The report reaches the studio without the FTP password.
    std::optional<bool> sent;
    QCoro::connect(tools.reports().sendReport(), &context, [&sent](ApiResult<QString> r) { sent = r.ok(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return sent.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(*sent);
    ASSERT_EQ(app.studio.reports.size(), 1);
    EXPECT_TRUE(app.studio.reports[0].contains(QStringLiteral("FTP: FTP ส่งเลย")));
    EXPECT_FALSE(app.studio.reports[0].contains(model.ftp().password()));

    // A closing studio shows its notice after the next studio read.
    app.studio.studio["status"] = "closing";
    ASSERT_TRUE(testsupport::waitUntil([&] {
        model.runtime().wantStudioRead();
        model.runtime().tick(); // returns at once while a step runs
        const QList<StudioBannerItem>& banners = tools.banners().banners();
        return std::any_of(banners.begin(), banners.end(), [](const StudioBannerItem& b) { return b.id == "closing"; });
    }, std::chrono::seconds(20)));
}
