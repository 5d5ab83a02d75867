#pragma once

#include "cameras/FTPCameraRow.h"
#include "cameras/FTPPageSnapshot.h"
#include "platform/Tint.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The FTP page's composed texts, worked out from one snapshot so that the
// views only place them.
namespace FTPPageTexts {

// "HH:mm:ss", 24-hour, local time.
QString hhmmss(const QDateTime& time);
// Seconds per photo: "—" when unknown, one decimal below 10, none from 10 on.
QString secondsText(const std::optional<double>& seconds);

// One notice strip above the stage card.
struct Notice {
    enum class Kind { directSendOff, login, portBusy, port21, error, password };
    Kind kind;
    QString symbol;
    QString title;
    QString detail;
    bool operator==(const Notice&) const = default;
};
QList<Notice> notices(const FTPPageSnapshot& s);

// The four values typed into the camera, as the compact row shows them
// (the password always as eight bullets).
QStringList cameraValues(const FTPPageSnapshot& s);
QString cameraValuesTip(const FTPPageSnapshot& s);
// The hints under the address, port and password tiles.
QString addressHint(const FTPPageSnapshot& s);
QString portHint(const FTPPageSnapshot& s);
QString passwordHint(const FTPPageSnapshot& s);
// The port row's extra text in the values list ("หรือ 02121"); empty when none.
QString otherPortsText(const FTPPageSnapshot& s);

// The facts of the idle block, joined with " · ".
QString idleFacts(const FTPPageSnapshot& s);

// A line of text and its colour; the self-test line also gives its leading
// symbol (none: empty) and the lines it may take (0: no limit).
struct Line {
    QString text;
    Tint color = Tint::secondary;
    QString symbol = {};
    int lines = 0;
    bool operator==(const Line&) const = default;
};
Line testLine(const FTPPageSnapshot& s, const QString& idle);
// The test result of the phone panel; empty text while none is shown.
Line testResult(const FTPPageSnapshot& s);
// "เช็คล่าสุด 14:20 จาก 192.168.1.33 — ผ่าน"; `from` adds the sender.
QString lastCheck(const FTPPageSnapshot& s, bool from);

// The live column's status pill.
Line livePill(const FTPPageSnapshot& s);
// The note under the photo count; none when nothing is received or waiting,
// nor on the inbox route before its inbox is counted. `more` is a second
// fact, on a line of its own under the first (empty when none).
struct Note {
    QString symbol;
    QString text;
    Tint color = Tint::green;
    QString more = {};
    bool operator==(const Note&) const = default;
};
std::optional<Note> receivedNote(const FTPPageSnapshot& s);

// The texts of the inbox route and its settings. A build that carries the
// plug-in sends the photos through Lightroom; one without leaves them in the
// inbox for the photographer's own editing program to export into the job
// folder, and names no program.
struct InboxRoute {
    QString title;       // the route's choice in the advanced panel
    QString detail;
    QString directDetail; // the direct route's choice beside it
    QString inboxDetail; // under the inbox folder
    QString warnTitle;   // the orange row under it
    QString warnDetail;
    bool operator==(const InboxRoute&) const = default;
};
InboxRoute inboxRoute(bool pluginCarried);
// "รอ Lightroom หยิบ 3 รูป", or the same of the photographer's program.
QString inboxWaiting(bool pluginCarried, qint64 photos);
// Photos an earlier inbox route left in the inbox, in a build without the
// plug-in on the direct route: nothing sends them, so they need the
// photographer (a build that carries the plug-in leaves them to Lightroom's
// Auto Import); 0 otherwise, and while the inbox is not counted yet.
qint64 stuckInInbox(const FTPPageSnapshot& s);
// The orange row under the inbox folder while `photos` are stuck there: its
// title and detail.
std::pair<QString, QString> stuckWarning(qint64 photos);

// The weak-signal advice about `cams` (none: the whole receiver). A listed
// camera is worded by its own signal, never by another camera's.
QString advice(const QList<FTPCameraRow>& cams, CameraSignal overall);
bool weakWording(const QList<FTPCameraRow>& cams, CameraSignal overall);
QString whyTitle(const QList<FTPCameraRow>& cams, CameraSignal overall);
QStringList whyLines(const QList<FTPCameraRow>& cams, const FTPStats& stats);

// The newest event worth a line in the activity row: a disconnect gives way
// to a failed login just before it.
std::optional<FTPEvent> headline(const FTPPageSnapshot& s);
// The activity row's subtitle and whether it is orange.
Line activityText(const FTPPageSnapshot& s);
// The advanced row's subtitle: the route and " · รหัสผ่าน".
QString advancedText(const FTPPageSnapshot& s);
// The phone row's subtitle and colour.
Line phoneText(const FTPPageSnapshot& s);

// The tooltip of a camera row and of the camera list's fold.
QString cameraTip(const FTPCameraRow& row);
QString hiddenCamerasTip(const QList<FTPCameraRow>& hidden);
// The explanation under the nickname field.
QString nicknameNote(const FTPCameraRow& row);

} // namespace FTPPageTexts
