#pragma once

#include "cameras/FTPCameraRow.h"
#include "cameras/FTPPageInputs.h"
#include "cameras/FTPPageSnapshot.h"
#include "platform/Tint.h"

#include <QDateTime>
#include <QList>
#include <QString>

class FTPCameraBook;

// The sidebar's dot and one-line summary of the receiving server.
namespace FTPSideStatus {

struct Line {
    Tint color = Tint::gray;
    QString text;
    bool operator==(const Line&) const = default;
};

Line of(const FTPServerView& ftp, const QDateTime& now, const FTPCameraBook& book);
// The same line read from the FTP page's snapshot (the page pictures draw
// the sidebar from it). The page shows the server's port error only while
// the ports are busy, so that is the only port error it counts.
Line of(const FTPPageSnapshot& page);
// How many of the day's cameras have a session open.
int activeCameras(const FTPServerView& ftp, const QDateTime& now, const FTPCameraBook& book);
int activeCameras(const QList<FTPCameraRow>& rows);
// "กล้องต่ออยู่ N ตัว · M รูป"
QString multiText(int cameras, qint64 photos);
// The sidebar footer's line in its two parts: a camera state reads as it is
// (the title alone); any other state is labelled as the FTP receiver's, the
// bold title "รับรูป FTP" and the rest in grey ("· ปิดอยู่").
struct FooterParts {
    QString title;
    QString rest;
    bool operator==(const FooterParts&) const = default;
};
FooterParts footerParts(const QString& text);
// The tooltip of the FTP tab's dot.
QString dotTip(const QString& text);

} // namespace FTPSideStatus
