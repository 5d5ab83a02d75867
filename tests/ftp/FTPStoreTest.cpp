// The store pipeline, driven through FTPStore::store with temporary files
// as a session leaves them.
#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "FakeHeapMemory.h"
#include "ScriptedFileWriter.h"
#include "ServerRig.h"

#include "ftp/FTPLog.h"
#include "ftp/FTPStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <unistd.h>

namespace {

const QString kCamera = QStringLiteral("192.168.1.31");

struct StoreRig : PartsRig {
    FTPStore::Destination where{FTPRoute::lightroom, home.path() + "/Pictures/FTP_IN",
                                home.path() + "/Pictures/Vorbel_OUT/Wedding"};
    FakeHeapMemory heap;
    static constexpr int kHeapQuietMs = 500;
    FTPStore store{[this] { return where; }, tally, problem, events, heap, kHeapQuietMs, {}, disk};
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
    QString outRoot() const { return home.path() + "/Pictures/Vorbel_OUT"; }

    // Stores `bytes` as a session would after a transfer; waits for the
    // result, for the resize on the direct route, and for its upload line.
    std::optional<FTPStore::Result> put(const QString& name, const QByteArray& bytes,
                                              const QString& ip = kCamera, bool isTest = false)
    {
        return putVia(store, name, bytes, ip, isTest);
    }

    std::optional<FTPStore::Result> putVia(FTPStore& via, const QString& name, const QByteArray& bytes,
                                           const QString& ip = kCamera, bool isTest = false)
    {
        const auto result = sendVia(via, name, bytes, ip, isTest);
        settled();
        return result;
    }

    // Stores `bytes`; waits only for the camera's reply.
    std::optional<FTPStore::Result> send(const QString& name, const QByteArray& bytes)
    {
        return sendVia(store, name, bytes, kCamera, false);
    }

    std::optional<FTPStore::Result> sendVia(FTPStore& via, const QString& name, const QByteArray& bytes,
                                            const QString& ip, bool isTest)
    {
        const QString temp = via.tempPath(name);
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        lastTemp = temp;
        std::optional<FTPStore::Result> result;
        FTPStore::Upload up{temp, name, bytes.size(), 2.0, isTest, ip, ip.startsWith("127."), {}};
        via.store(up, [&result](FTPStore::Result r) { result = r; });
        // A bound against a hang only: a loaded machine may take its time.
        testsupport::waitUntil([&] { return result.has_value(); }, std::chrono::seconds(60));
        return result;
    }

    // Waits until the direct route has no photo in flight but `waiting`
    // ones, and no file moved waits for its upload line.
    bool settled(qint64 waiting = 0)
    {
        return testsupport::waitUntil([&] {
            return (where.route == FTPRoute::lightroom || tally.stats().pending == waiting)
                && QDir(where.dir()).entryList({'*' + FTPMoveRecords::suffix}, QDir::Files | QDir::Hidden).isEmpty();
        });
    }

    // The files of a folder, hidden ones too, but for the record of received photos.
    QStringList files(const QString& dir) const
    {
        QStringList out = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        out.removeAll(FTPReceivedLedger::fileName);
        return out;
    }

    // The photos of the job folder and of its thumbnails, as the uploader sees them.
    QStringList photos() const { return QDir(job()).entryList({"*.jpg"}, QDir::Files, QDir::Name); }
    QStringList thumbs() const { return QDir(job() + "/thumbs").entryList({"*.jpg"}, QDir::Files, QDir::Name); }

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
// inbox that ends after the switch does not overwrite it. What the Lightroom
// route left in the inbox is counted apart, as photos still waiting there.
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
    ASSERT_EQ(listings.jobs.size(), 1u); // the inbox, listed for the direct route
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().pending, 0);
    EXPECT_EQ(parts.tally.stats().leftInInbox, 3);
    store.recount(); // the next tick: still there
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().leftInInbox, 3);

    // Back to the inbox while an old listing still runs: only the listing
    // asked after the switch is shown.
    where.route = FTPRoute::lightroom;
    store.routeChanged(FTPRoute::lightroom);
    EXPECT_EQ(parts.tally.stats().leftInInbox, 0);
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
    EXPECT_EQ(parts.tally.stats().leftInInbox, 0);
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

// The camera hears "226" once the photo is taken in, before its resize.
// Another photo of the same name meanwhile gets its own output name; the
// same photo sent again is a resend, even before the first is in place.
TEST(FTPStore, DirectRouteAnswersBeforeTheResize)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    QSemaphore resizes;
    rig.disk.hold = [&](const ScriptedFileWriter::Call& call) {
        if (call.op == ScriptedFileWriter::Op::makeDir) // the first step of a resize
            resizes.acquire();
    };
    const QByteArray photo = fixtures::jpeg({3000, 2000});
    EXPECT_EQ(rig.send("IMG_0001.JPG", photo), FTPStore::Result::stored);
    EXPECT_EQ(rig.tally.stats().pending, 1);
    EXPECT_EQ(rig.send("IMG_0001.JPG", fixtures::jpeg({3000, 2000}, 60)), FTPStore::Result::stored);
    EXPECT_EQ(rig.send("IMG_0001.JPG", photo), FTPStore::Result::stored);
    EXPECT_EQ(linesOfKind(rig.logLines(), "resend").size(), 1);
    EXPECT_EQ(rig.tally.stats().pending, 2);
    EXPECT_TRUE(rig.photos().isEmpty());
    EXPECT_TRUE(rig.received.isEmpty());

    resizes.release(2);
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.photos(), (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"}));
    EXPECT_EQ(rig.thumbs(), (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"}));
    EXPECT_EQ(rig.files(rig.job()), (QStringList{"IMG_0001-2.jpg", "IMG_0001.jpg"})); // nothing hidden left
    EXPECT_EQ(rig.tally.stats().receivedToday, 2);
}

// The destination is read when the transfer ends: a photo whose job, route
// or output folder changed while it arrived goes to the new job folder, made
// then (copied there from an inbox on another disk), and the camera hears "226".
TEST(FTPStore, PhotoGoesToAJobFolderThatAppearedDuringItsTransfer)
{
    const struct {
        const char* what;
        FTPRoute routeBefore;
        QString jobBefore; // below the home
        QString jobAfter;
        bool inboxOnAnotherDisk = false;
    } cases[] = {
        {"job renamed", FTPRoute::direct, "Pictures/Vorbel_OUT/Wedding", "Pictures/Vorbel_OUT/Party"},
        {"from the inbox to the direct route", FTPRoute::lightroom, "Pictures/Vorbel_OUT/Wedding",
         "Pictures/Vorbel_OUT/Wedding"},
        {"another output folder", FTPRoute::direct, "Pictures/Vorbel_OUT/Wedding", "Pictures/Delivered/Party"},
        {"from an inbox on another disk", FTPRoute::lightroom, "Pictures/Vorbel_OUT/Wedding",
         "Pictures/Vorbel_OUT/Wedding", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRig rig;
        QDir().mkpath(rig.inbox());
        rig.disk.fail = [&](const ScriptedFileWriter::Call& call) {
            return c.inboxOnAnotherDisk && call.op == ScriptedFileWriter::Op::rename
                    && call.path.startsWith(rig.inbox())
                ? EXDEV
                : 0;
        };
        rig.where.route = c.routeBefore;
        rig.where.jobDir = rig.home.path() + '/' + c.jobBefore;
        const QString temp = rig.store.tempPath("DSC_0001.JPG");
        rig.home.write(temp.mid(rig.home.path().size() + 1), kPhoto);
        rig.where.route = FTPRoute::direct;
        rig.where.jobDir = rig.home.path() + '/' + c.jobAfter;
        ASSERT_FALSE(QFileInfo::exists(rig.job()));

        std::optional<FTPStore::Result> result;
        rig.store.store({temp, "DSC_0001.JPG", kPhoto.size(), 1, false, kCamera, false},
                        [&](FTPStore::Result r) { result = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result, FTPStore::Result::stored);
        ASSERT_TRUE(rig.settled());
        EXPECT_EQ(rig.files(rig.job()), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(rig.thumbs(), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(rig.received, QStringList{rig.job() + "/DSC_0001.jpg"});
        EXPECT_FALSE(QFileInfo::exists(temp));
        EXPECT_EQ(rig.files(rig.inbox()), QStringList{});
        EXPECT_EQ(rig.tally.stats().receivedToday, 1);
        EXPECT_TRUE(rig.problem.text().isEmpty());
    }
}

// After a switch to the Lightroom route, `pending` is the inbox's count:
// resizes still under way leave it alone.
TEST(FTPStore, ResizesEndingAfterASwitchToLightroomLeaveTheInboxCount)
{
    PartsRig parts;
    FTPStore::Destination where{FTPRoute::direct, parts.home.path() + "/Pictures/FTP_IN",
                                parts.home.path() + "/Pictures/Vorbel_OUT/Wedding"};
    FakeHeapMemory heap;
    HeldJobs listings;
    ScriptedFileWriter disk;
    QSemaphore resizes;
    disk.hold = [&](const ScriptedFileWriter::Call& call) {
        if (call.op == ScriptedFileWriter::Op::makeDir)
            resizes.acquire();
    };
    FTPStore store([&] { return where; }, parts.tally, parts.problem, parts.events, heap, 500, listings.start(), disk);
    int received = 0;
    QObject::connect(&store, &FTPStore::received, [&] { ++received; });
    for (const char* name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"})
        parts.home.write(QStringLiteral("Pictures/FTP_IN/") + name, "x");

    int replies = 0;
    for (const char* name : {"DSC_0001.JPG", "DSC_0002.JPG"}) {
        const QString temp = store.tempPath(name);
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write(kPhoto);
        f.close();
        store.store({temp, name, kPhoto.size(), 1, false, kCamera, false}, [&](FTPStore::Result) { ++replies; });
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return replies == 2; }));
    EXPECT_EQ(parts.tally.stats().pending, 2);

    where.route = FTPRoute::lightroom;
    store.routeChanged(FTPRoute::lightroom);
    listings.runNext();
    EXPECT_EQ(parts.tally.stats().pending, 3);
    resizes.release(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return received == 2; }));
    testsupport::processEvents();
    EXPECT_EQ(parts.tally.stats().pending, 3);

    // Back on the direct route, `pending` is its own again.
    where.route = FTPRoute::direct;
    store.routeChanged(FTPRoute::direct);
    EXPECT_EQ(parts.tally.stats().pending, 0);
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
    // On the direct route the camera heard "226" when the photo was taken
    // in: it waits under its hidden name for the next start.
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    rig.home.write("Pictures/Vorbel_OUT/Wedding/_failed", "a file where the folder should be");
    const QByteArray broken = "\xFF\xD8" + QByteArray(5000, 'z') + "\xFF\xD9";
    EXPECT_EQ(rig.put("IMG_0002.JPG", broken), FTPStore::Result::stored);
    const QString waiting = QFileInfo(rig.lastTemp).completeBaseName() + ".resize";
    EXPECT_EQ(rig.files(rig.job()), (QStringList{waiting, "_failed"}));
    EXPECT_EQ(readFile(rig.job() + '/' + waiting), broken);
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("IMG_0002.JPG เก็บลงโฟลเดอร์ไม่ได้"));
    EXPECT_EQ(rig.problem.text(), QStringLiteral("เก็บไฟล์ IMG_0002.JPG ไม่ได้ (โฟลเดอร์ปลายทางมีปัญหา?)"));
    EXPECT_EQ(rig.tally.stats().pending, 0);
}

TEST(FTPStore, MoveIntoAMissingInboxFails)
{
    StoreRig rig;
    const QString temp = rig.home.write("elsewhere/.ftp-1-IMG_1.JPG.tmp", kPhoto);
    std::optional<FTPStore::Result> result;
    rig.store.store({temp, "IMG_1.JPG", kPhoto.size(), 1, false, kCamera, false},
                      [&](FTPStore::Result r) { result = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, FTPStore::Result::failed);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(rig.files(rig.home.path() + "/elsewhere"), QStringList{}); // nor a record of its move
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
    int replies = 0;
    for (int i = 0; i < 60; ++i) {
        // Other names each time: the same bytes under one name would be a resend.
        const QString name = i == 59 ? QStringLiteral("a.png") : QStringLiteral("a%1.png").arg(i);
        const QString temp = rig.store.tempPath(name);
        QFile f(temp);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        rig.store.store({temp, name, 1, double(i), false, kCamera, false}, [&](FTPStore::Result) { ++replies; });
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return replies == 60; }));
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

// A photo answered with "226" is never given up for lack of room: it waits
// for the disk, and is resized once there is room again.
TEST(FTPStore, PhotoWaitsForRoomOnAFullDisk)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    std::atomic<bool> full = true;
    // Writing the full-size photo stops half-way, as on a disk that fills up.
    rig.disk.fail = [&](const ScriptedFileWriter::Call& call) {
        return full && call.op == ScriptedFileWriter::Op::write && call.path.endsWith(".ftp-out-DSC_0001.jpg.tmp")
            ? ENOSPC
            : 0;
    };
    EXPECT_EQ(rig.send("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
    const QString waitingText =
        QStringLiteral("ดิสก์เต็ม — รูป DSC_0001.JPG รอย่ออยู่ · เคลียร์พื้นที่แล้วแอพจะย่อให้เอง ไม่ต้องส่งจากกล้องใหม่");
    ASSERT_TRUE(testsupport::waitUntil([&] { return rig.problem.text() == waitingText; }));
    EXPECT_EQ(rig.events.events().first().kind, FTPEventKind::failed);
    EXPECT_EQ(rig.events.events().first().detail, QStringLiteral("DSC_0001.JPG เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
    EXPECT_EQ(rig.tally.stats().pending, 1);
    EXPECT_EQ(rig.tally.stats().receivedToday, 0);
    EXPECT_FALSE(QFileInfo::exists(rig.job() + "/_failed"));
    const QString waiting = QFileInfo(rig.lastTemp).completeBaseName() + ".resize";
    EXPECT_EQ(rig.files(rig.job()), QStringList{waiting}); // no photo, nothing half-written
    EXPECT_EQ(readFile(rig.job() + '/' + waiting), kPhoto);

    // Still full: trying again changes nothing and says nothing new. The
    // camera sending it again stores nothing new either.
    const qsizetype events = rig.events.events().size();
    rig.store.retryWaiting();
    EXPECT_EQ(rig.send("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
    ASSERT_TRUE(rig.settled(1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return linesOfKind(rig.logLines(), "resend").size() == 1; }));
    EXPECT_EQ(rig.events.events().size(), events);
    EXPECT_EQ(rig.files(rig.job()), QStringList{waiting});

    // Room again: the next photo is resized, and the one that waited follows.
    full = false;
    EXPECT_EQ(rig.put("DSC_0002.JPG", fixtures::jpeg({1200, 800}, 60)), FTPStore::Result::stored);
    EXPECT_EQ(rig.photos(), (QStringList{"DSC_0001.jpg", "DSC_0002.jpg"}));
    EXPECT_EQ(rig.thumbs(), (QStringList{"DSC_0001.jpg", "DSC_0002.jpg"}));
    EXPECT_EQ(rig.files(rig.job()), (QStringList{"DSC_0001.jpg", "DSC_0002.jpg"}));
    EXPECT_EQ(rig.tally.stats().receivedToday, 2);
    EXPECT_TRUE(rig.problem.text().isEmpty());
    EXPECT_EQ(rig.received.size(), 2);
}

TEST(FTPStore, PhotoThatWaitedForRoomIsResizedWhenTriedAgain)
{
    StoreRig rig;
    rig.where.route = FTPRoute::direct;
    std::atomic<bool> full = true;
    rig.disk.fail = [&](const ScriptedFileWriter::Call& call) {
        return full && call.op == ScriptedFileWriter::Op::makeDir ? ENOSPC : 0;
    };
    EXPECT_EQ(rig.send("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !rig.problem.text().isEmpty(); }));
    full = false;
    rig.store.retryWaiting(); // as its timer does
    ASSERT_TRUE(rig.settled());
    EXPECT_EQ(rig.photos(), QStringList{"DSC_0001.jpg"});
    EXPECT_EQ(rig.tally.stats().receivedToday, 1);
    EXPECT_EQ(rig.tally.ledger().cams.value(kCamera).receivedToday, 1);
}

// A resend is a resend only while the photo's copy exists: a photographer
// who empties the job folder, or deletes it and makes it again, gets the
// photos the camera sends again.
TEST(FTPStore, PhotoSentAgainAfterItsCopyIsGoneIsStoredAgain)
{
    const struct {
        const char* what;
        bool folderDeleted; // else emptied of its photos
        bool restarted;
    } cases[] = {
        {"emptied", false, false},
        {"emptied, then a restart", false, true},
        {"deleted and made again", true, false},
        {"deleted and made again, then a restart", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRig rig;
        rig.where.route = FTPRoute::direct;
        ASSERT_EQ(rig.put("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
        ASSERT_EQ(rig.photos(), QStringList{"DSC_0001.jpg"});
        if (c.folderDeleted) {
            QDir(rig.job()).removeRecursively();
            QDir().mkpath(rig.job());
        } else {
            QFile::remove(rig.job() + "/DSC_0001.jpg");
            QFile::remove(rig.job() + "/thumbs/DSC_0001.jpg");
        }
        FTPStore restarted{[&rig] { return rig.where; }, rig.tally, rig.problem, rig.events, rig.heap, 0};
        FTPStore& via = c.restarted ? restarted : rig.store;
        QObject::connect(&restarted, &FTPStore::received, [&rig](const QString& path) { rig.received.append(path); });

        EXPECT_EQ(rig.putVia(via, "DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
        EXPECT_EQ(rig.photos(), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(rig.thumbs(), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(rig.received.size(), 2);
        EXPECT_EQ(rig.tally.stats().receivedToday, 2);
        EXPECT_TRUE(linesOfKind(rig.logLines(), "resend").isEmpty());

        // Now it is there again, so is the resend check.
        EXPECT_EQ(rig.putVia(via, "DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
        EXPECT_EQ(rig.files(rig.job()), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(linesOfKind(rig.logLines(), "resend").size(), 1);
    }
}

// However the photographer deletes or swaps the job folder and however often
// the application starts again, a photo the folder holds is a resend when the
// camera sends it again: each step below ends with the folder holding the
// camera's DSC_0001 once, and its last sending is the only resend.
TEST(FTPStore, OneCameraFileIsOnePhotoWhateverIsDeletedAndHoweverOftenItRestarts)
{
    enum class Step {
        send,        // the camera sends DSC_0001
        sendAnother, // ... and another photo
        sendOther,   // DSC_0001 goes to the job "Other"
        deleteJob,   // the job folder is deleted
        emptyJob,    // every file in it is deleted, hidden ones too
        remakeJob,   // ... and made again
        swapOtherIn, // the job folder is renamed away, "Other" renamed to it
        restart,
    };
    using S = Step;
    const struct {
        const char* what;
        QList<Step> steps;
    } cases[] = {
        {"job folder deleted", {S::send, S::deleteJob, S::send, S::restart, S::send}},
        {"job folder deleted and made again", {S::send, S::deleteJob, S::remakeJob, S::send, S::restart, S::send}},
        {"job folder emptied, hidden files too", {S::send, S::emptyJob, S::send, S::restart, S::send}},
        {"job folder swapped for one that holds the photo",
         {S::sendOther, S::sendAnother, S::swapOtherIn, S::send}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreRig rig;
        rig.where.route = FTPRoute::direct;
        const QString job = rig.job();
        const QString other = rig.outRoot() + "/Other";
        std::list<FTPStore> restarts;
        FTPStore* store = &rig.store;
        for (const Step step : c.steps) {
            switch (step) {
            case S::send:
                ASSERT_EQ(rig.putVia(*store, "DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
                break;
            case S::sendAnother:
                ASSERT_EQ(rig.putVia(*store, "DSC_0002.JPG", fixtures::jpeg({1200, 800}, 60)),
                          FTPStore::Result::stored);
                break;
            case S::sendOther:
                rig.where.jobDir = other;
                ASSERT_EQ(rig.putVia(*store, "DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
                rig.where.jobDir = job;
                break;
            case S::deleteJob:
                ASSERT_TRUE(QDir(job).removeRecursively());
                break;
            case S::emptyJob:
                for (const QString& file : QDir(job).entryList(QDir::Files | QDir::Hidden))
                    ASSERT_TRUE(QFile::remove(job + '/' + file));
                ASSERT_TRUE(QDir(job + "/thumbs").removeRecursively());
                break;
            case S::remakeJob:
                ASSERT_TRUE(QDir().mkpath(job));
                break;
            case S::swapOtherIn:
                ASSERT_TRUE(QDir().rename(job, job + "-old"));
                ASSERT_TRUE(QDir().rename(other, job));
                break;
            case S::restart:
                store = &restarts.emplace_back([&rig] { return rig.where; }, rig.tally, rig.problem, rig.events,
                                               rig.heap, 0);
                break;
            }
        }
        EXPECT_EQ(rig.files(job), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(rig.thumbs(), QStringList{"DSC_0001.jpg"});
        EXPECT_EQ(linesOfKind(rig.logLines(), "resend").size(), 1);
    }
}

namespace {

// Copies the folder tree `from` into `to`, every file dated `stamp`.
void copyTree(const QString& from, const QString& to, const QDateTime& stamp)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
        QFile f(target);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
}

// The hidden files the pipeline makes in the photo folders.
QStringList pipelineFiles(const QString& pictures)
{
    QStringList out;
    QDirIterator it(pictures, {".ftp-*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QFileInfo(it.next()).fileName());
    return out;
}

// True when the camera's file DSC_0001 is in place in the photo folders:
// waiting for its resize, resized or moved.
bool inPlace(const QString& pictures)
{
    QDirIterator it(pictures, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith("DSC_0001.") || name.endsWith(".resize"))
            return true;
    }
    return false;
}

QString picturesOf(const PartsRig& rig)
{
    return rig.home.path() + "/Pictures";
}

QString logsOf(const PartsRig& rig)
{
    return QFileInfo(rig.events.path()).path();
}

// Today's figures as a new run reads them back, before it counts anything.
void readBack(PartsRig& rig)
{
    rig.tally.readBack();
    FTPLog::flush();
    testsupport::processEvents();
}

// What the application leaves where it stops: its photo folders
// ("Pictures") and its FTP log with today's figures ("logs") in `dir`.
struct Shot {
    QString dir;
    QString before;       // the operation about to run
    bool takenIn = false; // the camera's file was in place
};

// Runs `work` on `rig`, its photo folders and its FTP log with today's
// figures copied into a folder of `shots` before every file operation, the
// log's and the figures' too, and once all is done and nothing of the
// pipeline is left.
QList<Shot> shotsOf(StoreRig& rig, const QString& shots, const std::function<void()>& work)
{
    QList<Shot> taken;
    const auto shoot = [&](const QString& before) {
        const QString dir = shots + '/' + QString::number(taken.size());
        copyTree(picturesOf(rig), dir + "/Pictures", QDateTime::currentDateTime().addSecs(-3600));
        copyTree(logsOf(rig), dir + "/logs", QDateTime::currentDateTime());
        taken.append({dir, before, inPlace(picturesOf(rig))});
    };
    rig.disk.before = [&](const ScriptedFileWriter::Call& call) {
        shoot(QFileInfo(call.path).fileName() + " " + QString::number(int(call.op)));
    };
    work();
    EXPECT_TRUE(testsupport::waitUntil([&] { return pipelineFiles(picturesOf(rig)).isEmpty(); }));
    FTPLog::flush();
    rig.disk.before = {};
    shoot("nothing");
    return taken;
}

// One file stored at `clock`, with the shots of every step.
QList<Shot> stopsOfOneFile(const QString& shots, const QDateTime& clock, FTPRoute route, const QString& name,
                           const QByteArray& bytes)
{
    StoreRig rig;
    rig.clock = clock;
    rig.where.route = route;
    QDir().mkpath(rig.inbox());
    const QList<Shot> taken =
        shotsOf(rig, shots, [&] { EXPECT_EQ(rig.put(name, bytes), FTPStore::Result::stored); });
    EXPECT_EQ(linesOfKind(rig.logLines(), "upload").size(), 1);
    return taken;
}

// A new run from where `shot` left the photo folders, the log and today's figures.
void startFrom(StoreRig& rig, const Shot& shot)
{
    copyTree(shot.dir + "/Pictures", picturesOf(rig), QDateTime::currentDateTime().addSecs(-3600));
    QDir().mkpath(rig.inbox());
    QDir().mkpath(logsOf(rig));
    copyTree(shot.dir + "/logs", logsOf(rig), QDateTime::currentDateTime());
}

} // namespace

// The job folder is copied before every file operation of one photo, as the
// application would leave it if it were killed right there. From each copy a
// new run starts, with and without the camera sending the photo again (it
// does when it never heard "226"): the photo is in the job folder once, with
// its thumbnail, and once it was taken in (the camera may have heard "226")
// it is there even when the camera does not send it again.
TEST(FTPStore, OneCameraFileNeverBecomesTwoPhotosWhereverTheApplicationStops)
{
    QTemporaryDir shots;
    const QList<Shot> taken =
        stopsOfOneFile(shots.path(), QDateTime::currentDateTime(), FTPRoute::direct, "DSC_0001.JPG", kPhoto);
    ASSERT_GE(taken.size(), 8);

    for (const Shot& shot : taken) {
        for (const bool resend : {false, true}) {
            SCOPED_TRACE(QStringLiteral("stopped before %1, %2").arg(shot.before, resend ? "sent again" : "not sent again").toStdString());
            StoreRig rig;
            rig.where.route = FTPRoute::direct;
            startFrom(rig, shot);
            rig.store.sweepTemps(rig.inbox(), rig.outRoot());
            if (resend)
                EXPECT_EQ(rig.send("DSC_0001.JPG", kPhoto), FTPStore::Result::stored);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return rig.tally.stats().pending == 0 && pipelineFiles(picturesOf(rig)).isEmpty()
                    && (resend || !shot.takenIn || !rig.photos().isEmpty());
            })) << pipelineFiles(picturesOf(rig)).join(' ').toStdString();
            testsupport::processEvents();
            const QStringList once = resend || shot.takenIn ? QStringList{"DSC_0001.jpg"} : QStringList{};
            EXPECT_EQ(rig.photos(), once);
            EXPECT_EQ(rig.thumbs(), once);
        }
    }
}

// A file answered "226" counts once: today's figures, read back from the
// FTP log at the next start, its camera's and the log's upload lines; and
// it is kept once. The photo folders and the log are copied before every
// file operation of one file, the log's too, as the application would
// leave them if it stopped right there (before the file is in place, after
// it but before its upload line, after the line), and a new run starts from
// each copy. A camera that may not have heard "226" sends the file again;
// one that did, may not. The same holds for a day begun by an older
// version, which kept no figures beside the log.
TEST(FTPStore, EveryPhotoAnsweredCountsOnceWhereverTheApplicationStops)
{
    const QDate today = QDate::currentDate();
    const struct {
        const char* what;
        FTPRoute route;
        QString name;
        QByteArray bytes;
        QString folder; // below the home, where it is kept
        QString kept;   // under that name
        qsizetype stops;
    } cases[] = {
        {"resized", FTPRoute::direct, "DSC_0001.JPG", kPhoto, "Pictures/Vorbel_OUT/Wedding", "DSC_0001.jpg", 8},
        {"moved into the inbox", FTPRoute::lightroom, "DSC_0001.JPG", kPhoto, "Pictures/FTP_IN", "DSC_0001.JPG", 4},
        {"kept in _raw", FTPRoute::direct, "DSC_0001.NEF", "raw bytes", "Pictures/Vorbel_OUT/Wedding/_raw",
         "DSC_0001.NEF", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir shots;
        const QList<Shot> taken = stopsOfOneFile(shots.path(), QDateTime(today, QTime(10, 0)), c.route, c.name, c.bytes);
        EXPECT_GE(taken.size(), c.stops);

        for (const Shot& shot : taken) {
            const QStringList logBefore = FTPLog::lines(shot.dir + "/logs/ftp.log");
            const qsizetype countedBefore = linesOfKind(logBefore, "upload").size();
            for (const auto& [resend, olderVersion] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
                SCOPED_TRACE(QStringLiteral("stopped before %1, %2%3")
                                 .arg(shot.before, resend ? "sent again" : "not sent again",
                                      olderVersion ? ", a day begun by an older version" : "")
                                 .toStdString());
                const qsizetype once = resend || shot.takenIn ? 1 : 0;
                StoreRig rig;
                rig.clock = QDateTime(today, QTime(10, 5));
                rig.where.route = c.route;
                startFrom(rig, shot);
                if (olderVersion)
                    QFile::remove(FTPDayFigures(rig.events.path()).path());
                const QString folder = rig.home.path() + '/' + c.folder;
                const auto kept = [&] { return QDir(folder).entryList(QDir::Files, QDir::Name); };
                readBack(rig);
                rig.store.sweepTemps(rig.inbox(), rig.outRoot());
                if (resend)
                    EXPECT_EQ(rig.send(c.name, c.bytes), FTPStore::Result::stored);
                ASSERT_TRUE(testsupport::waitUntil([&] {
                    return (c.route == FTPRoute::lightroom || rig.tally.stats().pending == 0)
                        && pipelineFiles(picturesOf(rig)).isEmpty() && kept().size() == once;
                })) << pipelineFiles(picturesOf(rig)).join(' ').toStdString();
                testsupport::processEvents();

                EXPECT_EQ(kept(), once ? QStringList{c.kept} : QStringList{});
                EXPECT_EQ(linesOfKind(rig.logLines(), "upload").size(), once);
                EXPECT_EQ(rig.tally.stats().receivedToday, once);
                EXPECT_EQ(rig.tally.ledger().cams.value(kCamera).receivedToday, once - countedBefore);
                // Counted after the restart, it is told as its camera sent it.
                if (countedBefore == 0 && once == 1 && !resend) {
                    EXPECT_EQ(rig.events.events().value(0).detail,
                              FTPStore::uploadDetail(c.name, c.bytes.size(), 2.0));
                }
            }
        }
    }
}

// A photo an older version took in and left waiting (its job folder's list
// of received photos notes no sender) was never counted: that version
// counted a photo only once its waiting file was gone. It counts once at
// the next start, whether it was resized before the stop or is resized
// then, for no camera and with no transfer time; and once only, wherever
// that start stops in turn.
TEST(FTPStore, PhotoAnOlderVersionLeftWaitingCountsOnce)
{
    const QDate today = QDate::currentDate();
    const QString job = "Pictures/Vorbel_OUT/Wedding/";
    const QString detail = QStringLiteral("DSC_0001.JPG · %1 KB").arg(kPhoto.size() / 1024);
    for (const bool made : {false, true}) {
        SCOPED_TRACE(made ? "resized before the stop" : "not resized");
        QTemporaryDir shots;
        QList<Shot> taken;
        {
            StoreRig rig;
            rig.clock = QDateTime(today, QTime(10, 0));
            rig.where.route = FTPRoute::direct;
            rig.home.write(job + ".ftp-1A2B3C4D-DSC_0001.JPG.resize", kPhoto);
            rig.home.write(job + ".received",
                           QCryptographicHash::hash(kPhoto, QCryptographicHash::Sha256).toHex()
                               + "\tDSC_0001.JPG\tDSC_0001.jpg\n");
            if (made) {
                rig.home.write(job + "DSC_0001.jpg", fixtures::jpeg({300, 200}));
                rig.home.write(job + "thumbs/DSC_0001.jpg", fixtures::jpeg({300, 200}));
            }
            taken = shotsOf(rig, shots.path(), [&] { rig.store.sweepTemps(rig.inbox(), rig.outRoot()); });
            EXPECT_EQ(linesOfKind(rig.logLines(), "upload"), QStringList{detail});
            EXPECT_EQ(rig.tally.stats().receivedToday, 1);
            EXPECT_FALSE(rig.tally.stats().avgSeconds);
            EXPECT_TRUE(rig.tally.ledger().cams.isEmpty());
            EXPECT_EQ(rig.events.events().value(0).detail, detail);
            EXPECT_EQ(rig.photos(), QStringList{"DSC_0001.jpg"});
            EXPECT_EQ(rig.thumbs(), QStringList{"DSC_0001.jpg"});
        }
        EXPECT_GE(taken.size(), 3);

        for (const Shot& shot : taken) {
            SCOPED_TRACE(QStringLiteral("stopped before %1").arg(shot.before).toStdString());
            StoreRig rig;
            rig.clock = QDateTime(today, QTime(10, 5));
            rig.where.route = FTPRoute::direct;
            startFrom(rig, shot);
            readBack(rig);
            rig.store.sweepTemps(rig.inbox(), rig.outRoot());
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return rig.tally.stats().pending == 0 && pipelineFiles(picturesOf(rig)).isEmpty();
            })) << pipelineFiles(picturesOf(rig)).join(' ').toStdString();
            testsupport::processEvents();
            EXPECT_EQ(linesOfKind(rig.logLines(), "upload"), QStringList{detail});
            EXPECT_EQ(rig.tally.stats().receivedToday, 1);
            EXPECT_EQ(rig.photos(), QStringList{"DSC_0001.jpg"});
        }
    }
}

namespace {

// The photo folders `from` as they are now, in `to`, made quickly: a file
// in place is never written again, so it is linked; the temporary files of
// uploads, which may be, are copied, dated an hour ago.
void linkTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (path.endsWith(".tmp")) {
            QFile::copy(path, target);
            QFile f(target);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        } else {
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData());
        }
    }
}

// A run of the server from where `shot` left the photo folders, the log and
// today's figures (taken from the shot): its figures once its start is over
// and what the earlier run left half-done is done.
FTPStats startedFrom(const Shot& shot, const QDateTime& now)
{
    ServerRig rig;
    rig.env.now = [now] { return now; };
    const QString pictures = rig.home.path() + "/Pictures";
    QDir(pictures).removeRecursively();
    EXPECT_TRUE(QDir().rename(shot.dir + "/Pictures", pictures));
    copyTree(shot.dir + "/logs", rig.home.paths().logs(), QDateTime::currentDateTime());
    FTPServer& server = rig.make();
    server.resumeInterrupted();
    EXPECT_TRUE(testsupport::waitUntil([&] { return pipelineFiles(rig.home.path() + "/Pictures").isEmpty(); }));
    FTPLog::flush();
    testsupport::processEvents();
    return server.stats();
}

qsizetype photosIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files).size();
}

} // namespace

// A busy day on the inbox route: cameras that open a session for each
// photo log some 700 bytes per photo, so 6,000 photos fill the FTP log
// several times over and its rotation drops the older part. After a quit,
// today's figures at the next start are the whole day's: every photo
// answered "226" and every drop. The same after a kill, wherever in the day
// it comes (the photo folders, the log and today's figures copied as they
// were before one file operation): each photo in the inbox, among them
// every one answered, counts once.
TEST(FTPStore, TodaysFiguresSurviveTheLogsRotationOnABusyDay)
{
    constexpr int kPhotos = 6000;
    constexpr int kSessionsAtOnce = 10;
    constexpr int kDropEvery = 100; // in the first half of the day
    const QByteArray photo = fixtures::jpeg({16, 16});
    const QDateTime day(QDate::currentDate(), QTime(10, 0));
    QTemporaryDir shots;
    struct Kill {
        Shot shot;
        int answered;
    };
    QList<Kill> kills;
    int drops = 0;
    {
        StoreRig rig;
        rig.clock = day;
        QDir().mkpath(rig.inbox());

        // Kills: before the record of a photo whose upload line is written (the
        // 4,000th write to the log's folder that is not to the log), before the
        // log's third rotation, before the record of a move (the 5,000th).
        std::atomic<int> answered = 0;
        int besideTheLog = 0, rotations = 0, moves = 0;
        const auto shoot = [&](const QString& before) {
            const QString dir = shots.path() + '/' + QString::number(kills.size());
            linkTree(picturesOf(rig), dir + "/Pictures");
            copyTree(logsOf(rig), dir + "/logs", QDateTime::currentDateTime());
            kills.append({{dir, before}, answered});
        };
        rig.disk.serial = true;
        rig.disk.before = [&](const ScriptedFileWriter::Call& call) {
            using Op = ScriptedFileWriter::Op;
            if (call.op == Op::append && QFileInfo(call.path).path() == logsOf(rig) && call.path != rig.events.path()
                && ++besideTheLog == 4000)
                shoot("a photo's record");
            if (call.op == Op::rename && call.path == rig.events.path() && ++rotations == 3)
                shoot("the log's rotation");
            if (call.op == Op::write && call.path.endsWith(FTPMoveRecords::suffix) && ++moves == 5000)
                shoot("a move's record");
        };

        // What a camera's session writes to the log, but for the photo's upload line.
        const auto cmd = [&](const QString& line) { rig.events.line(kCamera, "cmd", line); };
        for (int first = 0; first < kPhotos; first += kSessionsAtOnce) {
            int replies = 0;
            for (int i = first; i < first + kSessionsAtOnce; ++i) {
                const QString name = QStringLiteral("DSC_%1.JPG").arg(i + 1, 5, 10, QLatin1Char('0'));
                rig.events.record(FTPEventKind::connect, kCamera, QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต 2121"));
                cmd("USER vorbel");
                cmd("PASS ****");
                rig.events.record(FTPEventKind::login, kCamera, QStringLiteral("ล็อกอินสำเร็จ"));
                for (const char* line : {"PWD", "EPSV", "TYPE I"})
                    cmd(line);
                cmd("STOR " + name);
                const QString temp = rig.store.tempPath(name);
                QFile f(temp);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(photo);
                f.close();
                rig.store.store({temp, name, photo.size(), 0.5, false, kCamera, false, {}},
                                [&](FTPStore::Result result) {
                                    ++replies;
                                    if (result == FTPStore::Result::stored)
                                        ++answered;
                                });
            }
            ASSERT_TRUE(testsupport::waitUntil([&] { return replies == kSessionsAtOnce; }));
            for (int i = first; i < first + kSessionsAtOnce; ++i) {
                if (i < kPhotos / 2 && i % kDropEvery == 0) {
                    rig.events.line(kCamera, "drop", "why=ECONNRESET mid=0 kb=0 silent=0s");
                    rig.tally.drop(kCamera);
                    rig.events.record(FTPEventKind::drop, kCamera, QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ"));
                    ++drops;
                    continue;
                }
                cmd("QUIT");
                rig.events.line(kCamera, "end", "why=local mid=0 kb=0 silent=0s");
                rig.events.record(FTPEventKind::disconnect, kCamera, QStringLiteral("กล้องตัดการเชื่อมต่อ (ปกติ)"));
            }
        }
        ASSERT_TRUE(rig.settled());
        FTPLog::flush();
        rig.disk.before = {};
        EXPECT_EQ(answered, kPhotos);
        EXPECT_EQ(photosIn(rig.inbox()), kPhotos);
        EXPECT_GE(rotations, 3) << "the log holds a part of the day only";
        shoot("nothing: the application quit");
    }

    // Each run starts in a home of its own, the day's run gone.
    for (const Kill& kill : kills) {
        SCOPED_TRACE(QStringLiteral("stopped before %1").arg(kill.shot.before).toStdString());
        const qsizetype kept = photosIn(kill.shot.dir + "/Pictures/FTP_IN");
        EXPECT_GE(kept, kill.answered);
        const FTPStats stats = startedFrom(kill.shot, day.addSecs(300));
        EXPECT_EQ(stats.receivedToday, kept);
        EXPECT_EQ(stats.drops, drops);
    }
    EXPECT_EQ(kills.size(), 4);
}

// A photo counted while the log is busy (other lines queued behind its
// upload line, enough to rotate the log twice over) leaves nothing behind
// that a stop would count again: killed as the log rotates the second time,
// the next start counts it once, on every route.
TEST(FTPStore, PhotoCountedWhileTheLogIsBusyCountsOnceAfterAStop)
{
    const QDateTime day(QDate::currentDate(), QTime(10, 0));
    const struct {
        const char* what;
        FTPRoute route;
        QString name;
        QByteArray bytes;
    } cases[] = {
        {"moved into the inbox", FTPRoute::lightroom, "DSC_0001.JPG", kPhoto},
        {"resized", FTPRoute::direct, "DSC_0001.JPG", kPhoto},
        {"kept in _raw", FTPRoute::direct, "DSC_0001.NEF", "raw bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir shots;
        std::optional<Shot> shot;
        {
            StoreRig rig;
            rig.clock = day;
            rig.where.route = c.route;
            QDir().mkpath(rig.inbox());
            // The writer waits at the upload line until the other lines are queued.
            QSemaphore queued;
            std::atomic<bool> held = false;
            rig.disk.hold = [&](const ScriptedFileWriter::Call& call) {
                if (call.op == ScriptedFileWriter::Op::append && call.path == rig.events.path() && !held.exchange(true))
                    queued.acquire();
            };
            int rotations = 0;
            rig.disk.serial = true;
            rig.disk.before = [&](const ScriptedFileWriter::Call& call) {
                if (call.op == ScriptedFileWriter::Op::rename && call.path == rig.events.path() && ++rotations == 2) {
                    shot = Shot{shots.path() + "/0", "the log's second rotation"};
                    linkTree(picturesOf(rig), shot->dir + "/Pictures");
                    copyTree(logsOf(rig), shot->dir + "/logs", QDateTime::currentDateTime());
                }
            };
            std::optional<FTPStore::Result> result;
            const QString temp = rig.store.tempPath(c.name);
            rig.home.write(temp.mid(rig.home.path().size() + 1), c.bytes);
            rig.store.store({temp, c.name, c.bytes.size(), 2.0, false, kCamera, false, {}},
                            [&](FTPStore::Result r) { result = r; });
            ASSERT_TRUE(testsupport::waitUntil([&] { return held.load(); }));
            for (int i = 0; i < 30; ++i)
                rig.events.line(kCamera, "cmd", QString(100'000, QLatin1Char('x')));
            queued.release();
            ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
            EXPECT_EQ(result, FTPStore::Result::stored);
            ASSERT_TRUE(rig.settled());
            FTPLog::flush();
            rig.disk.before = {};
        }
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(startedFrom(*shot, day.addSecs(300)).receivedToday, 1);
    }
}
