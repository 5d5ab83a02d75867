// The whole road inside the application: a camera's JPEG sent with a real
// FTP client on the direct route is resized, passed through the web
// runtime's gate to the uploader and reaches the fake studio as photo and
// thumbnail, with the upload log line and the ledger row written.
#include "app/AppModel.h"

#include "FakeStudio.h"
#include "ImageFixtures.h"
#include "MemoryWebKeyStorage.h"
#include "TestSupport.h"
#include "FakeSleepLock.h"
#include "core/SyncEngine.h"
#include "ftp/FTPServer.h"
#include "MemoryCredentialStore.h"
#include "platform/SettingsStore.h"
#include "web/StudioKeyStore.h"
#include "web/UploaderConfig.h"
#include "web/WebRuntime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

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

} // namespace

TEST(AppModelWeb, DirectRoutePhotoReachesTheStudio)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    testsupport::TempHome home;
    SettingsStore settings(home.paths().settingsFile());
    FakeStudio studio;
    auto storage = std::make_shared<MemoryWebKeyStorage>();
    storage->visibleOrigin = studio.base().toString();
    storage->storageByOrigin[storage->visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
    settings.setValue("webURL", studio.base().toString());
    settings.setValue("interval", 3600); // passes come from the received photo, not the loop
    settings.setValue("minAge", 0);
    settings.setValue("enabled", true);
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "direct");
    settings.setValue("ftpJob", "Wedding");

    SyncEngineEnv sync = SyncEngineEnv::live();
    sync.notify = [](const QString&, const QString&) {};
    sync.watch = [](const QStringList&, std::function<void()>) { return std::make_shared<int>(0); };
    AppModelEnv env(home.paths(), settings, std::make_shared<MemoryCredentialStore>(),
                    std::make_shared<FakeSleepLock>(), sync);
    env.ftp.ports = {freePort()};
    env.ftp.checkPort = freePort();
    env.ftp.autoTick = false;
    env.keyStorage = storage;
    env.adjustWeb = [&studio](WebRuntimeEnv& e) {
        e.power = std::make_shared<FakeSleepLock>();
        e.captiveProbe = studio.captiveProbeUrl();
        e.watchPath = {};
        e.watchWake = {};
    };
    AppModel model(env);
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
