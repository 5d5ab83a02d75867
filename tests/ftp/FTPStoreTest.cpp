// The store pipeline, driven through FTPStore::store with temporary files
// as a session leaves them.
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "FakeHeapMemory.h"
#include "ServerRig.h"

#include "ftp/FTPStore.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kCamera = QStringLiteral("192.168.1.31");

struct StoreRig : PartsRig {
    FTPStore::Destination where{FTPRoute::lightroom, home.path() + "/Pictures/FTP_IN",
                                home.path() + "/Pictures/Vorbel_OUT/Wedding"};
    FakeHeapMemory heap;
    static constexpr int kHeapQuietMs = 500;
    FTPStore store{[this] { return where; }, tally, problem, events, heap, kHeapQuietMs};
    QStringList received;     // paths of received photos
    QStringList receivedFrom; // "path ip" of the same

    StoreRig()
    {
        QObject::connect(&store, &FTPStore::received, [this](const QString& path, FTPRoute, const QString& ip) {
            received.append(path);
            receivedFrom.append(path + ' ' + ip);
        });
    }

    QString job() const { return where.jobDir; }
    QString inbox() const { return where.inboxDir; }

    // Stores `bytes` as a session would after a transfer; waits for the result.
    std::optional<FTPStore::Result> put(const QString& name, const QByteArray& bytes,
                                              const QString& ip = kCamera, bool isTest = false)
    {
        return putVia(store, name, bytes, ip, isTest);
    }

    std::optional<FTPStore::Result> putVia(FTPStore& via, const QString& name, const QByteArray& bytes,
                                           const QString& ip = kCamera, bool isTest = false)
    {
        const QString temp = via.tempPath(name);
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        lastTemp = temp;
        std::optional<FTPStore::Result> result;
        FTPStore::Upload up{temp, name, bytes.size(), 2.0, isTest, ip, ip.startsWith("127.")};
        via.store(up, [&result](FTPStore::Result r) { result = r; });
        testsupport::waitUntil([&] { return result.has_value(); });
        return result;
    }

    // The files of a folder, hidden ones too, but for the record of received photos.
    QStringList files(const QString& dir) const
    {
        QStringList out = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        out.removeAll(FTPReceivedLedger::fileName);
        return out;
    }

    QString lastTemp;
};

const QByteArray kPhoto = fixtures::jpeg({1200, 800});

} // namespace

TEST(FTPStore, LightroomRouteMovesIntoTheInboxAndCounts)
{
    StoreRig rig;
    QDir().mkpath(rig.inbox());
    rig.home.write("Pictures/FTP_IN/IMG_0001.JPG", "a");
    rig.home.write("Pictures/FTP_IN/IMG_0001-2.JPG", "b");

    EXPECT_EQ(rig.put("IMG_0001.JPG", kPhoto), FTPStore::Result::stored);
    testsupport::waitUntil([&] { return rig.tally.stats().pending == 3; }); // the inbox is listed off the main thread
    const QString dest = rig.inbox() + "/IMG_0001-3.JPG";
    EXPECT_EQ(readFile(dest), kPhoto);
    EXPECT_EQ(rig.received, QStringList{dest});
    EXPECT_EQ(rig.receivedFrom, QStringList{dest + ' ' + kCamera});
    const FTPStats st = rig.tally.stats();
    EXPECT_EQ(st.receivedToday, 1);
    EXPECT_EQ(st.pending, 3);
    EXPECT_EQ(st.lastFile, "IMG_0001.JPG");
    ASSERT_EQ(rig.events.events().size(), 1);
    const FTPEvent e = rig.events.events().first();
    EXPECT_EQ(e.kind, FTPEventKind::upload);
    EXPECT_EQ(e.ip, kCamera);
    EXPECT_EQ(e.detail, QStringLiteral("IMG_0001.JPG · %1 KB · 2.0 วิ · %2 KB/วิ")
                            .arg(kPhoto.size() / 1024)
                            .arg(kPhoto.size() / 1024 / 2));
    EXPECT_EQ(rig.tally.ledger().cams.value(kCamera).receivedToday, 1);
    EXPECT_TRUE(rig.logLines().last().endsWith("\tupload\t" + e.detail));
}

// On the direct route `pending` is the resizes in flight: a listing of the
// inbox that ends after the switch does not overwrite it.
TEST(FTPStore, DirectRouteWinsOverALateInboxListing)
{
    PartsRig parts;
    FTPStore::Destination where{FTPRoute::lightroom, parts.home.path() + "/Pictures/FTP_IN", {}};
    FakeHeapMemory heap;
    HeldJobs listings;
    FTPStore store([&] { return where; }, parts.tally, parts.problem, parts.events, heap, 500, listings.start());
    QList<qint64> shown;
    QObject::connect(&parts.tally, &FTPTally::statsChanged, [&] { shown.append(parts.tally.stats().pending); });
    for (const char* name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"})
        parts.home.write(QStringLiteral("Pictures/FTP_IN/") + name, "x");

    store.recount();
    ASSERT_EQ(listings.jobs.size(), 1u);
    where.route = FTPRoute::direct;
    store.routeChanged(FTPRoute::direct);
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().pending, 0);
    EXPECT_FALSE(shown.contains(3));

    // Back to the inbox while an old listing still runs: only the listing
    // asked after the switch is shown.
    store.recount(); // on the direct route: nothing to list
    EXPECT_TRUE(listings.jobs.empty());
    where.route = FTPRoute::lightroom;
    store.routeChanged(FTPRoute::lightroom);
    where.route = FTPRoute::direct;
    store.routeChanged(FTPRoute::direct);
    where.route = FTPRoute::lightroom;
    store.routeChanged(FTPRoute::lightroom);
    parts.home.write("Pictures/FTP_IN/IMG_4.JPG", "x");
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().pending, 0);
    ASSERT_EQ(listings.jobs.size(), 1u);
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().pending, 4);
}

TEST(FTPStore, UploadDetailWarnsOfSlowWiFiOnBigFiles)
{
    EXPECT_EQ(FTPStore::uploadDetail("IMG_0001.JPG", 2'097'152, 4),
              QStringLiteral("IMG_0001.JPG · 2048 KB · 4.0 วิ · 512 KB/วิ"));
    EXPECT_EQ(FTPStore::uploadDetail("a.jpg", 500, 0.04), QStringLiteral("a.jpg · 1 KB · 0.0 วิ · 25 KB/วิ"));
    EXPECT_TRUE(FTPStore::uploadDetail("b.jpg", 2'097'152, 10).endsWith(
        QStringLiteral(" · 204 KB/วิ · Wi-Fi ช้า — ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium")));
}

TEST(FTPStore, EmptyAndIncompleteFilesAreSetAside)
{
    StoreRig rig;
    EXPECT_EQ(rig.put("IMG_0001.JPG", ""), FTPStore::Result::suspect);
    EXPECT_EQ(rig.files(rig.inbox() + "/_suspect"), QStringList{"IMG_0001.JPG"});
    EXPECT_EQ(rig.events.events().first().kind, FTPEventKind::suspect);
    EXPECT_EQ(rig.events.events().first().detail,
              QStringLiteral("IMG_0001.JPG · 1 KB — ไฟล์อาจไม่ครบ แยกไว้ใน _suspect"));
    EXPECT_EQ(rig.problem.text(),
              QStringLiteral("ไฟล์ IMG_0001.JPG อาจไม่สมบูรณ์ — แยกไว้ในโฟลเดอร์ _suspect (ไม่ส่งให้แขก) · ถ้ารูปนี้สำคัญ ให้ส่งจากกล้องใหม่"));

    EXPECT_EQ(rig.put("IMG_0002.JPG", kPhoto.left(kPhoto.size() - 5000)), FTPStore::Result::suspect);
    EXPECT_EQ(rig.put("clip.png", QByteArray(100, 'x')), FTPStore::Result::stored); // only JPEGs are checked
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);
    EXPECT_EQ(rig.received.size(), 1);

    // Another photo leaves the text; the same photo arriving complete clears it.
    EXPECT_EQ(rig.put("IMG_0003.JPG", kPhoto), FTPStore::Result::stored);
    EXPECT_TRUE(rig.problem.text().contains("IMG_0002.JPG"));
    EXPECT_EQ(rig.put("IMG_0002.JPG", kPhoto), FTPStore::Result::stored);
    EXPECT_TRUE(rig.problem.text().isEmpty());
}

TEST(FTPStore, DirectRouteResizesIntoTheJobFolder)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    QList<qint64> pending;
    QObject::connect(&rig.tally, &FTPTally::statsChanged, [&] { pending.append(rig.tally.stats().pending); });

    EXPECT_EQ(rig.put("DSC_0001.JPG", fixtures::jpeg({4000, 3000})), FTPStore::Result::stored);
    EXPECT_EQ(rig.files(rig.job()), QStringList{"DSC_0001.jpg"});
    EXPECT_EQ(fixtures::imageSize(rig.job() + "/DSC_0001.jpg"), QSize(2048, 1536));
    EXPECT_EQ(fixtures::imageSize(rig.job() + "/thumbs/DSC_0001.jpg"), QSize(480, 360));
    EXPECT_EQ(rig.received, QStringList{rig.job() + "/DSC_0001.jpg"});
    EXPECT_TRUE(pending.contains(1));
    EXPECT_EQ(rig.tally.stats().pending, 0);
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);
    EXPECT_EQ(rig.tally.ledger().cams.value(kCamera).receivedToday, 1);
}

TEST(FTPStore, SameNameWhileResizingGetsItsOwnOutputName)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    int replies = 0;
    for (int i = 0; i < 2; ++i) {
        const QString temp = rig.store.tempPath("IMG_0001.JPG");
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write(fixtures::jpeg({3000, 2000}));
        f.close();
        rig.store.store({temp, "IMG_0001.JPG", f.size(), 1, false, kCamera, false},
                          [&](FTPStore::Result) { ++replies; });
    }
    EXPECT_EQ(rig.tally.stats().pending, 2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return replies == 2; }));
    EXPECT_EQ(rig.files(rig.job()), (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"}));
    EXPECT_EQ(rig.files(rig.job() + "/thumbs"), (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"}));
}

TEST(FTPStore, HeapGoesBackOnceWhenABurstOfResizesIsOver)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    QDir().mkpath(rig.inbox());
    const auto quiet = std::chrono::milliseconds(StoreRig::kHeapQuietMs);

    // Photos that only move leave nothing to give back.
    ASSERT_EQ(rig.put("DSC_0001.NEF", "raw bytes"), FTPStore::Result::stored);
    rig.where.route = FTPRoute::lightroom;
    ASSERT_EQ(rig.put("IMG_0001.JPG", kPhoto), FTPStore::Result::stored);
    testsupport::waitUntil([] { return false; }, 2 * quiet);
    EXPECT_EQ(rig.heap.releases, 0);

    // Resizes one after another within the quiet time are one burst.
    rig.where.route = FTPRoute::direct;
    for (const char* name : {"DSC_0002.JPG", "DSC_0003.JPG"}) {
        ASSERT_EQ(rig.put(name, kPhoto), FTPStore::Result::stored);
        EXPECT_EQ(rig.heap.releases, 0) << name;
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.heap.releases == 1; }));
    testsupport::waitUntil([] { return false; }, 2 * quiet);
    EXPECT_EQ(rig.heap.releases, 1);

    // A broken photo is a decode too; the next burst gives back again.
    ASSERT_EQ(rig.put("DSC_0004.JPG", "\xFF\xD8" + QByteArray(5000, 'z') + "\xFF\xD9"), FTPStore::Result::stored);
    EXPECT_TRUE(testsupport::waitUntil([&] { return rig.heap.releases == 2; }));
}

TEST(FTPStore, DirectRouteTurnsHeicIntoJpeg)
{
    const QByteArray heic = fixtures::heic({900, 600});
    if (heic.isEmpty())
        GTEST_SKIP() << "libheif cannot write HEIC here";
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    EXPECT_EQ(rig.put("IMG_0001.HEIC", heic), FTPStore::Result::stored);
    EXPECT_EQ(rig.files(rig.job()), QStringList{"IMG_0001.jpg"});
    EXPECT_TRUE(QFileInfo::exists(rig.job() + "/thumbs/IMG_0001.jpg"));
}

TEST(FTPStore, DirectRouteKeepsOtherFilesAndBrokenPhotosAside)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;

    EXPECT_EQ(rig.put("IMG_0001.CR3", "raw bytes"), FTPStore::Result::stored);
    EXPECT_EQ(rig.files(rig.job() + "/_raw"), QStringList{"IMG_0001.CR3"});
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);
    EXPECT_EQ(rig.events.events().first().kind, FTPEventKind::upload);
    EXPECT_TRUE(rig.received.isEmpty());

    // Looks complete, cannot be decoded: kept unchanged in _failed, not counted.
    const QByteArray broken = "\xFF\xD8" + QByteArray(5000, 'z') + "\xFF\xD9";
    EXPECT_EQ(rig.put("IMG_0002.JPG", broken), FTPStore::Result::stored);
    EXPECT_EQ(readFile(rig.job() + "/_failed/IMG_0002.JPG"), broken);
    EXPECT_EQ(rig.files(rig.job()), QStringList{});
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);
    EXPECT_EQ(rig.tally.stats().pending, 0);
    EXPECT_EQ(rig.problem.text(),
              QStringLiteral("ย่อรูป IMG_0002.JPG ไม่ได้ (ไฟล์เสีย?) — เก็บต้นฉบับไว้ในโฟลเดอร์ _failed ของงาน"));
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("IMG_0002.JPG ย่อรูปไม่ได้ → เก็บไว้ใน _failed"));
    EXPECT_TRUE(rig.received.isEmpty());
}

TEST(FTPStore, FailedThumbnailLeavesNoPhotoToUpload)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    rig.home.write("Pictures/Vorbel_OUT/Wedding/thumbs", "a file where the thumbnail folder should be");
    EXPECT_EQ(rig.put("IMG_0001.JPG", kPhoto), FTPStore::Result::stored);
    EXPECT_EQ(rig.files(rig.job()), QStringList{"thumbs"}); // no full-size photo
    EXPECT_EQ(readFile(rig.job() + "/_failed/IMG_0001.JPG"), kPhoto);
    EXPECT_EQ(rig.tally.stats().receivedToday, 0);
    EXPECT_TRUE(rig.received.isEmpty());
}

TEST(FTPStore, SetAsideThatFailsKeepsTheDataAndSaysSo)
{
    {
        StoreRig rig;
        rig.home.write("Pictures/FTP_IN/_suspect", "a file where the folder should be");
        EXPECT_EQ(rig.put("IMG_0001.JPG", ""), FTPStore::Result::failed);
        EXPECT_TRUE(QFileInfo::exists(rig.lastTemp));
        EXPECT_EQ(rig.problem.text(), QStringLiteral("เก็บไฟล์ IMG_0001.JPG ไม่ได้ (โฟลเดอร์ปลายทางมีปัญหา?)"));
        EXPECT_EQ(rig.events.events().first().kind, FTPEventKind::failed);
    }
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    rig.home.write("Pictures/Vorbel_OUT/Wedding/_failed", "a file where the folder should be");
    const QByteArray broken = "\xFF\xD8" + QByteArray(5000, 'z') + "\xFF\xD9";
    EXPECT_EQ(rig.put("IMG_0002.JPG", broken), FTPStore::Result::failed);
    EXPECT_EQ(readFile(rig.lastTemp), broken);
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("IMG_0002.JPG เก็บลงโฟลเดอร์ไม่ได้"));
    EXPECT_EQ(rig.tally.stats().pending, 0);
}

TEST(FTPStore, MoveIntoAMissingInboxFails)
{
    StoreRig rig;
    const QString temp = rig.home.write("elsewhere/.ftp-1-IMG_1.JPG.tmp", kPhoto);
    std::optional<FTPStore::Result> result;
    rig.store.store({temp, "IMG_1.JPG", kPhoto.size(), 1, false, kCamera, false},
                      [&](FTPStore::Result r) { result = r; });
    EXPECT_EQ(result, FTPStore::Result::failed);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("IMG_1.JPG เก็บลงโฟลเดอร์ไม่ได้"));
    EXPECT_EQ(rig.tally.stats().receivedToday, 0);
}

TEST(FTPStore, SelfTestAndLocalFilesLeaveNoTrace)
{
    StoreRig rig;
    EXPECT_EQ(rig.put("VORBEL-TEST-1700000000.jpg", kPhoto, "127.0.0.1", true), FTPStore::Result::stored);
    EXPECT_TRUE(rig.files(rig.inbox()).isEmpty());
    EXPECT_EQ(rig.tally.stats(), FTPStats());
    EXPECT_TRUE(rig.events.events().isEmpty());
    EXPECT_TRUE(rig.received.isEmpty());

    // The same name from a camera is an ordinary photo.
    rig.put("VORBEL-TEST-1700000000.jpg", kPhoto);
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);

    // Another file from this machine counts, but makes no event or ledger entry.
    rig.put("local.jpg", kPhoto, "127.0.0.1");
    EXPECT_EQ(rig.tally.stats().receivedToday, 2);
    EXPECT_EQ(rig.events.events().size(), 1);
    EXPECT_FALSE(rig.tally.ledger().cams.contains("127.0.0.1"));
}

TEST(FTPStore, AverageOfTheLastFiftyTransfers)
{
    StoreRig rig;
    QDir().mkpath(rig.inbox());
    for (int i = 0; i < 60; ++i) {
        // Other names each time: the same bytes under one name would be a resend.
        const QString name = i == 59 ? QStringLiteral("a.png") : QStringLiteral("a%1.png").arg(i);
        const QString temp = rig.store.tempPath(name);
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        rig.store.store({temp, name, 1, double(i), false, kCamera, false}, [](FTPStore::Result) {});
    }
    ASSERT_TRUE(rig.tally.stats().avgSeconds);
    EXPECT_DOUBLE_EQ(*rig.tally.stats().avgSeconds, 34.5); // mean of 10..59
    EXPECT_EQ(rig.store.storedSize("a.png"), 1);
    EXPECT_FALSE(rig.store.storedSize("b.png"));
}

TEST(FTPStore, SameBytesSentAgainAfterARestartAreNotStoredTwice)
{
    const QByteArray photo = fixtures::jpeg({1200, 800});
    QByteArray changed = photo; // same size, one byte apart
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
    const struct {
        const char* what;
        FTPRoute route;
        QString name;
        QString folder; // below the home
        QByteArray first;
        QByteArray other;
        QStringList stored; // after the first, the resend and the other bytes
    } cases[] = {
        {"inbox", FTPRoute::lightroom, "IMG_0001.JPG", "Pictures/FTP_IN", photo, changed,
         {"IMG_0001-2.JPG", "IMG_0001.JPG"}},
        {"resized", FTPRoute::direct, "DSC_0001.JPG", "Pictures/Vorbel_OUT/Wedding", photo,
         fixtures::jpeg({1200, 800}, 60), {"DSC_0001-2.jpg", "DSC_0001.jpg"}},
        {"raw", FTPRoute::direct, "DSC_0001.NEF", "Pictures/Vorbel_OUT/Wedding/_raw", "raw bytes A",
         "raw bytes B", {"DSC_0001-2.NEF", "DSC_0001.NEF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRig rig;
        rig.where.route = c.route;
        QDir().mkpath(rig.inbox());
        const QString folder = rig.home.path() + '/' + c.folder;
        ASSERT_EQ(rig.put(c.name, c.first), FTPStore::Result::stored);
        const qsizetype eventsBefore = rig.events.events().size();

        // The application stopped before the camera heard "226"; it sends the photo again.
        FTPStore restarted{[&rig] { return rig.where; }, rig.tally, rig.problem, rig.events, rig.heap, 0};
        EXPECT_EQ(rig.putVia(restarted, c.name, c.first), FTPStore::Result::stored);
        EXPECT_EQ(rig.files(folder), QStringList{c.stored.last()});
        EXPECT_FALSE(QFileInfo::exists(rig.lastTemp));
        EXPECT_EQ(rig.events.events().size(), eventsBefore);
        const QStringList resends = linesOfKind(rig.logLines(), "resend");
        ASSERT_EQ(resends.size(), 1);
        EXPECT_TRUE(resends.first().startsWith(c.name));

        EXPECT_EQ(rig.putVia(restarted, c.name, c.other), FTPStore::Result::stored);
        EXPECT_EQ(rig.files(folder), c.stored);
    }
}

TEST(FTPStore, FullDiskOnTheDirectRouteAsksTheCameraToSendAgain)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    QDir().mkpath(rig.job());
    // Every write into the full-size file's ".tmp" fails as on a full disk.
    ASSERT_TRUE(QFile::link("/dev/full", rig.job() + "/DSC_0001.jpg.tmp"));
    const auto result = rig.put("DSC_0001.JPG", kPhoto);
    EXPECT_EQ(result, FTPStore::Result::noSpace);
    EXPECT_EQ(FTPStore::replyText(*result), "452 Insufficient storage");
    EXPECT_FALSE(QFileInfo::exists(rig.lastTemp)); // the camera still has it; the disk needs the room
    EXPECT_FALSE(QFileInfo::exists(rig.job() + "/_failed"));
    EXPECT_EQ(rig.files(rig.job()), QStringList{});
    EXPECT_EQ(rig.problem.text(),
              QStringLiteral("เขียนไฟล์ DSC_0001.JPG ลงดิสก์ไม่ได้ (ดิสก์เต็ม?) — เคลียร์พื้นที่แล้วให้กล้องส่งใหม่"));
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("DSC_0001.JPG เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
    EXPECT_EQ(rig.tally.stats().receivedToday, 0);
    EXPECT_EQ(rig.tally.stats().pending, 0);

    // Room again: the camera's next try is stored.
    QFile::remove(rig.job() + "/DSC_0001.jpg.tmp");
    EXPECT_EQ(rig.put("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
    EXPECT_EQ(rig.files(rig.job()), QStringList{"DSC_0001.jpg"});
    EXPECT_TRUE(rig.problem.text().isEmpty());
}
