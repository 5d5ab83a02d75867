#include "events/CloudInfo.h"

#include "TestSupport.h"
#include "platform/SettingsStore.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using MetasReply = std::optional<QList<EventMeta>>;

// A web side whose answers the test gives, at once or later.
class FakeSource : public CloudWebSource {
public:
    int metasCalls = 0;
    int statsCalls = 0;
    bool hold = false;          // keep the next reads open until answered
    MetasReply nextMetas = QList<EventMeta>{};
    std::optional<EventStats> nextStats;

    QFuture<MetasReply> metas() override
    {
        ++metasCalls;
        m_metas = std::make_shared<QPromise<MetasReply>>();
        m_metas->start();
        QFuture<MetasReply> f = m_metas->future();
        if (!hold)
            answerMetas(nextMetas);
        return f;
    }
    QFuture<std::optional<EventStats>> stats(const QString&, const QString&) override
    {
        ++statsCalls;
        return QtFuture::makeReadyFuture(nextStats);
    }
    void answerMetas(const MetasReply& reply)
    {
        m_metas->addResult(reply);
        m_metas->finish();
    }

private:
    std::shared_ptr<QPromise<MetasReply>> m_metas;
};

EventMeta event(const QString& code, const QString& title, std::optional<QString> deleteAt = std::nullopt)
{
    EventMeta m;
    m.code = code;
    m.folder = title;
    m.title = title;
    m.created = QStringLiteral("2026-07-01");
    m.deleteAt = std::move(deleteAt);
    return m;
}

struct CloudFixture : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore settings{dir.path() + "/settings.json"};
    QDateTime now{QDate(2026, 7, 8), QTime(9, 0), QTimeZone(7 * 3600)};
    CloudActivity activity;
    QStringList notices;
    FakeSource source;
    std::unique_ptr<CloudInfo> cloud;

    void SetUp() override
    {
        CloudInfoEnv env;
        env.clock = [this] { return now; };
        env.activity = [this] { return activity; };
        env.settings = &settings;
        env.notify = [this](const QString& text) { notices.append(text); };
        env.autoStart = false;
        cloud = std::make_unique<CloudInfo>(source, env);
    }
    // One tick at `now`, waiting for its reads to finish.
    void tickAt(int secondsLater)
    {
        now = now.addSecs(secondsLater);
        cloud->tick(now);
        ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
    }
};

} // namespace

TEST(CloudInfoInterval, FollowsTheUploadActivity)
{
    const QDateTime now(QDate(2026, 7, 8), QTime(12, 0), QTimeZone::utc());
    const auto ago = [&now](int s) { return std::optional<QDateTime>(now.addSecs(-s)); };
    const struct {
        const char* name;
        CloudActivity activity;
        bool details;
        int interval;
    } cases[] = {
        {"nothing at all", {}, false, 1800},
        {"details open", {}, true, 60},
        {"one photo pending", {std::nullopt, std::nullopt, 1, {}}, false, 300},
        {"upload 599 s ago", {ago(599), std::nullopt, 0, {}}, false, 60},
        {"upload 600 s ago", {ago(600), std::nullopt, 0, {}}, false, 300},
        {"upload 1799 s ago", {ago(1799), std::nullopt, 0, {}}, false, 300},
        {"upload 1800 s ago", {ago(1800), std::nullopt, 0, {}}, false, 1800},
        {"the log's upload is the later one", {ago(3000), ago(100), 0, {}}, false, 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudInfo::listInterval(c.activity, c.details, now), c.interval) << c.name;
}

TEST_F(CloudFixture, ReadsOnTheFirstTickOrWhenTheDetailsOpen)
{
    EXPECT_EQ(source.metasCalls, 0); // building reads nothing
    cloud->setDetailsVisible(true);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
    EXPECT_EQ(source.metasCalls, 1);
    cloud->setDetailsVisible(true);
    EXPECT_EQ(source.metasCalls, 1);
    EXPECT_TRUE(cloud->metasLoaded());
}

TEST_F(CloudFixture, IdleListIsReadEveryHalfHourAndWithAPhotoPendingEveryFiveMinutes)
{
    tickAt(0);
    EXPECT_EQ(source.metasCalls, 1);
    tickAt(1799);
    EXPECT_EQ(source.metasCalls, 1);
    tickAt(1);
    EXPECT_EQ(source.metasCalls, 2);
    activity.pending = 1;
    tickAt(299);
    EXPECT_EQ(source.metasCalls, 2);
    tickAt(1);
    EXPECT_EQ(source.metasCalls, 3);
}

TEST_F(CloudFixture, AFailedReadIsShownAndRetriedAfterTheIntervalFromItsStart)
{
    QSignalSpy failedSpy(cloud.get(), &CloudInfo::metasFailedChanged);
    source.nextMetas = std::nullopt;
    tickAt(0);
    EXPECT_FALSE(cloud->metasLoaded());
    EXPECT_TRUE(cloud->metasFailed());
    source.nextMetas = QList<EventMeta>{event("aaaaaa", "A")};
    tickAt(1799);
    EXPECT_EQ(source.metasCalls, 1);
    tickAt(1);
    EXPECT_TRUE(cloud->metasLoaded());
    EXPECT_FALSE(cloud->metasFailed());
    EXPECT_EQ(failedSpy.count(), 2);
    EXPECT_EQ(cloud->current()->code, QStringLiteral("aaaaaa"));
}

// A read the studio did not answer (before the key, say) is tried again the
// moment the studio answers, not a whole interval later; a list read well
// is not read again for it.
TEST_F(CloudFixture, AFailedReadIsTriedAgainWhenTheStudioAnswers)
{
    source.nextMetas = std::nullopt;
    tickAt(0);
    ASSERT_TRUE(cloud->metasFailed());
    source.nextMetas = QList<EventMeta>{event("aaaaaa", "A")};
    now = now.addSecs(20);
    cloud->studioAnswered();
    ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
    EXPECT_EQ(source.metasCalls, 2);
    EXPECT_TRUE(cloud->metasLoaded());
    EXPECT_FALSE(cloud->metasFailed());
    cloud->studioAnswered();
    EXPECT_EQ(source.metasCalls, 2);
}

TEST_F(CloudFixture, AnEventStoredDuringAReadSurvivesItForTwoMinutes)
{
    source.nextMetas = QList<EventMeta>{event("aaaaaa", "A")};
    tickAt(0);
    source.hold = true;
    now = now.addSecs(1800);
    cloud->tick(now);
    ASSERT_TRUE(cloud->refreshing());
    // A tick during the read starts nothing more.
    cloud->tick(now.addSecs(15));
    EXPECT_EQ(source.metasCalls, 2);
    cloud->storeMeta(event("bbbbbb", "B"));
    source.answerMetas(QList<EventMeta>{event("aaaaaa", "A")});
    ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
    EXPECT_TRUE(cloud->metas().contains("bbbbbb"));

    source.hold = false;
    activity.lastUpload = now; // lists are read every minute now
    tickAt(60);                // 60 s after it was noticed: still kept
    EXPECT_EQ(source.metasCalls, 3);
    EXPECT_TRUE(cloud->metas().contains("bbbbbb"));
    tickAt(60); // 120 s: the web still lacks it, so it goes
    EXPECT_EQ(source.metasCalls, 4);
    EXPECT_FALSE(cloud->metas().contains("bbbbbb"));
    EXPECT_TRUE(cloud->metas().contains("aaaaaa"));
}

TEST_F(CloudFixture, CountersOfTheCurrentEventAreReadWhileTheDetailsShow)
{
    source.nextMetas = QList<EventMeta>{event("aaaaaa", "A"), event("bbbbbb", "B")};
    source.nextStats = EventStats{10, 5, 1, now.addSecs(-1), std::nullopt};
    cloud->setDetailsVisible(true);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
    EXPECT_EQ(source.statsCalls, 1);
    ASSERT_EQ(cloud->current()->code, QStringLiteral("bbbbbb")); // no uploads: the greater code
    EXPECT_EQ(cloud->stats().value("bbbbbb").views, 5);

    tickAt(58); // counters 59 s old, list not due: nothing
    EXPECT_EQ(source.statsCalls, 1);
    tickAt(1); // counters 60 s old, list still not due: the counters only
    EXPECT_EQ(source.statsCalls, 2);
    EXPECT_EQ(source.metasCalls, 1);

    // An event gone from the list loses its counters; a listed one keeps them.
    cloud->applyWebMetas({event("aaaaaa", "A")}, {});
    EXPECT_FALSE(cloud->stats().contains("bbbbbb"));
    EXPECT_EQ(cloud->current()->code, QStringLiteral("aaaaaa"));
}

// Until the studio's photo count of the current event is known the overview
// shows this computer's own count. Once known, counters read without it (the
// web left the count out) keep it, with the uploader's photos it holds, so
// the overview never goes back to this computer's count alone.
TEST_F(CloudFixture, CountersReadWithoutThePhotoCountKeepTheStudiosCount)
{
    source.nextMetas = QList<EventMeta>{event("aaaaaa", "A")};
    const struct {
        const char* what;
        std::optional<qint64> photos; // as read
        std::optional<int> addedAtRead;
        std::optional<qint64> keptPhotos;
        std::optional<int> keptAdded;
    } reads[] = {
        {"no count yet", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"the studio's count", 10, 4, 10, 4},
        {"a read without it", std::nullopt, std::nullopt, 10, 4},
        {"another without it", std::nullopt, std::nullopt, 10, 4},
        {"a new count", 12, 7, 12, 7},
        {"a new count that holds none of the uploader's photos", 14, std::nullopt, 14, std::nullopt},
    };
    qint64 views = 0;
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        source.nextStats = EventStats{r.photos, ++views, 0, now, r.addedAtRead};
        if (views == 1) {
            cloud->setDetailsVisible(true);
            ASSERT_TRUE(testsupport::waitUntil([this] { return !cloud->refreshing(); }));
        } else {
            tickAt(60);
        }
        ASSERT_TRUE(cloud->stats().contains("aaaaaa"));
        const EventStats& kept = cloud->stats().value("aaaaaa");
        EXPECT_EQ(kept.photos, r.keptPhotos);
        EXPECT_EQ(kept.addedAtRead, r.keptAdded);
        EXPECT_EQ(kept.views, views); // the rest of the read is taken
    }
}

TEST_F(CloudFixture, DeletionWarningOnceADayInThaiTime)
{
    settings.setValue(CloudInfo::deleteWarnDayKey, QString());
    cloud->applyWebMetas({event("aaaaaa", "Far", "2026-07-13"), event("bbbbbb", "Near", "2026-07-10")}, {});
    cloud->deleteWarnStep(now);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(), QStringLiteral("งาน \"Near\" จะถูกลบในอีก 2 วัน (10 ก.ค. 69) · และอีก 1 งาน · "
                                              "เลื่อนหรือเก็บไว้ได้ในหน้า โปรเจ็ค & แกลเลอรี"));
    EXPECT_EQ(settings.string(CloudInfo::deleteWarnDayKey), QStringLiteral("2026-07-08"));
    cloud->deleteWarnStep(now.addSecs(3600 * 14)); // 23:00 in Bangkok: the same day
    EXPECT_EQ(notices.size(), 1);
    cloud->deleteWarnStep(now.addSecs(3600 * 15)); // midnight in Bangkok: the next day
    EXPECT_EQ(notices.size(), 2);

    cloud->applyWebMetas({event("cccccc", "Gone", "2026-07-01")}, {});
    cloud->deleteWarnStep(now.addDays(2));
    ASSERT_EQ(notices.size(), 3);
    EXPECT_EQ(notices.last(), QStringLiteral("งาน \"Gone\" (1 ก.ค. 69) · ") + CloudInfo::dueText);
}

TEST_F(CloudFixture, NoDeletionWarningBeforeTheListIsRead)
{
    cloud->storeMeta(event("bbbbbb", "Near", "2026-07-10"));
    cloud->deleteWarnStep(now);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(cloud->deleteSoon().size(), 1);
}
