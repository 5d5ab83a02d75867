#include "cameras/FTPSideStatus.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"

#include <algorithm>

namespace FTPSideStatus {

Line of(const FTPServerView& ftp, const QDateTime& now, const FTPCameraBook& book)
{
    if (ftp.enabled && ftp.portState == FTPPortState::busy)
        return {Tint::orange, QStringLiteral("เปิดพอร์ตไม่ได้")};
    const bool problem = !ftp.lastError.isEmpty();
    const FTPStats& stats = ftp.stats;
    switch (FTPPageAdapter::stage(ftp, now)) {
    case FTPPageSnapshot::Stage::opening:
        return {Tint::accent, QStringLiteral("กำลังเปิด…")};
    case FTPPageSnapshot::Stage::waiting:
        if (FTPPageAdapter::loginProblem(ftp.events, now))
            return {Tint::orange, QStringLiteral("ล็อกอินไม่ผ่าน")};
        if (FTPPageAdapter::port21Missing(ftp.enabled, ftp.listeningPorts, stats.connectedFrom.has_value()))
            return {Tint::orange, QStringLiteral("พอร์ต 21 ใช้ไม่ได้")};
        return {problem ? Tint::orange : Tint::accent, QStringLiteral("รอกล้อง")};
    case FTPPageSnapshot::Stage::live: {
        const int active = activeCameras(ftp, now, book);
        if (active > 1)
            return {problem ? Tint::orange : Tint::green, multiText(active, stats.receivedToday)};
        const bool connected = FTPPageAdapter::cameraConnected(stats, now);
        const Tint color = problem || !connected ? Tint::orange : Tint::green;
        return {color, (connected ? QStringLiteral("กล้องต่ออยู่") : QStringLiteral("กล้องเงียบ"))
                           + QStringLiteral(" · ") + QString::number(stats.receivedToday) + QStringLiteral(" รูป")};
    }
    case FTPPageSnapshot::Stage::off:
        break;
    }
    return {Tint::gray, QStringLiteral("ปิดอยู่")};
}

int activeCameras(const FTPServerView& ftp, const QDateTime& now, const FTPCameraBook& book)
{
    return activeCameras(book.rows(ftp.cameras, now));
}

int activeCameras(const QList<FTPCameraRow>& rows)
{
    return int(std::count_if(rows.begin(), rows.end(), [](const FTPCameraRow& r) { return r.live; }));
}

QString multiText(int cameras, qint64 photos)
{
    return QStringLiteral("กล้องต่ออยู่ ") + QString::number(cameras) + QStringLiteral(" ตัว · ")
        + QString::number(photos) + QStringLiteral(" รูป");
}

FooterParts footerParts(const QString& text)
{
    if (text.startsWith(QStringLiteral("กล้อง")))
        return {text, QString()};
    return {QStringLiteral("รับรูป FTP"), QStringLiteral("· ") + text};
}

QString dotTip(const QString& text)
{
    return QStringLiteral("โหมด FTP: ") + text;
}

} // namespace FTPSideStatus
