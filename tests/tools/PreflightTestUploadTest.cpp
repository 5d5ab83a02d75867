/*
 * Runs the preflight's test upload against a fake studio server and checks both the result shown
 * to the user and the requests that reached the server. The fixture joins a FakeStudio, a WebAPI
 * aimed at it and a fixed clock, so event and photo names can be computed in advance. Each upload
 * test prepares the server, calls run() and then reads the recorded requests and the events left.
 * The last test needs no server and looks only at the generated JPEG.
 */
#include "tools/PreflightTestUpload.h"

#include "web/WebAPI.h"

#include "FakeStudio.h"
#include "TestSupport.h"

#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

namespace {

using Level = PreflightLevel;

class PreflightTestUploadTest : public ::testing::Test {
protected:
    FakeStudio studio;
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1772618767250LL, Qt::UTC); // a fractional second
    std::unique_ptr<WebAPI> api;

    PreflightTestUploadTest()
    {
        WebAPIConfig c;
        c.base = studio.base();
        c.device = DeviceIdentity{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Test Mac"), std::nullopt};
        c.captiveProbe = studio.captiveProbeUrl();
        // The key provider holds its own copy of the key and returns a finished future, so no
        // request has to wait for a key lookup.
        api = std::make_unique<WebAPI>(c, [key = studio.studioKey] { return QtFuture::makeReadyFuture(std::optional<QString>(key)); });
    }

    // Spins an event loop until the coroutine has finished, so a test can read the server's state
    // right after the call.
    PreflightTestUpload::Outcome run() { return QCoro::waitFor(PreflightTestUpload::run(*api, now)); }
    QString folder() const { return PreflightTestUpload::folder(QStringLiteral("mac2-0123456789abcdef"), now); }
    int calls(const QString& method, const QString& pattern) const { return int(studio.received(method, pattern).size()); }
};

TEST_F(PreflightTestUploadTest, PhotoSeenOnTheWebAndCleanedUp)
{
    const PreflightTestUpload::Outcome o = run();
    EXPECT_TRUE(o.passed);
    EXPECT_EQ(o.item.level, Level::ok);
    EXPECT_TRUE(o.item.detail.startsWith(QStringLiteral("ขึ้นเว็บแล้ว · "))) << qPrintable(o.item.detail);
    EXPECT_TRUE(o.item.detail.endsWith(QStringLiteral(" ms")));
    EXPECT_EQ(o.item.title, QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ"));

    // The photo and its thumbnail were sent under the whole-second name, with the fractional time.
    const QList<FakeHttpRequest> puts = studio.received("PUT", "events/*/upload/**");
    ASSERT_EQ(puts.size(), 2);
    EXPECT_TRUE(puts[0].rawPath.endsWith("/preflight-1772618767.jpg"));
    EXPECT_TRUE(puts[1].rawPath.endsWith("/thumbs/preflight-1772618767.jpg"));
    // 1772618767250 ms divided by 1000 gives 1772618767.25, while the file names keep only
    // 1772618767.
    EXPECT_DOUBLE_EQ(puts[0].headers.value("x-vorbel-mtime").toDouble(), 1772618767.25);
    // Nothing is left behind: the event is gone and its name released.
    EXPECT_TRUE(studio.events.isEmpty());
    EXPECT_EQ(calls("DELETE", "events/*"), 1);
    const QList<FakeHttpRequest> released = studio.received("POST", "release");
    ASSERT_EQ(released.size(), 1);
    EXPECT_TRUE(released[0].body.contains(folder().toUtf8()));
    // The prefix ends in the last eight characters of the device id: 0123456789abcdef gives
    // 89abcdef.
    EXPECT_TRUE(folder().startsWith(QStringLiteral("vorbel-preflight-89abcdef-")));
}

TEST_F(PreflightTestUploadTest, NeverTouchesAnotherEvent)
{
    // The plain test name and this run's own name are both taken by events the test did not make.
    studio.addEvent(QStringLiteral("vorbel-preflight"));
    // Device id and clock are fixed, so the name clash can be set up before the run.
    FakeStudio::Event& other = studio.addEvent(folder());
    other.photos.insert("keep.jpg", {});
    const PreflightTestUpload::Outcome o = run();
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.item.level, Level::bad);
    EXPECT_EQ(studio.events.size(), 2);
    EXPECT_EQ(calls("PUT", "**"), 0);
    EXPECT_EQ(calls("DELETE", "**"), 0);
    EXPECT_EQ(calls("POST", "release"), 0);
}

// A refused creation still counts as passed because existing jobs can go on uploading; the level
// and the advice carry the warning about new jobs. No event was made, so no upload or cleanup
// request may follow.
TEST_F(PreflightTestUploadTest, RefusedCreationPassesWithAWarning)
{
    struct Case {
        const char* name;
        std::function<void(FakeStudio&)> setUp;
        QString detail;
        QString fix;
    };
    const std::vector<Case> cases = {
        {"job quota",
         [](FakeStudio& s) { s.script("POST", "events", FakeStudio::error(403, "quota_jobs", {{"max", 3}})); },
         QStringLiteral("งานเต็มโควตา — งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR"),
         QStringLiteral("ลบงานเก่าในหน้า โปรเจ็ค & แกลเลอรี หรือติดต่อแอดมิน")},
        {"closing studio", [](FakeStudio& s) { s.studio["status"] = "closing"; },
         QStringLiteral("สตูดิโอกำลังปิด — งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR"), QStringLiteral("ติดต่อแอดมิน ถ้าต้องถ่ายงานใหม่")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio.requests.clear();
        c.setUp(studio);
        const PreflightTestUpload::Outcome o = run();
        EXPECT_TRUE(o.passed);
        EXPECT_EQ(o.item.level, Level::warn);
        EXPECT_EQ(o.item.detail, c.detail);
        EXPECT_EQ(o.item.fix, c.fix);
        EXPECT_EQ(calls("PUT", "**"), 0);
        EXPECT_EQ(calls("DELETE", "**"), 0);
        EXPECT_EQ(calls("POST", "release"), 0);
        // The closing case edits the studio record itself, so the default record is put back after
        // each round.
        studio.studio = FakeStudio::defaultStudio();
    }
}

// Each case spoils one step: create, full photo, thumbnail or listing. A failure after creation
// must still lead to exactly one DELETE and one release, while a failed creation leaves nothing to
// remove. The portal case answers 200 with HTML, so the status alone must not count as success.
TEST_F(PreflightTestUploadTest, FailedStepsAreReportedAndCleanedUp)
{
    struct Case {
        const char* name;
        QString method, pattern;
        FakeHttpReply reply;
        QString detailStart;
        QString fix;
        bool cleaned; // an event was made and removed
    };
    const QString retry = QStringLiteral("ลองใหม่อีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน");
    const std::vector<Case> cases = {
        {"create", "POST", "events", FakeStudio::error(500, "server_error"), QStringLiteral("สร้างงานทดสอบไม่สำเร็จ — "), retry, false},
        {"full photo", "PUT", "events/*/upload/*", FakeStudio::error(500, "server_error"), QStringLiteral("ส่งรูปเต็มไม่สำเร็จ — "),
         retry, true},
        {"thumbnail", "PUT", "events/*/upload/thumbs/*", FakeStudio::error(500, "server_error"),
         QStringLiteral("ส่งรูปย่อไม่สำเร็จ — "), retry, true},
        {"listing behind a captive portal", "GET", "events/*/photos", FakeHttpReply::text(200, "<html>login</html>"),
         QStringLiteral("ตรวจรูปบนเว็บไม่สำเร็จ — "), QStringLiteral("เปิดเบราว์เซอร์ ล็อกอิน Wi‑Fi แล้วกด ตรวจอีกครั้ง"), true},
        {"photo missing from the list", "GET", "events/*/photos",
         FakeHttpReply::json(200, QJsonObject{{"photos", QJsonArray{}}}), QStringLiteral("ส่งแล้วแต่ไม่เห็นบนเว็บ"),
         QStringLiteral("กด ตรวจอีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A script left from the previous case could fail an earlier step and hide the one under
        // test.
        studio.clearScripts();
        studio.requests.clear();
        studio.script(c.method, c.pattern, c.reply);
        const PreflightTestUpload::Outcome o = run();
        EXPECT_FALSE(o.passed);
        EXPECT_EQ(o.item.level, Level::bad);
        EXPECT_TRUE(o.item.detail.startsWith(c.detailStart)) << qPrintable(o.item.detail);
        EXPECT_EQ(o.item.fix, c.fix);
        EXPECT_EQ(calls("DELETE", "events/*"), c.cleaned ? 1 : 0);
        EXPECT_EQ(calls("POST", "release"), c.cleaned ? 1 : 0);
        EXPECT_TRUE(studio.events.isEmpty());
        studio.trash.clear();
    }
}

// Two calls must give identical bytes, and two opposite corners show the gradient: red and green
// differ between them while blue stays at 153.
TEST(PreflightTinyJPEG, SameGradientEveryTime)
{
    const QByteArray a = PreflightTestUpload::tinyJPEG();
    EXPECT_EQ(a, PreflightTestUpload::tinyJPEG());
    const QImage image = QImage::fromData(a, "JPEG");
    ASSERT_EQ(image.size(), QSize(64, 48));
    // JPEG is lossy, so each channel may be off by up to 12: for an expected 153, values from 141
    // to 165 pass.
    const auto near = [](QRgb c, int r, int g, int b) {
        return std::abs(qRed(c) - r) <= 12 && std::abs(qGreen(c) - g) <= 12 && std::abs(qBlue(c) - b) <= 12;
    };
    // QImage counts rows from the top, so y = 47 is the last of the 48 rows.
    EXPECT_TRUE(near(image.pixel(0, 47), 0, 0, 153));     // bottom-left
    EXPECT_TRUE(near(image.pixel(63, 0), 251, 250, 153)); // top-right
}

} // namespace
