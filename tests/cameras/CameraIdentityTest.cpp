/*
 * Pins down how camera metadata and FTP upload events become what is shown about a camera: a
 * readable model name, a body serial, a signal grade and a typical speed. The identity tests feed
 * raw tag values in and expect either cleaned text or no value. The signal tests check the grade
 * at its limits, then the averaging of speeds read out of the events' detail text. The helpers opt
 * and upload keep the inputs short.
 */
#include "cameras/CameraIdentity.h"
#include "cameras/CameraSignal.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Keeps a missing tag apart from an empty one: nullptr becomes nullopt, "" an optional holding an
// empty string.
std::optional<QString> opt(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

FTPEvent upload(const QString& detail)
{
    FTPEvent ev;
    ev.kind = FTPEventKind::upload;
    ev.detail = detail;
    return ev;
}

} // namespace

TEST(CameraIdentity, PrettyModel)
{
    // A make is put in front only when the model lacks it, and a Nikon "_2" or "_3" ending turns
    // into a Roman numeral. A blank or missing model gives no name, even with a make.
    const struct {
        const char* make;
        const char* model;
        const char* want;
    } cases[] = {
        {"NIKON CORPORATION", "NIKON Z 6_3", "Nikon Z 6III"},
        {"NIKON CORPORATION", "nikon z 8", "Nikon z 8"},
        {"NIKON CORPORATION", "Z 6_2", "Nikon Z 6II"},
        {"Canon", "Canon EOS R5", "Canon EOS R5"},
        {"SONY", "ILCE-7M4", "Sony ILCE-7M4"},
        {"  FUJIFILM  Corp", "X-T5", "Fujifilm X-T5"},
        {nullptr, " EOS R6 \n", "EOS R6"},
        {"", "EOS R6", "EOS R6"},
        {"Canon", "   ", nullptr},
        {"Canon", nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraIdentity::prettyModel(opt(c.make), opt(c.model)), opt(c.want)) << c.model;
}

TEST(CameraIdentity, SerialCleaningAndPlaces)
{
    EXPECT_EQ(CameraIdentity::cleanSerial(QVariant()), std::nullopt);
    // Whitespace and control characters go from both ends, including the \x01.
    EXPECT_EQ(CameraIdentity::cleanSerial(QStringLiteral(" \t3012345\n\x01")), opt("3012345"));
    EXPECT_EQ(CameraIdentity::cleanSerial(QStringLiteral("0000")), std::nullopt);
    EXPECT_EQ(CameraIdentity::cleanSerial(QStringLiteral("   ")), std::nullopt);
    // Tags may hold numbers as well as text; a numeric 0 counts as no serial, like "0000".
    EXPECT_EQ(CameraIdentity::cleanSerial(QVariant(qlonglong(42012))), opt("42012"));
    EXPECT_EQ(CameraIdentity::cleanSerial(QVariant(qlonglong(0))), std::nullopt);
    // Serials are cut to 40 characters.
    EXPECT_EQ(CameraIdentity::cleanSerial(QString(60, QLatin1Char('7'))), QString(40, QLatin1Char('7')));

    // Blank and all-zero values fall through to the next place.
    QVariantMap tags{
        {"Exif.Photo.BodySerialNumber", "000000"},
        {"Exif.Nikon3.SerialNumber", " "},
        {"Exif.Canon.SerialNumber", qlonglong(9876)},
        {"Xmp.aux.SerialNumber", "AUX1"},
    };
    EXPECT_EQ(CameraIdentity::bodySerial(tags), opt("9876"));
    tags.remove("Exif.Canon.SerialNumber");
    EXPECT_EQ(CameraIdentity::bodySerial(tags), opt("AUX1"));
    // From here the earlier places are filled in one by one, and each new value must win over
    // those behind it.
    tags["Exif.Nikon3.SerialNumber"] = "N123";
    EXPECT_EQ(CameraIdentity::bodySerial(tags), opt("N123"));
    tags["Exif.Photo.BodySerialNumber"] = "B1";
    EXPECT_EQ(CameraIdentity::bodySerial(tags), opt("B1"));
    EXPECT_EQ(CameraIdentity::bodySerial({}), std::nullopt);
}

TEST(CameraSignal, Judge)
{
    // The rows sit on both sides of the limits: 299 is weak and 300 fair, 999 fair and 1000 good.
    // One drop holds 1000 down to fair. Without a speed, drops and received files decide, and with
    // neither the result is unknown.
    const struct {
        std::optional<qint64> kbps;
        qint64 drops;
        qint64 received;
        CameraSignal want;
    } cases[] = {
        {std::nullopt, 3, 5, CameraSignal::weak},
        {299, 0, 5, CameraSignal::weak},
        {300, 0, 5, CameraSignal::fair},
        {999, 0, 5, CameraSignal::fair},
        {1000, 1, 5, CameraSignal::fair},
        {1000, 0, 5, CameraSignal::good},
        {std::nullopt, 1, 0, CameraSignal::fair},
        {std::nullopt, 0, 2, CameraSignal::good},
        {std::nullopt, 0, 0, CameraSignal::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraSignals::judge(c.kbps, c.drops, c.received), c.want)
            << c.kbps.value_or(-1) << " " << c.drops << " " << c.received;
}

// The 900 KB file is left out of the mean once larger files are present, though its speed is the
// highest.
TEST(CameraSignal, TypicalSpeedPrefersBigFiles)
{
    QList<FTPEvent> events{
        upload(QStringLiteral("a.jpg · 2150 KB · 18.0 วิ · 119 KB/วิ")),
        upload(QStringLiteral("b.jpg · 900 KB · 1.0 วิ · 900 KB/วิ")),
        upload(QStringLiteral("c.jpg · 2355 KB · 21.0 วิ · 112 KB/วิ · Wi-Fi ช้า")),
    };
    // A login whose text also carries a speed; only uploads may count, so its 5 must not change
    // the result.
    FTPEvent other;
    other.kind = FTPEventKind::login;
    other.detail = QStringLiteral("x · 5 KB/วิ");
    events.prepend(other);
    EXPECT_EQ(CameraSignals::typicalSpeed(events), 115); // (119 + 112) / 2

    // With small files alone, their speeds are used after all: (900 + 101) / 2 is 500 in whole
    // numbers.
    const QList<FTPEvent> small{upload(QStringLiteral("b.jpg · 900 KB · 1.0 วิ · 900 KB/วิ")),
                                upload(QStringLiteral("d.jpg · 100 KB · 1.0 วิ · 101 KB/วิ"))};
    EXPECT_EQ(CameraSignals::typicalSpeed(small), 500);
    // An upload without a speed in its text gives no value rather than 0.
    EXPECT_EQ(CameraSignals::typicalSpeed({upload("e.jpg")}), std::nullopt);
    EXPECT_EQ(CameraSignals::typicalSpeed({}), std::nullopt);
}

TEST(CameraSignal, HugeSpeedsFromCameraTextDoNotOverflowTheMean)
{
    // The largest qint64. Adding two of them already exceeds 64 bits, yet the mean of equal values
    // must be that value.
    const QString huge = QStringLiteral("x.jpg · 2000 KB · 1 วิ · 9223372036854775807 KB/วิ");
    EXPECT_EQ(CameraSignals::typicalSpeed({upload(huge), upload(huge), upload(huge)}), 9223372036854775807LL);
    // The same at the negative end, where a plain sum would pass the lowest qint64.
    const QString low = QStringLiteral("x.jpg · 2000 KB · 1 วิ · -9223372036854775807 KB/วิ");
    EXPECT_EQ(CameraSignals::typicalSpeed({upload(low), upload(low)}), -9223372036854775807LL);
}
