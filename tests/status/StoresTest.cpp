/*
 * Checks the small caches behind the status view (thumbnails, big previews, camera data, QR
 * pictures and covers) and the figures worked out from uploads. Each test hands the object a clock
 * and a loader or download of its own, so time moves only when the test moves it and no network is
 * needed. A first request gives a null picture and starts the work; the test then waits until a
 * count or the `changed` signal shows the result has arrived, and asks again. The helpers give
 * every test the same start time, uploads told apart by a number, and a picture two pixels wide.
 */
#include "TestSupport.h"
#include "status/CoverStore.h"
#include "status/OverviewModel.h"
#include "status/ThumbPaths.h"
#include "status/ThumbStore.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The same moment as the default stamp in `upload`, so an upload counts as sent at the tests'
// "now".
const QDateTime t0(QDate(2026, 5, 2), QTime(14, 0, 0));

QImage tiny()
{
    QImage i(2, 2, QImage::Format_RGB32);
    i.fill(Qt::red);
    return i;
}

Upload upload(int i, const QString& stamp = QStringLiteral("2026/05/02 14:00:00"))
{
    return {QStringLiteral("job"), QStringLiteral("IMG_%1.jpg").arg(i), stamp};
}

// Real PNG bytes, so that a store which decodes them gets a 2 by 2 picture.
QByteArray tinyPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tiny().save(&buffer, "PNG");
    return bytes;
}

// Cover downloads that the test answers.
struct FakeCoverFetch {
    QList<QUrl> asked;
    // One callback for each entry in `asked`, held until `answer` runs it. It may be held longer
    // than the store that passed it in.
    QList<std::function<void(CoverReply)>> answers;

    CoverStore::Fetch fetch()
    {
        // The function keeps a pointer to this fake, so the fake is declared before the store that
        // calls it and outlives it.
        return [this](const QUrl& url, std::function<void(CoverReply)> done) {
            asked.append(url);
            answers.append(std::move(done));
        };
    }
    // Answers the latest download and lets the store take the answer in.
    void answer(const CoverReply& reply)
    {
        // Taken out of the list, so a callback runs once. There must be an unanswered download
        // when this is called.
        answers.takeLast()(reply);
        // The pool is emptied before events are processed: a result that a worker posts back to
        // this thread is then already queued and gets delivered. The other way round it could
        // still be on its way when the test looks.
        QThreadPool::globalInstance()->waitForDone();
        testsupport::processEvents();
    }
};

QUrl cover(int i)
{
    return QUrl(QStringLiteral("https://studio.example.com/cover/E%1?v=1").arg(i));
}

} // namespace

TEST(ThumbPaths, CandidatesListThumbnailsFirst)
{
    const Upload u{QStringLiteral("job"), QStringLiteral("a.jpg"), {}};
    // The thumbnail copies of all the folders come before any full-size file, so the second
    // folder's thumbnail is tried ahead of the first folder's original.
    EXPECT_EQ(ThumbPaths::candidates(u, {QStringLiteral("/one"), QStringLiteral("/two")}),
              (QStringList{"/one/job/thumbs/a.jpg", "/two/job/thumbs/a.jpg", "/one/job/a.jpg", "/two/job/a.jpg"}));
    EXPECT_TRUE(ThumbPaths::candidates(u, {}).isEmpty());
}

TEST(ThumbPaths, LoadsTheFirstReadableFileWithinTheSize)
{
    testsupport::TempHome home;
    // Brought down to 320 wide, it is 500 * 320 / 1000 = 160 high. The other file is a 10 by 10
    // square, so the size alone tells which one was loaded.
    QImage photo(1000, 500, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    const QString second = home.path() + QStringLiteral("/two/job/thumbs/a.jpg");
    QDir().mkpath(QFileInfo(second).absolutePath());
    ASSERT_TRUE(photo.save(second));
    const QString first = home.path() + QStringLiteral("/one/job/a.jpg");
    QDir().mkpath(QFileInfo(first).absolutePath());
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(first));
    const Upload u{QStringLiteral("job"), QStringLiteral("a.jpg"), {}};
    const QImage thumb = ThumbPaths::load(ThumbPaths::candidates(u, {home.path() + "/one", home.path() + "/two"}));
    EXPECT_EQ(thumb.size(), QSize(320, 160)); // the thumbnail copy under the second folder wins
    EXPECT_TRUE(ThumbPaths::load({home.path() + QStringLiteral("/missing.jpg")}).isNull());
}

TEST(ThumbStore, RetriesAfterThirtySecondsAndKeepsForty)
{
    QDateTime now = t0;
    // Shared between the test and the loader, which may run on another thread; hence atomic.
    std::atomic<int> loads = 0;
    std::atomic<bool> fail = true;
    ThumbStore store([&now] { return now; }, [&](const QStringList&, int) {
        ++loads;
        return fail ? QImage() : tiny();
    });
    const QStringList sources{QStringLiteral("/out")};
    EXPECT_TRUE(store.image(upload(0), sources).isNull());
    ASSERT_TRUE(testsupport::waitUntil([&] { return loads == 1; }));
    // `loads` goes up before the loader returns, so the count alone does not mean that the store
    // has the failed result yet.
    testsupport::processEvents();
    // The load failed at t0. Requests at 10 and at exactly 30 seconds start nothing; the one at 31
    // does, so the wait has to be longer than 30 seconds.
    now = t0.addSecs(10);
    store.image(upload(0), sources);
    now = t0.addSecs(30);
    store.image(upload(0), sources);
    // Gives a load that should not have started the time to show up in the count.
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(loads, 1);
    now = t0.addSecs(31);
    store.image(upload(0), sources);
    ASSERT_TRUE(testsupport::waitUntil([&] { return loads == 2; }));

    fail = false;
    QSignalSpy changed(&store, &ThumbStore::changed);
    // 41 new pictures, one more than the store keeps. Each load that succeeds is announced once,
    // which is what the wait below counts.
    for (int i = 1; i <= 41; ++i)
        store.image(upload(i), sources);
    ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count() == 41; }));
    EXPECT_EQ(store.size(), 40);
    // The one dropped loads again at once.
    const int before = loads;
    // Which picture was dropped depends on the order in which the loads ended, so the test counts
    // the missing ones and does not name one.
    int missing = 0;
    for (int i = 1; i <= 41; ++i)
        missing += store.image(upload(i), sources).isNull() ? 1 : 0;
    EXPECT_EQ(missing, 1);
    // The clock still stands at 31 seconds: a dropped picture is no failed one and has no wait
    // before its reload.
    ASSERT_TRUE(testsupport::waitUntil([&] { return loads == before + 1; }));
}

TEST(ThumbStore, DropsThePictureUsedLeastRecently)
{
    ThumbStore store([] { return t0; }, [](const QStringList&, int) { return tiny(); });
    const QStringList sources{QStringLiteral("/out")};
    QSignalSpy changed(&store, &ThumbStore::changed);
    // Waits for each picture before the next is asked for, so that the order of storing is the
    // order of the numbers. The assertion inside leaves only this lambda, which therefore has to
    // return nothing.
    auto load = [&](int i) {
        const qsizetype before = changed.count();
        store.image(upload(i), sources);
        ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count() == before + 1; }));
    };
    for (int i = 1; i <= ThumbStore::limit; ++i)
        load(i);
    EXPECT_FALSE(store.image(upload(1), sources).isNull()); // the first, used again
    // The store is full and picture 1 was just used, which makes 2 the oldest. This new picture
    // pushes out 2 and leaves 1.
    load(ThumbStore::limit + 1);
    EXPECT_FALSE(store.image(upload(1), sources).isNull());
    EXPECT_TRUE(store.image(upload(2), sources).isNull());
    EXPECT_EQ(store.size(), ThumbStore::limit);
}

TEST(OverviewModel, GuestViewRises)
{
    OverviewModel model([] { return t0; });
    const QString code = QStringLiteral("abc123");
    const auto views = [&](qint64 v) {
        EventStats s;
        s.views = v;
        model.noteStats({{code, s}}, code);
    };
    // The first count is only a starting point: views from before the model began watching are no
    // event.
    views(10);
    EXPECT_TRUE(model.guestEvents().isEmpty());
    views(13);
    ASSERT_EQ(model.guestEvents().size(), 1);
    EXPECT_EQ(model.guestEvents().first(), (OverviewModel::GuestEvent{t0, 3, 13}));
    views(13);
    // A lower count adds no event but becomes the new base, so the 9 that follows is a rise of 1
    // and not a fall from 13.
    views(8);
    EXPECT_EQ(model.guestEvents().size(), 1);
    views(9);
    EXPECT_EQ(model.guestEvents().first().added, 1); // measured from the lower count
    // Ten more rises of one. With those to 13 and to 9 that makes twelve, of which the ten newest
    // stay, the latest first.
    for (int v = 10; v < 20; ++v)
        views(v);
    EXPECT_EQ(model.guestEvents().size(), 10);
    EXPECT_EQ(model.guestEvents().first().total, 19);
    // Neither statistics without the event's code nor a missing code disturbs the events already
    // listed.
    model.noteStats({}, code);
    model.noteStats({{code, EventStats{}}}, std::nullopt);
    EXPECT_EQ(model.guestEvents().first().total, 19);
}

TEST(OverviewModel, ExifIsBoundedAndTheCameraModelSticks)
{
    std::atomic<int> reads = 0;
    OverviewModel model([] { return t0; }, [&](const QStringList& paths) -> std::optional<OverviewModel::ExifInfo> {
        ++reads;
        // Of the numbers 0 to 49 only 9 gives a path containing this text, so exactly one photo
        // comes without a camera model.
        const bool named = !paths.first().contains(QStringLiteral("IMG_9"));
        return OverviewModel::ExifInfo{t0, named ? std::optional(QStringLiteral("Nikon Z 6III")) : std::nullopt};
    });
    QSignalSpy changed(&model, &OverviewModel::changed);
    // Batch by batch, so that the first batch is the one stored first.
    for (int batch = 0; batch < 5; ++batch) {
        QList<Upload> list;
        for (int i = 0; i < 10; ++i)
            list.append(upload(batch * 10 + i));
        model.noteUploads(list, {QStringLiteral("/out")});
        // The spy counts across all batches, hence the running total. Photos within a batch may
        // finish in any order.
        ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count() == (batch + 1) * 10; }));
    }
    EXPECT_EQ(model.exif().size(), 40);
    // 50 photos less the 40 kept drops ten, exactly the first batch, so the order inside a batch
    // does not matter.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(model.exif().contains(OverviewModel::photoKey(upload(i))), i >= 10) << i;
    EXPECT_EQ(model.cameraModel(), QStringLiteral("Nikon Z 6III")); // IMG_9 had no model: kept
    model.noteUploads({upload(49)}, {QStringLiteral("/out")});       // known: not read again
    testsupport::processEvents(std::chrono::milliseconds(50));
    EXPECT_EQ(reads, 50);
    model.noteUploads({upload(0)}, {QStringLiteral("/out")}); // dropped with its try: read at once
    ASSERT_TRUE(testsupport::waitUntil([&] { return reads == 51; }));
}

TEST(OverviewModel, ShutterToWebAndDelay)
{
    // The capture time by file path. `photos` fills it before the model reads and waits for all
    // the reads to end, so it is not changed during a read.
    QMap<QString, QDateTime> shots;
    OverviewModel model([] { return t0; }, [&shots](const QStringList& paths) -> std::optional<OverviewModel::ExifInfo> {
        return OverviewModel::ExifInfo{shots.value(paths.first()), std::nullopt};
    });
    const QDateTime sent(QDate(2026, 5, 2), QTime(14, 0, 0));
    const QString stamp = QStringLiteral("2026/05/02 14:00:00");
    const auto photos = [&](const QList<double>& delays) {
        QList<Upload> list;
        for (int i = 0; i < delays.size(); ++i) {
            // The folder number comes from the growing map, so no photo repeats an earlier one,
            // which the model would not read again.
            const Upload u{QStringLiteral("d%1").arg(shots.size()), QStringLiteral("p%1.jpg").arg(i), stamp};
            // The key has to equal the first path the model offers, the full-size file. Going
            // through milliseconds keeps the half second of 41.5.
            shots.insert(QStringLiteral("/out/") + u.folder + u'/' + u.name, sent.addMSecs(qint64(-delays[i] * 1000)));
            list.append(u);
        }
        QSignalSpy changed(&model, &OverviewModel::changed);
        model.noteUploads(list, {QStringLiteral("/out")});
        EXPECT_TRUE(testsupport::waitUntil([&] { return changed.count() == delays.size(); }));
        return list;
    };
    // The middle value, not the mean: halfway between 5 and 8 is 6.5, rounded to 7, while the mean
    // would be 29.
    EXPECT_EQ(model.shutterToWeb(photos({3, 5, 8, 100})), 7);
    EXPECT_EQ(model.shutterToWeb(photos({2000})), std::nullopt);
    EXPECT_EQ(model.shutterToWeb(photos({-1})), 0);
    EXPECT_EQ(model.shutterToWeb(photos({-3, -5})), std::nullopt);
    // Both edges of the accepted range: 1800 seconds counts and 1801 does not; a photo dated up to
    // 2 seconds after its upload counts as 0, and one 3 seconds after gives nothing. 41.5 rounds
    // up to 42.
    const QList<Upload> one = photos({1800, 1801, -2, -3, 41.5});
    EXPECT_EQ(model.delay(one[0]), 1800);
    EXPECT_EQ(model.delay(one[1]), std::nullopt);
    EXPECT_EQ(model.delay(one[2]), 0);
    EXPECT_EQ(model.delay(one[3]), std::nullopt);
    EXPECT_EQ(model.delay(one[4]), 42);
    EXPECT_EQ(model.delay(upload(99)), std::nullopt);
}

TEST(OverviewModel, BigPreviewsKeepThreeAndQRIsMadeOncePerLink)
{
    QDateTime now = t0;
    std::atomic<int> loads = 0;
    OverviewModel model([&now] { return now; }, {}, [&](const QStringList& paths, int maxPixel) {
        ++loads;
        EXPECT_EQ(maxPixel, 1100);
        // The expected list is built from the file name in the first path, so one check fits every
        // upload. The original comes before the thumbnail here, the reverse of
        // `ThumbPaths::candidates`.
        EXPECT_EQ(paths, (QStringList{"/out/job/" + paths.first().section('/', -1), "/out/job/thumbs/" + paths.first().section('/', -1)}));
        return tiny();
    });
    QSignalSpy changed(&model, &OverviewModel::changed);
    for (int i = 0; i < 3; ++i)
        model.bigImage(upload(i), {QStringLiteral("/out")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count() == 3; }));
    EXPECT_EQ(model.bigImageCount(), 3);
    EXPECT_FALSE(model.bigImage(upload(0), {QStringLiteral("/out")}).isNull());
    // A fourth picture does not replace the oldest: the three held are let go together, and the
    // count is 1 afterwards.
    model.bigImage(upload(3), {QStringLiteral("/out")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return changed.count() == 4; }));
    EXPECT_EQ(model.bigImageCount(), 1);

    const QImage a = model.qr(QStringLiteral("https://a.example/e/abc123"));
    const QImage b = model.qr(QStringLiteral("https://a.example/e/abc123"));
    // Copies of a QImage share their key as long as neither is changed, so equal keys mean that
    // the picture was not drawn a second time.
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_NE(model.qr(QStringLiteral("https://a.example/e/xyz789")).cacheKey(), a.cacheKey());
}

TEST(CoverStore, DownloadsACoverOnceAndAnswersFromMemory)
{
    FakeCoverFetch web;
    CoverStore store(web.fetch(), [] { return t0; });
    QSignalSpy changed(&store, &CoverStore::changed);
    EXPECT_TRUE(store.image(cover(1)).isNull());
    EXPECT_TRUE(store.image(cover(1)).isNull()); // while its download runs
    EXPECT_EQ(web.asked, QList<QUrl>{cover(1)});
    web.answer({200, tinyPng()});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.image(cover(1)).size(), QSize(2, 2));
    EXPECT_EQ(web.asked.size(), 1);
}

// A cover that could not be had is asked for again only 60 seconds after.
TEST(CoverStore, AFailedCoverIsDownloadedAgainAfterSixtySeconds)
{
    // Three ways to fail. The 404 carries a valid picture, so the status alone must rule it out;
    // the page comes with status 200, so there the decoding must.
    struct Case {
        const char* name;
        CoverReply reply;
    };
    const QList<Case> cases{
        {"status 404", {404, tinyPng()}},
        {"no reply", {0, {}}},
        {"not an image", {200, "<html>cover</html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCoverFetch web;
        QDateTime now = t0;
        CoverStore store(web.fetch(), [&now] { return now; });
        QSignalSpy changed(&store, &CoverStore::changed);
        store.image(cover(1));
        web.answer(c.reply);
        // 59 seconds after the failure is still too early and 60 is enough.
        for (int later : {30, 59}) {
            now = t0.addSecs(later);
            EXPECT_TRUE(store.image(cover(1)).isNull());
        }
        EXPECT_EQ(web.asked.size(), 1);
        now = t0.addSecs(60);
        store.image(cover(1));
        EXPECT_EQ(web.asked.size(), 2);
        // A failed download is not announced, as there is nothing new to show.
        EXPECT_EQ(changed.count(), 0);
    }
    // An address that is not the web's is never downloaded.
    FakeCoverFetch web;
    CoverStore store(web.fetch(), [] { return t0; });
    EXPECT_TRUE(store.image(QUrl(QStringLiteral("ftp://studio.example.com/cover/E1"))).isNull());
    EXPECT_TRUE(store.image(QUrl(QStringLiteral("file:///tmp/cover.png"))).isNull());
    EXPECT_TRUE(web.asked.isEmpty());
}

TEST(CoverStore, KeepsAtMostTwentyOneCovers)
{
    FakeCoverFetch web;
    CoverStore store(web.fetch(), [] { return t0; });
    // Runs up to and including the limit, so limit + 1 covers are held. The next one empties the
    // store first and is then the only one in it.
    for (int i = 0; i <= CoverStore::limit; ++i) {
        store.image(cover(i));
        web.answer({200, tinyPng()});
    }
    EXPECT_EQ(store.size(), CoverStore::limit + 1);
    store.image(cover(100));
    web.answer({200, tinyPng()});
    EXPECT_EQ(store.size(), 1);
    EXPECT_FALSE(store.image(cover(100)).isNull());
    EXPECT_TRUE(store.image(cover(0)).isNull());
    // Asking for a cover that was let go starts its download again.
    EXPECT_EQ(web.asked.last(), cover(0));
}

TEST(CoverStore, AnAnswerAfterTheStoreIsGoneIsDropped)
{
    FakeCoverFetch web;
    auto store = std::make_unique<CoverStore>(web.fetch(), [] { return t0; });
    store->image(cover(1));
    store.reset();
    // No expectation follows: what is tested is that the held callback can still run once its
    // store is destroyed.
    web.answer({200, tinyPng()});
}
