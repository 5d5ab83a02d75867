// The scan kept between passes gives what a fresh scan gives: the jobs, the
// pending count and the photo held back for its size, after every kind of
// change, while it reads again only what its change watch names.
#include "UploaderFixture.h"

#include "FakeFileSystemWatch.h"
#include "web/LocalScan.h"

namespace {

// Pairs a worker whose change watch is a fake with a direct LocalScan::scan over the same folders,
// so that one state can be asked for twice and both answers compared. The watch is made when the
// worker first needs it, not with the fixture, so watch stays null until the first scan has run.
class UploaderScanTest : public UploaderFixture {
protected:
    // Borrowed: the unique_ptr returned from makeWatch owns the object, and this points at the one
    // made last.
    FakeFileSystemWatch* watch = nullptr;
    // Read when makeWatch runs, so a test has to set it before its first scan.
    bool startReady = true;
    QStringList watched;
    std::unique_ptr<UploaderWorker> w;
    QString second = home.path() + QStringLiteral("/second");

    UploaderScanTest()
    {
        UploaderConfig c = config();
        // Runs again when the set of folders to watch changes, and overwrites watched and watch
        // each time. Tests read the latest folder list from there.
        c.makeWatch = [this](const QStringList& folders) {
            watched = folders;
            auto made = std::make_unique<FakeFileSystemWatch>();
            made->ready = startReady;
            // Taken before the return moves ownership out of made.
            watch = made.get();
            return made;
        };
        w = worker(c);
        w->loadState();
        QDir().mkpath(second);
    }

    QStringList roots() const { return {root(), second}; }

    // A fresh scan, counted as the uploader always counted.
    QList<LocalJob> fresh(int minAge) const
    {
        // The time one day back is the lower bound that beforeInstall.jpg, two days old, falls
        // under. The trash set comes from the worker's own lists, so a folder put there leaves
        // both scans alike.
        return LocalScan::scan(roots(), minAge, now(), now().addDays(-1), w->lists().trashSet());
    }
    // Counts with the worker's own lists, limits and needs() rule. Agreement therefore proves the
    // kept file list and count, not the rule itself.
    int freshCount(int minAge)
    {
        int n = 0;
        for (const LocalJob& job : fresh(minAge)) {
            const std::optional<QString> code = w->lists().code(job.folder);
            // A folder without an event has no code and cannot be closed, so it is not left out
            // here; needs() gets the empty code and decides.
            if (w->limits().badFolders().contains(job.folder) || (code && w->limits().isClosed(*code)))
                continue;
            for (const LocalFile& f : job.files)
                n += w->scan().needs(code, f) ? 1 : 0;
        }
        return n;
    }
    // Finds the newest photo held back for its size, or nothing. Unlike freshCount it does not
    // leave out closed or refused folders.
    std::optional<TooLargeFile> freshTooLarge(int minAge)
    {
        std::optional<LocalFile> best;
        for (const LocalJob& job : fresh(minAge)) {
            const std::optional<QString> code = w->lists().code(job.folder);
            for (const LocalFile& f : job.files) {
                const std::optional<SkipRow> row = code ? w->lists().skip(*code, f.name) : std::nullopt;
                // Size and time must both match the row: a photo exported again is another
                // version, and the old refusal no longer speaks for it. stillTooLarge then tests
                // the row against the present limit, so raising the limit can release a photo
                // without any change on disk.
                if (row && row->code == QLatin1String("too_large") && row->size == f.size && row->mtime == f.mtimeKey()
                    && UploaderLists::stillTooLarge(*row, f, w->limits().tooLargeMB()) && (!best || f.mtime > best->mtime))
                    best = f;
            }
        }
        if (!best)
            return std::nullopt;
        // Carries the limit in force now, not the one stored in the skip row.
        return TooLargeFile{best->name, w->limits().tooLargeMB()};
    }

    // Checks the kept scan against a fresh one for minimum ages 0 and 120.
    void expectAgrees(const std::string& step)
    {
        SCOPED_TRACE(step);
        // Two ages asked in turn from one kept state: young.jpg, 60 seconds old, belongs in the
        // answer for 0 but not in the one for 120.
        for (int minAge : {0, 120}) {
            EXPECT_EQ(run(*w, w->scan().scanned(roots(), minAge, now())), fresh(minAge)) << "min age " << minAge;
            EXPECT_EQ(run(*w, w->pendingCount(roots(), minAge)), freshCount(minAge)) << "min age " << minAge;
            // The second way to the same numbers. aim() fixes the roots and the age, refresh()
            // brings the scan up to date, and only then can countPending() and tooLarge(), which
            // take no arguments, answer for them.
            w->scan().aim(roots(), minAge);
            run(*w, w->scan().refresh(now()));
            EXPECT_EQ(w->scan().countPending(), freshCount(minAge)) << "min age " << minAge;
            EXPECT_EQ(w->scan().tooLarge(), freshTooLarge(minAge)) << "min age " << minAge;
        }
    }

    // A change as the watch reports it.
    void changed(const QString& path, bool isDir = false) { watch->report({FsEvent{path, isDir, false}}); }

    // Paths under the first root only; files under the second are spelled out where they are used.
    QString at(const QString& folder, const QString& name) const { return root() + QLatin1Char('/') + folder + QLatin1Char('/') + name; }

    // Writes the row a finished upload would leave. Size and time are read from disk at this
    // moment, so the file must exist already, and any later rewrite makes the row stale. Without
    // thumb the last column gets "-", which leaves the thumbnail still to be sent.
    void sent(const QString& code, const QString& path, bool thumb = true)
    {
        const QFileInfo info(path);
        const LocalFile f{info.fileName(), path, info.size(), double(info.lastModified().toMSecsSinceEpoch()) / 1000.0};
        w->lists().setRow(code, f.name, LedgerRow{f.size, f.mtimeKey(), QStringLiteral("md5"), QStringLiteral("2026-03-04T05:00:00Z"),
                                                  thumb ? QStringLiteral("2026-03-04T05:00:00Z") : QStringLiteral("-")});
    }
    LocalFile fileAt(const QString& path) const
    {
        const QFileInfo info(path);
        return LocalFile{info.fileName(), path, info.size(), double(info.lastModified().toMSecsSinceEpoch()) / 1000.0};
    }
};

TEST_F(UploaderScanTest, AgreesWithAFreshScanAfterEveryKindOfChange)
{
    // The first comparison runs with a watch that is not ready yet. This has to come before any
    // scan, since the watch is made then.
    startReady = false;
    const QString code = knownJob(*w, QStringLiteral("Wedding"));
    const QString closed = knownJob(*w, QStringLiteral("Closed"));
    knownJob(*w, QStringLiteral("Refused"));
    sent(code, photo(QStringLiteral("Wedding"), QStringLiteral("sent.jpg")));
    sent(code, photo(QStringLiteral("Wedding"), QStringLiteral("thumbMissing.jpg")), false);
    sent(code, photo(QStringLiteral("Wedding"), QStringLiteral("changedSince.jpg")));
    // Rewritten at another size after its row was written, so the row no longer matches and the
    // photo is pending again.
    photo(QStringLiteral("Wedding"), QStringLiteral("changedSince.jpg"), jpeg(1500));
    photo(QStringLiteral("Wedding"), QStringLiteral("new.jpg"));
    photo(QStringLiteral("Wedding"), QStringLiteral("young.jpg"), jpeg(), now().addSecs(-60));
    photo(QStringLiteral("Wedding"), QStringLiteral("beforeInstall.jpg"), jpeg(), now().addDays(-2));
    photo(QStringLiteral("Wedding"), QStringLiteral("notes.txt"));
    w->lists().setSkip(code, fileAt(photo(QStringLiteral("Wedding"), QStringLiteral("big.jpg"), jpeg(3000))), ApiCode::too_large, 30);
    w->lists().setSkip(code, fileAt(photo(QStringLiteral("Wedding"), QStringLiteral("broken.jpg"))), ApiCode::not_jpeg, 30);
    photo(QStringLiteral("Wedding"), QStringLiteral("deletedOnWeb.jpg"));
    w->lists().addRemoved(code, QStringLiteral("deletedOnWeb.jpg"));
    photo(QStringLiteral("Closed"), QStringLiteral("a.jpg"));
    // Outlasts the 120 seconds a later step advances, so the event stays closed until the step
    // that opens it.
    w->limits().setClosedUntil(closed, now().addSecs(300));
    photo(QStringLiteral("Refused"), QStringLiteral("a.jpg"));
    w->limits().refuseFolder(QStringLiteral("Refused"));
    // No knownJob call for this one: the folder has no event code.
    photo(QStringLiteral("NoEvent"), QStringLiteral("a.jpg"));
    // The same job under a second root: the later version of a name wins.
    const QString again = second + QStringLiteral("/Wedding/sent.jpg");
    QDir().mkpath(second + QStringLiteral("/Wedding"));
    QFile::copy(at(QStringLiteral("Wedding"), QStringLiteral("sent.jpg")), again);
    // A copy gets a time of its own, so it is set by hand to make this version the later of the
    // two.
    setMtime(again, now().addSecs(-1800));
    expectAgrees("first scan");

    // Turned on without reporting any event: the next look has to notice by itself that the watch
    // can now be used.
    watch->ready = true;
    expectAgrees("read whole once the watch is ready");

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, as steps build on earlier ones: arrived.jpg is made in the first and
    // marked sent later, and Party arrives, gets its event and loses it again. Steps that touch
    // files report them through changed(). Those that only move the clock, the lists or the limits
    // report nothing, yet the count must still follow.
    const QList<Step> steps{
        {"a photo arrives", [&] { changed(photo(QStringLiteral("Wedding"), QStringLiteral("arrived.jpg"))); }},
        {"a photo is deleted", [&] {
             QFile::remove(at(QStringLiteral("Wedding"), QStringLiteral("new.jpg")));
             changed(at(QStringLiteral("Wedding"), QStringLiteral("new.jpg")));
         }},
        {"a sent photo is exported again", [&] { changed(photo(QStringLiteral("Wedding"), QStringLiteral("sent.jpg"), jpeg(1200))); }},
        {"the second root's newer version goes", [&] {
             // With this copy gone, the version under the first root has to come back into the
             // job.
             QFile::remove(again);
             changed(again);
         }},
        {"a young photo comes of age", [&] { advance(120); }},
        {"a photo is sent", [&] { sent(code, at(QStringLiteral("Wedding"), QStringLiteral("arrived.jpg"))); }},
        {"its thumbnail too", [&] { sent(code, at(QStringLiteral("Wedding"), QStringLiteral("thumbMissing.jpg"))); }},
        {"a photo is refused for its size", [&] {
             // By now young.jpg is 60 + 120 = 180 seconds old and passes both minimum ages.
             w->lists().setSkip(code, fileAt(at(QStringLiteral("Wedding"), QStringLiteral("young.jpg"))), ApiCode::too_large, 30);
         }},
        {"the studio allows larger photos", [&] { w->limits().noteStudioLimit(60); }},
        {"a photo is deleted on the web", [&] { w->lists().addRemoved(code, QStringLiteral("sent.jpg")); }},
        {"a job folder arrives", [&] {
             // Only the folder is reported, not p.jpg inside it, so the scan has to read the
             // folder to find the photo.
             const QString path = photo(QStringLiteral("Party"), QStringLiteral("p.jpg"));
             changed(QFileInfo(path).path(), true);
         }},
        {"the folder gets its event", [&] { knownJob(*w, QStringLiteral("Party")); }},
        {"the closed event opens", [&] { w->limits().setClosedUntil(closed, now().addSecs(-1)); }},
        {"a job folder goes", [&] {
             QDir(root() + QStringLiteral("/Closed")).removeRecursively();
             changed(root() + QStringLiteral("/Closed"), true);
         }},
        {"a folder is deleted on the web", [&] { w->lists().setTrashSet({QStringLiteral("NoEvent")}); }},
        {"its event is forgotten", [&] { w->lists().forgetJob(QStringLiteral("Party")); }},
    };
    for (const Step& step : steps) {
        step.change();
        expectAgrees(step.what);
    }
    EXPECT_GT(watch->flushes, 0); // every look takes what the watch holds first
    // The list handed to the watch holds both folders, in the order they were asked for.
    EXPECT_EQ(watched, roots());
}

// Calls photo() without changed() to alter files silently. A count that lags behind the disk is
// the expected result here: it shows that the file was not read again.
TEST_F(UploaderScanTest, ReadsAgainOnlyWhatTheWatchNamesUntilItLosesTrack)
{
    const QString code = knownJob(*w, QStringLiteral("Job"));
    const QString a = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    const QString b = photo(QStringLiteral("Job"), QStringLiteral("b.jpg"));
    sent(code, a);
    sent(code, b);
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 0); // read whole: the watch is ready from its start

    // Rewritten in place without a word from the watch: the folder's listing
    // is the same, so the kept scan still holds the old version...
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(2000));
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 0);
    // ...until the watch names it,
    changed(a);
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 1);

    // or says it lost changes,
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"), jpeg(2000));
    // Only a.jpg is counted. A 2 here would mean b.jpg had been read without being named.
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 1);
    // An event with no path and the last flag set tells the scan that changes were lost, so
    // nothing kept can be relied on.
    watch->report({FsEvent{QString(), false, true}});
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 2);

    // or the safety net's time comes.
    sent(code, a);
    // Both rows now match the versions last read, which brings the count to 0 before b.jpg is
    // silently rewritten once more.
    sent(code, b);
    photo(QStringLiteral("Job"), QStringLiteral("b.jpg"), jpeg(2500));
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 0);
    // After 300 seconds the next look reads everything even though the watch reported nothing, and
    // finds the 2500 byte b.jpg.
    advance(300);
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 1);

    // A folder whose listing changed without a word is read again whole.
    photo(QStringLiteral("Job"), QStringLiteral("c.jpg"));
    // The new name c.jpg alters the listing, which is enough without an event: b.jpg from before
    // and c.jpg make 2.
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 2);

    // While the watch is not ready every scan reads the roots whole.
    watch->ready = false;
    watch->report({FsEvent{QString(), false, true}});
    sent(code, at(QStringLiteral("Job"), QStringLiteral("c.jpg")));
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 1);
    photo(QStringLiteral("Job"), QStringLiteral("c.jpg"), jpeg(2100));
    // The same kind of silent rewrite that went unseen above is found at once here, because
    // nothing is kept while the watch is not ready.
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 2);
}

TEST_F(UploaderScanTest, ANewRootIsWatchedAndReadWhole)
{
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    // The folder has no event, and its photo is counted all the same.
    EXPECT_EQ(run(*w, w->pendingCount({root()}, 2)), 1);
    EXPECT_EQ(watched, QStringList{root()});
    QDir().mkpath(second + QStringLiteral("/Job"));
    QFile::copy(at(QStringLiteral("Job"), QStringLiteral("a.jpg")), second + QStringLiteral("/Job/b.jpg"));
    // Older than the minimum age of 2 seconds, so the copy counts at once.
    setMtime(second + QStringLiteral("/Job/b.jpg"), now().addSecs(-60));
    // The two Job folders hold different names, so both photos count: 1 + 1 = 2.
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 2);
    EXPECT_EQ(watched, roots());
    // A root that is gone is watched again once it is back.
    QDir(second).removeRecursively();
    changed(second, true);
    EXPECT_EQ(run(*w, w->pendingCount(roots(), 2)), 1);
    // Both roots were asked for, but the missing one is left out of the list given to the watch.
    EXPECT_EQ(watched, QStringList{root()});
}

} // namespace
