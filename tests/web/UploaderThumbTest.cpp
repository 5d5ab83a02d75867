/*
 * Drives putThumb against a fake studio and a fake thumbnail maker, then tries the real Qt maker
 * by itself. The fixture sets up one job with one photo that the studio already holds, so a test
 * can compare what was sent with what the ledger row and the log say afterwards. Several tests
 * call put() repeatedly on purpose: failures are counted across calls, and a row left by one call
 * is there for the next. Scripted studio replies are used up one per request, so their number
 * decides whether a resend succeeds.
 */
#include "UploaderFixture.h"

#include "web/QtThumbMaker.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

class UploaderThumb : public UploaderFixture {
protected:
    std::unique_ptr<UploaderWorker> w = worker();
    QString code;
    QString path;
    UploaderWorkList::Item it;

    void SetUp() override
    {
        code = knownJob(*w, QStringLiteral("Job"));
        path = photo(QStringLiteral("Job"), QStringLiteral("a.jpg"));
        // The item asks for the thumbnail alone: needFull is false, and a test that wants the
        // photo sent too switches it on in a copy.
        it = UploaderWorkList::Item{code, QStringLiteral("Job"), LocalFile{QStringLiteral("a.jpg"), path, 1000, mtime(path)}, false, true};
        // With the full photo present the studio has no reason to answer no_full; the test for a
        // missing photo clears this again.
        studio.event(code)->photos.insert(QStringLiteral("a.jpg"), FakeStudio::Photo{QStringLiteral("a.jpg"), jpeg(), {}, {}, {}});
    }

    // Seconds with a fraction, since the freshness cases differ by half seconds.
    static double mtime(const QString& p) { return double(QFileInfo(p).lastModified().toMSecsSinceEpoch()) / 1000.0; }

    UploadOutcome put(bool retryFull = true) { return run(*w, w->sender().putThumb(it, retryFull, passOf(*w))); }
    QByteArray sentThumb() { return studio.event(code)->thumbs.value(QStringLiteral("a.jpg")).data; }
    // Gives an empty string when there is no row, so tests can compare without checking first.
    QString thumbAt() { return w->lists().row(code, QStringLiteral("a.jpg")).value_or(LedgerRow{}).thumbAt; }
    QString log() const { return w->snapshot().recentLog.join(QLatin1Char('\n')); }

    // Puts a thumbnail of exactly size bytes beside the photo, dated the given seconds before it.
    // The cut to size is what makes an empty file possible.
    QString existing(qint64 size, double secondsBeforePhoto)
    {
        QByteArray data = jpeg(int(std::max<qint64>(size, 0)), 'e');
        data.truncate(size);
        const QString thumb = root() + QStringLiteral("/Job/thumbs/a.jpg");
        QDir().mkpath(QFileInfo(thumb).path());
        QFile f(thumb);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        f.close();
        // Set after the file is closed, because writing would stamp it with the real time.
        setMtime(thumb, QDateTime::fromMSecsSinceEpoch(qint64((it.file.mtime - secondsBeforePhoto) * 1000), Qt::UTC));
        return thumb;
    }
};

TEST_F(UploaderThumb, SendsAMadeThumbnailAndRecordsIt)
{
    EXPECT_EQ(put(), UploadOutcome::uploaded(2000));
    EXPECT_EQ(sentThumb().size(), 2000);
    EXPECT_EQ(thumbAt(), QStringLiteral("2026-03-04T05:06:07Z"));
    // Cuts off everything up to the level, so the time in the line does not matter.
    EXPECT_EQ(lines(QStringLiteral("sync.log")).value(0).section(QStringLiteral("INFO  : "), 1), QStringLiteral("Job/thumbs/a.jpg: Copied (new)"));
    // The modification time sent is the photo's.
    EXPECT_EQ(studio.event(code)->thumbs.value(QStringLiteral("a.jpg")).mtime, it.file.mtimeKey().toLatin1());
}

TEST_F(UploaderThumb, AThumbnailBesideThePhotoIsReusedWhenSmallAndFresh)
{
    struct Case {
        qint64 size;
        double before;
        bool reused;
    };
    // The edges of both rules: 409600 bytes (400 × 1024) is still small enough and one byte more
    // is not, and an empty file is never reused. A thumbnail half a second older than the photo
    // counts as fresh, one 1.5 seconds older does not.
    for (const Case& c : QList<Case>{{409600, 0.5, true}, {409601, 0.5, false}, {0, 0.5, false}, {1000, 1.5, false}}) {
        SCOPED_TRACE(qPrintable(QString::number(c.size) + QLatin1Char(' ') + QString::number(c.before)));
        existing(c.size, c.before);
        // The maker's calls add up over the cases, so the count is taken anew before each.
        const int calls = thumbs->calls;
        EXPECT_EQ(put().kind, UploadOutcome::Kind::uploaded);
        EXPECT_EQ(thumbs->calls == calls, c.reused);
        EXPECT_EQ(sentThumb().size(), c.reused ? c.size : 2000);
    }
}

TEST_F(UploaderThumb, ThreeFailuresGiveUpTheThumbnailOfThatVersion)
{
    // More failures than the test has calls, so the maker never succeeds here.
    thumbs->failures = 100;
    const UploadOutcome failed = UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {}));
    EXPECT_EQ(put(), failed);
    EXPECT_EQ(put(), failed);
    // The first two failures are kept outside the ledger: no row exists until the third gives the
    // thumbnail up.
    EXPECT_FALSE(w->lists().row(code, QStringLiteral("a.jpg")).has_value());
    EXPECT_EQ(put(), UploadOutcome::skipped(ApiCode::bad_request));
    EXPECT_EQ(thumbAt(), QStringLiteral("skip"));
    EXPECT_EQ(log().count(QStringLiteral("⚠ ทำรูปย่อของ a.jpg ไม่ได้ 3 ครั้ง — ข้ามรูปย่อ")), 1);
    // The count was removed: a changed photo starts a new one.
    it.file.mtime += 5;
    EXPECT_EQ(put(), failed);
}

TEST_F(UploaderThumb, APhotoWhoseThumbnailIsGivenUpKeepsItsOwnRow)
{
    // The full photo is written down while its thumbnail is tried; the
    // thumbnail's last failure comes after it and marks only its own column.
    thumbs->failures = 100;
    put();
    // Two failures are used up here so that the third, the one that gives up, falls inside send().
    put();
    UploaderWorkList::Item both = it;
    both.needFull = true;
    run(*w, w->sender().send(both, passOf(*w)));
    const LedgerRow row = w->lists().row(code, QStringLiteral("a.jpg")).value_or(LedgerRow{});
    EXPECT_TRUE(row.same(it.file));
    // Compared with the digest of the bytes the studio received, so giving up the thumbnail did
    // not disturb what the photo's upload recorded.
    EXPECT_EQ(row.md5, WebUploader::md5(studio.event(code)->photos.value(QStringLiteral("a.jpg")).data));
    EXPECT_TRUE(row.fullDone());
    EXPECT_EQ(row.thumbAt, QStringLiteral("skip"));
    EXPECT_EQ(lines(QStringLiteral("sync.log")).value(0).section(QStringLiteral("INFO  : "), 1), QStringLiteral("Job/a.jpg: Copied (new)"));
}

TEST_F(UploaderThumb, AnUnreadableThumbnailBesideThePhotoIsAFailureWithoutMaking)
{
    QDir().mkpath(root() + QStringLiteral("/Job/thumbs/a.jpg")); // qualifies by its attributes, cannot be read
    // Dated now, so the freshness rule does not turn it away before the read is tried.
    setMtime(root() + QStringLiteral("/Job/thumbs/a.jpg"), now());
    EXPECT_EQ(put(), UploadOutcome::failed(ApiError::local(ApiCode::bad_request, {})));
    // A failed read does not fall back to making a thumbnail.
    EXPECT_EQ(thumbs->calls, 0);
}

TEST_F(UploaderThumb, SizeRules)
{
    // Made too large: encoded again at quality 50 from the same decoding and sent whatever its size.
    thumbs->bytesAt70 = 500000;
    thumbs->bytesAt50 = 450000;
    // 450000 is still over the 409600 allowed for reuse, yet it is sent: there is no third attempt
    // at a lower quality.
    EXPECT_EQ(put(), UploadOutcome::uploaded(450000));
    EXPECT_EQ(thumbs->calls, 1);

    // Refused as too large: one remake at 50 and one resend; refused again: given up quietly.
    thumbs->bytesAt70 = 2000;
    thumbs->bytesAt50 = 1000;
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(413, QStringLiteral("too_large")), 1);
    // 1000 is the size set for quality 50, which shows that the remake was sent and not the first
    // bytes again.
    EXPECT_EQ(put(), UploadOutcome::uploaded(1000));
    // Two refusals cover the first request and its one resend.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(413, QStringLiteral("too_large")), 2);
    EXPECT_EQ(put(), UploadOutcome::skipped(ApiCode::too_large));
    EXPECT_EQ(thumbAt(), QStringLiteral("skip"));
    EXPECT_FALSE(log().contains(QStringLiteral("ใหญ่เกิน")));

    // Bytes already made at 50 and refused: given up with a line, once.
    thumbs->bytesAt70 = 500000;
    // At 70 the bytes are too many, so the first request already carries the ones made at 50. A
    // refusal then leaves nothing smaller to try, and each of the two puts below uses up one
    // reply.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(413, QStringLiteral("too_large")), 2);
    EXPECT_EQ(put(), UploadOutcome::skipped(ApiCode::too_large));
    EXPECT_EQ(put(), UploadOutcome::skipped(ApiCode::too_large));
    EXPECT_EQ(log().count(QStringLiteral("⚠ รูปย่อของ a.jpg ใหญ่เกิน — ข้ามรูปย่อ")), 1);
}

TEST_F(UploaderThumb, DigestRefusedTwiceGoesToThePhotoTable)
{
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(400, QStringLiteral("bad_md5")), 2);
    EXPECT_EQ(put().kind, UploadOutcome::Kind::failed);
    // The first request and one resend; the second refusal ends it.
    EXPECT_EQ(studio.received(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*")).size(), 2);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::bad_md5);
}

TEST_F(UploaderThumb, AMissingFullPhotoIsSentFirst)
{
    studio.event(code)->photos.clear();
    // The row claims the full photo was sent, with a made-up digest, so only the studio's refusal
    // can reveal that it is missing.
    w->lists().setRow(code, QStringLiteral("a.jpg"), LedgerRow{1000, it.file.mtimeKey(), QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("-")});
    // The outcome is the thumbnail's 2000 bytes, not the size of the photo sent on the way.
    EXPECT_EQ(put(), UploadOutcome::uploaded(2000));
    EXPECT_TRUE(studio.event(code)->photos.contains(QStringLiteral("a.jpg")));
    // The ledger and the studio were found to disagree, so the event is also put down for
    // reconciling.
    EXPECT_TRUE(w->reconciler().wanted().contains(code));
    // The real digest has replaced the made-up "m".
    EXPECT_EQ(w->lists().row(code, QStringLiteral("a.jpg"))->md5, WebUploader::md5(jpeg()));

    // Refused again after the resend: the photo table decides.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(409, QStringLiteral("no_full")), 2);
    EXPECT_EQ(put().kind, UploadOutcome::Kind::failed);
    EXPECT_EQ(w->snapshot().lastErrorCode, ApiCode::no_full);

    // The resent photo is refused: its outcome is the result, no thumbnail.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/thumbs/*"), FakeStudio::error(409, QStringLiteral("no_full")), 1);
    // The photo's own path is scripted apart from the thumbnail's, so the thumbnail gets no_full
    // first and the resend then fails for another reason.
    studio.script(QStringLiteral("PUT"), QStringLiteral("events/*/upload/a.jpg"), FakeStudio::error(400, QStringLiteral("bad_name")), 1);
    EXPECT_EQ(put(), UploadOutcome::skipped(ApiCode::bad_name));
}

TEST_F(UploaderThumb, MarkingKeepsWhatStillHolds)
{
    const QString key = it.file.mtimeKey();
    // Reads the row afresh at each call; it must exist, as the result is dereferenced unchecked.
    auto row = [&] { return *w->lists().row(code, QStringLiteral("a.jpg")); };
    w->lists().setRow(code, QStringLiteral("a.jpg"), LedgerRow{1000, key, QStringLiteral("m"), QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("-")});
    w->sender().markThumb(it, QStringLiteral("skip"));
    EXPECT_EQ(row(), (LedgerRow{1000, key, QStringLiteral("m"), QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("skip")}));
    // Another version on disk: its own full time, the old digest kept.
    w->lists().setRow(code, QStringLiteral("a.jpg"), LedgerRow{999, key, QStringLiteral("m"), QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("-")});
    w->sender().markThumb(it, QStringLiteral("x"));
    EXPECT_EQ(row(), (LedgerRow{1000, key, QStringLiteral("m"), QStringLiteral("2026-03-04T05:06:07Z"), QStringLiteral("x")}));
}

TEST(QtThumbMakerTest, DecodesUprightWithinTheLongEdgeAndEncodesAJpeg)
{
    QTemporaryDir dir;
    struct Case {
        QSize size;
        QSize expected;
    };
    // The long edge is brought down to 480 and the other follows: 1200 × 800 shrinks by 0.4 to 480
    // × 320, and 600 × 1500 by 0.32 to 192 × 480. 300 × 200 already fits and is not enlarged.
    for (const Case& c : QList<Case>{{{1200, 800}, {480, 320}}, {{600, 1500}, {192, 480}}, {{300, 200}, {300, 200}}}) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString src = dir.filePath(QStringLiteral("src's photo.jpg"));
        ASSERT_TRUE(image.save(src, "JPEG", 90));
        const QImage decoded = QtThumbMaker().decode(src, 480);
        EXPECT_EQ(decoded.size(), c.expected);
        QByteArray bytes = QtThumbMaker().encode(decoded, 70);
        // The buffer reads from bytes itself, so bytes has to outlive the reader.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(reader.size(), c.expected);
    }
    // A file that cannot be read gives a null image, which callers have to check for.
    EXPECT_TRUE(QtThumbMaker().decode(dir.filePath(QStringLiteral("missing.jpg")), 480).isNull());
}

TEST(QtThumbMakerTest, TheLowerQualityMakesASmallerFile)
{
    QImage image(480, 360, QImage::Format_RGB32);
    // A busy pattern, because a plain colour would leave the two qualities little to differ in.
    // The remainder keeps each channel within 0 to 255: x = 100 gives 700 % 256 = 188 for red.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    EXPECT_LT(QtThumbMaker().encode(image, 50).size(), QtThumbMaker().encode(image, 70).size());
}

} // namespace
