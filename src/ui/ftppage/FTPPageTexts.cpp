/*
 * Chooses the wording, tint and symbol for the FTP page from a snapshot, with no state of its own
 * and no widgets. Each function tests its cases in order of importance and returns at the first
 * that fits, so the order of the tests is part of the behaviour; notices() is the exception and
 * collects several. Small helpers such as stuckInInbox(), inboxWaiting() and weakWording() hold
 * decisions that several texts share, so that those texts agree. Missing values give a dash, an
 * empty string or no result, depending on the function.
 */
#include "ui/ftppage/FTPPageTexts.h"

#include "cameras/FTPEventLine.h"
#include "cameras/StandInWords.h"
#include "core/Fmt.h"
#include "core/ThaiTime.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace FTPPageTexts {

namespace {

const QString kDot = QStringLiteral(" · ");

// Eight bullets whatever the password is, so the row of bullets tells nothing about its length.
QString bullets()
{
    return QString(8, QChar(0x2022));
}

} // namespace

// The C locale keeps the digits and the format the same whatever language the system uses; the
// time is converted to the local zone first.
QString hhmmss(const QDateTime& time)
{
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("HH:mm:ss"));
}

// One decimal below 10, none from there on: 3.14 gives "3.1" and 12.6 gives "13". The test uses
// the unrounded value, so 9.97 gives "10.0".
QString secondsText(const std::optional<double>& seconds)
{
    if (!seconds)
        return QStringLiteral("—");
    return QString::asprintf(*seconds < 10 ? "%.1f" : "%.0f", *seconds);
}

// Collects the warnings in the order they are listed, top to bottom. At most one notice of each
// kind is added, which the page relies on, as it has a single strip per kind.
QList<Notice> notices(const FTPPageSnapshot& s)
{
    using Stage = FTPPageSnapshot::Stage;
    QList<Notice> list;
    const QString warn = QStringLiteral("exclamationmark.triangle.fill");
    if (s.directSendOff)
        list.append({Notice::Kind::directSendOff, QStringLiteral("pause.fill"),
                     QStringLiteral("ส่งอัตโนมัติปิดอยู่ — รูปจะไม่ขึ้นคลาวด์"),
                     QStringLiteral("รูปจากกล้องรออยู่ใน Vorbel_OUT · เปิดแล้วส่งขึ้นให้เองทั้งหมด")});
    // A refused password is the keyring's doing while a stand-in serves, and
    // stays so once it is unlocked; a wrong user name is still the camera's.
    if (!s.busyBlock() && s.loginProblem
        && (s.stage == Stage::waiting || (s.stage == Stage::live && !s.cameraKeyByIP.contains(s.loginProblem->ip)))
        && ((!s.passwordStandIn && !s.loginProblem->standIn)
            || FTPEventLine::otherUser(*s.loginProblem, s.username))) {
        // While photos arrive, the problem counts only if its address has no entry in
        // cameraKeyByIP. That is why the detail for the live stage speaks of another camera, while
        // the one for the waiting stage speaks of the camera.
        const FTPEventLine line = FTPEventLine::of(*s.loginProblem, s.username, std::nullopt);
        list.append({Notice::Kind::login, QStringLiteral("person.crop.circle.badge.xmark"), line.title,
                     s.stage == Stage::live
                         ? QStringLiteral("กล้องอีกตัวมาถึงเครื่องนี้แล้ว แต่ล็อกอินไม่ผ่าน — เช็คช่อง 3–4 ในกล้องตัวนั้น")
                         : QStringLiteral("กล้องมาถึงเครื่องนี้แล้ว แต่ล็อกอินไม่ผ่าน — เช็คช่อง 3–4 ในกล้อง")});
    }
    // One chain, so only one port notice can appear: a busy port comes before a missing port 21,
    // and a denied right before a port 21 that is missing for other reasons. busyBlock() silences
    // all three.
    if (!s.busyBlock() && s.portBusy)
        list.append({Notice::Kind::portBusy, warn, QStringLiteral("เปิดพอร์ตรับรูปไม่ได้ — มีโปรแกรมอื่นใช้อยู่"),
                     QStringLiteral("ปิดโปรแกรม FTP ตัวอื่นที่เปิดค้างไว้ · แอพลองเปิดใหม่ให้เอง ไม่ต้องกดอะไร")});
    else if (!s.busyBlock() && s.port21Missing() && s.portDenied)
        list.append({Notice::Kind::port21, warn,
                     QStringLiteral("เครื่องนี้ยังไม่ให้สิทธิ์แอพเปิดพอร์ต 21 — ยังรับได้ที่พอร์ต ") + s.mainPort(),
                     QStringLiteral("ให้สิทธิ์ด้วยการเปิดแอพผ่าน ./run.sh (ใส่รหัส sudo) แล้วแอพจะเปิดพอร์ต 21 "
                                    "เองในครึ่งนาที · หรือแก้ช่อง Port ในกล้องเป็น ")
                         + s.mainPort()});
    else if (!s.busyBlock() && s.port21Missing())
        list.append({Notice::Kind::port21, warn, QStringLiteral("เปิดพอร์ต 21 ไม่ได้ — ยังรับได้ที่พอร์ต ") + s.mainPort(),
                     QStringLiteral("แก้ช่อง Port ในกล้องเป็น ") + s.mainPort()});
    // The error text is held back whenever portBusy is set, even if busyBlock() has kept the port
    // notice above from being added.
    if (!s.portBusy && !s.errorText.isEmpty())
        list.append({Notice::Kind::error, warn, s.errorText, QString()});
    // Said under the password where its tile shows, here otherwise; a
    // stand-in always here too.
    const bool passwordTile = s.stage == Stage::waiting && !s.busyBlock() && !s.idle();
    if (s.passwordStandIn) {
        // Titled as a login the stand-in refuses is.
        const StandInWords& words = StandInWords::of(s.passwordStandInReason);
        list.append({Notice::Kind::password, warn, words.refusal, words.fix});
    } else if (!s.passwordNote.isEmpty() && !passwordTile) {
        list.append({Notice::Kind::password, warn, QStringLiteral("รหัสผ่าน FTP ไม่ได้อยู่ในที่เก็บรหัสผ่านของระบบ"),
                     s.passwordNote});
    }
    return list;
}

// The order is address, port, user name, password. cameraValuesTip() depends on it: it takes the
// first three and so leaves the bullets out.
QStringList cameraValues(const FTPPageSnapshot& s)
{
    return {s.macIP.value_or(QStringLiteral("—")), s.mainPort(), s.username, bullets()};
}

QString cameraValuesTip(const FTPPageSnapshot& s)
{
    return QStringLiteral("ค่าที่กรอกในกล้อง: ") + cameraValues(s).mid(0, 3).join(kDot);
}

QString addressHint(const FTPPageSnapshot& s)
{
    // The "x" is put directly behind the prefix with no dot added between them.
    if (s.subnetPrefix)
        return QStringLiteral("กล้องต้องอยู่วง ") + *s.subnetPrefix + QLatin1Char('x');
    return QStringLiteral("ต่อเครื่องนี้เข้า Wi-Fi วงเดียวกับกล้อง");
}

// Every port gets the word for "or" in front, the first one too: ports A and B read "หรือ A หรือ
// B". That lets the text follow the main port in a sentence; without other ports it is empty.
QString otherPortsText(const FTPPageSnapshot& s)
{
    const QStringList others = s.otherPorts();
    return others.isEmpty() ? QString() : QStringLiteral("หรือ ") + others.join(QStringLiteral(" หรือ "));
}

// No open port is tested first, since naming a port would mean nothing then. After that, other
// ports are offered if there are some, and otherwise the main port is named as the only choice.
QString portHint(const FTPPageSnapshot& s)
{
    if (s.ports.isEmpty())
        return QStringLiteral("ยังเปิดพอร์ตไม่ได้ — รอแอพเปิดให้ก่อน");
    if (!s.otherPorts().isEmpty())
        return otherPortsText(s) + QStringLiteral(" ก็ได้");
    return QStringLiteral("ช่อง Port ในกล้องต้องเป็นเลขนี้");
}

QString passwordHint(const FTPPageSnapshot& s)
{
    if (s.passwordStandIn)
        return StandInWords::of(s.passwordStandInReason).hint;
    if (!s.passwordNote.isEmpty())
        return s.passwordNote;
    return QString::number(s.password.size()) + QStringLiteral(" ตัว · ")
        + (s.showPassword ? QStringLiteral("กดรูปตาเพื่อซ่อน") : QStringLiteral("กดรูปตาเพื่อดู"));
}

QString idleFacts(const FTPPageSnapshot& s)
{
    QStringList facts;
    if (s.multiCamera()) {
        // first() needs a camera in the list, so multiCamera() must not be true for an empty one.
        // `seen` becomes the camera with the latest contact and `got` the one with the latest
        // photo; they may differ.
        const FTPCameraRow* seen = &s.cameras.first();
        const FTPCameraRow* got = &s.cameras.first();
        for (const FTPCameraRow& r : s.cameras) {
            if (r.lastSeen > seen->lastSeen)
                seen = &r;
            // The empty dates only stand in for missing values. The test below looks at the
            // optionals first, so a camera without photos cannot win, and one with a photo
            // replaces one without. On equal times the earlier camera in the list stays.
            const QDateTime a = r.lastReceived.value_or(QDateTime());
            const QDateTime b = got->lastReceived.value_or(QDateTime());
            if (r.lastReceived && (!got->lastReceived || a > b))
                got = &r;
        }
        facts.append(seen->name + (seen->model ? QStringLiteral(" (") + *seen->model + QLatin1Char(')') : QString())
                     + QStringLiteral(" ต่อล่าสุด ") + hhmm(seen->lastSeen));
        if (s.stats.lastReceived) {
            // The time is that of the whole receiver; the camera's name is added only if it is not
            // the camera the first fact already names. If A was seen last but B sent the last
            // photo, this reads the time followed by B's name in brackets.
            QString fact = QStringLiteral("รับรูปล่าสุด ") + hhmm(*s.stats.lastReceived);
            if (got->id != seen->id && got->lastReceived)
                fact += QStringLiteral(" (") + got->name + QLatin1Char(')');
            facts.append(fact);
        }
        if (s.stats.receivedToday >= 1)
            facts.append(QStringLiteral("วันนี้รับแล้ว ") + QString::number(s.stats.receivedToday) + QStringLiteral(" รูป (รวม)"));
        // Counts the cameras apart from the one named in the first fact: with 3 in the list it
        // says 2 more.
        facts.append(QStringLiteral("กล้องอื่นวันนี้อีก ") + QString::number(s.cameras.size() - 1) + QStringLiteral(" ตัว"));
    } else {
        if (s.stats.lastConnectedAt)
            facts.append(QStringLiteral("ต่อล่าสุด ") + hhmm(*s.stats.lastConnectedAt));
        if (s.stats.lastReceived)
            facts.append(QStringLiteral("รับรูปล่าสุด ") + hhmm(*s.stats.lastReceived));
        if (s.stats.receivedToday >= 1)
            facts.append(QStringLiteral("วันนี้รับแล้ว ") + QString::number(s.stats.receivedToday) + QStringLiteral(" รูป"));
    }
    return facts.join(kDot);
}

// A finished result wins even while testRunning is set. A result that starts with "กำลัง" is only
// a progress message and is passed over, so the line falls to the running text or, with no test
// running, to `idle`.
Line testLine(const FTPPageSnapshot& s, const QString& idle)
{
    const QString& r = s.testResult;
    if (!r.isEmpty() && !r.startsWith(QStringLiteral("กำลัง"))) {
        if (r.startsWith(QStringLiteral("สำเร็จ")))
            return {QStringLiteral("ส่งรูปทดสอบผ่าน — เครื่องนี้รับไฟล์ได้ · ต่อไปลองถ่ายจากกล้องจริง"), Tint::green,
                    QStringLiteral("checkmark.circle.fill"), 2};
        return {QStringLiteral("ผลทดสอบ: ") + r, Tint::orange, {}, 2};
    }
    if (s.testRunning)
        return {QStringLiteral("กำลังส่งรูปทดสอบ…"), Tint::secondary, {}, 3};
    return {idle, Tint::secondary, {}, 3};
}

// Stricter than testLine() about a running test: an earlier result is dropped as soon as
// testRunning is set, and the returned line is empty.
Line testResult(const FTPPageSnapshot& s)
{
    if (s.testResult.isEmpty() || s.testRunning)
        return {};
    if (s.testResult.startsWith(QStringLiteral("สำเร็จ")))
        return {QStringLiteral("ผลทดสอบ: ผ่าน"), Tint::green};
    return {QStringLiteral("ผลทดสอบ: ") + s.testResult, Tint::orange};
}

// The sender is added only if the caller asks for it with `from` and it is known; the closing word
// for "passed" is there in both cases.
QString lastCheck(const FTPPageSnapshot& s, bool from)
{
    if (!s.lastCheckAt)
        return QString();
    QString text = QStringLiteral("เช็คล่าสุด ") + hhmm(*s.lastCheckAt);
    if (from && !s.lastCheckFrom.isEmpty())
        text += QStringLiteral(" จาก ") + s.lastCheckFrom;
    return text + QStringLiteral(" — ผ่าน");
}

Line livePill(const FTPPageSnapshot& s)
{
    const QString on = QStringLiteral("กล้องเชื่อมต่ออยู่");
    const Line quiet{QStringLiteral("กล้องเงียบ · ไม่ได้ต่ออยู่ตอนนี้"), Tint::orange};
    if (!s.multiCamera())
        return s.connected() ? Line{on, Tint::green} : quiet;
    // With several cameras the number is shown from two up. One live camera, or connected()
    // without one counted, gives the plain text, and a camera that is merely recent still gets a
    // green pill. With a single camera `recent` is not looked at.
    const int live = s.liveCameraCount();
    if (live >= 2)
        return {on + QLatin1Char(' ') + QString::number(live) + QStringLiteral(" ตัว"), Tint::green};
    if (live == 1 || s.connected())
        return {on, Tint::green};
    for (const FTPCameraRow& r : s.cameras) {
        if (r.recent)
            return {QStringLiteral("กล้องเพิ่งส่งรูปมา"), Tint::green};
    }
    return quiet;
}

// Says what became of the received photos, the most pressing thing first: stuck, waiting or being
// resized, left over, all done. On the direct route with 3 photos in the inbox, 2 pending and no
// plug-in, it warns of 3 stuck and names the 2 being resized as a second text; with the plug-in it
// shows only the 2 being resized.
std::optional<Note> receivedNote(const FTPPageSnapshot& s)
{
    const bool direct = s.route == FTPRoute::direct;
    const std::optional<qint64> inbox = s.stats.inInbox(s.route);
    // The inbox route's note is its inbox's count: nothing until it is in.
    if (!direct && !inbox)
        return std::nullopt;
    // On the direct route nothing resizes what an earlier inbox route left
    // in the inbox: those photos still wait there.
    const qint64 left = direct ? inbox.value_or(0) : 0;
    // `left` is 0 on the inbox route, so there this depends on the photos of today and the pending
    // ones alone. On the direct route photos left in the inbox keep the note up even on a day
    // without new ones.
    if (s.stats.receivedToday <= 0 && s.stats.pending <= 0 && left <= 0)
        return std::nullopt;
    const QString resizing = QStringLiteral("กำลังย่อรูป ") + QString::number(s.stats.pending) + QStringLiteral(" รูป");
    // Photos that need the photographer stay named while others are resized.
    if (const qint64 stuck = stuckInInbox(s); stuck > 0)
        return Note{QStringLiteral("exclamationmark.triangle"),
                    QStringLiteral("ค้างในโฟลเดอร์รับรูป ") + QString::number(stuck) + QStringLiteral(" รูป"), Tint::orange,
                    s.stats.pending > 0 ? resizing : QString()};
    // On the inbox route `pending` only decides that the note appears; the number shown is the
    // inbox's. The value exists there, because that route has returned above without one.
    if (s.stats.pending > 0)
        return Note{QStringLiteral("clock"), direct ? resizing : inboxWaiting(s.pluginCarried, *inbox), Tint::orange};
    // Reached only on the direct route with the plug-in: without it, the same photos would have
    // been reported as stuck above.
    if (left > 0)
        return Note{QStringLiteral("clock"), inboxWaiting(s.pluginCarried, left), Tint::orange};
    if (direct)
        return Note{QStringLiteral("checkmark"), QStringLiteral("ย่อรูปครบแล้ว"), Tint::green};
    return Note{QStringLiteral("checkmark"),
                s.pluginCarried ? QStringLiteral("Lightroom หยิบครบ") : QStringLiteral("โปรแกรมแต่งรูปหยิบครบ"), Tint::green};
}

QString inboxWaiting(bool pluginCarried, qint64 photos)
{
    return (pluginCarried ? QStringLiteral("รอ Lightroom หยิบ ") : QStringLiteral("รอโปรแกรมแต่งรูป export "))
        + QString::number(photos) + QStringLiteral(" รูป");
}

// Photos count as stuck only on the direct route without the plug-in, where neither the upload nor
// Lightroom takes them out of the inbox. An unknown count gives 0, so no warning is raised on a
// guess.
qint64 stuckInInbox(const FTPPageSnapshot& s)
{
    return !s.pluginCarried && s.route == FTPRoute::direct ? s.stats.inInbox(s.route).value_or(0) : 0;
}

std::pair<QString, QString> stuckWarning(qint64 photos)
{
    return {QStringLiteral("ค้างในโฟลเดอร์นี้ ") + QString::number(photos) + QStringLiteral(" รูป · ทางส่งขึ้นคลาวด์เลยไม่ส่ง"),
            QStringLiteral("export ลงโฟลเดอร์งานด้วยโปรแกรมแต่งรูปของคุณ")};
}

// Both branches fill the same six texts by position, so a text added or moved in one needs the
// same place in the other. The first is the title, which advancedText() uses.
InboxRoute inboxRoute(bool pluginCarried)
{
    if (pluginCarried)
        return {QStringLiteral("ผ่าน Lightroom"), QStringLiteral("Lightroom ดึงเข้าเอง ใส่พรีเซ็ตสี · ชื่องานตั้งใน Lightroom"),
                QStringLiteral("ไม่ต้องเปิด Lightroom · ไม่มีพรีเซ็ต สีตามกล้อง · รูปลง Vorbel_OUT/ชื่องาน"),
                QStringLiteral("Lightroom Auto Import เฝ้าโฟลเดอร์นี้"), QStringLiteral("Lightroom ต้องเปิดอยู่ + ตั้ง Auto Import"),
                QStringLiteral("ไม่งั้นรูปจะค้างอยู่ในโฟลเดอร์")};
    return {QStringLiteral("ผ่านโปรแกรมแต่งรูปของคุณ"),
            QStringLiteral("รูปรอในโฟลเดอร์รับรูป ให้โปรแกรมแต่งรูปของคุณ export ลงโฟลเดอร์งาน · ชื่องาน = ชื่อโฟลเดอร์ที่ export ลง"),
            QStringLiteral("ไม่ต้องใช้โปรแกรมแต่งรูป · สีตามกล้อง · รูปลง Vorbel_OUT/ชื่องาน"),
            QStringLiteral("โปรแกรมแต่งรูปของคุณหยิบรูปจากโฟลเดอร์นี้"),
            QStringLiteral("โปรแกรมแต่งรูปต้อง export ลง Vorbel_OUT/ชื่องาน"),
            QStringLiteral("ไม่งั้นรูปจะค้างอยู่ในโฟลเดอร์นี้ ไม่ขึ้นแกลเลอรี")};
}

// advice() and whyTitle() both ask here, so the tip and its explanation cannot disagree about weak
// or fair. `overall` matters only when the list is empty; otherwise the first camera speaks for
// all of them.
bool weakWording(const QList<FTPCameraRow>& cams, CameraSignal overall)
{
    // The listed cameras share one rating (weak ones first, else fair ones).
    if (!cams.isEmpty())
        return cams.first().signal == CameraSignal::weak;
    return overall == CameraSignal::weak;
}

QString advice(const QList<FTPCameraRow>& cams, CameraSignal overall)
{
    const bool weak = weakWording(cams, overall);
    if (cams.isEmpty())
        return weak ? QStringLiteral("สัญญาณอ่อน — ขยับกล้องให้ใกล้เราเตอร์/hotspot")
                    : QStringLiteral("สัญญาณพอใช้ — ถ้าส่งช้า ขยับกล้องให้ใกล้เราเตอร์");
    QStringList names;
    for (const FTPCameraRow& r : cams)
        names.append(r.name);
    // U+2060 is the word joiner, an invisible character that forbids a line break at its place, so
    // the word is not split there when the text wraps.
    const QString router = QStringLiteral("เรา") + QChar(0x2060) + QStringLiteral("เตอร์");
    return names.join(QStringLiteral(", "))
        + (weak ? QStringLiteral(": สัญญาณอ่อน — ขยับกล้องให้ใกล้") + router + QStringLiteral("/hotspot")
                : QStringLiteral(": สัญญาณพอใช้ — ถ้าส่งช้า ขยับกล้องให้ใกล้") + router);
}

// A name appears only for a single camera that has one, and then with a space on either side.
// Otherwise `who` is empty and the two halves of the sentence join without a gap.
QString whyTitle(const QList<FTPCameraRow>& cams, CameraSignal overall)
{
    const QString who = cams.size() == 1 && !cams.first().name.isEmpty() ? QStringLiteral(" ") + cams.first().name + QStringLiteral(" ")
                                                                         : QString();
    return QStringLiteral("ทำไม") + who
        + (weakWording(cams, overall) ? QStringLiteral("ถึงขึ้นว่าสัญญาณอ่อน") : QStringLiteral("ถึงขึ้นว่าสัญญาณพอใช้"));
}

// Without cameras there is one line made from the receiver's totals, otherwise one line for each
// camera. The remark on the normal time stands only where there is a single line, so it is not
// repeated. Averages are rounded to whole seconds, 7.6 to "8", and a missing one is a dash.
QStringList whyLines(const QList<FTPCameraRow>& cams, const FTPStats& stats)
{
    const auto avg = [](const std::optional<double>& v) {
        return v ? QString::asprintf("%.0f", *v) : QStringLiteral("—");
    };
    QStringList lines;
    if (cams.isEmpty()) {
        lines.append(QStringLiteral("วันนี้หลุด ") + QString::number(stats.drops) + QStringLiteral(" ครั้ง · เฉลี่ย ")
                     + avg(stats.avgSeconds) + QStringLiteral(" วิ/รูป (ปกติไม่เกิน 10)"));
        return lines;
    }
    for (const FTPCameraRow& r : cams)
        lines.append(r.name + QStringLiteral(" วันนี้หลุด ") + QString::number(r.drops) + QStringLiteral(" ครั้ง · เฉลี่ย ")
                     + avg(r.avgSeconds) + QStringLiteral(" วิ/รูป")
                     + (cams.size() == 1 ? QStringLiteral(" (ปกติไม่เกิน 10)") : QString()));
    return lines;
}

// A disconnect at the front gives way to a bad event directly behind it, so the failure is not
// covered by the hang-up that follows it. It looks back one event only: after a disconnect and a
// good event, the disconnect stays the headline.
std::optional<FTPEvent> headline(const FTPPageSnapshot& s)
{
    if (s.events.isEmpty())
        return std::nullopt;
    if (s.events.first().kind == FTPEventKind::disconnect && s.events.size() >= 2
        && FTPEventLine::of(s.events.at(1), s.username, std::nullopt).tone == FTPEventLine::Tone::bad)
        return s.events.at(1);
    return s.events.first();
}

// Puts the time, the title and, if there is one, the detail of the headline event on one line.
// Only a bad tone turns it orange; a good event stays secondary, not green.
Line activityText(const FTPPageSnapshot& s)
{
    const std::optional<FTPEvent> ev = headline(s);
    if (!ev)
        return {QStringLiteral("ยังไม่มีกล้องต่อเข้ามา · ต่อได้เมื่อไร จะขึ้นตรงนี้ทันที"), Tint::secondary};
    const FTPEventLine line = FTPEventLine::of(*ev, s.username, std::nullopt);
    QString text = hhmmss(ev->time) + kDot + line.title;
    if (!line.detail.isEmpty())
        text += kDot + line.detail;
    return {text, line.tone == FTPEventLine::Tone::bad ? Tint::orange : Tint::secondary};
}

// QFileInfo::fileName() gives the part after the last slash, so inboxDir has to come without a
// trailing one or the folder's name would be empty. A direct route without a job name shows "FTP"
// in its place.
QString advancedText(const FTPPageSnapshot& s)
{
    QString route;
    if (s.route == FTPRoute::lightroom)
        route = QStringLiteral("รูปไปทาง: ") + inboxRoute(s.pluginCarried).title + QStringLiteral(" · โฟลเดอร์ ")
            + QFileInfo(s.inboxDir).fileName();
    else
        route = QStringLiteral("รูปไปทาง: ส่งขึ้นคลาวด์เลย · ชื่องาน ") + (s.job.isEmpty() ? QStringLiteral("FTP") : s.job);
    return route + QStringLiteral(" · รหัสผ่าน");
}

Line phoneText(const FTPPageSnapshot& s)
{
    if (!s.lastCheckAt)
        return {QStringLiteral("สแกน QR ด้วยมือถือ · ส่งรูปทดสอบ 1 รูป"), Tint::secondary};
    return {QStringLiteral("เช็คล่าสุด ") + hhmm(*s.lastCheckAt) + QStringLiteral(" จากมือถือ — ผ่าน"), Tint::green};
}

// Model, serial number and speed are left out when unknown, so no empty part appears between the
// dots; name and address are always put in.
QString cameraTip(const FTPCameraRow& row)
{
    QStringList items{row.name};
    if (row.model)
        items.append(*row.model);
    if (row.serial)
        items.append(QStringLiteral("เลขเครื่อง ") + *row.serial);
    items.append(row.ip);
    if (row.kbps)
        items.append(QStringLiteral("≈ ") + Fmt::speed(*row.kbps));
    return items.join(kDot);
}

// One line for each camera: a camera B with 12 photos today reads as its letter and name, then "12
// รูป", then its status.
QString hiddenCamerasTip(const QList<FTPCameraRow>& hidden)
{
    QStringList lines;
    for (const FTPCameraRow& r : hidden)
        lines.append(r.letter + QLatin1Char(' ') + r.name + kDot + QString::number(r.receivedToday) + QStringLiteral(" รูป · ")
                     + r.statusText());
    return lines.join(QLatin1Char('\n'));
}

// Tells how long the name will last. With a serial number it belongs to the camera itself; photos
// without one mean it lasts until the end of the day; before the first photo the number may still
// come. The serial is tested first, so a known one settles the matter whatever today's count is.
QString nicknameNote(const FTPCameraRow& row)
{
    if (row.serial)
        return QStringLiteral("จำชื่อนี้ไว้กับตัวกล้อง (เลขเครื่อง) — เปลี่ยน IP ก็ยังชื่อเดิม");
    if (row.receivedToday != 0)
        return QStringLiteral("รูปจากกล้องนี้ไม่มีเลขเครื่อง — จำชื่อไว้ถึงสิ้นวัน (ถ้ากล้องเปลี่ยน IP ต้องตั้งใหม่)");
    return QStringLiteral("ยังไม่รู้เลขเครื่อง — รู้เมื่อรูปแรกมาถึง แล้วจะจำชื่อไว้กับตัวกล้อง");
}

} // namespace FTPPageTexts
