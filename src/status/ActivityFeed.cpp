/*
 * Builds the overview's activity rows, newest first, from gallery uploads, FTP events and guest
 * visits. make() puts the records into one list of time-stamped entries, sorts it, then walks it
 * with a single index: each pass turns the entry at the index into a row and moves on past the
 * entries that row covers. Neighbouring uploads that lie close in time share a row, which is
 * described by its newest photo. Whether a drop happened today is judged by in.now.
 */
#include "status/ActivityFeed.h"

#include "cameras/FTPEventLine.h"
#include "core/Fmt.h"
#include "ftp/FTPEvent.h"
#include "status/OvTime.h"

#include <QFileInfo>
#include <QLocale>

#include <variant>

namespace ActivityFeed {

namespace {

// The speed part of an upload's detail ("281115 KB/วิ") as every page writes
// speeds (Fmt::speed); the other parts as they are.
QStringList speedsWritten(QStringList parts)
{
    // "281115 KB/วิ" gives 281115 to Fmt::speed. A part without this ending, or with something
    // other than a whole number before it, leaves ok false and stays unchanged.
    static const QString unit = QStringLiteral(" KB/วิ");
    for (QString& part : parts) {
        bool ok = false;
        const qint64 kbps = part.endsWith(unit) ? part.chopped(unit.size()).toLongLong(&ok) : 0;
        if (ok)
            part = Fmt::speed(kbps);
    }
    return parts;
}

using Item = OverviewSnapshot::FeedItem;
using Tone = Item::Tone;

// Pairs a record with its time, so that three unrelated types can be sorted together; the
// variant's type later decides how the row is built.
struct Entry {
    QDateTime time;
    std::variant<Upload, FTPEvent, OverviewModel::GuestEvent> raw;
};

const QString kSep = QStringLiteral(" · ");

QString uuidText(const FTPEvent& ev)
{
    return ev.id.toString(QUuid::WithoutBraces).toUpper();
}

// The same folder name can arrive composed or decomposed, which differs in code points though it
// looks alike. Names are brought to one form before they are compared.
QString nfc(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C);
}

// The list runs from new to old, so the entry further down is passed as the earlier one. The gap
// is measured between neighbours, not from the start of the burst, so a long steady burst can last
// far longer than burstGapSecs and still be one row.
bool closeTo(const Entry& earlier, const Entry& later)
{
    return earlier.time.msecsTo(later.time) <= burstGapSecs * 1000;
}

bool isFtpUpload(const Entry& e)
{
    const auto* ev = std::get_if<FTPEvent>(&e.raw);
    return ev && ev->kind == FTPEventKind::upload;
}

} // namespace

QList<Item> make(const Inputs& in, const std::function<std::optional<qint64>(const Upload&)>& delay)
{
    QList<Entry> list;
    for (const Upload& u : in.uploads) {
        // An upload whose stamp cannot be parsed has no place in the order and is left out.
        if (const auto t = OvTime::stamp(u.stamp))
            list.append({*t, u});
    }
    // The cut to the first 40 comes before logins are dropped, so logins use up part of the 40.
    for (const FTPEvent& ev : in.ftpEvents.mid(0, 40)) {
        if (ev.kind != FTPEventKind::login)
            list.append({ev.time, ev});
    }
    for (const OverviewModel::GuestEvent& g : in.guests)
        list.append({g.time, g});
    // The stable sort keeps the order of insertion for equal times: uploads, then FTP events, then
    // guests.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });

    QList<Item> out;
    // Counts down while the list runs back in time: with three drops, the newest one of today is
    // numbered 3, the next 2, then 1.
    qint64 dropCounter = in.drops;
    qsizetype i = 0;
    // The limit applies to finished rows, so a burst of many photos uses up one.
    while (i < list.size() && out.size() < rows) {
        const Entry& e = list[i];
        if (const auto* u = std::get_if<Upload>(&e.raw)) {
            // n is the number of entries this row covers. An entry of another type, a different
            // folder or too long a gap ends the burst, so an FTP event sorted between two photos
            // splits them.
            qsizetype n = 1;
            const QString folder = nfc(u->folder);
            while (i + n < list.size()) {
                const auto* next = std::get_if<Upload>(&list[i + n].raw);
                if (!next || !closeTo(list[i + n], list[i + n - 1]) || nfc(next->folder) != folder)
                    break;
                ++n;
            }
            const QString name = QFileInfo(u->name).completeBaseName();
            // Asked for the newest photo of the burst only; the row goes without a duration when
            // there is no function or no answer.
            const std::optional<qint64> d = delay ? delay(*u) : std::nullopt;
            const QString delayText = d ? QStringLiteral(" · ใช้เวลา ") + OvTime::secs(*d) : QString();
            // The id comes from the newest photo, so a burst that gains a photo gets a new id.
            Item item{QStringLiteral("u") + u->stamp + u->name, e.time, {}, {}, QStringLiteral("photo.on.rectangle.angled"),
                      Tone::upload};
            if (n == 1) {
                item.title = QStringLiteral("รูป ") + name + QStringLiteral(" ขึ้นแกลเลอรี");
                // A photo of the current folder shows that folder's title; others show the plain
                // folder name.
                const bool current = in.current && nfc(in.current->folder) == folder;
                item.detail = (current ? nfc(in.current->title) : u->folder) + delayText;
            } else {
                item.title = QStringLiteral("ขึ้นแกลเลอรี %1 รูป").arg(n);
                item.detail = QStringLiteral("ล่าสุด ") + name + delayText;
            }
            out.append(item);
            i += n;
        } else if (const auto* ev = std::get_if<FTPEvent>(&e.raw)) {
            Item item;
            item.id = QStringLiteral("c") + uuidText(*ev);
            item.time = e.time;
            const QString friendly = FTPEventLine::friendly(ev->detail);
            qsizetype n = 1;
            if (ev->kind == FTPEventKind::upload) {
                // Camera uploads are grouped by time alone; there is no folder to compare here.
                while (i + n < list.size() && isFtpUpload(list[i + n]) && closeTo(list[i + n], list[i + n - 1]))
                    ++n;
                QStringList parts = friendly.isEmpty() ? QStringList() : friendly.split(kSep);
                // The first part is taken as the file name and what remains becomes the detail.
                // The test for an empty list matters because takeFirst() requires an element.
                const QString file = parts.isEmpty() ? QString() : parts.takeFirst();
                item.symbol = QStringLiteral("camera");
                item.tone = Tone::neutral;
                if (n == 1) {
                    item.title = QStringLiteral("รับรูปจากกล้อง ") + file;
                    item.detail = speedsWritten(parts).join(kSep);
                } else {
                    item.title = QStringLiteral("รับรูปจากกล้อง %1 รูป").arg(n);
                    item.detail = QStringLiteral("ล่าสุด ") + file;
                }
            } else {
                const std::optional<QString> name = in.label ? in.label(ev->ip) : std::nullopt;
                switch (ev->kind) {
                case FTPEventKind::connect: {
                    QStringList parts;
                    // Once a label function is set, its answer counts even when it is empty;
                    // cameraModel serves only when there is no such function.
                    if (const auto camera = in.label ? name : in.cameraModel)
                        parts.append(*camera);
                    if (!ev->ip.isEmpty())
                        parts.append(ev->ip);
                    item = {item.id, item.time, QStringLiteral("กล้องต่อเข้ามา (Wi‑Fi)"), parts.join(kSep),
                            QStringLiteral("wifi"), Tone::camera};
                    break;
                }
                case FTPEventKind::loginFailed:
                    item = {item.id, item.time, QStringLiteral("กล้องล็อกอินไม่ผ่าน"), ev->detail, QStringLiteral("lock"), Tone::warn};
                    break;
                case FTPEventKind::disconnect:
                    item = {item.id, item.time, QStringLiteral("กล้องตัดการเชื่อมต่อ"), ev->detail, QStringLiteral("wifi"), Tone::neutral};
                    break;
                case FTPEventKind::drop: {
                    QString title = QStringLiteral("กล้องหลุด");
                    // Drops of other days neither show a number nor use one up.
                    if (ev->time.date() == in.now.date()) {
                        // If the list holds more of today's drops than in.drops says, the surplus
                        // older ones go without a number.
                        if (dropCounter >= 1)
                            title += QStringLiteral(" (ครั้งที่ %1)").arg(dropCounter);
                        --dropCounter;
                    }
                    QStringList parts;
                    if (name)
                        parts.append(*name);
                    parts.append(ev->detail);
                    item = {item.id, item.time, title,
                            parts.join(kSep) + QStringLiteral(" · ขยับกล้องให้ใกล้เราเตอร์/hotspot"),
                            QStringLiteral("wifi.slash"), Tone::warn};
                    break;
                }
                case FTPEventKind::phoneCheck:
                    item = {item.id, item.time, QStringLiteral("มือถือเปิดหน้าเช็คได้"), ev->detail, QStringLiteral("iphone"), Tone::neutral};
                    break;
                case FTPEventKind::suspect:
                    item = {item.id, item.time, QStringLiteral("ไฟล์จากกล้องไม่ครบ"), friendly,
                            QStringLiteral("exclamationmark.triangle"), Tone::warn};
                    break;
                // Uploads took the branch above and logins were filtered out at the start, so
                // neither reaches this case.
                default: // failed, error
                    item = {item.id, item.time, QStringLiteral("รับไฟล์จากกล้องไม่สำเร็จ"), friendly,
                            QStringLiteral("exclamationmark.triangle"), Tone::warn};
                }
            }
            out.append(item);
            // n is still 1 for anything but an upload, so these events are never merged.
            i += n;
        } else {
            const auto& g = std::get<OverviewModel::GuestEvent>(e.raw);
            // The id is the time in seconds, in the shortest form that reads back as the same
            // double, so visits milliseconds apart keep different ids.
            out.append({QStringLiteral("g") + QString::number(double(g.time.toMSecsSinceEpoch()) / 1000, 'g', QLocale::FloatingPointShortest), e.time,
                        QStringLiteral("แขกเปิดแกลเลอรี +%1").arg(g.added),
                        QStringLiteral("รวม ") + Fmt::grouped(g.total) + QStringLiteral(" คนเข้าดู"),
                        QStringLiteral("person.2"), Tone::guest});
            ++i;
        }
    }
    return out;
}

} // namespace ActivityFeed
