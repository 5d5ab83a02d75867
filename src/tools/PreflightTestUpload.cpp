/*
 * Tests the whole upload path with one round trip to the web. run() creates an event named by
 * folder() and hands its code to sendAndCheck(), which uploads one small JPEG as full picture and
 * as thumbnail, then looks for its name in the event's photo list. Afterwards run() deletes the
 * event and releases the name, whatever the upload gave. A server error at any step before the
 * clean-up becomes an Outcome with a Thai row, and a full quota or a closing studio still passes,
 * with a warning. The WebAPI is held by reference, so it must outlive the task.
 */
#include "tools/PreflightTestUpload.h"

#include "web/JobDate.h"
#include "web/WebAPI.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QColor>
#include <QImage>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace PreflightTestUpload {

namespace {

const QString title = QStringLiteral("ส่งรูปทดสอบขึ้นเว็บ");

// `step` is put straight before the words for "failed", so it has to be a bare verb phrase. A
// captive portal gets the advice to log in to the Wi‑Fi, every other code the advice to retry and
// then send a report.
Outcome failedStep(const QString& step, const ApiError& error)
{
    const QString fix = error.code == ApiCode::captive
        ? QStringLiteral("เปิดเบราว์เซอร์ ล็อกอิน Wi‑Fi แล้วกด ตรวจอีกครั้ง")
        : QStringLiteral("ลองใหม่อีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน");
    return {false, {PreflightItem::ID::testUpload, title, step + QStringLiteral("ไม่สำเร็จ — ") + error.thai(),
                    PreflightLevel::bad, fix}};
}

// The studio takes no new event: existing jobs still upload, so the key
// counts as ready; the row warns that new jobs get no QR.
Outcome refused(const QString& why, const QString& fix)
{
    return {true, {PreflightItem::ID::testUpload, title,
                    why + QStringLiteral(" — งานเดิมยังส่งได้ แต่งานใหม่จะไม่ได้ QR"), PreflightLevel::warn, fix}};
}

// `code` and `now` are taken by value: they live in the coroutine's frame and stay valid across
// each co_await.
QCoro::Task<Outcome> sendAndCheck(WebAPI& api, QString code, QDateTime now)
{
    // Whole seconds for the name, fractions for the time: 1700000000500 ms gives
    // "preflight-1700000000.jpg" here and an mtime of 1700000000.5 below.
    const QString file = QStringLiteral("preflight-") + QString::number(now.toMSecsSinceEpoch() / 1000) + QStringLiteral(".jpg");
    const QByteArray photo = tinyJPEG();
    // Base64 of the 16 raw digest bytes, 24 characters, not the usual 32 hex digits.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(photo, QCryptographicHash::Md5).toBase64());
    const double mtime = now.toMSecsSinceEpoch() / 1000.0;
    // Read again only after the listing, so the shown time covers both uploads and the list
    // request but not the creation of the event.
    QElapsedTimer started;
    started.start();

    // Futures are made before they are awaited: temporaries inside an awaited
    // expression are not safe with this compiler's coroutines.
    QFuture<ApiResult<qint64>> sending = api.upload(code, file, photo, md5, mtime, false);
    const ApiResult<qint64> full = co_await sending;
    if (!full.ok())
        co_return failedStep(QStringLiteral("ส่งรูปเต็ม"), full.error());
    // Same name, bytes and checksum as before; only the last argument tells the thumbnail from the
    // full picture.
    sending = api.upload(code, file, photo, md5, mtime, true);
    const ApiResult<qint64> thumb = co_await sending;
    if (!thumb.ok())
        co_return failedStep(QStringLiteral("ส่งรูปย่อ"), thumb.error());
    QFuture<ApiResult<QList<WebPhoto>>> listing = api.photos(code);
    const ApiResult<QList<WebPhoto>> listed = co_await listing;
    if (!listed.ok())
        co_return failedStep(QStringLiteral("ตรวจรูปบนเว็บ"), listed.error());
    const QList<WebPhoto>& photos = listed.value();
    // Accepted uploads are not enough: the name must also come back in the list. An empty list
    // fails here too.
    if (std::none_of(photos.begin(), photos.end(), [&](const WebPhoto& p) { return p.name == file; }))
        co_return Outcome{false, {PreflightItem::ID::testUpload, title, QStringLiteral("ส่งแล้วแต่ไม่เห็นบนเว็บ"),
                                  PreflightLevel::bad, QStringLiteral("กด ตรวจอีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน")}};
    co_return Outcome{true, {PreflightItem::ID::testUpload, title,
                             QStringLiteral("ขึ้นเว็บแล้ว · ") + QString::number(started.elapsed()) + QStringLiteral(" ms"),
                             PreflightLevel::ok, QString()}};
}

} // namespace

// The id "AB12-cd34-EF56" at 1700000000500 ms becomes "ab12cd34ef56", of which the last eight
// characters stay: "vorbel-preflight-cd34ef56-1700000000". A shorter id is used whole.
QString folder(const QString& deviceId, const QDateTime& now)
{
    QString tag;
    for (const QChar c : deviceId) {
        // isLetterOrNumber() also accepts letters such as Thai ones; the second test keeps the
        // name ASCII.
        if (c.isLetterOrNumber() && c.unicode() < 128)
            tag += c.toLower();
    }
    return folderPrefix + QLatin1Char('-') + tag.right(8) + QLatin1Char('-') + QString::number(now.toMSecsSinceEpoch() / 1000);
}

QCoro::Task<Outcome> run(WebAPI& api, QDateTime now)
{
    const QString name = folder(api.config().device.id, now);
    const QString date = JobDate::string(now);
    QFuture<ApiResult<CreatedEvent>> creating = api.createEventDetailed(name, date);
    const ApiResult<CreatedEvent> created = co_await creating;
    if (!created.ok()) {
        const ApiError& e = created.error();
        if (e.code == ApiCode::quota_jobs)
            co_return refused(QStringLiteral("งานเต็มโควตา"), QStringLiteral("ลบงานเก่าในหน้า โปรเจ็ค & แกลเลอรี หรือติดต่อแอดมิน"));
        if (e.code == ApiCode::studio_closing)
            co_return refused(QStringLiteral("สตูดิโอกำลังปิด"), QStringLiteral("ติดต่อแอดมิน ถ้าต้องถ่ายงานใหม่"));
        co_return failedStep(QStringLiteral("สร้างงานทดสอบ"), e);
    }
    if (created.value().existing) {
        // Someone else's event of that name: never upload to it or remove it.
        co_return Outcome{false, {PreflightItem::ID::testUpload, title,
                                  QStringLiteral("สร้างงานทดสอบไม่สำเร็จ — มีงานชื่อ ") + name + QStringLiteral(" อยู่แล้ว"),
                                  PreflightLevel::bad, QStringLiteral("กด ตรวจอีกครั้ง ถ้ายังไม่ได้ กด ส่งรายงานให้แอดมิน")}};
    }
    const QString code = created.value().meta.code;
    QCoro::Task<Outcome> trying = sendAndCheck(api, code, now);
    // The outcome is kept until the clean-up is over, so a failed upload also reaches the
    // deletion. The event goes by its code first, then its name is released.
    const Outcome outcome = co_await std::move(trying);
    // Clean-up removes only the event this test made; its results change nothing.
    QFuture<ApiResult<void>> deleting = api.deleteEvent(code, true);
    co_await deleting;
    QFuture<ApiResult<bool>> releasing = api.release(name);
    co_await releasing;
    co_return outcome;
}

// An empty array means that the image could not be allocated or encoded.
QByteArray tinyJPEG()
{
    QImage image(64, 48, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < 48; ++y) {
        // The drawing's origin is the bottom-left corner.
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(47 - y));
        for (int x = 0; x < 64; ++x)
            row[x] = QColor::fromRgbF(x / 64.0f, y / 48.0f, 0.6f).rgb();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 60))
        return {};
    return bytes;
}

} // namespace PreflightTestUpload
