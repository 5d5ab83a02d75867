// The whole road inside the application: a camera's JPEG sent with a real
// FTP client on the direct route is resized, passed through the web
// runtime's gate to the uploader and reaches the fake studio as photo and
// thumbnail, with the upload log line and the ledger row written; and the
// same with the studio key kept only by the studio's own page, until logout.
#include "app/AppModel.h"
#include "app/DesktopApp.h"
#include "ui/window/WebTab.h"

#include "FakeStudio.h"
#include "FakeTrayWatch.h"
#include "ImageFixtures.h"
#include "MemoryWebKeyStorage.h"
#include "TestSupport.h"
#include "FakeSleepLock.h"
#include "core/Notifier.h"
#include "core/SyncEngine.h"
#include "events/CloudInfo.h"
#include "events/TrashWatch.h"
#include "status/OverviewInputs.h"
#include "status/OverviewSnapshot.h"
#include "ftp/FTPServer.h"
#include "MemoryCredentialStore.h"
#include "platform/SettingsStore.h"
#include "web/DeleteSchedule.h"
#include "web/StudioKeyStore.h"
#include "web/UploaderConfig.h"
#include "tools/RuntimeTools.h"
#include "web/WebRuntime.h"
#include "ui/kit/WebHolder.h"
#include "tools/OnboardingModel.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/manual/ManualView.h"
#include "ui/onboarding/AgreementStep.h"
#include "ui/onboarding/KeyStep.h"
#include "ui/onboarding/OnboardingPage.h"
#include "ui/onboarding/PluginStep.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SettingsPageSnapshot.h"
#include "ui/window/SlideshowController.h"
#include "ui/window/Sidebar.h"
#include "ui/window/StatusItem.h"
#include "core/Links.h"
#include "core/UIState.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWebEngineView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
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

// A temporary home whose settings point at a fake studio whose key the
// studio page's storage holds, and the application's environment over both.
struct StudioHome {
    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    FakeStudio studio;

    StudioHome()
    {
        settings.setValue("vorbelMode", "web"); // a member installation (its keys would mark an older one)
        settings.setValue("webURL", studio.base().toString());
    }

    AppModelEnv env()
    {
        auto storage = std::make_shared<MemoryWebKeyStorage>();
        storage->visibleOrigin = studio.base().toString();
        storage->storageByOrigin[storage->visibleOrigin][StudioKeyStore::slot] = studio.studioKey;
        SyncEngineEnv sync = SyncEngineEnv::live();
        sync.notify = [](const QString&, const QString&) {};
        sync.watch = [](const QStringList&, SyncEngineEnv::OnFolderChange) { return std::make_shared<int>(0); };
        AppModelEnv e(home.paths(), settings, std::make_shared<MemoryCredentialStore>(),
                      std::make_shared<FakeSleepLock>(), sync);
        e.ftp.ports = {freePort()};
        e.ftp.checkPort = freePort();
        e.ftp.autoTick = false;
        e.keyStorage = storage;
        e.adjustWeb = [this](WebRuntimeEnv& w) {
            w.power = std::make_shared<FakeSleepLock>();
            w.captiveProbe = studio.captiveProbeUrl();
            w.watchPath = {};
            w.watchWake = {};
        };
        return e;
    }

    // The environment for upload passes the test starts itself, over the
    // output folder with no waiting age, with the web runtime and the event
    // list on the test's clock and the list read when the test ticks it.
    AppModelEnv passesOnCall(const QDateTime& now)
    {
        settings.setValue("folders", QStringList{home.paths().vorbelOut()});
        settings.setValue("interval", 3600);
        settings.setValue("minAge", 0);
        settings.setValue("enabled", true);
        AppModelEnv e = env();
        e.adjustWeb = [adjust = e.adjustWeb, &now](WebRuntimeEnv& w) {
            adjust(w);
            w.clock = [&now] { return now; };
        };
        e.adjustCloud = [&now](CloudInfoEnv& c) {
            c.clock = [&now] { return now; };
            c.autoStart = false;
        };
        return e;
    }

    // A small JPEG in the job folder "Wedding", changed a minute before `now`.
    void weddingPhoto(const QString& name, const QDateTime& now)
    {
        const QString path = home.write(QStringLiteral("Pictures/Vorbel_OUT/Wedding/") + name, fixtures::jpeg({64, 48}));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime);
    }
};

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
    StudioHome s;
    testsupport::TempHome& home = s.home;
    FakeStudio& studio = s.studio;
    directRoute(s.settings, studio);
    const AppModelEnv env = s.env();
    AppModel model(env);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.ftp().listeningPorts().isEmpty(); }));
    // The start-up tick confirms the key.
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().codeOK(); }));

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

    // The overview counts the photo before the web's count of the event is read.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const OverviewSnapshot snap = model.overview();
        return snap.hero && snap.hero->meta.code == event->code && snap.hero->photos == 1 && snap.eventPhotos == 1;
    }));
}

// The event's photo count on the overview while photos stream in, one pass
// and one tick of the event list every 15 s. The list (with the studio's
// photo counts) is read once a minute, the event's figures when a minute old:
// the overview opened 15 s after a list read, so the figures come 15 s after
// each list read, with the count of that list read. With this computer the
// only sender, the count equals the gallery's at every tick; a photo deleted
// in the gallery drops out once the studio's count is read again.
TEST(AppModelWeb, TheEventsPhotoCountEqualsTheGallerysWhilePhotosStreamIn)
{
    for (const int perTick : {1, 3}) {
        SCOPED_TRACE(testing::Message() << perTick << " photos per tick");
        StudioHome s;
        FakeStudio& studio = s.studio;
        const QDateTime start(QDate::currentDate(), QTime(12, 0));
        QDateTime now = start;
        const AppModelEnv env = s.passesOnCall(now);
        // A photo deleted in the gallery counts until a list read after the
        // deletion and the event's figures read after that.
        bool deleted = false, listedSince = false, deletionRead = false;
        AppModel model(env);
        ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().codeOK(); }));
        studio.script("GET", "overview", [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
            listedSince = listedSince || deleted;
            return std::nullopt;
        });
        studio.script("GET", "events/*/stats", [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
            deletionRead = deletionRead || listedSince;
            return std::nullopt;
        });

        int sent = 0;
        for (int tick = 0; tick < 14; ++tick) {
            SCOPED_TRACE(testing::Message() << "tick " << tick);
            now = start.addSecs(15 * tick);
            for (int i = 0; i < perTick; ++i)
                ASSERT_NO_FATAL_FAILURE(s.weddingPhoto(QStringLiteral("IMG_%1.jpg").arg(++sent, 4, 10, QLatin1Char('0')), now));
            ASSERT_TRUE(testsupport::waitUntil([&] { return !model.engine().busy(); }, std::chrono::seconds(30)));
            model.engine().tick(true, true);
            FakeStudio::Event* event = nullptr;
            const auto passDone = [&] {
                event = studio.eventForFolder("Wedding");
                return event && event->photos.size() == sent - int(deleted)
                    && model.runtime().snapshot().sentPhotos.value(event->code) == sent && !model.engine().busy();
            };
            // For a while the list is read as the pass sends, as it happens
            // when both run on their own clocks.
            const bool together = tick >= 2 && tick < 8;
            if (!together)
                ASSERT_TRUE(testsupport::waitUntil(passDone, std::chrono::seconds(30)));
            if (tick == 8) { // before the list read of this tick
                event->photos.remove("IMG_0001.jpg");
                event->thumbs.remove("IMG_0001.jpg");
                deleted = true;
            }

            if (tick == 1)
                model.cloud().setDetailsVisible(true); // reads at once
            else
                model.cloud().tick(now);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !model.cloud().refreshing(); }, std::chrono::seconds(30)));
            if (together)
                ASSERT_TRUE(testsupport::waitUntil(passDone, std::chrono::seconds(30)));

            const qint64 gallery = studio.eventForFolder("Wedding")->photos.size();
            const OverviewSnapshot snap = model.overview();
            ASSERT_TRUE(snap.hero);
            EXPECT_EQ(snap.hero->photos, gallery + (deleted && !deletionRead ? 1 : 0));
            EXPECT_EQ(snap.eventPhotos, snap.hero->photos);
        }
        EXPECT_TRUE(deletionRead);
    }
}

// A second computer sends to the same event, adding its photos to the gallery
// while this computer's are on their way, and the event list (then the
// event's figures) is read at once, before this computer's photo is written
// down, or once the pass is over: one pass and one read a minute, with the
// overview's details open. At every tick the overview's count is the
// gallery's give or take this computer's photos that were on their way at
// the read: those of the tick whose thumbnail the studio had not had yet, as
// a full photo is written down before its thumbnail goes. A read with none on
// its way is exact; the studio's count, once read, is never left for this
// computer's own; photos deleted in the gallery drop out at the next read.
TEST(AppModelWeb, TheEventsPhotoCountStaysWithinThePhotosOnTheirWayWhileAnotherComputerSends)
{
    const struct {
        int others;  // photos the other computer sends during this computer's upload
        int deleted; // photos deleted in the gallery then: this computer's first one, the rest the other's
        int at;      // the read comes while this photo of the tick is on its way (the last one at most); -1: after the pass
        bool held;   // the studio holds that photo already at the read
    } ticks[] = {
        {5, 0, 0, false}, // the event's first read
        {0, 0, -1, false},
        {2, 0, 2, true},
        {0, 0, 0, true},
        {4, 0, -1, false},
        {0, 4, 0, false},
        {1, 0, 2, false},
        {3, 0, 0, true},
        {0, 0, -1, false},
    };
    for (const int perTick : {1, 3}) {
        SCOPED_TRACE(testing::Message() << perTick << " photos per tick");
        StudioHome s;
        FakeStudio& studio = s.studio;
        const QDateTime start(QDate::currentDate(), QTime(12, 0));
        QDateTime now = start;
        const AppModelEnv env = s.passesOnCall(now);
        AppModel model(env);
        ASSERT_TRUE(testsupport::waitUntil([&] { return model.runtime().codeOK(); }));
        const auto name = [](int n) { return QStringLiteral("IMG_%1.jpg").arg(n, 4, 10, QLatin1Char('0')); };
        // With the details open, a read a minute after the last one takes
        // the list and then the event's figures.
        const auto read = [&] {
            if (model.cloud().detailsVisible())
                model.cloud().tick(now);
            else
                model.cloud().setDetailsVisible(true);
            return testsupport::waitUntil([&] { return !model.cloud().refreshing(); }, std::chrono::seconds(30));
        };

        int sent = 0, others = 0, gallery = 0;
        std::optional<int> onTheirWay; // this computer's photos on their way at the tick's read
        const auto* tick = &ticks[0];
        int first = 1; // the tick's first photo
        bool tickDone = false;
        studio.script("PUT", "events/*/upload/*", [&](const FakeHttpRequest& put) -> std::optional<FakeHttpReply> {
            const int at = std::clamp(tick->at, 0, perTick - 1);
            if (tickDone || put.segments().last() != name(first + at))
                return std::nullopt;
            tickDone = true;
            FakeStudio::Event* event = studio.eventForFolder("Wedding");
            int thumbs = 0;
            for (int n = first; n < first + perTick; ++n)
                thumbs += event->thumbs.contains(name(n)) ? 1 : 0;
            for (int i = 0; i < tick->others; ++i)
                studio.storePhoto(*event, QStringLiteral("OTHER_%1.jpg").arg(++others), fixtures::jpeg({32, 24}));
            for (int i = 0; i < tick->deleted; ++i) {
                const QString gone = i == 0 ? name(1) : QStringLiteral("OTHER_%1.jpg").arg(i);
                event->photos.remove(gone);
                event->thumbs.remove(gone);
            }
            if (tick->at < 0)
                return std::nullopt;
            if (tick->held)
                studio.storePhoto(*event, put.segments().last(), put.body);
            onTheirWay = perTick - thumbs;
            EXPECT_TRUE(read());
            return std::nullopt;
        }, -1);

        for (int t = 0; t < int(std::size(ticks)); ++t) {
            SCOPED_TRACE(testing::Message() << "tick " << t);
            tick = &ticks[t];
            now = start.addSecs(60 * t);
            first = sent + 1;
            tickDone = false;
            onTheirWay.reset();
            for (int i = 0; i < perTick; ++i)
                ASSERT_NO_FATAL_FAILURE(s.weddingPhoto(name(++sent), now));
            gallery += perTick + tick->others - tick->deleted;
            ASSERT_TRUE(testsupport::waitUntil([&] { return !model.engine().busy(); }, std::chrono::seconds(30)));
            model.engine().tick(true, true);
            FakeStudio::Event* event = nullptr;
            ASSERT_TRUE(testsupport::waitUntil([&] {
                event = studio.eventForFolder("Wedding");
                return event && event->photos.size() == gallery
                    && model.runtime().snapshot().sentPhotos.value(event->code) == sent
                    && !model.engine().busy();
            }, std::chrono::seconds(30)));
            if (tick->at < 0) {
                ASSERT_TRUE(read());
                onTheirWay = 0;
            }
            ASSERT_TRUE(tickDone && onTheirWay) << "no read";

            const OverviewSnapshot snap = model.overview();
            ASSERT_TRUE(snap.hero && snap.hero->photos);
            const qint64 gap = *snap.hero->photos - gallery;
            EXPECT_LE(std::abs(gap), *onTheirWay) << *snap.hero->photos << " shown, " << gallery << " in the gallery";
            EXPECT_EQ(snap.eventPhotos, snap.hero->photos);
        }
    }
}

// Events deleted on the web: the name of one whose folder is gone from this
// machine is released on the web; one whose folder still holds new photos
// keeps its name and is shown. The event list and its deletion warning run
// against the same studio.
TEST(AppModelWeb, DeletedEventsAndTheEventList)
{
    StudioHome s;
    testsupport::TempHome& home = s.home;
    FakeStudio& studio = s.studio;
    s.settings.setValue("folders", QStringList{home.paths().vorbelOut()});
    s.settings.setValue("enabled", false);
    const QString deleted = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
    studio.trash.append({"Gone", deleted, false});
    studio.trash.append({"Kept", deleted, false});
    home.write("Pictures/Vorbel_OUT/Kept/DSC_0002.jpg", "late photo");
    FakeStudio::Event& live = studio.addEvent("Live");
    live.deleteAt = DeleteSchedule::today(QDateTime::currentDateTime().addDays(2));

    QStringList notices;
    Notifier::handler = [&notices](const QString&, const QString& body, const std::optional<QString>&) { notices.append(body); };
    int offset = 0; // seconds the watch's clock runs ahead
    AppModelEnv env = s.env();
    env.adjustTrash = [&offset](TrashWatchEnv& e) {
        e.tickMs = 100;
        e.clock = [&offset] { return QDateTime::currentDateTime().addSecs(offset); };
    };
    AppModel model(env);

    // The start-up tick confirms the key and fetches the deleted-jobs list.
    const QString list = home.paths().webState() + "/.state/trash.tsv";
    ASSERT_TRUE(testsupport::waitUntil([&] { return readText(list).contains("\tKept\n"); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.trash().active().size() == 1; }));
    EXPECT_EQ(model.trash().active().first().name, QStringLiteral("Kept"));
    EXPECT_EQ(model.trash().active().first().pendingNewPhotos, 1);

    // "Gone" has been missing for a minute.
    testsupport::processEvents(std::chrono::milliseconds(300));
    offset = 61;
    const auto released = [&] {
        return std::none_of(studio.trash.cbegin(), studio.trash.cend(), [](const FakeStudio::TrashItem& t) { return t.folder == "Gone"; });
    };
    ASSERT_TRUE(testsupport::waitUntil(released));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return model.engine().log().join("\n").contains(QStringLiteral("♻️ ปลดชื่อ \"Gone\" แล้ว"));
    }));
    testsupport::processEvents(std::chrono::milliseconds(300));
    EXPECT_EQ(studio.trash.size(), 1);
    EXPECT_EQ(studio.trash.first().folder, QStringLiteral("Kept"));
    EXPECT_EQ(studio.received("POST", "release").size(), 1);
    EXPECT_EQ(model.trash().active().size(), 1);

    // The event list reads the studio's events when the details open, and warns of the deletion.
    model.cloud().setDetailsVisible(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.cloud().metasLoaded(); }));
    ASSERT_TRUE(model.cloud().current().has_value());
    EXPECT_EQ(model.cloud().current()->code, live.code);
    ASSERT_EQ(model.cloud().deleteSoon().size(), 1);
    EXPECT_EQ(model.cloud().deleteSoon().first().days, 2);
    // The overview reads the same list.
    const OverviewInputs overview = model.overviewInputs();
    ASSERT_TRUE(overview.events.current.has_value());
    EXPECT_EQ(overview.events.current->code, live.code);
    EXPECT_EQ(overview.events.deleteSoon, model.cloud().deleteSoon());
    EXPECT_EQ(overview.trashed, model.trash().active());
    model.cloud().deleteWarnStep(QDateTime::currentDateTime());
    EXPECT_EQ(notices.filter(QStringLiteral("งาน \"Live\" จะถูกลบในอีก 2 วัน")).size(), 1) << notices.join("\n").toStdString();
    Notifier::handler = {};
}

TEST(AppModelWeb, RuntimeToolsWorkInsideTheApplication)
{
    StudioHome app;
    app.settings.setValue("interval", 3600);
    app.settings.setValue("minAge", 0);
    app.settings.setValue("enabled", true);
    app.settings.setValue("ftpEnabled", true);
    app.settings.setValue("ftpRoute", "direct");
    app.settings.setValue("ftpJob", "Wedding");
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
    for (const PreflightItem& item : report->items) // nor any plug-in row in this build
        EXPECT_TRUE(item.id != PreflightItem::ID::plugin && item.id != PreflightItem::ID::pluginLog) << qPrintable(item.title);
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

TEST(AppModelWeb, KeyStoredByTheStudiosPageUploadsUntilLogout)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    StudioHome s;
    testsupport::TempHome& home = s.home;
    SettingsStore& settings = s.settings;
    FakeStudio& studio = s.studio;
    directRoute(settings, studio);
    AppModelEnv env = s.env();
    env.keyStorage = {}; // the studio page's own storage
    AppModel model(env);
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
        if (!model.runtime().loop().ticking())
            model.runtime().tick();
        return model.runtime().codeOK();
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
    EXPECT_FALSE(model.runtime().codeOK());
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

// The status menu over the live models: the current event's slideshow on
// the second screen, closing it, and the guests' link.
TEST(AppModelWeb, StatusMenuOpensAndClosesTheSlideshowAndCopiesTheGuestLink)
{
    StudioHome s;
    const FakeStudio::Event& event = s.studio.addEvent("Wedding");
    const QString code = event.code;
    AppModelEnv env = s.env();
    QList<QUrl> browser;
    env.adjustSlides = [&browser](SlideshowEnv& e) {
        e.screens = [] {
            return QList<ScreenInfo>{{"eDP-1", true, QRect(0, 0, 800, 600)}, {"HDMI-1", false, QRect(800, 0, 800, 600)}};
        };
        e.openInBrowser = [&browser](const QUrl& url) {
            browser.append(url);
            return true;
        };
        e.awake = std::make_shared<FakeSleepLock>();
        e.profile = nullptr;
    };
    AppModel model(env);
    FakeTrayWatch trays;
    DesktopApp desktop(model, trays);
    desktop.window().show(); // pages are drawn only while the window can be seen
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.cloud().current().has_value(); }, std::chrono::seconds(20)));

    StatusItem& item = desktop.statusItem();
    const auto command = [&item](const QString& id) -> QAction* {
        item.rebuildMenu();
        for (QAction* action : item.menu()->actions()) {
            if (action->data().toString() == id)
                return action;
        }
        return nullptr;
    };
    QAction* open = command("slideshow");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_TRUE(model.slides().isOpen());
    EXPECT_TRUE(browser.isEmpty());
    EXPECT_EQ(command("slideshow"), nullptr);

    QAction* close = command("closeSlideshow");
    ASSERT_NE(close, nullptr);
    close->trigger();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !model.slides().isOpen(); }));
    EXPECT_NE(command("slideshow"), nullptr);

    command("copyGuest")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              Links::guest(s.studio.base().toString(), code)->toString(QUrl::FullyEncoded));

    // Auto-send switched off: the sidebar's footer counts the route point to fix.
    model.engine().stop();
    EXPECT_TRUE(testsupport::waitUntil([&] { return desktop.window().sidebar()->shown().footer.issues >= 1; }));
}

// The studio's pages in the main window's web tab: the photographer types
// the key into the page's login form with the keyboard, and the application
// takes it from the page's storage.
// Answers the next question box with `choice` once it is on screen.
static void answer(const QString& choice)
{
    QTimer::singleShot(0, [choice] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return answer(choice);
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == choice)
                b->click();
        }
    });
}

// The settings page in the running application: the plug-in's reinstall
// button answers with its result line, and a confirmed logout shows the
// overview at once.
TEST(AppModelWeb, SettingsPageReinstallsThePluginAndLogsOut)
{
    StudioHome s;
    AppModel model(s.env());
    FakeTrayWatch trays;
    DesktopApp desktop(model, trays);
    MainWindow& window = desktop.window();
    window.show(); // pages are drawn only while the window can be seen
    window.setGate(new QWidget, [](Tab) { return false; }); // the set-up screen aside
    window.onPick(Tab::settings);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.tab() == Tab::settings; }));
    QWidget* page = window.page(Tab::settings);
    const auto button = [page](const QString& text) -> OvButton* {
        for (auto* b : page->findChildren<OvButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    };
    const auto shows = [page](const QString& text) {
        for (auto* label : page->findChildren<TextLabel*>()) {
            if (label->isVisibleTo(page) && label->text() == text)
                return true;
        }
        return false;
    };

    // This build carries no plug-in: its button makes the folders and the line says so.
    OvButton* reinstall = button(QStringLiteral("สร้างโฟลเดอร์รูป"));
    ASSERT_NE(reinstall, nullptr);
    // Shown once the start has found that the build carries none.
    EXPECT_TRUE(testsupport::waitUntil([&] { return reinstall->isVisibleTo(page); }));
    reinstall->click();
    const QString noPlugin = SettingsPageSnapshot::foldersLine(PluginInstallResult::notBundled())->text;
    EXPECT_TRUE(testsupport::waitUntil([&] { return shows(noPlugin); }));
    EXPECT_TRUE(QFileInfo(s.home.paths().tetherIn()).isDir());

    OvButton* logout = button(QStringLiteral("ออกจากระบบ / เปลี่ยนรหัส"));
    ASSERT_NE(logout, nullptr);
    answer(QStringLiteral("ยกเลิก"));
    logout->click();
    EXPECT_EQ(model.ui().tab(), Tab::settings);
    answer(QStringLiteral("ออกจากระบบ"));
    logout->click();
    EXPECT_EQ(model.ui().tab(), Tab::overview);
    EXPECT_EQ(window.tab(), Tab::overview);
    // The log-out finishes (the key is forgotten) before the application goes.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return testsupport::await(model.runtime().keyStore().read()) == AdminKeyRead::none(); }));
}

TEST(AppModelWeb, PhotographerLogsInOnTheStudiosPageInTheWebTab)
{
    StudioHome s;
    AppModelEnv env = s.env();
    env.keyStorage = {}; // the studio page's own storage
    AppModel model(env);
    FakeTrayWatch trays;
    DesktopApp desktop(model, trays);
    MainWindow& window = desktop.window();
    // The first-run screen aside (its own test walks it): no tab is held.
    window.setGate(new QWidget, [](Tab) { return false; });
    window.show();
    window.onPick(Tab::web);
    QWebEngineView& view = model.web().view();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.tab() == Tab::web; }));
    auto* tab = qobject_cast<WebTab*>(window.currentPage());
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(window.currentPage()->isAncestorOf(&view));
    EXPECT_TRUE(view.isVisible());

    const QString admin = s.studio.base().toString() + "/admin";
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.web().loaded() == admin && !model.web().loading(); },
                                       std::chrono::seconds(20)));
    // The tab's reload button loads the page shown again.
    const int loads = s.studio.received("GET", "/admin").size();
    EXPECT_EQ(tab->reloadButton()->toolTip(), QStringLiteral("โหลดหน้าใหม่"));
    tab->reloadButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.studio.received("GET", "/admin").size() == loads + 1; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.web().loading(); }));
    std::optional<QVariant> focused;
    model.web().ui().runJavaScript("document.getElementById('key').focus(); document.activeElement.id",
                                   [&focused](const QVariant& v) { focused = v; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return focused.has_value(); }));
    ASSERT_EQ(focused->toString(), QStringLiteral("key"));
    QWidget* input = view.focusProxy() ? view.focusProxy() : &view;
    const auto pageSays = [&](const QString& script) {
        std::optional<QVariant> said;
        model.web().ui().runJavaScript(script, [&said](const QVariant& v) { said = v; });
        testsupport::waitUntil([&] { return said.has_value(); });
        return said ? said->toString() : QString();
    };
    // Typed as a photographer would: while the view is still taking the
    // keyboard, its first key press can go to the view rather than the
    // field, and then the key is typed again.
    QApplication::setActiveWindow(&window);
    input->setFocus(Qt::OtherFocusReason);
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
        pageSays("document.getElementById('key').value = ''; document.getElementById('key').focus(); ''");
        QTest::keyClicks(input, s.studio.studioKey);
        typed = testsupport::waitUntil(
            [&] { return pageSays("document.getElementById('key').value") == s.studio.studioKey; },
            std::chrono::seconds(5));
    }
    ASSERT_TRUE(typed) << qPrintable(pageSays("document.getElementById('key').value"));
    QTest::keyClick(input, Qt::Key_Return);

    ASSERT_TRUE(testsupport::waitUntil([&] {
        if (!model.runtime().loop().ticking())
            model.runtime().tick();
        return model.runtime().codeOK();
    }, std::chrono::seconds(30)));
    EXPECT_EQ(model.runtime().studio()->name, s.studio.studio.value("name").toString());

    // Leaving the tab keeps the view alive for the key reads.
    window.onPick(Tab::sync);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.tab() == Tab::sync; }));
    std::optional<QVariant> slot;
    model.web().ui().runJavaScript("localStorage.getItem('vorbelStudioKey')", [&slot](const QVariant& v) { slot = v; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return slot.has_value(); }));
    EXPECT_EQ(slot->toString(), s.studio.studioKey);
}

// A first start on a fresh home, through the set-up screen alone: the
// agreement read to its end and accepted, the folders made, the key typed,
// start pressed; the pages open and a photo sent by FTP reaches the studio.
// Nothing says the studio cannot be reached: before the key it is not asked,
// and the cloud light and the event list clear with the key's check.
TEST(AppModelWeb, FirstStartThroughTheSetUpScreenToAnUpload)
{
    if (QStandardPaths::findExecutable("curl").isEmpty())
        GTEST_SKIP() << "curl is not installed";
    StudioHome s;
    directRoute(s.settings, s.studio);
    AppModelEnv env = s.env();
    auto storage = std::make_shared<MemoryWebKeyStorage>(); // no key anywhere yet
    storage->visibleOrigin = s.studio.base().toString();
    env.keyStorage = storage;
    // The network answers at once: the cloud light is left to the studio's
    // answers, whatever a loaded machine does to a probe's time limit.
    env.sync.probe = [](const QString&, std::function<void(std::optional<int>)> done) {
        QTimer::singleShot(0, [done = std::move(done)] { done(1); });
    };
    AppModel model(env);
    FakeTrayWatch trays;
    DesktopApp desktop(model, trays);
    MainWindow& window = desktop.window();
    window.show();
    const OnboardingState& state = model.onboarding().state();
    ASSERT_TRUE(testsupport::waitUntil([&] { return state.progressKnown; }));
    // The event list's first read finds no key (as its first tick would).
    model.cloud().tick(QDateTime::currentDateTime());
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.cloud().metasFailed(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return model.engine().health().net != Health::State::unknown; }));
    EXPECT_NE(model.engine().health().cloud, Health::State::bad) << "the studio was not asked";

    // Every page but the manual waits behind the set-up screen.
    auto* setup = qobject_cast<OnboardingPage*>(window.currentPage());
    ASSERT_NE(setup, nullptr);
    window.onPick(Tab::manual);
    EXPECT_NE(window.currentPage(), setup);
    // The manual is there already, and the FTP page's help opens it at its question.
    auto* manual = qobject_cast<ManualView*>(window.currentPage());
    ASSERT_NE(manual, nullptr);
    model.ftpPageActions().manual(QStringLiteral("ftpfix"), QStringLiteral("ftpport"));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return manual->shown().topic.id == "ftpfix" && manual->shown().openFAQ == QStringLiteral("ftpport");
    }));
    window.onPick(Tab::ftp);
    EXPECT_EQ(window.currentPage(), setup);

    // The agreement is accepted once read to its end.
    AgreementStep* agreement = setup->agreement();
    EXPECT_FALSE(agreement->acceptButton()->isEnabled());
    QScrollBar* bar = agreement->box()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(testsupport::waitUntil([&] { return agreement->acceptButton()->isEnabled(); }));
    agreement->acceptButton()->click();
    ASSERT_EQ(state.step, 2);

    // The folders are made (this build carries no plug-in), then on to the key.
    PluginStep* plugin = setup->plugin();
    plugin->installButton()->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return plugin->nextButton()->isVisible(); }));
    plugin->nextButton()->click();
    ASSERT_EQ(state.step, 3);

    QLineEdit* field = setup->key()->field();
    QTest::keyClicks(field, s.studio.studioKey.toUpper());
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return state.step == 4 && state.progress.complete(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(testsupport::waitUntil([&] { return setup->startButton()->isEnabled(); }));
    setup->startButton()->click();
    EXPECT_NE(window.currentPage(), setup);
    window.onPick(Tab::overview);
    EXPECT_NE(window.currentPage(), setup);
    EXPECT_TRUE(s.settings.boolean("onboardingDone"));
    // Well before the web lights' next look on the health timer (a minute or more).
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const Health& h = model.engine().health();
        return h.net == Health::State::ok && h.cloud == Health::State::ok && model.cloud().metasLoaded()
            && !model.cloud().metasFailed();
    }, std::chrono::seconds(30)))
        << "cloud: " << qPrintable(model.engine().health().cloudText) << ", events read: " << model.cloud().metasLoaded()
        << ", failed: " << model.cloud().metasFailed();
    const OverviewSnapshot overview = model.overview();
    EXPECT_NE(overview.status.title, QStringLiteral("เชื่อมต่อคลาวด์ไม่ได้ชั่วคราว"));
    EXPECT_NE(overview.emptyTitle, QStringLiteral("โหลดรายการงานจากเว็บไม่ได้"));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !model.ftp().listeningPorts().isEmpty(); }));
    sendByFTP(model, s.home, "DSC_0100.JPG");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        const FakeStudio::Event* e = s.studio.eventForFolder("Wedding");
        return e && e->photos.contains("DSC_0100.jpg") && e->thumbs.contains("DSC_0100.jpg");
    }, std::chrono::seconds(30)));
}
