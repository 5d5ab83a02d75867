// The inbox count: listed off the main thread, delivered on it, never a
// count older than one already shown.
#include "ServerRig.h"

#include "ftp/FTPInboxCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A folder for the inbox under a temporary home.
struct InboxRig {
    testsupport::TempHome home;
    QString dir = home.path() + "/FTP_IN";

    void files(const QStringList& names) const
    {
        for (const QString& name : names)
            home.write("FTP_IN/" + name, "x");
    }
};

// What `counted` delivered, and on which thread.
struct Counts {
    explicit Counts(FTPInboxCount& count)
    {
        QObject::connect(&count, &FTPInboxCount::counted, [this](qint64 files) {
            values.append(files);
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    }
    QList<qint64> values;
    bool onMainThread = true;
};

} // namespace

TEST(FTPInboxCount, CountsWhatWaitsOnTheMainThread)
{
    struct Case {
        const char* what;
        QStringList files;                 // under the inbox; "a/b" makes folder a
        QList<QPair<QString, QString>> links; // name -> target
        qint64 expected;
    };
    const QList<Case> cases{
        {"photos, and a folder counts once", {"IMG_0001.JPG", "IMG_0002.NEF", "Edited/a.jpg", "Edited/b.jpg"}, {}, 3},
        {"hidden files and set-aside folders do not count",
         {".DS_Store", ".ftp-1A2B3C4D-IMG_0003.JPG.tmp", "_suspect/IMG_0004.JPG", "_failed/IMG_0005.JPG", "IMG_0006.JPG"},
         {},
         1},
        {"links count, broken ones too",
         {"IMG_0007.JPG"},
         {{"link.JPG", "IMG_0007.JPG"}, {"gone.JPG", "missing.JPG"}, {".hidden.JPG", "IMG_0007.JPG"}},
         3},
        {"an empty inbox", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InboxRig rig;
        QDir().mkpath(rig.dir);
        rig.files(c.files);
        for (const auto& [name, target] : c.links)
            ASSERT_TRUE(QFile::link(target, rig.dir + "/" + name));
        EXPECT_EQ(FTPInboxCount::filesIn(rig.dir), c.expected);

        FTPInboxCount count;
        Counts counts(count);
        count.ask(rig.dir);
        EXPECT_TRUE(counts.values.isEmpty()); // never counted on the asker's turn
        ASSERT_TRUE(testsupport::waitUntil([&] { return !counts.values.isEmpty(); }));
        EXPECT_EQ(counts.values, QList<qint64>{c.expected});
        EXPECT_TRUE(counts.onMainThread);
    }
    InboxRig missing;
    EXPECT_EQ(FTPInboxCount::filesIn(missing.dir), 0);
}

// A burst of photos asks for a count after each one: listings do not pile
// up, and the one after the running listing counts the folder asked last.
TEST(FTPInboxCount, AsksWhileListingBecomeOneListingAfterIt)
{
    InboxRig a, b, c;
    a.files({"1.JPG"});
    b.files({"1.JPG", "2.JPG"});
    c.files({"1.JPG", "2.JPG", "3.JPG"});
    HeldJobs listings;
    FTPInboxCount count(listings.start());
    Counts counts(count);

    count.ask(a.dir);
    count.ask(b.dir);
    count.ask(c.dir);
    ASSERT_EQ(listings.jobs.size(), 1u);
    listings.runNext();
    EXPECT_EQ(counts.values, QList<qint64>{1});
    ASSERT_EQ(listings.jobs.size(), 1u);
    listings.runNext();
    EXPECT_EQ(counts.values, (QList<qint64>{1, 3}));
    EXPECT_TRUE(listings.jobs.empty());

    count.ask(a.dir); // nothing runs: a new listing at once
    ASSERT_EQ(listings.jobs.size(), 1u);
    listings.runNext();
    EXPECT_EQ(counts.values, (QList<qint64>{1, 3, 1}));
}

TEST(FTPInboxCount, ListingsFromBeforeForgetAreDropped)
{
    InboxRig rig;
    rig.files({"1.JPG", "2.JPG"});
    HeldJobs listings;
    FTPInboxCount count(listings.start());
    Counts counts(count);

    // Forgotten while running, asked again: the old listing's count is
    // dropped, the new one shown.
    count.ask(rig.dir);
    count.forget();
    count.ask(rig.dir);
    rig.files({"3.JPG"});
    listings.runNext();
    EXPECT_TRUE(counts.values.isEmpty());
    ASSERT_EQ(listings.jobs.size(), 1u);
    listings.runNext();
    EXPECT_EQ(counts.values, QList<qint64>{3});

    // An ask queued behind a forgotten listing is forgotten too.
    count.ask(rig.dir);
    count.ask(rig.dir);
    count.forget();
    listings.runNext();
    EXPECT_TRUE(listings.jobs.empty());
    EXPECT_EQ(counts.values, QList<qint64>{3});
}

TEST(FTPInboxCount, DestroyedWhileListing)
{
    InboxRig rig;
    rig.files({"1.JPG"});

    // The listing ends after the counter is gone: its count goes nowhere
    // (the address sanitizer tells a call into the freed counter).
    HeldJobs listings;
    auto count = std::make_unique<FTPInboxCount>(listings.start());
    bool delivered = false;
    QObject::connect(count.get(), &FTPInboxCount::counted, [&] { delivered = true; });
    count->ask(rig.dir);
    count.reset();
    std::thread late(std::move(listings.jobs.front()));
    late.join();
    testsupport::processEvents();
    EXPECT_FALSE(delivered);

    // On its own worker, with a listing under way.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many.append(QStringLiteral("W_%1.JPG").arg(i));
    rig.files(many);
    count = std::make_unique<FTPInboxCount>();
    QObject::connect(count.get(), &FTPInboxCount::counted, [&] { delivered = true; });
    count->ask(rig.dir);
    count.reset();
    testsupport::processEvents();
    EXPECT_FALSE(delivered);
}
