/*
 * Turns one FTP event into the title, detail, symbol, colour and tone of a display line. The
 * static of() takes symbol and colour from look(), passes the detail through friendly(), and then
 * fills in the texts by kind. Failed logins and uploads need more work: helpers take the event's
 * detail text apart to find the user name the camera sent, or the size and transfer time. Nothing
 * is kept between calls, but the parsing relies on the exact separator and marker strings, so the
 * code that writes event details must use the same ones.
 */
#include "cameras/FTPEventLine.h"

#include "cameras/StandInWords.h"

#include <QStringList>

namespace {

const QString kSeparator = QStringLiteral(" · ");
const QString kSentNameMarker = QStringLiteral("ชื่อผู้ใช้ที่กล้องส่งมา: ");

// The separator is added only when both parts exist, so an empty text with a known camera gives
// just the camera name.
QString tagged(const QString& text, const std::optional<QString>& camera)
{
    if (!camera)
        return text;
    if (text.isEmpty())
        return *camera;
    return *camera + kSeparator + text;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The user name a failed login's detail says the camera sent; empty when it
// says none.
QString sentName(const QString& detail)
{
    // Takes what stands between the marker and the next closing bracket. Without a bracket the
    // length is -1, which for mid() means the rest of the text.
    const qsizetype at = detail.indexOf(kSentNameMarker);
    if (at < 0)
        return {};
    const qsizetype from = at + kSentNameMarker.size();
    const qsizetype close = detail.indexOf(QLatin1Char(')'), from);
    return trimBlanks(detail.mid(from, close < 0 ? -1 : close - from));
}

// A sent user name that is not the expected one (letter case aside).
bool otherName(const QString& sent, const QString& username)
{
    // An empty name means the detail named none, so it does not count as a wrong name.
    return !sent.isEmpty() && sent.toLower() != username.toLower();
}

// Title and detail of a failed login, from the name the camera sent; the
// right name refused while a stand-in served does not blame the camera.
std::pair<QString, QString> loginFailure(const FTPEvent& ev, const QString& detail, const QString& username)
{
    const QString sent = sentName(detail);
    if (sent.isEmpty())
        return {QStringLiteral("ชื่อผู้ใช้หรือรหัสไม่ตรง — เช็คในกล้อง"), QString()};
    if (!otherName(sent, username))
        return {ev.standIn ? StandInWords::of(ev.standInReason).refusal : QStringLiteral("รหัสไม่ถูก — เช็ครหัสในกล้อง"),
                QString()};
    return {QStringLiteral("ชื่อผู้ใช้ไม่ใช่ ") + username + QStringLiteral(" — เลือก ป้อนชื่อผู้ใช้ (Enter user ID)"),
            QStringLiteral("กล้องส่งมา ") + sent + QStringLiteral(" (ต้องไม่ใช่ Anonymous)")};
}

QString firstWord(const QString& part)
{
    // Empty pieces are skipped, so leading spaces do no harm, and value(0) gives an empty string
    // for a blank part. The number parsing then fails and the chip is left out.
    return part.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
}

// The size, time and slow Wi-Fi chips of an upload's detail parts.
QStringList uploadChips(const QString& detail, const QStringList& parts)
{
    QStringList chips;
    // Part 0 is the file name, part 1 the size in KB and part 2 the seconds. Sizes from 1024 KB on
    // are shown in MB: "1536 KB" becomes "1.5 MB".
    if (parts.size() >= 2) {
        bool ok = false;
        const qint64 kb = firstWord(parts[1]).toLongLong(&ok);
        if (ok)
            chips << (kb < 1024 ? QString::number(kb) + QStringLiteral(" KB") : QString::asprintf("%.1f MB", kb / 1024.0));
    }
    if (parts.size() >= 3) {
        bool ok = false;
        const double seconds = firstWord(parts[2]).toDouble(&ok);
        // One decimal below ten seconds, none from ten on: 3.24 shows as 3.2 and 12.4 as 12.
        if (ok)
            chips << QString::asprintf(seconds >= 10 ? "%.0f" : "%.1f", seconds) + QStringLiteral(" วิ");
    }
    // Searches the whole detail, not one part. The second phrase also occurs in the wording
    // friendly() puts in, so the chip survives that replacement.
    if (detail.contains(QStringLiteral("Wi-Fi ช้า")) || detail.contains(QStringLiteral("ขยับกล้อง")))
        chips << QStringLiteral("Wi-Fi ช้า");
    return chips;
}

} // namespace

FTPEventLine::Look FTPEventLine::look(FTPEventKind kind)
{
    // With no default case, a compiler can warn when a new kind is left out. A value outside the
    // list gets an empty symbol and the accent colour.
    switch (kind) {
    case FTPEventKind::connect: return {QStringLiteral("wifi"), Tint::accent};
    case FTPEventKind::login: return {QStringLiteral("person.crop.circle.badge.checkmark"), Tint::green};
    case FTPEventKind::loginFailed: return {QStringLiteral("person.crop.circle.badge.xmark"), Tint::red};
    case FTPEventKind::upload: return {QStringLiteral("arrow.down.circle"), Tint::green};
    case FTPEventKind::suspect: return {QStringLiteral("exclamationmark.triangle"), Tint::orange};
    case FTPEventKind::failed: return {QStringLiteral("xmark.octagon"), Tint::red};
    case FTPEventKind::disconnect: return {QStringLiteral("wifi.slash"), Tint::secondary};
    case FTPEventKind::drop: return {QStringLiteral("bolt.horizontal"), Tint::orange};
    case FTPEventKind::phoneCheck: return {QStringLiteral("iphone"), Tint::accent};
    case FTPEventKind::error: return {QStringLiteral("exclamationmark.octagon"), Tint::red};
    }
    return {};
}

QString FTPEventLine::friendly(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("ย้ายกล้อง/คอมพิวเตอร์ใกล้เราเตอร์, ใช้ 5 GHz, ตั้ง Image size → JPEG: Medium"),
                       QStringLiteral("ขยับกล้องให้ใกล้เราเตอร์/hotspot · ตั้งขนาดภาพ (Image size) → JPEG: S (เล็ก)"));
}

bool FTPEventLine::otherUser(const FTPEvent& ev, const QString& username)
{
    // A failed login whose detail holds no sent name gives false, since nothing shows that the
    // name was wrong.
    return ev.kind == FTPEventKind::loginFailed && otherName(sentName(ev.detail), username);
}

// The camera name is used for connect, upload, disconnect and drop; the other kinds ignore it.
FTPEventLine FTPEventLine::of(const FTPEvent& ev, const QString& username, const std::optional<QString>& camera)
{
    const Look l = look(ev.kind);
    const QString d = friendly(ev.detail);
    // The values follow the order of the fields in the struct, so reordering those breaks this
    // line. The cases below override the normal tone where needed.
    FTPEventLine line{QString(), QString(), l.symbol, l.color, Tone::normal};
    switch (ev.kind) {
    case FTPEventKind::connect:
        line.title = QStringLiteral("กล้องต่อเข้ามา");
        line.detail = tagged(ev.ip, camera);
        break;
    case FTPEventKind::login:
        line.title = QStringLiteral("ล็อกอินสำเร็จ");
        line.detail = username;
        break;
    case FTPEventKind::loginFailed:
        std::tie(line.title, line.detail) = loginFailure(ev, d, username);
        line.tone = Tone::bad;
        break;
    case FTPEventKind::upload: {
        // value(0) on an empty list gives an empty string, so an upload without detail still gets
        // its title.
        const QStringList parts = d.isEmpty() ? QStringList() : d.split(kSeparator);
        line.title = QStringLiteral("รับรูป ") + parts.value(0);
        line.detail = tagged(uploadChips(d, parts).join(kSeparator), camera);
        break;
    }
    case FTPEventKind::suspect:
        line.title = QStringLiteral("ไฟล์ไม่ครบ ย้ายไป _suspect");
        // Keeps just the text before the first separator.
        line.detail = d.section(kSeparator, 0, 0);
        line.tone = Tone::warn;
        break;
    case FTPEventKind::failed:
    case FTPEventKind::error:
        line.title = d;
        line.tone = Tone::bad;
        break;
    case FTPEventKind::disconnect:
        line.title = d.isEmpty() ? QStringLiteral("ตัดการเชื่อมต่อ") : d;
        line.detail = camera.value_or(QString());
        line.color = Tint::secondary;
        line.tone = Tone::muted;
        break;
    case FTPEventKind::drop:
        line.title = QStringLiteral("สัญญาณหลุด");
        line.detail = tagged(d, camera);
        line.tone = Tone::warn;
        break;
    case FTPEventKind::phoneCheck:
        line.title = QStringLiteral("มือถือเปิดหน้าเช็คได้ — ผ่าน");
        line.detail = ev.ip;
        break;
    }
    return line;
}
