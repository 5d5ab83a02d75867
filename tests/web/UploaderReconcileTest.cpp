/*
 * Tests how the worker brings its ledger of sent photos in line with the web's photo list, and how
 * it takes over the web's list of deleted folders. A test writes photos to disk, sets ledger rows,
 * scripts the list the web will show, runs reconcile() and then looks at the rows, the log and the
 * snapshot. In a row, fullAt and thumbAt tell when the full photo and its thumbnail were sent, and
 * "-" means still due. The tests build on the job "Job", which SetUp makes known.
 */
#include "UploaderFixture.h"

#include "web/UploaderFiles.h"

#include <QJsonArray>

namespace {

// Keeps one worker and one event for the whole test, with helpers to describe the same photo as a
// local file, as a ledger row and as an entry of the web's list.
class UploaderReconcile : public UploaderFixture {
protected:
    // Made while the fixture is being constructed, before SetUp runs, so it can rely only on what
    // the base class has ready by then.
    std::unique_ptr<UploaderWorker> w = worker();
    QString code;

    void SetUp() override
    {
        code = knownJob(*w, QStringLiteral("Job"));
        // A refused pass makes the output root the uploader's own.
        w->setGate(UploaderState::noKey);
        pass(*w);
        // Without this the worker would go on refusing, and the tests that run a pass would see
        // nothing happen for the wrong reason.
        w->setGate(std::nullopt);
    }

    // Writes the photo and describes it as a scan would. Rows made from the result match the disk
    // as long as the file is not written again.
    LocalFile local(const QString& name, const QByteArray& data = jpeg())
    {
        const QString path = photo(QStringLiteral("Job"), name, data);
        return LocalFile{name, path, data.size(), double(QFileInfo(path).lastModified().toMSecsSinceEpoch()) / 1000.0};
    }

    // Scripts the web's answer for a comparison. Tests that compare several times call it again
    // before each one.
    void webLists(const QJsonArray& photos)
    {
        studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), FakeHttpReply::json(200, {{QStringLiteral("photos"), photos}}));
    }

    // Without a size the key is left out altogether, so the worker sees an entry with only a name.
    static QJsonObject webPhoto(const QString& name, std::optional<qint64> size)
    {
        QJsonObject o{{QStringLiteral("name"), name}};
        if (size)
            o.insert(QStringLiteral("size"), *size);
        return o;
    }

    // The row of a photo that was fully sent in the version now on disk, as size and time key come
    // from the file itself. Pass "-" as thumbAt to leave the thumbnail due.
    LedgerRow sent(const LocalFile& f, const QString& thumbAt = QStringLiteral("2026-03-01T00:00:00Z")) const
    {
        return LedgerRow{f.size, f.mtimeKey(), QStringLiteral("m"), QStringLiteral("2026-03-01T00:00:00Z"), thumbAt};
    }

    std::optional<LedgerRow> row(const QString& name) { return w->lists().row(code, name); }
    QString log() const { return w->snapshot().recentLog.join(QLatin1Char('\n')); }
    void reconcile() { run(*w, w->reconciler().reconcile(code)); }
};

// One list covers four situations: sent but gone from the web, on the web but not in the ledger,
// the same on both sides, and changed on disk since it was sent.
TEST_F(UploaderReconcile, BringsTheLedgerInLineWithTheWeb)
{
    const LocalFile lost = local(QStringLiteral("lost.jpg"));
    const LocalFile there = local(QStringLiteral("there.jpg"));
    const LocalFile fine = local(QStringLiteral("fine.jpg"));
    const LocalFile changed = local(QStringLiteral("changed.jpg"), jpeg(1200));
    w->lists().setRow(code, lost.name, sent(lost));
    w->lists().setRow(code, fine.name, sent(fine));
    LedgerRow before = sent(changed);
    // The disk has 1200 bytes, while the ledger and the web both have 1000. The web's copy is thus
    // the one this machine sent: no clash, and the row stays as it was.
    before.size = 1000; // sent as another version
    w->lists().setRow(code, changed.name, before);
    webLists({webPhoto(there.name, there.size), webPhoto(fine.name, fine.size), webPhoto(changed.name, 1000)});

    reconcile();

    // Deleted on the web: both columns due again.
    EXPECT_EQ(row(lost.name), (LedgerRow{lost.size, lost.mtimeKey(), QStringLiteral("m"), QStringLiteral("-"), QStringLiteral("-")}));
    // On the web, not in the ledger (a lost state folder): only the thumbnail is due.
    EXPECT_EQ(row(there.name), (LedgerRow{there.size, there.mtimeKey(), QStringLiteral("-"), UploaderFiles::iso(now()), QStringLiteral("-")}));
    EXPECT_EQ(row(fine.name), sent(fine));
    EXPECT_EQ(row(changed.name), before); // the pass sends the new version
    // Only there.jpg counts as found and only lost.jpg as missing. Photos whose row already agrees
    // with the web are in neither number.
    EXPECT_TRUE(log().contains(QStringLiteral("↺ เทียบกับเว็บ: Job มีรูปเต็มบนเว็บแล้ว 1 รูป (ไม่ส่งซ้ำ)")));
    EXPECT_TRUE(log().contains(QStringLiteral("↺ เทียบกับเว็บ: Job ไม่พบบนเว็บ 1 รูป — จะส่งใหม่")));
    // The time of the comparison is kept per event, by its code.
    EXPECT_EQ(w->reconciler().lastCompared().value(code), now());
    EXPECT_FALSE(w->snapshot().nameClash.has_value());
}

TEST_F(UploaderReconcile, RowsFinishedWhileTheListWasOnItsWayStayDone)
{
    // A pass left behind finishes "late.jpg" after the list was asked for:
    // the list cannot hold it, and it must not be sent again.
    const LocalFile lost = local(QStringLiteral("lost.jpg"));
    const LocalFile late = local(QStringLiteral("late.jpg"));
    w->lists().setRow(code, lost.name, sent(lost));
    LedgerRow finished;
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        // The clock moves on while the request is under way, so late.jpg gets a fullAt later than
        // the moment the list was asked for.
        advance(1);
        finished = LedgerRow{late.size, late.mtimeKey(), QStringLiteral("m"), UploaderFiles::iso(now()), QStringLiteral("-")};
        w->lists().setRow(code, late.name, finished);
        return FakeHttpReply::json(200, {{QStringLiteral("photos"), QJsonArray()}});
    }, 1);

    reconcile();

    EXPECT_EQ(row(late.name), finished);
    EXPECT_EQ(row(lost.name)->fullAt, QStringLiteral("-"));
    // The number is 1 and not 2: late.jpg is absent from the list as well, but it is not counted
    // as missing.
    EXPECT_TRUE(log().contains(QStringLiteral("↺ เทียบกับเว็บ: Job ไม่พบบนเว็บ 1 รูป — จะส่งใหม่")));
}

TEST_F(UploaderReconcile, AnEmptyWebListMakesEverySentPhotoMissing)
{
    const LocalFile a = local(QStringLiteral("a.jpg"));
    const LocalFile b = local(QStringLiteral("b.jpg"));
    w->lists().setRow(code, a.name, sent(a));
    w->lists().setRow(code, b.name, sent(b));
    // An empty list is a valid answer and not a failure: the event exists and holds no photo, so
    // both become due again.
    webLists({});
    reconcile();
    EXPECT_EQ(row(a.name)->fullAt, QStringLiteral("-"));
    EXPECT_EQ(row(b.name)->thumbAt, QStringLiteral("-"));
    EXPECT_TRUE(log().contains(QStringLiteral("ไม่พบบนเว็บ 2 รูป")));
    EXPECT_FALSE(log().contains(QStringLiteral("มีรูปเต็มบนเว็บแล้ว")));
}

TEST_F(UploaderReconcile, AnotherMachinesPhotoUnderTheSameNameIsAClash)
{
    const LocalFile a = local(QStringLiteral("a.jpg"));
    w->lists().setRow(code, a.name, sent(a));
    webLists({webPhoto(a.name, a.size + 5)});
    reconcile();
    EXPECT_EQ(w->snapshot().nameClash, a.name);
    // A clash leaves the row alone. Marking the photo as due would send it again over the other
    // machine's copy.
    EXPECT_EQ(row(a.name), sent(a));
    const QString line = QStringLiteral("⚠ ชื่อไฟล์ a.jpg ซ้ำกับอีกเครื่องในงาน Job — รูปของเครื่องนี้บนเว็บถูกทับ (ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง)");
    // Told once per size the web shows.
    webLists({webPhoto(a.name, a.size + 5)});
    reconcile();
    EXPECT_EQ(log().count(line), 1);
    // One byte more than before means yet another version on the web, so the warning is given a
    // second time.
    webLists({webPhoto(a.name, a.size + 6)});
    reconcile();
    EXPECT_EQ(log().count(line), 2);
    w->clearNameClash();
    EXPECT_FALSE(w->snapshot().nameClash.has_value());
}

// Without a size nothing can be compared. The photo with a row keeps it and raises no warning, and
// the one without a row gets none, so it is not taken for sent.
TEST_F(UploaderReconcile, APhotoListedWithoutASizeIsNeitherFoundNorAClash)
{
    const LocalFile a = local(QStringLiteral("a.jpg"));
    const LocalFile b = local(QStringLiteral("b.jpg"));
    w->lists().setRow(code, a.name, sent(a));
    webLists({webPhoto(a.name, std::nullopt), webPhoto(b.name, std::nullopt)});
    reconcile();
    EXPECT_FALSE(w->snapshot().nameClash.has_value());
    EXPECT_EQ(row(a.name), sent(a));
    EXPECT_FALSE(row(b.name).has_value());
    EXPECT_FALSE(log().contains(QStringLiteral("⚠")));
}

// With the studio's events emptied, the web no longer knows the code. The job is dropped from
// memory and from jobs.tsv, and the trash list is wanted next, which can tell whether the folder
// was deleted.
TEST_F(UploaderReconcile, AnEventGoneFromTheWebIsForgotten)
{
    studio.events.clear();
    reconcile();
    EXPECT_FALSE(w->lists().code(QStringLiteral("Job")).has_value());
    EXPECT_TRUE(w->reconciler().trashWanted());
    EXPECT_EQ(w->reconciler().lastCompared().value(code), now());
    EXPECT_TRUE(lines(QStringLiteral("jobs.tsv")).isEmpty());

    // Other failures change nothing.
    const QString again = studio.addEvent(QStringLiteral("Other")).code;
    w->lists().setJob(QStringLiteral("Other"), again);
    // A server error says nothing about whether the event exists, so the job must keep its code.
    // Forgetting it here would lose the link to an event that is still there.
    studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), FakeStudio::error(500, QStringLiteral("server_error")));
    run(*w, w->reconciler().reconcile(again));
    EXPECT_EQ(w->lists().code(QStringLiteral("Other")), again);
}

TEST_F(UploaderReconcile, TheDeletedFolderListIsRewrittenFromTheWeb)
{
    studio.trash = {{QStringLiteral("Kept time"), QStringLiteral("2026-07-08T09:30:00.250Z"), true},
                    {QStringLiteral("No time"), QString(), false},
                    {QStringLiteral("Caf\u0065\u0301"), QStringLiteral("2026-07-08T09:30:00+07:00"), false}};
    // Names that would break the list or are paths never reach it.
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), [](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        // No answer from the script lets the fake studio reply itself, out of studio.trash.
        return std::nullopt;
    });
    const std::optional<QSet<QString>> set = run(*w, w->refreshTrash());
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(*set, (QSet<QString>{QStringLiteral("Kept time"), QStringLiteral("No time"), QStringLiteral("Caf\u00e9")}));
    // A row holds the time, the flag as 1 or 0, and the name. The time is kept as the web wrote
    // it, and an entry without one gets the present time. The name keeps its letter and separate
    // accent in the file, while the set above has the composed form, so folder names compare equal
    // either way.
    EXPECT_EQ(lines(QStringLiteral(".state/trash.tsv")),
              (QStringList{QStringLiteral("2026-07-08T09:30:00.250Z\t1\tKept time"), UploaderFiles::iso(now()) + QStringLiteral("\t0\tNo time"),
                           QStringLiteral("2026-07-08T09:30:00+07:00\t0\tCaf\u0065\u0301")}));
    EXPECT_EQ(w->lists().trashSet(), *set);

    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeHttpReply::json(200, {{QStringLiteral("trash"), QJsonArray{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("_ab12c/a/b")}, {QStringLiteral("time"), QString()}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("tab\there")}, {QStringLiteral("time"), QString()}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("ok")}, {QStringLiteral("time"), QString()}},
    }}}));
    // The name with slashes and the one with a tab are dropped. A tab inside a name would be read
    // as another field of the row.
    EXPECT_EQ(run(*w, w->refreshTrash()), (QSet<QString>{QStringLiteral("ok")}));

    // A failed refresh keeps the file and the set.
    studio.script(QStringLiteral("GET"), QStringLiteral("trash"), FakeStudio::error(500, QStringLiteral("server_error")));
    EXPECT_FALSE(run(*w, w->refreshTrash()).has_value());
    EXPECT_EQ(w->lists().trashSet(), (QSet<QString>{QStringLiteral("ok")}));

    studio.trash.clear();
    // An empty set is a result and differs from the missing one after a failure: here the old
    // names are cleared from the file too.
    EXPECT_EQ(run(*w, w->refreshTrash()), QSet<QString>{});
    EXPECT_EQ(UploaderFiles::readText(stateDir() + QStringLiteral("/.state/trash.tsv")), QString());
}

TEST_F(UploaderReconcile, DeletedFoldersAreLeftOutOfPasses)
{
    photo(QStringLiteral("Gone"), QStringLiteral("a.jpg"));
    studio.trash = {{QStringLiteral("Gone"), QString(), false}};
    // The refresh has to come before the pass, which leaves folders out by the set it stored.
    run(*w, w->refreshTrash());
    const PassResult r = pass(*w);
    // The photo in the deleted folder is not even counted as pending, so it does not show as work
    // that never ends.
    EXPECT_EQ(r.snapshot.pending, 0);
    EXPECT_TRUE(uploads().isEmpty());
}

} // namespace
