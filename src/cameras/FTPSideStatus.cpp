/*
 * Reduces the receiving server's state to one coloured line of Thai text. Both overloads of of()
 * fill the same Facts, one from the server view and the other from a page snapshot, and lineOf()
 * alone picks colour and words, so the two sources agree whenever their facts do. footerParts()
 * works on the finished text by how it begins, so the wording in lineOf() and multiText() also
 * decides how the footer is split.
 */
#include "cameras/FTPSideStatus.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"

#include <algorithm>

namespace {

using Stage = FTPPageSnapshot::Stage;

// What the line is decided from, read from the server or from the page.
struct Facts {
    Stage stage = Stage::off;
    bool portBusy = false;      // on, and the FTP ports cannot be opened
    bool problem = false;       // the server reports an error
    bool loginProblem = false;  // a recent failed login
    bool port21Missing = false;
    int liveCameras = 0;        // cameras with a session open (live stage only)
    bool connected = false;     // the camera is connected (live stage only)
    qint64 receivedToday = 0;
};

FTPSideStatus::Line lineOf(const Facts& f)
{
    using FTPSideStatus::Line;
    // Tested before the stage, so busy ports win whatever stage was worked out.
    if (f.portBusy)
        return {Tint::orange, QStringLiteral("เปิดพอร์ตไม่ได้")};
    switch (f.stage) {
    case Stage::opening:
        return {Tint::accent, QStringLiteral("กำลังเปิด…")};
    case Stage::waiting:
        // While waiting, a failed login hides the port 21 notice, and either one hides the plain
        // waiting text; a general problem only turns that text orange.
        if (f.loginProblem)
            return {Tint::orange, QStringLiteral("ล็อกอินไม่ผ่าน")};
        if (f.port21Missing)
            return {Tint::orange, QStringLiteral("พอร์ต 21 ใช้ไม่ได้")};
        return {f.problem ? Tint::orange : Tint::accent, QStringLiteral("รอกล้อง")};
    case Stage::live: {
        // From two cameras up, f.connected is not consulted. A count of 0 or 1 falls through to
        // the single-camera line.
        if (f.liveCameras > 1)
            return {f.problem ? Tint::orange : Tint::green, FTPSideStatus::multiText(f.liveCameras, f.receivedToday)};
        // With 12 photos and no problem, a connected camera gives green "กล้องต่ออยู่ · 12 รูป",
        // and a silent one gives orange "กล้องเงียบ · 12 รูป".
        const Tint color = f.problem || !f.connected ? Tint::orange : Tint::green;
        return {color, (f.connected ? QStringLiteral("กล้องต่ออยู่") : QStringLiteral("กล้องเงียบ"))
                           + QStringLiteral(" · ") + QString::number(f.receivedToday) + QStringLiteral(" รูป")};
    }
    case Stage::off:
        break;
    }
    return {Tint::gray, QStringLiteral("ปิดอยู่")};
}

} // namespace

namespace FTPSideStatus {

Line of(const FTPServerView& ftp, const QDateTime& now, const FTPCameraBook& book)
{
    Facts f;
    f.stage = FTPPageAdapter::stage(ftp, now);
    f.portBusy = ftp.enabled && ftp.portState == FTPPortState::busy;
    f.problem = !ftp.lastError.isEmpty();
    f.loginProblem = FTPPageAdapter::loginProblem(ftp.events, now).has_value();
    f.port21Missing = FTPPageAdapter::port21Missing(ftp.enabled, ftp.listeningPorts, ftp.stats.connectedFrom.has_value());
    // lineOf() reads these two only in the live stage, so the camera book is not asked otherwise.
    if (f.stage == Stage::live) {
        f.liveCameras = activeCameras(ftp, now, book);
        f.connected = FTPPageAdapter::cameraConnected(ftp.stats, now);
    }
    f.receivedToday = ftp.stats.receivedToday;
    return lineOf(f);
}

Line of(const FTPPageSnapshot& page)
{
    Facts f;
    f.stage = page.stage;
    f.portBusy = page.portBusy;
    f.problem = page.portBusy || !page.errorText.isEmpty();
    f.loginProblem = page.loginProblem.has_value();
    f.port21Missing = page.port21Missing();
    f.liveCameras = page.liveCameraCount();
    f.connected = page.connected();
    f.receivedToday = page.stats.receivedToday;
    return lineOf(f);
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
    // Only the start of the text counts. "รอกล้อง" contains the word but does not begin with it,
    // so it becomes "รับรูป FTP" and "· รอกล้อง".
    if (text.startsWith(QStringLiteral("กล้อง")))
        return {text, QString()};
    return {QStringLiteral("รับรูป FTP"), QStringLiteral("· ") + text};
}

QString dotTip(const QString& text)
{
    return QStringLiteral("โหมด FTP: ") + text;
}

} // namespace FTPSideStatus
