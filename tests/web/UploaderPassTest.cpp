#include "UploaderFixture.h"

#include "core/UploadLog.h"
#include "platform/InotifyWatch.h"
#include "web/UploaderFiles.h"

#include <QPromise>
#include <QThread>

namespace {

class UploaderPass : public UploaderFixture {};

TEST_F(UploaderPass, SendsNewPhotosAndThumbnailsAndRecordsThem)
{
    const QByteArray a = jpeg(3000, 'a');
    const QByteArray b = jpeg(4000, 'b');
    photo(QStringLiteral("Wedding A"), QStringLiteral("IMG_0001.JPG"), a, now().addSecs(-7200));
    photo(QStringLiteral("Wedding A"), QStringLiteral("IMG_0002.jpg"), b, now().addSecs(-3600));
    auto w = worker();

    const PassResult r = pass(*w);

    EXPECT_EQ(r.uploaded, 2) << qPrintable(r.snapshot.recentLog.join(QLatin1Char('|')));
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    EXPECT_EQ(r.snapshot.pending, 0);
    ASSERT_EQ(studio.events.size(), 1);
    const FakeStudio::Event& e = studio.events.first();
    EXPECT_EQ(e.folder, QStringLiteral("Wedding A"));
    EXPECT_EQ(e.photos.value(QStringLiteral("IMG_0001.JPG")).data, a);
    EXPECT_EQ(e.photos.value(QStringLiteral("IMG_0002.jpg")).data, b);
    EXPECT_EQ(e.photos.value(QStringLiteral("IMG_0001.JPG")).md5, WebUploader::md5(a).toLatin1());
    EXPECT_EQ(e.thumbs.size(), 2);
    EXPECT_EQ(r.snapshot.jobs, (QMap<QString, QString>{{QStringLiteral("Wedding A"), e.code}}));

    const QString iso = UploaderFiles::iso(now());
    const QString mtimeA = QString::number(double(now().addSecs(-7200).toMSecsSinceEpoch()) / 1000.0, 'f', 3);
    EXPECT_EQ(lines(QStringLiteral("jobs.tsv")), QStringList{QStringLiteral("Wedding A\t") + e.code + QLatin1Char('\t') + iso});
    const QStringList ledger = lines(QStringLiteral("ledger/") + e.code + QStringLiteral(".tsv"));
    // The oldest photo goes first; each row is written once for the photo and once for its thumbnail.
    ASSERT_EQ(ledger.size(), 4);
    EXPECT_EQ(ledger[0], QStringLiteral("IMG_0001.JPG\t3000\t") + mtimeA + QLatin1Char('\t') + WebUploader::md5(a)
                             + QLatin1Char('\t') + iso + QStringLiteral("\t-"));
    EXPECT_EQ(ledger[1], QStringLiteral("IMG_0001.JPG\t3000\t") + mtimeA + QLatin1Char('\t') + WebUploader::md5(a)
                             + QLatin1Char('\t') + iso + QLatin1Char('\t') + iso);

    const QString stamp = UploadLog::stamp(now());
    EXPECT_EQ(lines(QStringLiteral("sync.log")),
              (QStringList{stamp + QStringLiteral(" INFO  : Wedding A/IMG_0001.JPG: Copied (new)"),
                           stamp + QStringLiteral(" INFO  : Wedding A/thumbs/IMG_0001.JPG: Copied (new)"),
                           stamp + QStringLiteral(" INFO  : Wedding A/IMG_0002.jpg: Copied (new)"),
                           stamp + QStringLiteral(" INFO  : Wedding A/thumbs/IMG_0002.jpg: Copied (new)")}));
    EXPECT_EQ(r.snapshot.recentLog.first().mid(10), QStringLiteral("⬆ ส่งแล้ว 2 รูป"));
    const QList<NewJob> jobs = w->takeNewJobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.first().created);
}

// A program writes part of a photo into a job folder and pauses with the
// file open, then writes the rest, still without closing it. The passes in
// between send nothing; the first pass after the rest is written sends the
// whole photo, its listing brought up to date by the change watch alone.
TEST_F(UploaderPass, APhotoWrittenInPartsGoesUpWhole)
{
    // Files written now are past the minimum age, and changed lately
    // enough that a JPEG without its end may still be being written.
    nowMs = QDateTime::currentMSecsSinceEpoch() + 60'000;
    UploaderConfig c = config();
    InotifyWatch* watch = nullptr;
    c.makeWatch = [&watch](const QStringList& folders) {
        auto made = std::make_unique<InotifyWatch>(folders);
        watch = made.get();
        return made;
    };
    auto w = worker(c);
    const QString code = knownJob(*w, QStringLiteral("Job"));
    const QByteArray whole = jpeg(40'000, 'w');
    QDir().mkpath(root() + QStringLiteral("/Job"));
    QFile f(root() + QStringLiteral("/Job/a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(whole.left(15'000));
    f.flush();

    EXPECT_EQ(pass(*w).uploaded, 0);
    ASSERT_TRUE(watch);
    ASSERT_TRUE(testsupport::waitUntil([&] { return watch->isReady(); }));
    EXPECT_EQ(pass(*w).uploaded, 0); // the folders read whole once more, now under the watch
    f.write(whole.mid(15'000));
    f.flush();
    EXPECT_EQ(pass(*w).uploaded, 1);
    EXPECT_TRUE(studio.event(code)->photos.value(QStringLiteral("a.jpg")).data == whole);
    EXPECT_EQ(uploads().size(), 2); // the photo and its thumbnail, nothing before
}

} // namespace

namespace {

class UploaderPassFlow : public UploaderFixture {};

TEST_F(UploaderPassFlow, ARestartSendsNothingAgain)
{
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    photo(QStringLiteral("Job"), QStringLiteral("b\tc.jpg"));
    {
        WebUploader first(*api, config());
        const PassResult r = testsupport::await(first.pass(request()));
        EXPECT_EQ(r.uploaded, 2);
        EXPECT_TRUE(testsupport::waitUntil([&] { return first.current() == r.snapshot; }));
    }
    const qsizetype requests = studio.requests.size();
    WebUploader again(*api, config());
    const PassResult r = testsupport::await(again.pass(request()));
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.snapshot.pending, 0);
    EXPECT_EQ(studio.requests.size(), requests);
}

TEST_F(UploaderPassFlow, EachUploadCountsTheEventsPhotosOnTheWebAndARestartReadsThemBack)
{
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(1000, 'a'), now().addSecs(-7200));
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"), jpeg(1000, 'b'), now().addSecs(-7100));
    photo(QStringLiteral("Job"), QStringLiteral("c.jpg"), jpeg(1000, 'c'), now().addSecs(-7000));
    QString code;
    {
        auto w = worker();
        QList<int> published; // the event's count in each published snapshot, as it changes
        w->onPublish() = [&published](const UploaderSnapshot& s) {
            if (s.sentPhotos.size() == 1 && (published.isEmpty() || published.last() != s.sentPhotos.first()))
                published.append(s.sentPhotos.first());
        };
        const PassResult r = pass(*w);
        ASSERT_EQ(r.uploaded, 3);
        ASSERT_EQ(studio.events.size(), 1);
        code = studio.events.first().code;
        EXPECT_EQ(r.snapshot.sentPhotos, (QMap<QString, int>{{code, 3}}));
        published.removeAll(0); // the new event's empty ledger
        EXPECT_EQ(published, (QList<int>{1, 2, 3})) << "one step with each photo, none with its thumbnail";
    }
    auto again = worker();
    const PassResult r = pass(*again);
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.snapshot.sentPhotos, (QMap<QString, int>{{code, 3}}));
}

// What a read of the studio's photo counts needs of the uploader: each full
// photo is on its way from its first request until it is written down or
// given up, and adds to the event's count on the web only under a name the
// studio held no full photo of from here.
TEST_F(UploaderPassFlow, TalliesFollowEachFullPhotoOnItsWayAndWhatItAdds)
{
    auto w = worker();
    const QString code = knownJob(*w, QStringLiteral("Job"));
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(1000, 'a'), now().addSecs(-3600));
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"), jpeg(1000, 'b'), now().addSecs(-3500));
    QList<UploadTally> atStudio; // the event's tally as the studio takes each full photo
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        atStudio.append(w->tallies().value(code));
        return std::nullopt;
    });
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/b.jpg"), FakeStudio::error(415, QStringLiteral("not_jpeg")));
    pass(*w);
    EXPECT_EQ(atStudio, (QList<UploadTally>{{0, 1, 1}, {1, 2, 1}}));
    EXPECT_EQ(w->tallies(), (QMap<QString, UploadTally>{{code, {1, 2, 0}}})) << "b.jpg given up";
    EXPECT_EQ(w->snapshot().addedPhotos, (QMap<QString, int>{{code, 1}}));

    // A new version of a.jpg takes the place of the old one on the web; c.jpg is one more there.
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(1200, 'A'), now().addSecs(-3000));
    photo(QStringLiteral("Job"), QStringLiteral("c.jpg"), jpeg(1000, 'c'), now().addSecs(-2900));
    pass(*w);
    EXPECT_EQ(w->tallies(), (QMap<QString, UploadTally>{{code, {2, 4, 0}}}));
    EXPECT_EQ(w->snapshot().addedPhotos, (QMap<QString, int>{{code, 2}}));
    EXPECT_EQ(w->snapshot().sentPhotos, (QMap<QString, int>{{code, 2}}));
}

TEST_F(UploaderPassFlow, APassWithNothingToSendStillEndsThroughItsConclusion)
{
    auto w = worker();
    const PassResult r = pass(*w);
    EXPECT_EQ(r, (PassResult{0, QString(), w->snapshot()}));
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    EXPECT_EQ(r.snapshot.lastPassAt, now());
    EXPECT_TRUE(studio.requests.isEmpty());
}

TEST_F(UploaderPassFlow, GatesRefuseBeforeAnyRequest)
{
    auto studioWith = [](auto change) {
        StudioInfo s = StudioInfo::fromJson(FakeStudio::defaultStudio());
        s.status = StudioStatus::active;
        change(s);
        return std::optional<StudioInfo>(s);
    };
    struct Case {
        const char* name;
        std::function<void(UploaderWorker&, PassRequest&)> setUp;
        UploaderState state;
    };
    const QList<Case> cases{
        {"gate", [](UploaderWorker& w, PassRequest&) { w.setGate(UploaderState::captive); }, UploaderState::captive},
        {"no key", [this](UploaderWorker&, PassRequest&) { key.reset(); }, UploaderState::noKey},
        {"paused", [&](UploaderWorker&, PassRequest& r) { r.studio = studioWith([](StudioInfo& s) { s.status = StudioStatus::paused; }); }, UploaderState::paused},
        {"blocked", [&](UploaderWorker&, PassRequest& r) { r.studio = studioWith([](StudioInfo& s) { s.status = StudioStatus::blocked; }); }, UploaderState::blocked},
        {"suspended", [&](UploaderWorker&, PassRequest& r) { r.studio = studioWith([](StudioInfo& s) { s.status = StudioStatus::suspended; }); }, UploaderState::suspended},
        {"removed", [&](UploaderWorker&, PassRequest& r) { r.studio = studioWith([](StudioInfo& s) { s.status = StudioStatus::removed; }); }, UploaderState::badKey},
        {"below minimum", [&](UploaderWorker&, PassRequest& r) { r.studio = studioWith([](StudioInfo& s) { s.appState = VersionState::belowMin; }); }, UploaderState::belowMin},
        {"terms", [&](UploaderWorker&, PassRequest& r) {
             r.studio = studioWith([](StudioInfo& s) { s.pdpaRequired = true; s.termsVersion = QStringLiteral("2026-10b"); });
         }, UploaderState::termsRequired},
        {"revoked", [&](UploaderWorker&, PassRequest& r) {
             r.studio = studioWith([](StudioInfo& s) { s.device = StudioDevice{false, QStringLiteral("revoked"), {}, {}}; });
         }, UploaderState::deviceRevoked},
        {"device before terms", [&](UploaderWorker&, PassRequest& r) {
             r.studio = studioWith([](StudioInfo& s) {
                 s.device = StudioDevice{false, QStringLiteral("limit"), {}, {}};
                 s.pdpaRequired = true;
                 s.termsVersion = QStringLiteral("2026-10b");
             });
         }, UploaderState::deviceLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key = studio.studioKey;
        auto w = worker();
        photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
        PassRequest r = request();
        c.setUp(*w, r);
        const qsizetype before = studio.requests.size();
        const PassResult result = pass(*w, r);
        EXPECT_EQ(result.uploaded, 0);
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(result.snapshot.state, c.state);
        EXPECT_EQ(result.snapshot.pending, 1);
        EXPECT_EQ(result.snapshot.lastPassAt, now());
        EXPECT_EQ(studio.requests.size(), before);
        w->releaseLock();
    }
}

TEST_F(UploaderPassFlow, ADeviceRefusalHoldsUntilAStudioRecordClearsIt)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    PassRequest r = request();
    r.studio = StudioInfo::fromJson(FakeStudio::defaultStudio());
    r.studio->device = StudioDevice{false, QStringLiteral("revoked"), {}, {}};
    EXPECT_EQ(pass(*w, r).snapshot.state, UploaderState::deviceRevoked);
    // Later passes without a record, or with an allowed device, stay refused.
    EXPECT_EQ(pass(*w).snapshot.state, UploaderState::deviceRevoked);
    r.studio->device = StudioDevice{};
    EXPECT_EQ(pass(*w, r).snapshot.state, UploaderState::deviceRevoked);
    EXPECT_FALSE(pass(*w).snapshot.stuckSince.has_value());
    // The studio record says the device may upload again.
    w->studioChanged(r.studio);
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
    EXPECT_EQ(pass(*w).uploaded, 1);
}

TEST_F(UploaderPassFlow, AGateKeepsStuckSinceFromTheFirstRefusal)
{
    auto w = worker();
    w->setGate(UploaderState::captive);
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    const QDateTime first = now();
    EXPECT_EQ(pass(*w).snapshot.stuckSince, first);
    advance(60);
    EXPECT_EQ(pass(*w).snapshot.stuckSince, first);
    QFile::remove(root() + QStringLiteral("/Job/a.jpg"));
    EXPECT_FALSE(pass(*w).snapshot.stuckSince.has_value());
}

TEST_F(UploaderPassFlow, ARefusedKeyIsNotTriedAgainForTenMinutes)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    studio.studioKey = QStringLiteral("anotherkey0000000000001x");
    const PassResult refused = pass(*w);
    EXPECT_EQ(refused.snapshot.state, UploaderState::badKey);
    EXPECT_EQ(refused.snapshot.lastErrorCode, ApiCode::unauthorized);
    EXPECT_TRUE(refused.snapshot.backoffUntil == std::nullopt);

    const qsizetype requests = studio.requests.size();
    advance(10);
    EXPECT_EQ(pass(*w).snapshot.state, UploaderState::badKey);
    EXPECT_EQ(studio.requests.size(), requests);
    // setGate(nothing) does not hide a key the uploader itself saw refused.
    w->setGate(std::nullopt);
    EXPECT_EQ(w->snapshot().state, UploaderState::badKey);

    // After ten minutes the same key is tried again.
    advance(600);
    pass(*w);
    EXPECT_GT(studio.requests.size(), requests);

    // A new key goes on at once.
    advance(10);
    key = studio.studioKey;
    EXPECT_EQ(pass(*w).uploaded, 1);
}

TEST_F(UploaderPassFlow, BlockAndBackOffWindowsHoldOnlyPassesThatAreNotFull)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    studio.script(QStringLiteral("POST"), QStringLiteral("events"), FakeStudio::error(403, QStringLiteral("studio_blocked")));
    EXPECT_EQ(pass(*w).snapshot.state, UploaderState::blocked);
    EXPECT_EQ(w->limits().blockedUntil(), now().addSecs(300));

    advance(100);
    const qsizetype requests = studio.requests.size();
    EXPECT_EQ(pass(*w).snapshot.state, UploaderState::blocked);
    EXPECT_EQ(studio.requests.size(), requests);
    // A full pass goes ahead and clears the block.
    EXPECT_EQ(pass(*w, request(1, true)).uploaded, 1);
    EXPECT_FALSE(w->limits().blockedState().has_value());

    // A back-off: the next pass is held without a scan, keeping the state.
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeStudio::error(429, QStringLiteral("too_many")));
    const PassResult limited = pass(*w);
    EXPECT_EQ(limited.snapshot.state, UploaderState::backoff);
    EXPECT_EQ(limited.snapshot.backoffUntil, now().addSecs(600));
    advance(30);
    const PassResult held = pass(*w);
    EXPECT_EQ(held.snapshot.state, UploaderState::backoff);
    EXPECT_EQ(held.error, QString()); // too_many is not shown as the pass's error
    EXPECT_EQ(held.snapshot.lastPassAt, now());
    EXPECT_EQ(held.uploaded, 0);
    // A clock set back so far that the window lies over 660 s ahead holds nothing.
    advance(-400);
    EXPECT_EQ(pass(*w).uploaded, 1);
}

TEST_F(UploaderPassFlow, TwoRequestsShareOnePass)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    const QFuture<PassResult> a = w->pass(request(), 1);
    PassRequest other = request(8, true);
    other.roots = QStringList{root() + QStringLiteral("/elsewhere")};
    const QFuture<PassResult> b = w->pass(other, 2);
    w->cancelPass(2); // a request that joined cannot cancel the pass
    const PassResult ra = testsupport::await(a);
    EXPECT_EQ(testsupport::await(b), ra);
    EXPECT_EQ(ra.uploaded, 1);
    EXPECT_EQ(uploads().size(), 2);
}

TEST_F(UploaderPassFlow, CancellingAPassEndsItAfterTheFirstPhoto)
{
    auto w = worker();
    knownJob(*w, QStringLiteral("A"));
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        photo(QStringLiteral("A"), QLatin1String(name));
    photo(QStringLiteral("B"), QStringLiteral("1.jpg"));
    // The new event of job B takes its time; the pass is cancelled meanwhile.
    bool asked = false;
    studio.script(QStringLiteral("POST"), QStringLiteral("events"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        asked = true;
        return FakeStudio::error(500, QStringLiteral("server_error")).delayed(200);
    }, 1);
    const QFuture<PassResult> f = w->pass(request(4), 7);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked; }));
    w->cancelPass(7);
    const PassResult r = testsupport::await(f);
    EXPECT_EQ(r.uploaded, 1);
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    // Errors of the cancelled part are not the pass's errors.
    EXPECT_TRUE(w->limits().failures().isEmpty());
}

TEST_F(UploaderPassFlow, EachPhotoIsReadAndItsThumbnailMadeOnceAheadOfItsTurn)
{
    auto w = worker();
    knownJob(*w, QStringLiteral("A"));
    QList<QByteArray> data;
    for (int i = 0; i < 3; ++i) {
        data.append(jpeg(2000 + i, char('a' + i)));
        photo(QStringLiteral("A"), QStringLiteral("%1.jpg").arg(i), data.last(), now().addSecs(-3600 + i));
    }
    const PassResult r = pass(*w, request(1));
    EXPECT_EQ(r.uploaded, 3);
    EXPECT_EQ(thumbs->calls, 3);
    const FakeStudio::Event& e = studio.events.first();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.photos.value(QStringLiteral("%1.jpg").arg(i)).data, data[i]) << i;
    EXPECT_EQ(e.thumbs.size(), 3);

    // A pass cancelled while its first photo goes up (answered after a retry)
    // has read the second already; what it read is let go, and the next pass
    // sends the photo as it is then, even with the same size and time.
    photo(QStringLiteral("A"), QStringLiteral("3.jpg"), jpeg(3000, 'o'), now().addSecs(-100));
    const QDateTime listed = now().addSecs(-99);
    photo(QStringLiteral("A"), QStringLiteral("4.jpg"), jpeg(3000, 'o'), listed);
    bool asked = false;
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/3.jpg"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        asked = true;
        return FakeStudio::error(500, QStringLiteral("server_error")).delayed(200);
    }, 1);
    const QFuture<PassResult> f = w->pass(request(1), 7);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked; }));
    w->cancelPass(7);
    EXPECT_EQ(testsupport::await(f).uploaded, 1);
    EXPECT_TRUE(e.photos.contains(QStringLiteral("3.jpg")));
    EXPECT_FALSE(e.photos.contains(QStringLiteral("4.jpg")));
    const QByteArray fresh = jpeg(3000, 'n');
    photo(QStringLiteral("A"), QStringLiteral("4.jpg"), fresh, listed);
    EXPECT_EQ(pass(*w, request(1)).uploaded, 1);
    EXPECT_EQ(studio.events.first().photos.value(QStringLiteral("4.jpg")).data, fresh);
}

TEST_F(UploaderPassFlow, PhotosOfAnEventSkippedDuringThePassAreNotPreparedAhead)
{
    // The first photo finds the event closed: the rest of the event is left
    // for later. Besides the first, only the photos prepared while it went
    // up (one thumbnail made ahead per thread of the pool) had a thumbnail.
    auto w = worker();
    knownJob(*w, QStringLiteral("A"));
    const int photos = 2 * QThread::idealThreadCount() + 4;
    for (int i = 0; i < photos; ++i)
        photo(QStringLiteral("A"), QStringLiteral("%1.jpg").arg(i), jpeg(2000 + i), now().addSecs(-3600 + i));
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/0.jpg"), FakeStudio::error(400, QStringLiteral("closed")));
    EXPECT_EQ(pass(*w, request(1)).uploaded, 0);
    EXPECT_EQ(uploads().size(), 1);
    w.reset(); // its pool ends what it started
    EXPECT_GE(thumbs->calls, 1);
    EXPECT_LE(thumbs->calls, 1 + QThread::idealThreadCount());
}

TEST_F(UploaderPassFlow, AStopRequestReachesThePassThroughTheUploader)
{
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
        photo(QStringLiteral("A"), QLatin1String(name));
    // The pass is held at the new event of job A until the stop has reached it.
    bool asked = false;
    studio.script(QStringLiteral("POST"), QStringLiteral("events"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        asked = true;
        return FakeHttpReply::hanging();
    }, 1);
    WebUploader uploader(*api, config());
    std::stop_source stop;
    const QFuture<PassResult> f = uploader.pass(request(4), stop.get_token());
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked; }));
    stop.request_stop();
    testsupport::await(uploader.takeNewLog()); // runs on the executor after the stop
    studio.closeConnections();
    const PassResult r = testsupport::await(f);
    // Stopped: the failed request is not the pass's failure, and it neither
    // tries again nor sends anything.
    EXPECT_EQ(r.uploaded, 0);
    EXPECT_EQ(r.snapshot.state, UploaderState::idle);
    EXPECT_EQ(r.snapshot.pending, 3);
    EXPECT_EQ(studio.received(QStringLiteral("POST"), QStringLiteral("events")).size(), 1);
}

TEST_F(UploaderPassFlow, UploadsInFlightStayWithinTheWindow)
{
    struct Case {
        int transfers;
        int window;
    };
    for (const Case& c : QList<Case>{{3, 3}, {0, 1}, {12, 8}}) {
        SCOPED_TRACE(c.transfers);
        studio.clearScripts();
        studio.events.clear();
        auto w = worker();
        QDir(root()).removeRecursively();
        QDir(stateDir()).removeRecursively();
        for (int i = 0; i < 12; ++i)
            photo(QStringLiteral("Job"), QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), jpeg(), now().addSecs(-3600 + i));
        // The first photo goes through, every later one hangs until released.
        int seen = 0;
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
            if (seen++ == 0)
                return std::nullopt;
            return FakeHttpReply::hanging();
        });
        const QFuture<PassResult> f = w->pass(request(c.transfers));
        ASSERT_TRUE(testsupport::waitUntil([&] { return seen == 1 + c.window; }));
        testsupport::processEvents(std::chrono::milliseconds(150));
        EXPECT_EQ(seen, 1 + c.window);
        // Released (the connections drop, the retry goes through), the rest follows.
        studio.clearScripts();
        studio.closeConnections();
        const PassResult r = testsupport::await(f);
        EXPECT_EQ(r.uploaded, 12);
        w->releaseLock();
    }
}

// The first photo goes alone: an error of it that stops the pass ends the
// pass before any other photo starts. One that is only tried again later (a
// reply dripping past its time-out, a server error, a reply not understood)
// lets the others start while it waits for its next attempt.
TEST_F(UploaderPassFlow, TheOthersStartOnceTheFirstPhotosFirstAttemptFailsWithoutStoppingThePass)
{
    struct Case {
        const char* name;
        FakeHttpReply first; // the first photo's answer
        bool othersGo;
    };
    // Spaces after the answer keep the reply dripping well past the time-out.
    const QByteArray ok = QByteArray("{\"ok\":true,\"size\":1000}") + QByteArray(600, ' ');
    const QList<Case> cases{
        {"its reply drips", FakeHttpReply::text(200, ok, "application/json").dripped(50), true},
        {"a server error", FakeStudio::error(500, QStringLiteral("server_error")), true},
        {"a reply not understood", FakeHttpReply::text(200, "{\"ok\":false}", "application/json"), true},
        {"a refused key", FakeStudio::error(401, QStringLiteral("unauthorized")), false},
        {"a network down", FakeHttpReply::dropped(), false},
        {"a login page in the way", FakeHttpReply::text(200, "<html>login</html>", "text/html"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio.clearScripts();
        studio.events.clear();
        studio.requests.clear();
        QDir(root()).removeRecursively();
        QDir(stateDir()).removeRecursively();
        WebAPIConfig quick = apiConfig();
        quick.photoTimeout = 3;
        api = makeApi(quick);
        // The first pause, the one before the first photo's next attempt, lasts until released.
        QPromise<void> firstPause;
        firstPause.start();
        bool pausing = false;
        UploaderConfig uc = config();
        uc.wait = [&pausing, &firstPause, plain = uc.wait](double seconds) {
            if (std::exchange(pausing, true))
                return plain(seconds);
            return firstPause.future();
        };
        auto w = worker(uc);
        knownJob(*w, QStringLiteral("Job"));
        for (int i = 0; i < 3; ++i)
            photo(QStringLiteral("Job"), QStringLiteral("%1.jpg").arg(i), jpeg(1000, char('a' + i)), now().addSecs(-3600 + i));
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/0.jpg"), c.first, c.othersGo ? 1 : -1);
        auto asked = [this](const char* name) {
            return studio.received(QStringLiteral("PUT"), QStringLiteral("events/*/upload/") + QLatin1String(name)).size();
        };

        const QFuture<PassResult> f = w->pass(request(3));
        if (c.othersGo) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return asked("1.jpg") == 1 && asked("2.jpg") == 1; }));
            EXPECT_TRUE(pausing);
            EXPECT_EQ(asked("0.jpg"), 1);
        }
        firstPause.finish();
        const PassResult r = testsupport::await(f);
        EXPECT_EQ(r.uploaded, c.othersGo ? 3 : 0);
        EXPECT_EQ(asked("1.jpg") + asked("2.jpg"), c.othersGo ? 2 : 0);
        if (c.othersGo) {
            EXPECT_EQ(asked("0.jpg"), 2);
        }
        w->releaseLock();
    }
}

TEST_F(UploaderPassFlow, ThePassBudgetLeavesTheRestForTheNextPass)
{
    UploaderConfig c = config();
    auto w = worker(c);
    for (int i = 0; i < 5; ++i)
        photo(QStringLiteral("Job"), QStringLiteral("p%1.jpg").arg(i), jpeg(), now().addSecs(-3600 + i));
    // Every upload takes 250 s of uptime: the first photo and its thumbnail
    // use 500 s of the 600, the second photo crosses the budget.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/**"), [this](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        uptimeMs += 250000;
        return std::nullopt;
    });
    const PassResult r = pass(*w);
    EXPECT_EQ(r.uploaded, 2);
    EXPECT_EQ(r.snapshot.pending, 3);
    EXPECT_TRUE(r.snapshot.recentLog.join(QLatin1Char('\n')).contains(QStringLiteral("· รอบนี้ส่งนานเกิน 10 นาที — ส่งที่เหลือ 3 รูปในรอบถัดไป")));
    studio.clearScripts();
    EXPECT_EQ(pass(*w).uploaded, 3);
}

} // namespace
