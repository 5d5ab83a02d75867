/*
 * Runs the thumbnail cache on real image files in a temporary home folder. A test writes a photo
 * and reports it with noteReceived(); a job makes the thumbnail, and the outcome shows in items(),
 * in the files on disk and in the identityRead signal. Expectations must therefore wait for
 * drain() and event processing, which the fixture's note() does in one call. The last test calls
 * FTPThumbMaker directly, without a cache.
 */
#include "cameras/FTPThumbCache.h"
#include "cameras/FTPThumbMaker.h"

#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// One identityRead emission. The defaulted comparison lets a test check the whole recorded list in
// a single expectation.
struct Seen {
    QString ip;
    std::optional<QString> model;
    std::optional<QString> serial;
    bool operator==(const Seen&) const = default;
};

const QString kCam = QStringLiteral("192.168.1.20");

// A null serial leaves the serial tag out of the photo.
QByteArray nikonPhoto(QSize size = {1200, 800}, const char* serial = "3012345", int orientation = 0)
{
    QMap<QString, QString> tags{{"Exif.Image.Make", "NIKON CORPORATION"}, {"Exif.Image.Model", "NIKON Z 6_3"}};
    if (serial)
        tags.insert("Exif.Photo.BodySerialNumber", serial);
    return fixtures::withExif(fixtures::jpeg(size), tags, orientation);
}

// A stand-in for a RAW file: a tiny image carrying a bigger embedded
// preview, as RAW files do; the thumbnail is made of the preview.
QByteArray rawWithPreview(QSize preview)
{
    // The tags, with serial 777, sit on the outer 64x48 image and the preview has none. A test can
    // thus tell which of the two a value came from.
    return fixtures::withPreview(nikonPhoto({64, 48}, "777"), fixtures::jpeg(preview));
}

class FTPThumbCacheTest : public ::testing::Test {
protected:
    // Built on first use, so a test can put files into dir() before the cache looks at the folder.
    FTPThumbCache& cache()
    {
        if (!m_cache) {
            // Each reading moves the clock on by one second. Photos noted in a row therefore get
            // rising, distinct times, and the first reading is 14:00:01.
            m_cache = std::make_unique<FTPThumbCache>(dir(), [this] { return clock = clock.addMSecs(1000); });
            QObject::connect(m_cache.get(), &FTPThumbCache::identityRead,
                             [this](const QString& ip, const std::optional<QString>& m, const std::optional<QString>& s) {
                                 seen.push_back({ip, m, s});
                             });
        }
        return *m_cache;
    }
    QString dir() const { return home.paths().caches() + QStringLiteral("/ftp-thumbs"); }
    QString photo(const QString& name, const QByteArray& bytes) const { return home.write("in/" + name, bytes); }
    // Notes a photo and waits for its thumbnail job.
    void note(const QString& path, const std::optional<QString>& ip = kCam)
    {
        cache().noteReceived(path, ip);
        // The job has to end first; processEvents() then handles what it delivered to this thread.
        cache().drain();
        testsupport::processEvents();
    }
    // Names that begin with a dot are hidden files on Linux and are not listed here.
    QStringList thumbFiles() const { return QDir(dir()).entryList(QDir::Files, QDir::Name); }

    testsupport::TempHome home;
    QDateTime clock = QDateTime(QDate(2026, 9, 30), QTime(14, 0));
    std::vector<Seen> seen;
    // Declared last so that it is destroyed first: its callbacks use clock and seen, and its
    // folder lies inside home.
    std::unique_ptr<FTPThumbCache> m_cache;
};

} // namespace

TEST_F(FTPThumbCacheTest, ReceivedPhotoGetsAThumbnailAndTellsItsCamera)
{
    note(photo("DSC_0001.JPG", nikonPhoto({1200, 800}, "3012345", 6)));
    ASSERT_EQ(cache().items().size(), 1);
    const FTPThumbCache::Item item = cache().items().first();
    EXPECT_EQ(item.name, "DSC_0001.JPG");
    EXPECT_EQ(item.ip, kCam);
    EXPECT_EQ(item.serial, QStringLiteral("3012345"));
    ASSERT_TRUE(item.file);
    EXPECT_EQ(QFileInfo(*item.file).fileName(), item.id() + ".jpg");
    // The id joins the time in milliseconds and the photo's name, and the file name adds ".jpg".
    // That is enough to rebuild an item from its file after a restart.
    EXPECT_EQ(item.id(), QString::number(item.time.toMSecsSinceEpoch()) + "_DSC_0001.JPG");
    // Orientation 6 turns the 1200x800 picture into 800x1200, and halving it gives 400x600.
    EXPECT_EQ(fixtures::imageSize(*item.file), QSize(400, 600)); // upright, 600 on the long edge
    EXPECT_FALSE(cache().image(item).isNull());
    EXPECT_EQ(cache().cameraModel(), QStringLiteral("Nikon Z 6III"));
    EXPECT_EQ(seen, (std::vector<Seen>{{kCam, QStringLiteral("Nikon Z 6III"), QStringLiteral("3012345")}}));
    EXPECT_EQ(thumbFiles().size(), 1); // no temporary file left
}

TEST_F(FTPThumbCacheTest, LoopbackUnknownSenderAndAnonymousPhotosTellNoCamera)
{
    note(photo("a.jpg", nikonPhoto()), QStringLiteral("127.0.0.1"));
    note(photo("b.jpg", nikonPhoto()), std::nullopt);
    note(photo("c.jpg", fixtures::jpeg({100, 80})));
    EXPECT_TRUE(seen.empty());
    // The model is still learned from the photos that emit no signal, and the later photo without
    // tags does not clear it.
    EXPECT_EQ(cache().cameraModel(), QStringLiteral("Nikon Z 6III"));
    EXPECT_EQ(cache().items().size(), 3);
    EXPECT_TRUE(cache().items().first().file); // the anonymous photo still has its thumbnail
}

TEST_F(FTPThumbCacheTest, OtherFilesAndUnreadablePhotos)
{
    note(photo("notes.txt", "hello"));
    note(photo("clip.mov", "movie"));
    EXPECT_TRUE(cache().items().isEmpty());

    // The extension makes this a photo, so it gets an item even though decoding fails; the item
    // just has no file.
    note(photo("broken.jpg", "not a jpeg at all"));
    ASSERT_EQ(cache().items().size(), 1);
    EXPECT_FALSE(cache().items().first().file);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(thumbFiles().isEmpty());
}

TEST_F(FTPThumbCacheTest, JpegAndRawOfOneShot)
{
    // JPEG first: the RAW file is ignored entirely.
    note(photo("DSC_0001.JPG", nikonPhoto()));
    note(photo("DSC_0001.NEF", rawWithPreview({160, 120})));
    ASSERT_EQ(cache().items().size(), 1);
    EXPECT_EQ(cache().items().first().name, "DSC_0001.JPG");
    // The RAW file carries a different serial, so reading it would have shown up as a second
    // entry.
    EXPECT_EQ(seen.size(), 1u);

    // RAW first: its item (thumbnail from the embedded preview) gives way to the JPEG.
    note(photo("DSC_0002.NEF", rawWithPreview({160, 120})));
    ASSERT_EQ(cache().items().size(), 2);
    const FTPThumbCache::Item raw = cache().items().first();
    ASSERT_TRUE(raw.file);
    // This is the preview's size, not the 64x48 of the outer image. A preview below 600 is not
    // enlarged.
    EXPECT_EQ(fixtures::imageSize(*raw.file), QSize(160, 120));
    EXPECT_EQ(raw.serial, QStringLiteral("777"));
    // Name and extension differ in case and spelling, yet it counts as the same shot: the
    // comparison ignores case and leaves out the extension.
    note(photo("dsc_0002.jpeg", nikonPhoto()));
    ASSERT_EQ(cache().items().size(), 2);
    EXPECT_EQ(cache().items().first().name, "dsc_0002.jpeg");
    // Replacing an item must drop both its loaded image and its file on disk.
    EXPECT_FALSE(cache().images().contains(*raw.file));
    EXPECT_FALSE(QFile::exists(*raw.file));
}

TEST_F(FTPThumbCacheTest, KeepsTheTenNewest)
{
    // Eleven photos for ten places: P0 is pushed out, leaving P10 down to P1.
    for (int i = 0; i < 11; ++i)
        note(photo(QStringLiteral("P%1.jpg").arg(i), fixtures::jpeg({120, 90})));
    ASSERT_EQ(cache().items().size(), 10);
    EXPECT_EQ(cache().items().first().name, "P10.jpg");
    EXPECT_EQ(cache().items().last().name, "P1.jpg");
    EXPECT_EQ(thumbFiles().size(), 10);

    // A job that ends after its item was pushed out deletes what it wrote.
    const QString late = photo("late.jpg", fixtures::jpeg({120, 90}));
    // Calls noteReceived() directly, because note() would wait for the job. The ten Q photos push
    // this item out while its job may still be pending.
    cache().noteReceived(late, kCam);
    for (int i = 0; i < 10; ++i)
        cache().noteReceived(photo(QStringLiteral("Q%1.jpg").arg(i), fixtures::jpeg({120, 90})), kCam);
    cache().drain();
    testsupport::processEvents();
    // Handling the results may start further work, so the cache is drained once more before the
    // folder is counted.
    cache().drain();
    EXPECT_EQ(cache().items().last().name, "Q0.jpg");
    EXPECT_EQ(thumbFiles().size(), 10);
    for (const QString& f : thumbFiles())
        EXPECT_FALSE(f.contains("late.jpg")) << f.toStdString();
}

TEST_F(FTPThumbCacheTest, RestoresTheNewestAtStart)
{
    QDir().mkpath(dir());
    for (int i = 0; i < 12; ++i) {
        const qint64 ms = 1'790'000'000'000LL + i * 1000;
        // The time ends at the first underscore and the last ".jpg" belongs to the thumbnail, so
        // the restored name is "IMG_11.JPG" with its own underscore and extension intact.
        QFile f(dir() + QStringLiteral("/%1_IMG_%2.JPG.jpg").arg(ms).arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixtures::jpeg({60, 40}));
    }
    // Neither this name nor the next has the form of a time, an underscore and a name.
    QFile(dir() + "/x.jpg").open(QIODevice::WriteOnly);
    QFile(dir() + "/.123_hidden.jpg").open(QIODevice::WriteOnly);

    cache();
    ASSERT_EQ(cache().items().size(), 10);
    EXPECT_EQ(cache().items().first().name, "IMG_11.JPG");
    EXPECT_EQ(cache().items().last().name, "IMG_2.JPG");
    // The file name holds no address, so a restored item has no sender.
    EXPECT_FALSE(cache().items().first().ip);
    EXPECT_EQ(thumbFiles().size(), 11); // two old ones deleted, x.jpg left alone
    EXPECT_TRUE(thumbFiles().contains("x.jpg"));

    // Images are loaded after the start, and just for the five newest items, which is why the
    // sixth is still null below.
    ASSERT_TRUE(testsupport::waitUntil([&] { return cache().images().size() == 5; }));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(cache().image(cache().items()[i]).isNull()) << i;
    EXPECT_TRUE(cache().image(cache().items()[5]).isNull());
}

TEST(FTPThumbCacheMake, UnopenableFileGivesNothing)
{
    testsupport::TempHome home;
    const QString src = home.write("x.jpg", "garbage");
    const QString dst = home.path() + "/t/x.jpg";
    // Garbage content and a missing source both give an empty result, and neither may leave the
    // target or its ".tmp" file behind.
    EXPECT_EQ(FTPThumbMaker::make(src, dst, home.path() + "/t", false), FTPThumbMaker::Made{});
    EXPECT_EQ(FTPThumbMaker::make(home.path() + "/missing.jpg", dst, home.path() + "/t", false),
              FTPThumbMaker::Made{});
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_FALSE(QFile::exists(dst + ".tmp"));
}
