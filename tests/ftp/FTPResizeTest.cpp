/*
 * Feeds photos to FTPResize::make and checks the outcome it returns, the web-size file, its
 * thumbnail and what is left in the job folder. Most cases start from a fresh Outputs, which holds
 * a temporary home, and put the source in a folder apart from the job folder, so that the
 * leftovers show just what the resize wrote. The photos are generated in memory. Failures come
 * from unreadable bytes, a forged header, a file blocking the thumbnail folder, or a scripted file
 * writer that makes one chosen call fail.
 */
#include "ftp/FTPResize.h"
#include "ftp/PhotoImage.h"

#include "ImageFixtures.h"
#include "QtPrinters.h"
#include "ScriptedFileWriter.h"
#include "ServerRig.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

struct Outputs {
    testsupport::TempHome home;
    QString src(const QByteArray& bytes) { return home.write("in/.ftp-1234ABCD-photo.tmp", bytes); }
    QString full() const { return home.path() + "/job/photo.jpg"; }
    QString thumb() const { return home.path() + "/job/thumbs/photo.jpg"; }
    // Gives bare names without their folder, so a finished resize shows "photo.jpg" twice, once
    // for each folder. Hidden files are included because the temporary outputs start with a dot; a
    // folder that does not exist adds nothing.
    QStringList leftovers() const
    {
        return QDir(home.path() + "/job").entryList(QDir::Files | QDir::Hidden)
            + QDir(home.path() + "/job/thumbs").entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST(FTPResize, LargePhotoGivesWebSizeAndThumbnailWithItsTags)
{
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    const QByteArray photo = fixtures::withExif(
        fixtures::jpeg({6000, 4000}),
        {{"Exif.Image.Make", "NIKON CORPORATION"},
         {"Exif.Image.Model", "NIKON Z 6_2"},
         {"Exif.Photo.BodySerialNumber", "6012345"},
         {"Exif.Photo.DateTimeOriginal", "2024:05:01 14:03:09"},
         {"Exif.GPSInfo.GPSLatitudeRef", "N"}});
    // The longer side goes to 2048 and 480: 4000 × 2048 / 6000 = 1365.3 and 4000 × 480 / 6000 =
    // 320. The heights may be off by one for rounding.
    ASSERT_EQ(FTPResize::make(o.src(photo), o.full(), o.thumb()), FTPResize::Made::ok);

    EXPECT_EQ(fixtures::imageSize(o.full()).width(), 2048);
    EXPECT_NEAR(fixtures::imageSize(o.full()).height(), 1365, 1);
    EXPECT_EQ(fixtures::imageSize(o.thumb()).width(), 480);
    EXPECT_NEAR(fixtures::imageSize(o.thumb()).height(), 320, 1);
    for (const QString& out : {o.full(), o.thumb()}) {
        const auto tags = fixtures::exifOf(out);
        EXPECT_EQ(tags.value("Exif.Image.Make"), "NIKON CORPORATION");
        EXPECT_EQ(tags.value("Exif.Image.Model"), "NIKON Z 6_2");
        EXPECT_EQ(tags.value("Exif.Photo.BodySerialNumber"), "6012345");
        EXPECT_EQ(tags.value("Exif.Photo.DateTimeOriginal"), "2024:05:01 14:03:09");
        // The position is the one tag given above that must not reach a delivered file.
        EXPECT_FALSE(tags.contains("Exif.GPSInfo.GPSLatitudeRef"));
    }
    EXPECT_EQ(o.leftovers(), (QStringList{"photo.jpg", "photo.jpg"})); // no ".tmp" left
}

TEST(FTPResize, PortraitOrientationIsTurnedUpright)
{
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    // Stored landscape, shown portrait (orientation 6: turn 90° clockwise).
    const QByteArray photo = fixtures::withExif(fixtures::jpeg({3000, 2000}), {{"Exif.Image.Make", "Canon"}}, 6);
    ASSERT_EQ(FTPResize::make(o.src(photo), o.full(), o.thumb()), FTPResize::Made::ok);
    // Turned first, 3000×2000 is 2000×3000; the longer side is now the height, so the width
    // becomes 2000 × 2048 / 3000 = 1365.
    EXPECT_EQ(fixtures::imageSize(o.full()), QSize(1365, 2048));
    EXPECT_EQ(fixtures::imageSize(o.thumb()), QSize(320, 480));
    // The pixels are already turned, so the tag has to go back to 1: with a 6 left in it, viewers
    // would turn the photo a second time.
    EXPECT_EQ(fixtures::exifOf(o.full()).value("Exif.Image.Orientation"), "1");
    // The red marker of the stored top-left corner is now at the top-right.
    const QImage upright(o.full());
    // Thresholds instead of exact colours, and a point 5 pixels in from the edges, because JPEG
    // compression shifts the values.
    EXPECT_GT(qRed(upright.pixel(upright.width() - 5, 5)), 200);
    EXPECT_LT(qRed(upright.pixel(5, 5)), 100);
}

TEST(FTPResize, SmallPngAndHeicBecomeJpegsWithoutEnlarging)
{
    {
        Outputs o;
        QDir().mkpath(o.home.path() + "/job");
        ASSERT_EQ(FTPResize::make(o.src(fixtures::png({800, 600})), o.full(), o.thumb()), FTPResize::Made::ok);
        // 800 is below 2048, so the full-size output keeps its dimensions, while the thumbnail
        // still shrinks to 480.
        EXPECT_EQ(fixtures::imageSize(o.full()), QSize(800, 600));
        EXPECT_EQ(fixtures::imageSize(o.thumb()), QSize(480, 360));
        // FF D8 opens a JPEG stream. This looks at the content, as the name would end in .jpg even
        // if the PNG bytes had been copied.
        EXPECT_TRUE(readFile(o.full()).startsWith("\xFF\xD8"));
    }
    const QByteArray heic = fixtures::heic({1200, 900});
    // Skipping leaves the test here, which is why the PNG part runs first, in a scope with its own
    // home.
    if (heic.isEmpty())
        GTEST_SKIP() << "libheif cannot write HEIC here";
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    ASSERT_EQ(FTPResize::make(o.src(heic), o.full(), o.thumb()), FTPResize::Made::ok);
    EXPECT_EQ(fixtures::imageSize(o.full()), QSize(1200, 900));
    EXPECT_TRUE(readFile(o.thumb()).startsWith("\xFF\xD8"));
}

TEST(FTPResize, UnreadableFileWritesNothing)
{
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    EXPECT_EQ(FTPResize::make(o.src("not an image at all"), o.full(), o.thumb()), FTPResize::Made::undecodable);
    EXPECT_TRUE(o.leftovers().isEmpty());
}

TEST(FTPResize, ExistingThumbnailIsReplaced)
{
    Outputs o;
    o.home.write("job/thumbs/photo.jpg", "old");
    ASSERT_EQ(FTPResize::make(o.src(fixtures::jpeg({1000, 500})), o.full(), o.thumb()), FTPResize::Made::ok);
    EXPECT_EQ(fixtures::imageSize(o.thumb()), QSize(480, 240));
}

TEST(FTPResize, FailedThumbnailTakesTheFullSizeFileBack)
{
    Outputs o;
    o.home.write("job/thumbs", "a file where the thumbnail folder should be");
    // Creating the folder fails for a reason other than space, so the answer is unwritten and not
    // noSpace.
    EXPECT_EQ(FTPResize::make(o.src(fixtures::jpeg({1000, 500})), o.full(), o.thumb()), FTPResize::Made::unwritten);
    EXPECT_FALSE(QFileInfo::exists(o.full()));
    // The name listed is the blocking file itself, which the resize leaves alone.
    EXPECT_EQ(o.leftovers(), QStringList{"thumbs"});
}

namespace {

// A small JPEG whose frame header claims `size`: decoding it would take
// memory for every claimed pixel.
QByteArray withClaimedSize(QByteArray jpeg, QSize size)
{
    // FF C0 starts a baseline frame header: marker (2 bytes), length (2), precision (1), then
    // height and width, high byte first. Height is thus at offset 5 and width at 7; 40000 is
    // 0x9C40 and is stored as 9C 40. A JPEG without this marker gives an empty result, which the
    // caller asserts against.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(size.height() >> 8);
    jpeg[sof + 6] = char(size.height() & 0xFF);
    jpeg[sof + 7] = char(size.width() >> 8);
    jpeg[sof + 8] = char(size.width() & 0xFF);
    return jpeg;
}

} // namespace

TEST(FTPResize, HeaderClaimingAGiantImageIsSetAsideUndecoded)
{
    // 40,000 × 40,000 is 1.6 billion pixels, about 6.4 GB at four bytes each, while the file
    // itself stays tiny.
    const QByteArray forged = withClaimedSize(fixtures::jpeg({64, 48}), {40'000, 40'000});
    ASSERT_FALSE(forged.isEmpty());
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    const QString src = o.src(forged);
    EXPECT_EQ(PhotoImage::declaredSize(src), QSize(40'000, 40'000));
    EXPECT_EQ(FTPResize::make(src, o.full(), o.thumb()), FTPResize::Made::undecodable);
    EXPECT_TRUE(o.leftovers().isEmpty());
}

TEST(FTPResize, FortyEightMegapixelHeicStillResizes)
{
    const QByteArray heic = fixtures::heic({8000, 6000});
    if (heic.isEmpty())
        GTEST_SKIP() << "libheif cannot write HEIC here";
    Outputs o;
    QDir().mkpath(o.home.path() + "/job");
    const QString src = o.src(heic);
    // 48 million pixels is a size real cameras produce, so the limit that stops the forged header
    // has to lie above it.
    EXPECT_EQ(PhotoImage::declaredSize(src), QSize(8000, 6000));
    ASSERT_EQ(FTPResize::make(src, o.full(), o.thumb()), FTPResize::Made::ok);
    EXPECT_EQ(fixtures::imageSize(o.full()), QSize(2048, 1536));
    EXPECT_EQ(fixtures::imageSize(o.thumb()), QSize(480, 360));
}

TEST(FTPResize, FullDiskIsToldApartFromABrokenPhoto)
{
    using Op = ScriptedFileWriter::Op;
    // Each row makes one kind of call fail on one path. The two temporary files share a name, so
    // the folder in pathEnd tells them apart: "/job/.ftp-out-…" does not match the one under
    // "/job/thumbs/". A full disk and an exceeded quota both count as noSpace; a refused
    // permission does not.
    const struct {
        const char* what;
        Op op;
        const char* pathEnd; // of the call that fails
        int error;
        FTPResize::Made made;
    } cases[] = {
        {"thumbnail folder", Op::makeDir, "/job/thumbs", ENOSPC, FTPResize::Made::noSpace},
        {"thumbnail stops half-way", Op::write, "/thumbs/.ftp-out-photo.jpg.tmp", ENOSPC, FTPResize::Made::noSpace},
        {"full-size stops half-way", Op::write, "/job/.ftp-out-photo.jpg.tmp", ENOSPC, FTPResize::Made::noSpace},
        {"full-size over the quota", Op::write, "/job/.ftp-out-photo.jpg.tmp", EDQUOT, FTPResize::Made::noSpace},
        {"rename into place", Op::rename, "/job/.ftp-out-photo.jpg.tmp", ENOSPC, FTPResize::Made::noSpace},
        {"not allowed", Op::write, "/job/.ftp-out-photo.jpg.tmp", EACCES, FTPResize::Made::unwritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outputs o;
        QDir().mkpath(o.home.path() + "/job");
        ScriptedFileWriter files;
        // Returning 0 lets a call go through; another value is the errno it fails with.
        files.fail = [&c](const ScriptedFileWriter::Call& call) {
            return call.op == c.op && call.path.endsWith(c.pathEnd) ? c.error : 0;
        };
        EXPECT_EQ(FTPResize::make(o.src(fixtures::jpeg({1000, 500})), o.full(), o.thumb(), files), c.made);
        EXPECT_EQ(o.leftovers(), QStringList{}); // neither output, nothing half-written
    }

    // The same through the system: every write into the thumbnail's hidden
    // temporary file fails as on a full disk.
    Outputs o;
    QDir().mkpath(o.home.path() + "/job/thumbs");
    // Writes to /dev/full fail with ENOSPC. The link has to carry the exact temporary name the
    // resize uses, so a change of that name must be made here too.
    ASSERT_TRUE(QFile::link("/dev/full", o.home.path() + "/job/thumbs/.ftp-out-photo.jpg.tmp"));
    EXPECT_EQ(FTPResize::make(o.src(fixtures::jpeg({1000, 500})), o.full(), o.thumb()), FTPResize::Made::noSpace);
    EXPECT_TRUE(o.leftovers().isEmpty());
}
