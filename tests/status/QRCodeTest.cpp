/*
 * Checks QR pictures from two sides: the PNG is read back by the external zbarimg program, and the
 * module grid is compared pixel by pixel. QRCode::matrix() gives the bare grid, and the size test
 * derives the expected PNG width and margin from it. The file name test needs no picture.
 */
#include "status/QRCode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString guestLink = QStringLiteral("https://gallery.example.org/e/abc123?openExternalBrowser=1");

// The text a QR reader finds in PNG data.
QString decode(const QByteArray& png)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/qr.png");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(png);
    // Closing flushes the buffered bytes, so zbarimg finds the whole picture when it starts.
    f.close();
    QProcess zbar;
    // With --raw the program prints the text without a symbology prefix; trimmed() then drops the
    // line end.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), path});
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(QRCode, ThePngReadsBackAsItsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    EXPECT_EQ(decode(QRCode::png(guestLink)), guestLink);
    const QString thai = QStringLiteral("งานแต่ง 12/10");
    EXPECT_EQ(decode(QRCode::png(thai, 300)), thai);
}

TEST(QRCode, MatrixModulesAreSharpSquares)
{
    const QImage one = QRCode::matrix(guestLink, 1);
    ASSERT_FALSE(one.isNull());
    const QImage eight = QRCode::matrix(guestLink, 8);
    ASSERT_EQ(eight.width(), one.width() * 8);
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const int v = qGray(one.pixel(x, y));
            ASSERT_TRUE(v == 0 || v == 255);
            // Steps of 7 visit offsets 0 and 7 only, the four corners of each 8 by 8 block, where
            // blurred scaling would show first.
            for (int dy = 0; dy < 8; dy += 7)
                for (int dx = 0; dx < 8; dx += 7)
                    ASSERT_EQ(qGray(eight.pixel(x * 8 + dx, y * 8 + dy)), v) << x << "," << y;
        }
    }
}

TEST(QRCode, PngSizeAndMargin)
{
    const int w = QRCode::matrix(guestLink).width();
    const auto read = [](const QByteArray& data) {
        QBuffer b;
        b.setData(data);
        return QImageReader(&b, "png").read();
    };
    const QImage big = read(QRCode::png(guestLink, 1024));
    // Whole pixels per module, with 4 modules of margin on both sides. Were w 33, m would be 1024
    // / 41 = 24, the picture 984 pixels wide, and the first dark pixel at 96.
    const int m = 1024 / (w + 8);
    EXPECT_EQ(big.width(), (w + 8) * m);
    EXPECT_EQ(qGray(big.pixel(4 * m - 1, 4 * m - 1)), 255); // margin
    EXPECT_EQ(qGray(big.pixel(4 * m, 4 * m)), 0);           // the finder pattern's corner
    // 10 / (w + 8) is 0 in whole numbers, so the scale must stop at 1.
    const QImage small = read(QRCode::png(guestLink, 10));
    EXPECT_EQ(small.width(), w + 8); // one pixel per module, larger than asked
}

TEST(QRCode, FileName)
{
    EXPECT_EQ(QRCode::fileName(QStringLiteral("Party 12/10: hall")), QStringLiteral("QR-Party 12-10- hall.png"));
    // A name of nothing but white space falls back to a fixed word.
    EXPECT_EQ(QRCode::fileName(QStringLiteral("  \n ")), QStringLiteral("QR-งาน.png"));
}
