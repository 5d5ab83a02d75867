#include "UploaderFixture.h"

#include "core/Graphemes.h"
#include "core/UploadLog.h"

#include <QTimeZone>

#include <sys/stat.h>
#include <ctime>

namespace {

class UploaderChanges : public UploaderFixture {
protected:
    std::unique_ptr<UploaderWorker> w = worker();

    StudioInfo studioRecord(StudioStatus status = StudioStatus::active) const
    {
        StudioInfo s = StudioInfo::fromJson(FakeStudio::defaultStudio());
        s.status = status;
        s.fetchedAt = now();
        return s;
    }

    // Ends a pass with the stop that `code` causes (a new executor: a pass has one stop).
    void stopWith(ApiCode code, int status = 403)
    {
        w = worker();
        w->handlePassError(ApiError::local(code, {}, status), nullptr);
        run(*w, w->conclude(request(), now()));
    }
};

TEST_F(UploaderChanges, GateShowsAtOnceAndLiftsOnlyWhatItConcerns)
{
    w->setGate(UploaderState::noKey);
    EXPECT_EQ(w->snapshot().state, UploaderState::noKey);
    w->setGate(std::nullopt);
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    stopWith(ApiCode::offline, 0);
    w->setGate(std::nullopt);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
}

TEST_F(UploaderChanges, StudioRecordsLiftBlocks)
{
    stopWith(ApiCode::studio_paused);
    w->studioChanged(studioRecord(StudioStatus::paused));
    EXPECT_EQ(w->blockedState(), UploaderState::paused);
    w->studioChanged(studioRecord(StudioStatus::closing));
    EXPECT_FALSE(w->blockedState().has_value());
    EXPECT_FALSE(w->blockedUntil().has_value());

    // The agreement block stays while the record demands it, whatever the status.
    stopWith(ApiCode::terms_required);
    StudioInfo terms = studioRecord();
    terms.pdpaRequired = true;
    terms.termsVersion = QStringLiteral("2026-10b");
    w->studioChanged(terms);
    EXPECT_EQ(w->blockedState(), UploaderState::termsRequired);
    EXPECT_EQ(w->snapshot().state, UploaderState::termsRequired);
    w->studioChanged(studioRecord());
    EXPECT_FALSE(w->blockedState().has_value());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    // A record without a device entry lifts a device refusal.
    stopWith(ApiCode::device_revoked);
    EXPECT_EQ(w->snapshot().state, UploaderState::deviceRevoked);
    StudioInfo blockedDevice = studioRecord();
    blockedDevice.device = StudioDevice{false, QStringLiteral("revoked"), {}, {}};
    w->studioChanged(blockedDevice);
    EXPECT_EQ(w->deviceBlock(), UploaderState::deviceRevoked);
    w->studioChanged(studioRecord());
    EXPECT_FALSE(w->deviceBlock().has_value());
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
    w->studioChanged(std::nullopt); // nothing happens
}

TEST_F(UploaderChanges, AFreshRecordWithRoomEndsTheStorageWait)
{
    const qint64 mib = 1024 * 1024;
    struct Case {
        qint64 fetchedBefore; // seconds before the error
        qint64 room;
        bool ends;
    };
    for (const Case& c : QList<Case>{{600, 60 * mib, false}, {-1, 60 * mib, true}, {-1, 40 * mib, false}}) {
        w->quotaBytesUntilForTest() = now().addSecs(600); // the error happened now
        StudioInfo s = studioRecord();
        s.fetchedAt = now().addSecs(-c.fetchedBefore);
        s.usageBytes = s.limits.maxBytes - c.room;
        w->studioChanged(s);
        EXPECT_EQ(!w->quotaBytesUntil().has_value(), c.ends) << c.fetchedBefore << " " << c.room;
    }
}

TEST_F(UploaderChanges, ReclassifyingTheNetwork)
{
    w->reclassifyNet(UploaderState::captive); // idle: nothing
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);

    stopWith(ApiCode::offline, 0);
    w->reclassifyNet(UploaderState::captive);
    EXPECT_EQ(w->snapshot().state, UploaderState::captive);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::captive);
    EXPECT_EQ(w->snapshot().lastError, Graphemes::fit(ApiError::local(ApiCode::captive, {}).thai(), 120));
    w->reclassifyNet(UploaderState::backoff); // the probe found the network working
    EXPECT_EQ(w->snapshot().state, UploaderState::backoff);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::unexpected);
    w->reclassifyNet(UploaderState::offline);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::unexpected);
    w->reclassifyNet(UploaderState::paused);
    EXPECT_EQ(w->snapshot().state, UploaderState::offline);
}

TEST_F(UploaderChanges, ANewKeyEndsTheRefusedKeyState)
{
    stopWith(ApiCode::unauthorized, 401);
    EXPECT_EQ(w->snapshot().state, UploaderState::badKey);
    w->keyChanged();
    EXPECT_EQ(w->snapshot().state, UploaderState::idle);
}

TEST_F(UploaderChanges, EventListsReopenClosedEventsUnlessTheirDayHasCome)
{
    auto meta = [](const QString& code, std::optional<QString> deleteAt) {
        EventMeta m;
        m.code = code;
        m.folder = code;
        m.deleteAt = deleteAt;
        return m;
    };
    const QString today = now().toTimeZone(QTimeZone(7 * 3600)).date().toString(Qt::ISODate);
    const QString tomorrow = now().toTimeZone(QTimeZone(7 * 3600)).date().addDays(1).toString(Qt::ISODate);
    for (const QString& code : {QStringLiteral("aaaaaa"), QStringLiteral("bbbbbb"), QStringLiteral("cccccc")})
        w->closedUntilForTest().insert(code, now().addSecs(480));
    EXPECT_TRUE(w->isClosed(QStringLiteral("aaaaaa")));
    w->noteMetas({meta(QStringLiteral("aaaaaa"), std::nullopt), meta(QStringLiteral("bbbbbb"), today), meta(QStringLiteral("cccccc"), tomorrow)});
    EXPECT_FALSE(w->isClosed(QStringLiteral("aaaaaa")));
    EXPECT_TRUE(w->isClosed(QStringLiteral("bbbbbb")));
    EXPECT_FALSE(w->isClosed(QStringLiteral("cccccc")));
    // A closed mark only holds inside its window.
    w->closedUntilForTest().insert(QStringLiteral("dddddd"), now().addSecs(700));
    w->closedUntilForTest().insert(QStringLiteral("eeeeee"), now().addSecs(-1));
    EXPECT_FALSE(w->isClosed(QStringLiteral("dddddd")));
    EXPECT_FALSE(w->isClosed(QStringLiteral("eeeeee")));
}

TEST_F(UploaderChanges, LogKeepsTwoHundredLinesAndHandsNewOnesOver)
{
    for (int i = 0; i < 201; ++i)
        w->log(QStringLiteral("line %1").arg(i));
    const QString stamp = QLocale::c().toString(now().toLocalTime(), QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(w->snapshot().recentLog.size(), 200);
    EXPECT_EQ(w->snapshot().recentLog.first(), stamp + QStringLiteral("  line 200"));
    EXPECT_EQ(w->snapshot().recentLog.last(), stamp + QStringLiteral("  line 1"));
    const QStringList taken = w->takeNewLog();
    EXPECT_EQ(taken.size(), 200);
    EXPECT_EQ(taken.first(), QStringLiteral("line 1"));
    EXPECT_TRUE(w->takeNewLog().isEmpty());
}

TEST_F(UploaderChanges, PendingCountOnRequest)
{
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    EXPECT_EQ(run(*w, w->pendingCount({root()}, 2)), 2);
    EXPECT_EQ(w->snapshot().pending, 2);
    w->snapForTest().stuckSince = now();
    EXPECT_EQ(run(*w, w->pendingCount({}, 2)), 0);
    EXPECT_FALSE(w->snapshot().stuckSince.has_value());
    EXPECT_TRUE(w->lastScan().isEmpty()); // not kept
    const UsageDay day = w->usageTick(now());
    EXPECT_EQ(day.backlog, 0);
}

TEST_F(UploaderChanges, ThePublishedSnapshotReachesTheCallersThread)
{
    WebUploader uploader(*api, config());
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    QList<UploaderState> seen;
    QObject::connect(&uploader, &WebUploader::changed, [&] { seen.append(uploader.current().state); });
    testsupport::await(uploader.setGate(UploaderState::captive));
    EXPECT_EQ(testsupport::await(uploader.pendingCount({root()}, 2)), 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return uploader.current().pending == 1; }));
    EXPECT_TRUE(seen.contains(UploaderState::captive));
    EXPECT_EQ(testsupport::await(uploader.snapshot()), uploader.current());
    EXPECT_TRUE(testsupport::await(uploader.claimLock()));
    testsupport::await(uploader.releaseLock());
    EXPECT_TRUE(testsupport::await(uploader.takeNewLog()).isEmpty());
}

TEST_F(UploaderChanges, UploadLogLinesAndRotation)
{
    const QString log = stateDir() + QStringLiteral("/sync.log");
    w->loadState();
    w->syncLog(QStringLiteral("Job A/a\tb\nc.jpg"));
    EXPECT_EQ(lines(QStringLiteral("sync.log")), QStringList{UploadLog::stamp(now()) + QStringLiteral(" INFO  : Job A/a b c.jpg: Copied (new)")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto fill = [&](qint64 size) {
        QFile f(log);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, 'x'));
    };
    fill(2097152);
    w->syncLog(QStringLiteral("J/1.jpg"));
    EXPECT_FALSE(QFileInfo::exists(log + QStringLiteral(".1")));
    fill(2097153);
    w->syncLog(QStringLiteral("J/2.jpg"));
    EXPECT_EQ(QFileInfo(log + QStringLiteral(".1")).size(), 2097153);
    EXPECT_EQ(lines(QStringLiteral("sync.log")).size(), 1);
}

TEST(UploadLogStamp, KeepsItsFormWhateverTheLocale)
{
    const QByteArray tz = qgetenv("TZ");
    qputenv("TZ", "Asia/Bangkok");
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    const QDateTime t(QDate(2025, 3, 5), QTime(7, 7, 9), Qt::UTC);
    EXPECT_EQ(UploadLog::stamp(t), QStringLiteral("2025/03/05 14:07:09"));
    EXPECT_EQ(UploadLog::line(QStringLiteral("Wedding A/thumbs/IMG_0001.JPG"), t),
              QStringLiteral("2025/03/05 14:07:09 INFO  : Wedding A/thumbs/IMG_0001.JPG: Copied (new)"));
    QLocale::setDefault(QLocale::c());
    qputenv("TZ", tz);
    ::tzset();
}

} // namespace
