// The whole application over a temporary home: start-up wiring, the FTP
// road from a received photo to the thumbnail cache, the camera registry and
// the auto-send controller, and the window-level actions.
#include "app/AppModel.h"

#include "FtpTestClient.h"
#include "ImageFixtures.h"
#include "NetnsLab.h"
#include "QtPrinters.h"
#include "ServerRig.h"
#include "TestSupport.h"
#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageState.h"
#include "cameras/FTPThumbCache.h"
#include "core/Links.h"
#include "core/MemberMigration.h"
#include "core/SyncEngine.h"
#include "core/UIState.h"
#include "status/OverviewSnapshot.h"
#include "ftp/FTPServer.h"
#include "MemoryCredentialStore.h"
#include "platform/SettingsStore.h"
#include "tools/OnboardingModel.h"
#include "ui/kit/WebHolder.h"
#include "web/EventMeta.h"
#include "web/WebAPI.h"
#include "web/WebRuntime.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A web side that finishes every pass at once and counts them.
class CountingWebPass : public QObject, public WebPassRunner {
public:
    void runPass(const QStringList&, int, int, bool, std::stop_token, std::function<void(WebPassSummary)> done) override
    {
        ++passes;
        QTimer::singleShot(0, this, [done = std::move(done)] { done({}); });
    }
    int pendingCount() const override { return 0; }
    void health(std::function<void(WebHealth)> done) override { done({}); }
    int passes = 0;
};

class AppModelTest : public ::testing::Test {
protected:
    AppModelTest()
    {
        settings.setValue("vorbelMode", "web"); // a member installation (its keys would mark an older one)
        settings.setValue("interval", 3600); // no loop-timer passes during a test
    }

    AppModelEnv env() { return env(settings); }
    AppModelEnv env(SettingsStore& store)
    {
        SyncEngineEnv sync = SyncEngineEnv::live();
        sync.notify = [this](const QString& title, const QString& body) { notices << title + " | " + body; };
        sync.probe = [](const QString&, std::function<void(std::optional<int>)> done) {
            QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
        };
        sync.watch = [](const QStringList&, SyncEngineEnv::OnFolderChange) { return std::make_shared<int>(0); };
        AppModelEnv e(home.paths(), store, std::make_shared<MemoryCredentialStore>(),
                      std::make_shared<FakeSleepLock>(), sync);
        e.ftp.ports = {freePort()};
        e.ftp.checkPort = freePort();
        e.ftp.autoTick = false;
        e.ftp.interfaces = [this] { return std::optional<QList<NetInterfaces::Entry>>(interfaces); };
        e.openURL = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        e.deliveredDelayMs = 50;
        return e;
    }
    AppModel& make()
    {
        model = std::make_unique<AppModel>(env());
        return *model;
    }
    // Uploads one photo over FTP from `source` (a client socket maker) and QUITs.
    QStringList upload(const QString& host, const QString& name, const QByteArray& photo,
                       FtpTestClient::SocketMaker socket = {}, const QString& from = {})
    {
        const quint16 port = model->ftp().listeningPorts().value(0);
        const QString pass = model->ftp().password();
        return onWorker([=] {
            FtpTestClient c(host, port, socket);
            QStringList out{c.connect(from), c.login("vorbel", pass)};
            out << c.store(name, photo) << c.cmd("QUIT");
            return out;
        });
    }
    bool listening()
    {
        return testsupport::waitUntil([&] { return !model->ftp().listeningPorts().isEmpty(); });
    }

    testsupport::TempHome home;
    SettingsStore settings{home.paths().settingsFile()};
    QList<NetInterfaces::Entry> interfaces;
    QStringList opened;
    QStringList notices;
    std::unique_ptr<AppModel> model;
};

const QByteArray kNikon = fixtures::withExif(fixtures::jpeg({2400, 1600}),
                                             {{"Exif.Image.Make", "NIKON CORPORATION"},
                                              {"Exif.Image.Model", "NIKON Z 6_3"},
                                              {"Exif.Photo.BodySerialNumber", "3012345"}});

} // namespace

TEST_F(AppModelTest, StartUpWiring)
{
    AppModel& m = make();
    EXPECT_FALSE(m.ftp().enabled());
    EXPECT_EQ(m.ftp().route(), FTPRoute::direct) << "no Lightroom plug-in can be at work here";
    EXPECT_EQ(m.ui().tab(), Tab::overview);
    EXPECT_FALSE(m.ui().upgrade());
    EXPECT_NE(m.engine().web(), nullptr);
    // The studio page was loaded after the key clean-up, and follows the address.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return m.web().loaded() == Links::adminLink(m.engine().webURL())->toString(); }));
    m.engine().setWebURL("https://studio.example.com");
    EXPECT_TRUE(testsupport::waitUntil([&] { return m.web().loaded() == "https://studio.example.com/admin"; }));

    // The direct route's output root: the first watched folder, else the default.
    m.engine().setFolders({});
    EXPECT_EQ(m.ftp().outDir(), home.path() + "/Pictures/Vorbel_OUT");
    m.engine().setFolders({home.path() + "/A", home.path() + "/B"});
    EXPECT_EQ(m.ftp().outDir(), home.path() + "/A");
}

// The migration runs before the services read their settings: a member
// install keeps sending from its keep-from date, and once its mode is stored
// the application's own settings never make it look like an older installation.
TEST_F(AppModelTest, StartUpMigration)
{
    const QDateTime keepFrom = QDateTime::currentDateTime().addDays(-3);
    settings.setValue("webKeepFrom", keepFrom);
    settings.setValue("alertSound", true);
    AppModel& m = make();
    EXPECT_EQ(m.runtime().keepFrom(), keepFrom);
    EXPECT_FALSE(m.ui().upgrade());
    m.engine().setFolders({home.path() + "/A"});
    model.reset();
    EXPECT_EQ(settings.string("vorbelMode"), "web");
    EXPECT_FALSE(MemberMigration::isLegacy(settings));

    // An older installation is moved over and its notice published.
    settings.setValue("vorbelMode", "rclone");
    settings.setValue("ftpJob", "Old job");
    AppModel& legacy = make();
    ASSERT_TRUE(legacy.ui().upgrade());
    EXPECT_EQ(legacy.ui().upgrade()->ftpJob, "Old job");
    EXPECT_EQ(legacy.runtime().keepFrom(), legacy.ui().upgrade()->at);
    legacy.finishUpgradeNotice();
    EXPECT_FALSE(settings.contains("r5UpgradePending"));
}

// The README's recipe for trying the application against the fake studio
// writes the settings file before the first start. Taken exactly as the
// README gives it, it starts a new installation of this application: no
// notice of a move from an older version, keep-from the start of today, the
// set-up in front of the pages, and the web address and hotspot page in use.
TEST_F(AppModelTest, TheReadmeRecipesSettingsFileStartsANewInstallation)
{
    QFile readme(QStringLiteral(VORBEL_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString fence = QStringLiteral("```json\n");
    const qsizetype start = text.indexOf(fence);
    ASSERT_GE(start, 0) << "the README gives no settings file";
    const qsizetype end = text.indexOf(QStringLiteral("```"), start + fence.size());
    ASSERT_GT(end, start);
    const QString path = home.write(QStringLiteral("recipe/settings.json"),
                                    text.mid(start + fence.size(), end - start - fence.size()).toUtf8());
    SettingsStore recipe(path);
    ASSERT_FALSE(recipe.damagedCopy());

    AppModelEnv e = env(recipe);
    const QDateTime firstStart(QDate(2026, 3, 7), QTime(14, 30));
    e.now = [firstStart] { return firstStart; };
    AppModel m(e);
    EXPECT_FALSE(m.ui().upgrade());
    EXPECT_FALSE(MemberMigration::isLegacy(recipe));
    EXPECT_EQ(recipe.string("vorbelMode"), "web");
    EXPECT_EQ(recipe.date("webKeepFrom"), firstStart.date().startOfDay());
    EXPECT_EQ(m.engine().webURL(), "http://127.0.0.1:8787");
    EXPECT_EQ(m.runtime().api().config().captiveProbe, QUrl("http://127.0.0.1:8787/hotspot-detect.html"));
    const OnboardingState& setup = m.onboarding().state();
    ASSERT_TRUE(testsupport::waitUntil([&] { return setup.progressKnown; }));
    EXPECT_TRUE(setup.showing());
    EXPECT_EQ(setup.step, 1);
}

// A damaged settings file starts the store from defaults, where the FTP server
// is off: the user is told where the old file is kept, and the server stays on.
TEST_F(AppModelTest, DamagedSettingsAreReportedAndKeepTheFtpServerOn)
{
    const QString path = home.path() + "/damaged-settings.json";
    home.write("damaged-settings.json", QByteArray(64, '\0')); // what a crash can leave
    SettingsStore damaged(path);
    ASSERT_EQ(damaged.damagedCopy(), path + ".damaged");

    model = std::make_unique<AppModel>(env(damaged));
    EXPECT_TRUE(model->ftp().enabled());
    EXPECT_TRUE(listening());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(path + ".damaged")) << notices[0].toStdString();
    EXPECT_TRUE(model->engine().log().join('\n').contains(path + ".damaged"));
    model.reset();

    // A sound file is read as it is: off stays off, and nobody is told.
    notices.clear();
    AppModel& m = make();
    EXPECT_FALSE(m.ftp().enabled());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(AppModelTest, WindowActions)
{
    AppModel& m = make();
    m.engine().setWebURL("https://studio.example.com");
    // The page follows the address first.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.web().loaded() == "https://studio.example.com/admin"; }));
    EventMeta event;
    event.code = "abc123";

    m.openSlideshow(event);
    m.openGallery(event);
    m.openOutFolder();
    EXPECT_EQ(opened, (QStringList{"https://studio.example.com/s/abc123",
                                   "https://studio.example.com/e/abc123?openExternalBrowser=1",
                                   QUrl::fromLocalFile(home.path() + "/Pictures/Vorbel_OUT").toString()}));

    // Deep links open in the studio page.
    const auto shows = [&m](const QString& url) {
        return testsupport::waitUntil([&] { return m.web().ui().requestedUrl().toString() == url; });
    };
    m.openCoverEditor(event);
    EXPECT_TRUE(shows("https://studio.example.com/m/abc123#cover"));
    EXPECT_EQ(m.ui().tab(), Tab::web);
    m.ui().setTab(Tab::ftp);
    m.openTrash();
    EXPECT_TRUE(shows("https://studio.example.com/admin#trash"));
    EXPECT_EQ(m.ui().tab(), Tab::web);

    // An address without an administrator link loads nothing but still shows the web tab.
    m.engine().setWebURL("not an address");
    m.ui().setTab(Tab::ftp);
    m.openTrash();
    EXPECT_TRUE(shows("https://studio.example.com/admin#trash"));
    EXPECT_EQ(m.ui().tab(), Tab::web);

    int reopened = 0;
    m.showMainWindow(std::nullopt);
    EXPECT_EQ(m.ui().tab(), Tab::web);
    m.openWindow = [&] { ++reopened; };
    m.showMainWindow(Tab::sync);
    EXPECT_EQ(m.ui().tab(), Tab::sync);
    EXPECT_EQ(reopened, 1);

    EXPECT_FALSE(m.openAdminApp());
    m.ui().setUpgrade(UpgradeNotice{QDateTime::currentDateTime(), "Job"});
    m.finishUpgradeNotice();
    EXPECT_FALSE(m.ui().upgrade());
    EXPECT_EQ(m.ui().tab(), Tab::overview);
}

TEST_F(AppModelTest, StatusFixOpensTheManualAtTheQuestionOfTheTitle)
{
    AppModel& m = make();
    m.ui().setManualQuery("x");
    m.ui().showFix(QStringLiteral("ตู้รับไฟล์ FTP เปิดพอร์ตไม่ได้"));
    EXPECT_EQ(m.ui().manualTopic(), "fix");
    EXPECT_EQ(m.ui().manualFAQ(), QStringLiteral("ftpport"));
    EXPECT_EQ(m.ui().manualQuery(), "");
    EXPECT_EQ(m.ui().tab(), Tab::manual);
}

TEST_F(AppModelTest, FTPPageActionsReachTheServices)
{
    AppModel& m = make();
    FTPPageActions a = m.ftpPageActions();
    a.setJob("  Wedding 1  ");
    EXPECT_EQ(m.ftp().job(), "Wedding 1");
    a.setRoute(FTPRoute::direct);
    EXPECT_EQ(m.ftp().route(), FTPRoute::direct);
    a.togglePassword();
    EXPECT_TRUE(m.ui().ftpShowPassword());
    a.regenerate();
    EXPECT_TRUE(m.ftpPageState().confirmRegen());
    m.ui().setManualQuery("x");
    a.manual("ftpcam", QStringLiteral("q1"));
    EXPECT_EQ(m.ui().manualTopic(), "ftpcam");
    EXPECT_EQ(m.ui().manualFAQ(), QStringLiteral("q1"));
    EXPECT_EQ(m.ui().manualQuery(), "");
    EXPECT_EQ(m.ui().tab(), Tab::manual);
    a.revealInbox();
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile(m.ftp().inboxDir()).toString());
    a.revealFolder("/data/Vorbel_OUT/Old_Job"); // a deleted job's folder, shown in its parent
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile("/data/Vorbel_OUT").toString());
    a.openFolder("/data/Vorbel_OUT/Old_Job");
    EXPECT_EQ(opened.last(), QUrl::fromLocalFile("/data/Vorbel_OUT/Old_Job").toString());
    a.openTrash();
    EXPECT_EQ(m.ui().tab(), Tab::web);
    a.startSending();
    EXPECT_TRUE(m.engine().running());

    // Closures made before the services went away do nothing afterwards.
    model.reset();
    a.setEnabled(true);
    a.setJob("x");
    a.openTrash();
}

// Photos an earlier inbox route left in the inbox, at a start on the direct
// route of a build without the plug-in: nothing sends them. The inbox is
// counted as the application starts, without waiting for the server's
// 15-second round, and no snapshot the overview can show before that count
// is in says that all is sent or that all is fine.
TEST_F(AppModelTest, PhotosLeftInTheInboxAreNeverAllSentFromTheFirstSnapshotOn)
{
    for (const char* name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"})
        home.write(QStringLiteral("Pictures/FTP_IN/") + name, "x");
    QDir().mkpath(home.path() + "/Pictures/Vorbel_OUT");
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "direct");
    settings.setValue("enabled", true);
    AppModel& m = make();
    ASSERT_FALSE(m.onboarding().pluginCarried());
    ASSERT_TRUE(m.engine().running());
    const auto mac = [](const OverviewSnapshot& snap) {
        for (const RouteNode& n : snap.route)
            if (n.name == QStringLiteral("เครื่องนี้"))
                return n;
        return RouteNode();
    };
    const auto allDone = [](const QList<OverviewSnapshot::CheckItem>& items) {
        return std::all_of(items.begin(), items.end(), [](const OverviewSnapshot::CheckItem& i) { return i.ok; });
    };

    // The first snapshot, before the main thread has heard of any count.
    const OverviewSnapshot first = m.overview();
    EXPECT_NE(mac(first).label, QStringLiteral("ส่งครบแล้ว"));
    EXPECT_FALSE(first.allClear()) << "the route's pill would say ปกติทุกจุด";
    EXPECT_NE(first.status.title, QStringLiteral("พร้อมใช้งาน"));
    EXPECT_FALSE(allDone(first.checklist));

    // The count comes by itself, and then the photos are named as stuck.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mac(m.overview()).label == QStringLiteral("รูปค้าง 3 รูป"); }))
        << mac(m.overview()).label.toStdString();
    const OverviewSnapshot counted = m.overview();
    EXPECT_EQ(counted.status.title, QStringLiteral("รูปจากกล้อง 3 รูปค้างอยู่ใน FTP_IN"));
    EXPECT_FALSE(counted.allClear());
    EXPECT_FALSE(allDone(counted.checklist));
}

TEST_F(AppModelTest, LightroomPhotoIsLoggedButStartsNoPass)
{
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "lightroom");
    AppModel& m = make();
    ASSERT_TRUE(listening());
    CountingWebPass web;
    m.engine().setWeb(&web);
    const QStringList replies = upload("127.0.0.1", "DSC_0100.JPG", kNikon);
    EXPECT_TRUE(replies.value(2).startsWith("226")) << replies.join(" | ").toStdString();

    ASSERT_TRUE(testsupport::waitUntil([&] { return settings.boolean("ftpEverReceived"); }));
    EXPECT_EQ(settings.string("ftpLastReceivedRoute"), QStringLiteral("lightroom"));
    // The test home carries no plug-in: the photographer's own editing program takes the photo on.
    EXPECT_TRUE(m.engine().log().first().endsWith(QStringLiteral("📷 รับจากกล้อง DSC_0100.JPG → รอโปรแกรมแต่งรูป export")));
    EXPECT_EQ(web.passes, 0);
    // This machine's own uploads reach the thumbnail cache but name no camera.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.thumbs().items().size() == 1 && m.thumbs().items()[0].file; }));
    EXPECT_EQ(m.thumbs().cameraModel(), QStringLiteral("Nikon Z 6III"));
    EXPECT_TRUE(m.cameras().identities().isEmpty());
    m.engine().setWeb(nullptr);
}

TEST_F(AppModelTest, CameraPhotoOnTheDirectRouteTravelsThroughEveryService)
{
    NetnsLab lab;
    if (!lab.available())
        GTEST_SKIP() << "no network namespace: " << lab.whyNot().toStdString();
    interfaces = {{"eth0", lab.hostAddress(), true, true, true, false}};
    settings.setValue("ftpEnabled", true);
    settings.setValue("ftpRoute", "direct");
    settings.setValue("ftpJob", "Wedding");
    settings.setValue("enabled", true);
    AppModel& m = make();
    ASSERT_TRUE(listening());
    ASSERT_TRUE(m.engine().running());
    CountingWebPass web;
    m.engine().setWeb(&web);

    const QStringList replies = upload(lab.hostAddress(), "DSC_0001.JPG", kNikon,
                                       [&](int family) { return lab.socket(family); }, lab.cameraAddress());
    EXPECT_TRUE(replies.value(2).startsWith("226")) << replies.join(" | ").toStdString();
    const QString cam = lab.cameraAddress();

    // The auto-send controller logged it and started a pass at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return web.passes >= 1; }));
    // The resized copy in the job folder is a ".jpg".
    EXPECT_TRUE(m.engine().log().join("\n").contains(QStringLiteral("📷 รับจากกล้อง DSC_0001.jpg → ย่อรูปแล้ว รอส่ง")));
    EXPECT_TRUE(settings.boolean("ftpEverLoggedIn"));
    EXPECT_EQ(settings.string("ftpLastReceivedRoute"), QStringLiteral("direct"));

    // The thumbnail cache read the camera, and the registry knows it by its serial.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.cameras().identities().contains(cam); }));
    EXPECT_EQ(m.cameras().identities().value(cam),
              (FTPCameraBook::Identity{QStringLiteral("Nikon Z 6III"), QStringLiteral("3012345")}));
    EXPECT_EQ(m.cameras().letters().value("sn:3012345"), 0);
    ASSERT_EQ(m.thumbs().items().size(), 1);
    EXPECT_EQ(m.thumbs().items()[0].ip, cam);
    EXPECT_EQ(m.thumbs().items()[0].serial, QStringLiteral("3012345"));

    const FTPPageSnapshot page =
        FTPPageAdapter::make(FTPPageInputs::read(m.ftp(), m.engine(), m.thumbs(), QDateTime::currentDateTime()),
                             m.cameras(), settings);
    ASSERT_EQ(page.cameras.size(), 1);
    EXPECT_EQ(page.cameras[0].id, "sn:3012345");
    EXPECT_EQ(page.cameras[0].receivedToday, 1);
    EXPECT_EQ(page.photos.size(), 1);
    EXPECT_EQ(page.stage, FTPPageSnapshot::Stage::live);

    // Once the upload log names the photo as sent, the delivered flag is stored.
    EXPECT_FALSE(settings.contains("ftpEverDelivered.direct"));
    const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), "yyyy/MM/dd HH:mm:ss");
    home.write(home.paths().webState().mid(home.path().size() + 1) + "/sync.log",
               (stamp + " INFO  : Wedding/DSC_0001.jpg: Copied (new)\n").toUtf8());
    m.engine().refreshFromLog();
    EXPECT_TRUE(testsupport::waitUntil([&] { return settings.boolean("ftpEverDelivered.direct"); }));
    m.engine().setWeb(nullptr);
}
