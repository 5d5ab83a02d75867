// The whole road inside the application: a camera's JPEG sent with a real
// FTP client on the direct route is resized, passed through the web
// runtime's gate to the uploader and reaches the fake studio as photo and
// thumbnail, with the upload log line and the ledger row written; and the
// same with the studio key kept only by the studio's own page, until logout.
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
#include "web/WebRuntime.h"
#include "ui/kit/WebHolder.h"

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

// Auto-send on, photos received on the direct route into the job "Wedding",
// the studio's web address set.
void directRoute(SettingsStore& settings, const FakeStudio& studio)
{
    settings.setValue("webURL", studio.base().toString());
    settings.setValue("interval", 3600); // passes come from the received photo, not the loop
    settings.setValue("minAge", 0);
    settings.setValue("enabled", true);
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "direct");
    settings.setValue("ftpJob", "Wedding");
}

// The application over `home`, talking to `studio`, without the system's
// network and wake watches.
AppModelEnv studioEnv(const testsupport::TempHome& home, SettingsStore& settings, const FakeStudio& studio)
{
    SyncEngineEnv sync = SyncEngineEnv::live();
    sync.notify = [](const QString&, const QString&) {};
    sync.watch = [](const QStringList&, std::function<void()>) { return std::make_shared<int>(0); };
    AppModelEnv env(home.paths(), settings, std::make_shared<MemoryCredentialStore>(),
                    std::make_shared<FakePowerAssertion>(), sync);
    env.ftp.ports = {freePort()};
    env.ftp.checkPort = freePort();
    env.ftp.autoTick = false;
    env.adjustWeb = [probe = studio.captiveProbeUrl()](WebRuntimeEnv& e) {
        e.power = std::make_shared<FakePowerAssertion>();
        e.captiveProbe = probe;
        e.watchPath = {};
        e.watchWake = {};
    };
    return env;
}

// A camera's photo sent to the application with a real FTP client.
void sendByFTP(AppModel& model, const testsupport::TempHome& home, const QString& name)
{
    const QString file = home.write("camera/" + name, fixtures::jpeg({3000, 2000}));
    QProcess curl;
    curl.setProcessChannelMode(QProcess::MergedChannels);
    curl.start("curl", {"-sS", "--max-time", "20", "-T", file,
                        QStringLiteral("ftp://vorbel:%1@127.0.0.1:%2/%3")
                            .arg(model.ftp().password())
                            .arg(model.ftp().listeningPorts().first())
                            .arg(name)});
    ASSERT_TRUE(testsupport::waitUntil([&] { return curl.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    ASSERT_EQ(curl.exitCode(), 0) << curl.readAll().toStdString();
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
    directRoute(settings, studio);
    AppModelEnv env = studioEnv(home, settings, studio);
    env.keyStorage = storage;
    AppModel model(env);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.ftp().listeningPorts().isEmpty(); }));
    // The start-up tick confirms the key.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().fields().codeOK; }));

    sendByFTP(model, home, "DSC_0001.JPG");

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

TEST(AppModelWeb, KeyStoredByTheStudiosPageUploadsUntilLogout)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    testsupport::TempHome home;
    SettingsStore settings(home.paths().settingsFile());
    FakeStudio studio;
    directRoute(settings, studio);
    AppModel model(studioEnv(home, settings, studio));
    WebHolder& web = model.web();
    const QString admin = studio.base().toString() + "/admin";
    ASSERT_TRUE(testsupport::waitUntil([&] { return web.loaded() == admin && !web.loading(); }, std::chrono::seconds(20)));

    // The photographer logs in on the studio's page; the page keeps the key.
    std::optional<QVariant> typed;
    web.ui().runJavaScript(QStringLiteral("document.getElementById('key').value = '%1';"
                                          "document.getElementById('enter').click(); true")
                               .arg(studio.studioKey),
                           [&typed](const QVariant& v) { typed = v; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return typed.has_value(); }));
    // The next tick of the runtime finds the key in the page's storage.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        if (!model.runtime().fields().ticking)
            model.runtime().tick();
        return model.runtime().fields().codeOK;
    }, std::chrono::seconds(30)));

    const auto arrived = [&](const QString& name) {
        const FakeStudio::Event* e = studio.eventForFolder("Wedding");
        return e && e->photos.contains(name) && e->thumbs.contains(name);
    };
    sendByFTP(model, home, "DSC_0001.JPG");
    ASSERT_TRUE(testsupport::waitUntil([&] { return arrived("DSC_0001.jpg"); }, std::chrono::seconds(30)));
    // The key reached the studio only through the page's storage; no file holds it.
    for (const QString& file : {home.paths().settingsFile(), home.paths().webState() + "/sync.log"})
        EXPECT_FALSE(readText(file).contains(studio.studioKey)) << file.toStdString();
    EXPECT_FALSE(model.engine().log().join("\n").contains(studio.studioKey));

    // Logging out empties the slot and stops the uploads.
    testsupport::await(model.runtime().logout());
    EXPECT_FALSE(model.runtime().fields().codeOK);
    EXPECT_EQ(model.runtime().keyStore().cachedKeyHash(), std::nullopt);
    EXPECT_TRUE(model.engine().log().join("\n").contains(QStringLiteral("ออกจากระบบสตูดิโอแล้ว")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !web.loading(); }));
    std::optional<QVariant> slot;
    web.ui().runJavaScript("localStorage.getItem('vorbelStudioKey')", [&slot](const QVariant& v) { slot = v; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return slot.has_value(); }));
    EXPECT_TRUE(slot->isNull());

    sendByFTP(model, home, "DSC_0002.JPG");
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().snapshot().state == UploaderState::noKey; }));
    testsupport::processEvents(std::chrono::seconds(2));
    EXPECT_FALSE(arrived("DSC_0002.jpg"));
}
