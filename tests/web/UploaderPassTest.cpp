#include "UploaderFixture.h"

#include "core/UploadLog.h"
#include "web/UploaderFiles.h"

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

} // namespace
