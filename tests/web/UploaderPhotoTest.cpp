/*
 * Tests what the uploader worker does with single photos and with the creation of events: which
 * refusals make it skip, retry, wait or forget, and which words it logs. A test puts photos on
 * disk, scripts answers of the fake studio by method and path, then runs a whole pass or calls the
 * sender's putFull directly. Afterwards it reads the worker's snapshot, limits and lists and the
 * files in the state folder. The larger case tables clear the state folder and make a new worker
 * for each round, and release the worker's lock at its end. Time comes from the fixture's now()
 * and moves by advance(), so waits can be compared to the second.
 */
#include "UploaderFixture.h"

#include "core/Graphemes.h"
#include "web/StatusLine.h"

#include <QJsonArray>

namespace {

// Adds what the photo tests share: a work-list entry built from a file on disk, the log as one
// text, and a clean start for tests that loop over cases.
class UploaderPhoto : public UploaderFixture {
protected:
    // Describes a file the way a scan would have listed it. The size comes from the caller, so a
    // test can list a length that differs from the disk, but the time is read from the file now:
    // call this before removing or rewriting the file.
    UploaderWorkList::Item item(const QString& code, const QString& path, qint64 size) const
    {
        const QFileInfo info(path);
        // The folder name is the last part of the photo's directory. The time is in seconds with
        // its fraction kept: 1500 ms becomes 1.5, where whole-number division would give 1.
        return UploaderWorkList::Item{code, info.dir().dirName(),
                                    LocalFile{info.fileName(), path, size, double(info.lastModified().toMSecsSinceEpoch()) / 1000.0}};
    }

    // Joining the lines lets a test search or count a text over all recent log lines at once.
    QString log(const UploaderWorker& w) const { return w.snapshot().recentLog.join(QLatin1Char('\n')); }

    // Starts over with no photo, no state and an empty studio: a worker that
    // knows the job "Job" as `event`.
    std::unique_ptr<UploaderWorker> afresh(QString& event)
    {
        // Both folders go before the new worker is made, so no ledger, skip or job row of the last
        // case reaches it. Scripted answers stay in place: only the studio's events and requests
        // are emptied here.
        QDir(root()).removeRecursively();
        QDir(stateDir()).removeRecursively();
        studio.events.clear();
        studio.requests.clear();
        auto w = worker();
        // The studio gives the event its code anew in each round, so the caller gets it through
        // `event` and the checks must use that value.
        event = knownJob(*w, QStringLiteral("Job"));
        return w;
    }
};

// Each refusal reaches a different distance: it can end the event's turn for this pass, drop only
// the one photo, or leave that photo waiting while the others go on. The number of uploads after
// one pass tells these apart: 1 means that nothing followed the refused photo.
TEST_F(UploaderPhoto, RefusalsOfAPhoto)
{
    // `code` is both the error the studio answers with and the name shown when a check fails.
    // `check` runs after a single pass over two photos.
    struct Case {
        const char* code;
        std::function<void(UploaderWorker&, const QString& event)> check;
    };
    const QList<Case> cases{
        {"studio_closing", [this](UploaderWorker& w, const QString&) {
             EXPECT_EQ(uploads().size(), 1); // the event's other photo is left for this pass
             EXPECT_EQ(w.snapshot().lastErrorCode, ApiCode::studio_closing);
             // The refusal concerns the studio and not this photo, so no skip row is written and
             // the photo stays due.
             EXPECT_TRUE(lines(QStringLiteral("skip.tsv")).isEmpty());
         }},
        {"not_found", [this](UploaderWorker& w, const QString&) {
             // The job loses its code both in memory and in jobs.tsv, so a later pass no longer
             // uploads to an event the web does not know. The trash list is asked for once within
             // the same pass.
             EXPECT_FALSE(w.lists().code(QStringLiteral("Job")).has_value());
             EXPECT_TRUE(lines(QStringLiteral("jobs.tsv")).isEmpty());
             EXPECT_EQ(studio.received(QStringLiteral("GET"), QStringLiteral("trash")).size(), 1);
             EXPECT_TRUE(log(w).contains(QStringLiteral("⚠ งาน Job ไม่พบบนเว็บ (อาจถูกลบ) — รอบหน้าสร้างใหม่/ตรวจถังขยะ")));
         }},
        {"in_trash", [this](UploaderWorker&, const QString&) {
             EXPECT_EQ(uploads().size(), 1);
             EXPECT_EQ(studio.received(QStringLiteral("GET"), QStringLiteral("trash")).size(), 1);
         }},
        {"deleted_file", [this](UploaderWorker& w, const QString& event) {
             // The name is kept in a list of its own for the event, removed/<event>.txt, which
             // holds 1.jpg alone although 2.jpg was due as well.
             EXPECT_EQ(lines(QStringLiteral("removed/") + event + QStringLiteral(".txt")), QStringList{QStringLiteral("1.jpg")});
             EXPECT_TRUE(log(w).contains(QStringLiteral("· 1.jpg: ") + ApiError::local(ApiCode::deleted_file, {}).thai() + QStringLiteral(" — ไม่ส่งซ้ำ")));
             EXPECT_FALSE(w.snapshot().lastErrorCode.has_value()); // not an error
             EXPECT_EQ(w.snapshot().pending, 0);                    // never sent again
         }},
        {"closed", [this](UploaderWorker& w, const QString& event) {
             EXPECT_EQ(uploads().size(), 1);
             // The clock does not move during the pass, so the end of the wait is exactly 600
             // seconds after now().
             EXPECT_EQ(w.limits().closedUntil().value(event), now().addSecs(600));
             EXPECT_TRUE(lines(QStringLiteral("skip.tsv")).isEmpty());
             EXPECT_EQ(w.snapshot().pending, 0); // a closed event counts nothing
         }},
        {"bad_name", [this](UploaderWorker& w, const QString& event) {
             // The rows are separated by tabs, and section 0 to 1 takes the first two fields, the
             // event code and the file name. The reason is the last field of the row.
             EXPECT_EQ(lines(QStringLiteral("skip.tsv")).value(0).section(QLatin1Char('\t'), 0, 1), event + QStringLiteral("\t1.jpg"));
             EXPECT_TRUE(lines(QStringLiteral("skip.tsv")).value(0).endsWith(QStringLiteral("\tbad_name")));
             EXPECT_EQ(w.snapshot().pending, 0);
         }},
        {"too_large", [this](UploaderWorker& w, const QString&) {
             EXPECT_EQ(w.limits().tooLargeMB(), 20); // the limit the back end gave
             // A row for too_large ends with the limit after the reason, so the limit in force at
             // the time can be read back from it.
             EXPECT_TRUE(lines(QStringLiteral("skip.tsv")).value(0).endsWith(QStringLiteral("\ttoo_large\t20")));
             EXPECT_EQ(w.snapshot().tooLarge, (TooLargeFile{QStringLiteral("1.jpg"), 20}));
         }},
        {"conflict", [this](UploaderWorker& w, const QString&) {
             EXPECT_EQ(uploads().size(), 3); // the other photo and its thumbnail go on
             EXPECT_EQ(w.snapshot().lastErrorCode, ApiCode::conflict);
             // Only 1.jpg is still pending. A conflict writes it off neither as sent nor as
             // skipped.
             EXPECT_EQ(w.snapshot().pending, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QString event;
        auto w = afresh(event);
        run(*w, w->reconciler().reconcile(event)); // not due in this pass
        // 1.jpg is the older photo and also the first by name, so its refusal comes before 2.jpg
        // has its turn. The upload counts above depend on that order.
        photo(QStringLiteral("Job"), QStringLiteral("1.jpg"), jpeg(), now().addSecs(-7200));
        photo(QStringLiteral("Job"), QStringLiteral("2.jpg"), jpeg(), now().addSecs(-3600));
        // The status is 400 for all eight codes, so the different outcomes come from the code in
        // the answer's body. limitMB goes along each time, but only the too_large case checks it.
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/1.jpg"),
                      FakeStudio::error(400, QLatin1String(c.code), QJsonObject{{QStringLiteral("limitMB"), 20}}));
        studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"), FakeHttpReply::json(200, {{QStringLiteral("photos"), QJsonArray()}}), -1);
        pass(*w);
        c.check(*w, event);
        // The next round makes another worker on the same state folder, so the lock is given up
        // first.
        w->releaseLock();
    }
}

// A limit of 0 or -5 MB in the answer would leave room for no photo at all. The refused photo is
// still skipped as too large, but the worker's limit reads 30 afterwards and not the number it was
// sent.
TEST_F(UploaderPhoto, ALimitBelowOneMegabyteIsNotTaken)
{
    for (int limit : {0, -5}) {
        auto w = worker();
        const QString event = knownJob(*w, QStringLiteral("Job"));
        // The names become a0.jpg and a-5.jpg, so the skip of the first round cannot touch the
        // photo of the second. The state folder is not cleared in between.
        const QString path = photo(QStringLiteral("Job"), QStringLiteral("a%1.jpg").arg(limit));
        studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"),
                      FakeStudio::error(413, QStringLiteral("too_large"), {{QStringLiteral("limitMB"), limit}}));
        // The listed size has to equal the file's length. Otherwise the photo would be held back
        // as not yet whole and the scripted refusal would never be reached.
        const UploadOutcome out = run(*w, w->sender().putFull(item(event, path, 1000), passOf(*w)));
        EXPECT_EQ(out, UploadOutcome::skipped(ApiCode::too_large));
        EXPECT_EQ(w->limits().tooLargeMB(), 30);
    }
}

// Three failed reads in a row make a photo skipped. The test fails twice, reads well once and then
// fails three times: had the good read not reset the count, the first failure after it would
// already be the third.
TEST_F(UploaderPhoto, UnreadablePhotosAreRetriedThenSkipped)
{
    auto w = worker();
    const QString event = knownJob(*w, QStringLiteral("Job"));
    const QString path = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(1000));
    // Built while the file still exists, because item() takes the time from the disk.
    const UploaderWorkList::Item listed = item(event, path, 1000);
    // Gone after the scan listed it: nothing can be read.
    ASSERT_TRUE(QFile::remove(path));
    // An unreadable file is reported as a local bad_request, with no answer of the studio
    // involved.
    const UploadOutcome failed = UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))), failed);
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))), failed);
    // A good read in between starts the count over.
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), jpeg(1000));
    // The file written again has the size and time that were listed, otherwise it would be held
    // back here instead of sent.
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))).kind, UploadOutcome::Kind::uploaded);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))), failed);
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))), failed);
    // The third failure in a row changes the outcome from failed to skipped, and the skip is
    // recorded for this event and file.
    EXPECT_EQ(run(*w, w->sender().putFull(listed, passOf(*w))), UploadOutcome::skipped(ApiCode::bad_request));
    EXPECT_TRUE(w->lists().skipped(event, listed.file, 30));
    const QString text = log(*w);
    // Four tries ended as failed before the skip, two on each side of the good read, yet the log
    // tells of them once. The skip then has a line of its own.
    EXPECT_EQ(text.count(QStringLiteral("⚠ อ่านไฟล์ a.jpg ไม่ได้ (ยังเขียนไม่เสร็จ?) — ลองใหม่รอบหน้า")), 1);
    EXPECT_EQ(text.count(QStringLiteral("⚠ อ่านไฟล์ a.jpg ไม่ได้ 3 ครั้ง — ข้ามไฟล์นี้ (export ใหม่ถ้าต้องการส่ง)")), 1);
    // Trouble with reading a local file is told in the log only and never becomes the last error.
    EXPECT_FALSE(w->snapshot().lastErrorCode.has_value());
}

// A program may write part of a photo, pause with the file open (or set its
// length first) and finish later. Such a photo goes up only once it is whole:
// as the scan listed it (size and time), and a JPEG ending with its
// end-of-image marker. Until then it waits, pass after pass, without a word.
// A JPEG that never gets its end (a broken file, a writer that died) waits
// only while it may still be written: unchanged for two minutes, it goes up
// as it is.
TEST_F(UploaderPhoto, APhotoGoesUpOnlyWhenWhole)
{
    const QByteArray whole = jpeg(4000, 'w');
    const QByteArray cut = whole.left(2500);
    // 2500 bytes and 1500 zeros make 4000, the same length as the whole photo. The size check
    // cannot tell the two apart, only the missing end marker can.
    const QByteArray lengthSetFirst = whole.left(2500) + QByteArray(1500, '\0');
    // The ages 119 and 121 lie on either side of the two minutes. Age matters only for a JPEG
    // without its end marker: a whole one goes up one second after it was written. The padded case
    // (4000 + 8 = 4008 bytes) shows that the marker need not be the very last bytes.
    const struct {
        const char* name;
        QByteArray data;       // on disk when its turn comes
        int writtenSecondsAgo; // the file's time
        qint64 listedSize;     // as the scan saw it
        int listedSecondsAgo;  // its time as the scan saw it
        bool sent;
    } cases[] = {
        {"the scan saw another length", whole, 3600, 3000, 3600, false},
        {"written to since the scan", whole, 3600, 4000, 3599, false},
        {"a JPEG cut short lately", cut, 119, 2500, 119, false},
        {"its length set first lately", lengthSetFirst, 119, 4000, 119, false},
        {"a JPEG cut short, written to since the scan", cut, 3600, 2500, 3599, false},
        {"a JPEG cut short and left so", cut, 121, 2500, 121, true},
        {"its length set first and left so", lengthSetFirst, 3600, 4000, 3600, true},
        {"whole", whole, 3600, 4000, 3600, true},
        {"whole, just written", whole, 1, 4000, 1, true},
        {"whole, with padding after its end", whole + QByteArray(8, '\0'), 3600, 4008, 3600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString event;
        auto w = afresh(event);
        const QString path = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), c.data, now().addSecs(-c.writtenSecondsAgo));
        UploaderWorkList::Item listed = item(event, path, c.listedSize);
        // item() took the time from the disk, so the time the scan saw is set by hand. In the
        // cases with 3600 and 3599 the disk has the older time of the two: a difference in either
        // direction holds the photo back, not just a later write.
        listed.file.mtime = double(now().addSecs(-c.listedSecondsAgo).toMSecsSinceEpoch()) / 1000.0;
        // Three tries, because three unreadable results in a row would have the photo skipped.
        // Waiting for a photo to be finished must not add to that count.
        for (int pass = 0; pass < 3; ++pass) {
            const UploadOutcome out = run(*w, w->sender().putFull(listed, passOf(*w)));
            EXPECT_EQ(out.kind, c.sent ? UploadOutcome::Kind::uploaded : UploadOutcome::Kind::failed);
        }
        // putFull does not ask whether the photo was sent before, so a photo that may go goes up
        // on all three calls. One that waits causes no upload request at all.
        EXPECT_EQ(uploads().size(), c.sent ? 3 : 0);
        EXPECT_EQ(log(*w), QString());
        EXPECT_FALSE(w->snapshot().lastErrorCode.has_value());
        EXPECT_FALSE(w->lists().skipped(event, listed.file, 30));
        if (c.sent) {
            EXPECT_TRUE(studio.event(event)->photos.value(QStringLiteral("a.jpg")).data == c.data);
        } else {
            // Finished: listed anew, it goes up whole.
            photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), whole, now().addSecs(-10));
            // item() is called again to take the new time and size. The photo is only ten seconds
            // old, but it has its end marker and so does not wait for the two minutes.
            EXPECT_EQ(run(*w, w->sender().putFull(item(event, path, whole.size()), passOf(*w))), UploadOutcome::uploaded(whole.size()));
            EXPECT_TRUE(studio.event(event)->photos.value(QStringLiteral("a.jpg")).data == whole);
        }
        w->releaseLock();
    }
}

// Three contents that cannot be a photo: nothing, the two bytes of the JPEG start marker alone,
// and the head of a GIF. Unlike a JPEG that was cut short, they are skipped on the first try.
TEST_F(UploaderPhoto, FilesThatAreNotJpegAreNeverSent)
{
    auto w = worker();
    const QString event = knownJob(*w, QStringLiteral("Job"));
    for (const QByteArray& data : {QByteArray(), QByteArray("\xFF\xD8", 2), QByteArray("GIF89a")}) {
        const QString path = photo(QStringLiteral("Job"), QStringLiteral("x.jpg"), data);
        EXPECT_EQ(run(*w, w->sender().putFull(item(event, path, data.size()), passOf(*w))), UploadOutcome::skipped(ApiCode::not_jpeg));
    }
    EXPECT_TRUE(uploads().isEmpty());
    // The same file name was refused three times, and the log tells it once.
    EXPECT_EQ(log(*w).count(QStringLiteral("⚠ x.jpg: ไฟล์ไม่ใช่ JPEG")), 1);
}

// A wrong digest and a missing length each allow one more try of the same photo. In the first half
// both happen in one call: bad_md5, then length_required, then accepted, which makes three
// requests.
TEST_F(UploaderPhoto, DigestAndLengthRefusalsAreResentOnce)
{
    auto w = worker();
    const QString event = knownJob(*w, QStringLiteral("Job"));
    const QByteArray first = jpeg(1000, 'a');
    const QByteArray second = jpeg(1000, 'b');
    const QString path = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), first);
    const UploaderWorkList::Item it = item(event, path, 1000);
    // The bytes change while its first attempt is refused, its size and time
    // as listed: the fresh read is sent.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), [&](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        // This runs while the first request is being answered. The new bytes have the same length
        // of 1000, so the file still matches its listing when it is read again.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(second);
        f.close();
        // Writing has changed the file's time. Unless it is set back, the photo would count as
        // written to since the scan and would wait instead of being sent again.
        setMtime(path, now().addSecs(-3600));
        return FakeStudio::error(400, QStringLiteral("bad_md5"));
    }, 1);
    // Queued behind the answer above, so it meets the second request. The third finds no script
    // left and is accepted.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeStudio::error(411, QStringLiteral("length_required")), 1);
    EXPECT_EQ(run(*w, w->sender().putFull(it, passOf(*w))), UploadOutcome::uploaded(1000));
    EXPECT_EQ(uploads().size(), 3);
    // The ledger must hold the digest of the bytes that arrived. One computed from the first read
    // would belong to contents the web never got.
    EXPECT_EQ(w->lists().row(event, QStringLiteral("a.jpg"))->md5, WebUploader::md5(second));

    // Refused twice: the second goes to the per-photo table.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"), FakeStudio::error(400, QStringLiteral("bad_md5")), 2);
    // The first bad_md5 uses up the one repeat, so the second ends the call as failed and is kept
    // as the last error.
    EXPECT_EQ(run(*w, w->sender().putFull(it, passOf(*w))).kind, UploadOutcome::Kind::failed);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::bad_md5);
}

// Creation of the event is refused in two passes 301 seconds apart, and the checks look at the
// state after the second. They show which refusals are asked again, which are remembered, and that
// each is logged once.
TEST_F(UploaderPhoto, EventCreationRefusals)
{
    struct Case {
        const char* code;
        std::function<void(UploaderWorker&)> check;
    };
    const QList<Case> cases{
        {"studio_closing", [this](UploaderWorker& w) {
             // Refused again once its wait was over, told once.
             EXPECT_EQ(studio.received(QStringLiteral("POST"), QStringLiteral("events")).size(), 2);
             EXPECT_EQ(log(w).count(QStringLiteral("⚠ ยังไม่สร้าง QR ให้ Job — ")), 1);
             EXPECT_EQ(w.snapshot().lastErrorCode, ApiCode::studio_closing);
         }},
        {"in_trash", [this](UploaderWorker& w) {
             EXPECT_EQ(log(w).count(QStringLiteral("⚠ ไม่สร้าง QR ให้ Job — ")), 1);
             // The trash list may have been fetched already or may still be marked as wanted, and
             // either will do. What counts is that the refusal led to it.
             EXPECT_TRUE(w.reconciler().trashWanted() || !studio.received(QStringLiteral("GET"), QStringLiteral("trash")).isEmpty());
             EXPECT_FALSE(w.snapshot().lastErrorCode.has_value());
         }},
        {"bad_folder", [this](UploaderWorker& w) {
             EXPECT_TRUE(w.limits().badFolders().contains(QStringLiteral("Job")));
             // Only the first ten characters of the message are searched for, because the logged
             // line has the folder's name further on.
             EXPECT_EQ(log(w).count(QStringLiteral("⚠ ") + ApiError::local(ApiCode::bad_folder, {}).thai().left(10)), 1);
             EXPECT_EQ(w.snapshot().pending, 0); // a refused folder counts nothing
         }},
        {"quota_jobs", [this](UploaderWorker& w) {
             // The first pass set the end of the wait 600 seconds ahead. The clock then moved by
             // 301, so 299 are left. A second request would have set it to a full 600 again.
             EXPECT_EQ(w.limits().quotaJobsUntil(), now().addSecs(600 - 301)); // not asked again inside its wait
             EXPECT_TRUE(w.snapshot().quotaJobs);
             // The photo still counts as waiting, unlike one in a refused folder, since the quota
             // frees itself with time.
             EXPECT_EQ(w.snapshot().pending, 1);
         }},
        {"unauthorized", [](UploaderWorker& w) {
             EXPECT_EQ(w.snapshot().state, UploaderState::badKey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clearing the state is enough here: creation is refused in every round, so the studio
        // never gets an event that would have to be removed.
        QDir(stateDir()).removeRecursively();
        auto w = worker();
        photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
        // unauthorized comes with status 401 and the others with 403. The refusal is scripted
        // twice, enough for one request in each pass.
        studio.script(QStringLiteral("POST"), QStringLiteral("events"), FakeStudio::error(c.code == QLatin1String("unauthorized") ? 401 : 403, QLatin1String(c.code)), 2);
        studio.requests.clear();
        pass(*w);
        // Long enough for studio_closing to be asked a second time, and short enough to stay
        // inside the 600 seconds of quota_jobs.
        advance(301);
        pass(*w);
        c.check(*w);
        // quota_jobs uses only one of its two scripted refusals. The one left over would otherwise
        // answer the first request of the next round.
        studio.clearScripts();
        w->releaseLock();
    }
}

// The event is on the web before the worker first asks for it, as after a loss of the state
// folder. The job takes over that event's code and is reported as not created, and the log does
// not claim a new QR.
TEST_F(UploaderPhoto, AnExistingEventIsTakenOverQuietly)
{
    const QString code = studio.addEvent(QStringLiteral("Job")).code;
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    pass(*w);
    EXPECT_EQ(w->lists().code(QStringLiteral("Job")), code);
    EXPECT_EQ(w->takeNewJobs().value(0).created, false);
    EXPECT_FALSE(log(*w).contains(QStringLiteral("สร้าง QR")));
}

TEST_F(UploaderPhoto, NewEventsWaitOutTheEventQuotaWindow)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    // A refusal sets this end 600 seconds ahead. With 300 left the wait is running: no event is
    // made and the photo stays pending. An end 1200 seconds away is more than a refusal sets, so
    // it must not block new events.
    w->limits().setQuotaJobsUntil(now().addSecs(300));
    pass(*w);
    EXPECT_TRUE(studio.events.isEmpty());
    EXPECT_EQ(w->snapshot().pending, 1);
    w->limits().setQuotaJobsUntil(now().addSecs(1200)); // beyond the window: not running
    EXPECT_EQ(pass(*w).uploaded, 1);
}

// The limit comes with the pass request and is inclusive: 2 MB is 2097152 bytes, so fits.jpg with
// exactly that many is sent and big.jpg with one more is refused.
TEST_F(UploaderPhoto, PhotosAboveTheSizeLimitAreRefusedBeforeSending)
{
    auto w = worker();
    const QString event = knownJob(*w, QStringLiteral("Job"));
    const int mib = 1024 * 1024;
    photo(QStringLiteral("Job"), QStringLiteral("fits.jpg"), jpeg(2 * mib), now().addSecs(-7200));
    photo(QStringLiteral("Job"), QStringLiteral("big.jpg"), jpeg(2 * mib + 1), now().addSecs(-3600));
    PassRequest small = request();
    small.studio = StudioInfo::fromJson(FakeStudio::defaultStudio());
    small.studio->limits.maxFileMB = 2;
    const PassResult r = pass(*w, small);
    EXPECT_EQ(r.uploaded, 1);
    EXPECT_EQ(r.snapshot.lastErrorCode, ApiCode::too_large);
    EXPECT_EQ(r.snapshot.tooLarge, (TooLargeFile{QStringLiteral("big.jpg"), 2}));
    EXPECT_TRUE(log(*w).contains(QStringLiteral("⚠ big.jpg: ")));
    // The skip row keeps big.jpg out of later passes for as long as the limit does not grow.
    EXPECT_TRUE(w->lists().skip(event, QStringLiteral("big.jpg")).has_value());

    // A studio record with a larger limit lets it through.
    small.studio->limits.maxFileMB = 3;
    // Only big.jpg is left to send, as fits.jpg went up in the first pass. Its skip does not
    // outlive the higher limit.
    EXPECT_EQ(pass(*w, small).uploaded, 1);
}

// Photos two days old date from before the installation. Two passes over the three of them give
// one log line with their number.
TEST_F(UploaderPhoto, OldPhotosAreToldOnceAndNeverSent)
{
    auto w = worker();
    for (int i = 0; i < 3; ++i)
        photo(QStringLiteral("Job"), QStringLiteral("old%1.jpg").arg(i), jpeg(), now().addDays(-2));
    pass(*w);
    pass(*w);
    EXPECT_EQ(log(*w).count(QStringLiteral("· มีรูปเก่ากว่าวันที่ติดตั้งแอพ 3 รูปใน Job — ไม่ส่ง (ส่งเฉพาะรูปที่ export ตั้งแต่วันที่ติดตั้ง)")), 1);
    // Not even the event is created: a folder that holds nothing but old photos causes no request
    // at all.
    EXPECT_TRUE(studio.requests.isEmpty());
}

// Follows the number of times the web's photo list was fetched. Creating the event brings the
// first comparison, and after that it takes a full pass together with a recent photo.
TEST_F(UploaderPhoto, EventsAreComparedWithTheWebWhenDue)
{
    auto w = worker();
    photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
    auto compared = [&] { return studio.received(QStringLiteral("GET"), QStringLiteral("events/*/photos")).size(); };
    pass(*w); // a new event is compared right after it is made
    EXPECT_EQ(compared(), 1);
    pass(*w); // all sent, not a full pass
    EXPECT_EQ(compared(), 1);
    pass(*w, request(1, true)); // full pass, a photo of the last 24 hours
    EXPECT_EQ(compared(), 2);
    // After a whole day the photo is no longer within the last 24 hours, so even a full pass
    // leaves the event alone.
    advance(86400);
    pass(*w, request(1, true)); // nothing recent any more
    EXPECT_EQ(compared(), 2);
}

// A build without the plug-in never sends the photographer to it, on screen or
// in the log; the status post keeps the plug-in build's words in every build.
TEST_F(UploaderPhoto, ErrorTextsFollowWhetherTheBuildCarriesThePlugin)
{
    const QString bigCarried = QStringLiteral("ไฟล์ใหญ่เกิน 2 MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)");
    const QString bigOwn = QStringLiteral("ไฟล์ใหญ่เกิน 2 MB — ย่อรูปตอน export จากโปรแกรมแต่งรูป (ด้านยาว 2048)");
    // The 20 comes from limitMB in the studio's refusal. The 2 in the texts above comes from the
    // studio record in the pass request, checked before sending.
    const QString webBigCarried = QStringLiteral("ไฟล์ใหญ่เกิน 20 MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)");
    const QString webBigOwn = QStringLiteral("ไฟล์ใหญ่เกิน 20 MB — ย่อรูปตอน export จากโปรแกรมแต่งรูป (ด้านยาว 2048)");
    const QString folderCarried = QStringLiteral(
        "ชื่อโฟลเดอร์ \"Job\" ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — เปลี่ยนชื่อ Session ใน Lightroom");
    const QString folderOwn = QStringLiteral("ชื่อโฟลเดอร์ \"Job\" ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — "
                                             "เปลี่ยนชื่องานในหน้า โหมด FTP หรือชื่อโฟลเดอร์ที่ export ลง");
    // Both builds share this beginning. Only the advice in brackets after it differs.
    const QString clash = QStringLiteral("⚠ ชื่อไฟล์ a.jpg ซ้ำกับอีกเครื่องในงาน Job — รูปของเครื่องนี้บนเว็บถูกทับ ");
    // `act` brings a new worker to the error. The expected texts come in pairs, for a build that
    // carries the plug-in and for one that does not.
    struct Case {
        const char* name;
        std::function<void(UploaderWorker&)> act;
        QString logCarried, logOwn;     // a line of the log
        QString errorCarried, errorOwn; // the last error; empty: none
    };
    const QList<Case> cases{
        {"too large here",
         [this](UploaderWorker& w) {
             knownJob(w, QStringLiteral("Job"));
             photo(QStringLiteral("Job"), QStringLiteral("big.jpg"), jpeg(2 * 1024 * 1024 + 1));
             PassRequest small = request();
             small.studio = StudioInfo::fromJson(FakeStudio::defaultStudio());
             small.studio->limits.maxFileMB = 2;
             pass(w, small);
         },
         QStringLiteral("⚠ big.jpg: ") + bigCarried, QStringLiteral("⚠ big.jpg: ") + bigOwn, bigCarried, bigOwn},
        {"too large on the web",
         [this](UploaderWorker& w) {
             knownJob(w, QStringLiteral("Job"));
             photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
             studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/*"),
                           FakeStudio::error(413, QStringLiteral("too_large"), {{QStringLiteral("limitMB"), 20}}));
             pass(w);
         },
         QStringLiteral("⚠ a.jpg: ") + webBigCarried, QStringLiteral("⚠ a.jpg: ") + webBigOwn, webBigCarried, webBigOwn},
        {"bad folder",
         [this](UploaderWorker& w) {
             photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
             // The log line is expected in full, while the last error of a build without the
             // plug-in is expected as Graphemes::fit leaves it at 120.
             studio.script(QStringLiteral("POST"), QStringLiteral("events"), FakeStudio::error(403, QStringLiteral("bad_folder")));
             pass(w);
         },
         QStringLiteral("⚠ ") + folderCarried, QStringLiteral("⚠ ") + folderOwn, folderCarried, Graphemes::fit(folderOwn, 120)},
        {"name clash",
         [this](UploaderWorker& w) {
             const QString code = knownJob(w, QStringLiteral("Job"));
             // A refused pass makes the output root the uploader's own.
             w.setGate(UploaderState::noKey);
             pass(w);
             w.setGate(std::nullopt);
             const QByteArray data = jpeg();
             const QString path = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"), data);
             const LocalFile f{QStringLiteral("a.jpg"), path, data.size(), double(QFileInfo(path).lastModified().toMSecsSinceEpoch()) / 1000.0};
             // The row says that this very version was sent. The web's size, 5 bytes larger, is
             // therefore neither the photo on disk nor one this machine sent before, which makes
             // it a clash.
             w.lists().setRow(code, f.name, LedgerRow{f.size, f.mtimeKey(), QStringLiteral("m"), QStringLiteral("2026-03-01T00:00:00Z"),
                                                      QStringLiteral("2026-03-01T00:00:00Z")});
             studio.script(QStringLiteral("GET"), QStringLiteral("events/*/photos"),
                           FakeHttpReply::json(200, {{QStringLiteral("photos"),
                                                      QJsonArray{QJsonObject{{QStringLiteral("name"), f.name}, {QStringLiteral("size"), f.size + 5}}}}}));
             // The comparison is run alone, without a pass, so nothing is uploaded. A clash is
             // told in the log and leaves the last error empty.
             run(w, w.reconciler().reconcile(code));
         },
         clash + QStringLiteral("(ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง)"),
         clash + QStringLiteral("(ตั้งชื่อไฟล์ในกล้องหรือตอน export ให้ต่างกันต่อเครื่อง)"), {}, {}},
    };
    const DeviceIdentity device{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Test Mac"), std::nullopt};
    for (const Case& c : cases) {
        for (const bool carried : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (carried ? " carried" : " not carried"));
            // Both builds start from the same empty state, scripts included, so that the texts can
            // differ only through pluginCarried.
            QDir(root()).removeRecursively();
            QDir(stateDir()).removeRecursively();
            studio.events.clear();
            studio.clearScripts();
            UploaderConfig config = this->config();
            config.pluginCarried = carried;
            auto w = worker(config);
            c.act(*w);
            const UploaderSnapshot s = w->snapshot();
            // filter() keeps the lines that contain the text, so a size of 1 also proves that it
            // was told once. A failure prints the whole log.
            EXPECT_EQ(s.recentLog.filter(carried ? c.logCarried : c.logOwn).size(), 1) << log(*w).toStdString();
            EXPECT_EQ(s.lastError, carried ? c.errorCarried : c.errorOwn);
            if (!carried) {
                // Wider than the check above: no line of the log may name the plug-in or
                // Lightroom, not just the line expected for this case.
                EXPECT_FALSE(log(*w).contains(QStringLiteral("ปลั๊กอิน")) || log(*w).contains(QStringLiteral("Lightroom")));
                EXPECT_FALSE(s.lastError.contains(QStringLiteral("ปลั๊กอิน")) || s.lastError.contains(QStringLiteral("Lightroom")));
            }
            // What the status post sends.
            EXPECT_EQ(StatusLine::body(s, true, QStringLiteral("lr"), {}, device, now(), std::nullopt).lastError, c.errorCarried);
            // In a build without the plug-in s.lastError holds other words than these, so what
            // goes to the web cannot simply be a copy of it.
            EXPECT_TRUE(StatusLine::make(s, std::nullopt, std::nullopt).endsWith(c.errorCarried));
            w->releaseLock();
        }
    }
}

} // namespace
