/*
 * Describes the way of a photo from the camera to the guests as a row of stations, each with a
 * light, a label and a detail line. make() decides which stations appear, and one builder per
 * station turns the engine, receiver and alert data into its state. Within the builders the order
 * of the tests is the priority: the first match hides the later ones. The result depends on the
 * arguments alone, including `now`, and nothing is kept between calls. issueCount() can run the
 * same builders, so its number follows the same rules as the drawn route.
 */
#include "status/RouteModel.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageInputs.h"
#include "cameras/FTPSideStatus.h"
#include "core/Fmt.h"
#include "core/SyncEngine.h"
#include "core/ThaiTime.h"
#include "status/CameraBlock.h"
#include "status/OvTime.h"


namespace {

using State = Health::State;


const QString kStart = QStringLiteral("กด ▶ เริ่ม ในหน้าควบคุม");
const QString kCheckNet = QStringLiteral("ตรวจอินเทอร์เน็ต");
const QString kChecking = QStringLiteral("กำลังตรวจ…");
const QString kOverWeb = QStringLiteral("ผ่านเว็บ Vorbel");
const QString kSwitchOn = QStringLiteral("เปิดสวิตช์ ส่งอัตโนมัติ");
const QString kFreeSpace = QStringLiteral("ลบไฟล์ที่ไม่ใช้");

RouteNode station(const QString& name, const QString& symbol)
{
    RouteNode n;
    n.name = name;
    n.symbol = symbol;
    return n;
}

RouteNode cameraNode(const FTPServerView& ftp, bool camWeak, const QDateTime& now)
{
    RouteNode n = station(QStringLiteral("กล้อง"), QStringLiteral("wifi"));
    const FTPStats& s = ftp.stats;
    // The receiver is judged before the camera: with a busy port, or none open yet, the connection
    // data is not looked at.
    if (ftp.portState == FTPPortState::busy) {
        n.state = State::bad;
        n.label = QStringLiteral("เปิดพอร์ตไม่ได้");
        n.detail = QStringLiteral("ดูหน้า โหมด FTP");
    } else if (ftp.listeningPorts.isEmpty()) {
        n.state = State::unknown;
        n.label = QStringLiteral("กำลังเปิด…");
        n.detail = QStringLiteral("ตู้รับไฟล์ FTP");
    } else if (FTPPageAdapter::cameraConnected(s, now)) {
        // The rows are built here just to count the cameras at work; the label names that number
        // from two on.
        const int live = FTPSideStatus::activeCameras(
            FTPCameraBook::rows(ftp.cameras, {}, {}, {}, now.date().toString(Qt::ISODate), now));
        n.label = RouteModel::cameraLabel(live, s.receivedToday);
        // The light and the label part here: the light warns about the weak signal, while
        // labelState stays ok because the camera is connected. The detail names the drops if there
        // were any, otherwise slow sending.
        if (camWeak) {
            n.state = State::warn;
            n.labelState = State::ok;
            n.detail = s.drops > 0 ? QStringLiteral("หลุด %1 ครั้ง").arg(s.drops) : QStringLiteral("ส่งช้า");
            n.detailWarn = QStringLiteral("สัญญาณอ่อน");
        } else {
            n.state = State::ok;
            // The most telling fact wins: drops first, then the time of the last photo, then where
            // the camera connected from, which may be empty.
            if (s.drops > 0)
                n.detail = QStringLiteral("หลุด %1 ครั้งวันนี้").arg(s.drops);
            else if (s.lastReceived)
                n.detail = QStringLiteral("รับล่าสุด ") + OvTime::hms(*s.lastReceived);
            else
                n.detail = s.connectedFrom.value_or(QString());
        }
    } else if (!s.lastConnectedAt) {
        // A camera that has not connected yet is unknown rather than a warning, since nothing has
        // been lost.
        n.state = State::unknown;
        n.label = QStringLiteral("รอกล้องต่อ");
        n.detail = QStringLiteral("ตั้งกล้องตามหน้า โหมด FTP");
    } else {
        // A connection lost less than quietSecs ago turns the light to warn but keeps the label
        // neutral through labelState. After that the station falls back to unknown as a whole.
        const bool quiet = s.lastConnectedAt->msecsTo(now) < CameraBlock::quietSecs * 1000;
        n.state = quiet ? State::warn : State::unknown;
        n.labelState = quiet ? std::optional(State::unknown) : std::nullopt;
        n.label = quiet ? QStringLiteral("กล้องเงียบ") : QStringLiteral("กล้องไม่ได้ต่อ");
        n.detail = QStringLiteral("ต่อล่าสุด ") + thaiAgo(s.lastConnectedAt, now);
    }
    return n;
}

RouteNode lightroomNode(const Health& h, const QList<AlertKind>& alerts)
{
    RouteNode n = station(QStringLiteral("Lightroom"), QStringLiteral("camera.aperture"));
    // The alert is tested first, so it overrides a plug-in state that still reads ok.
    if (alerts.contains(AlertKind::plugin)) {
        n.state = State::bad;
        n.label = QStringLiteral("เลิกเฝ้าเอง");
        n.detail = kStart;
        n.fixLink = true;
    } else if (h.plugin == State::ok) {
        n.state = State::ok;
        n.label = QStringLiteral("กำลังเฝ้า");
        n.detail = h.pluginLast ? QStringLiteral("ล่าสุด ") + OvTime::hm(*h.pluginLast) : QStringLiteral("เฝ้าโฟลเดอร์อยู่");
    } else if (h.pluginWatching == false) {
        n.state = State::warn;
        n.label = QStringLiteral("หยุดเฝ้าอยู่");
        n.detail = kStart;
        n.fixLink = true;
    } else if (h.pluginText == QStringLiteral("ไม่พบ log ปลั๊กอิน")) {
        // This case is recognised by its exact text. If the wording changes where pluginText is
        // set, the station falls through to the general warning at the end.
        n.state = State::unknown;
        n.label = QStringLiteral("ไม่พบ log");
        n.detail = QStringLiteral("เปิดปลั๊กอินใน Lightroom 1 ครั้ง");
        n.fixLink = true;
    } else if (h.pluginText == Health().pluginText) {
        // The text still equals that of a fresh Health, so no check has reported yet. Without this
        // case the station would warn before anything is known.
        n.state = State::unknown;
        n.label = kChecking;
    } else {
        n.state = State::warn;
        n.label = QStringLiteral("ไม่ได้เฝ้า");
        n.detail = kStart;
        n.fixLink = true;
    }
    return n;
}

// The inbox route's station in a build without the plug-in: the photos wait
// in the inbox until the photographer's own program exports them.
RouteNode programNode(const FTPServerView& ftp)
{
    RouteNode n = station(QStringLiteral("โปรแกรมแต่งรูป"), QStringLiteral("camera.aperture"));
    // None means the inbox has not been counted, which must not be shown as an empty one.
    const std::optional<qint64> waiting = ftp.inInbox();
    if (!waiting) {
        n.state = State::unknown;
        n.label = kChecking;
    } else if (*waiting > 0) {
        // While sending is on, macNode() shows photos waiting on this route as ok at most, so the
        // wait itself raises a warning at this station only.
        n.state = State::warn;
        n.label = QStringLiteral("รอ export %1 รูป").arg(*waiting);
        n.detail = QStringLiteral("ดูหน้า โหมด FTP");
    } else {
        n.state = State::ok;
        n.label = QStringLiteral("ไม่มีรูปค้าง");
        n.detail = QStringLiteral("export ลงโฟลเดอร์งาน");
    }
    return n;
}

// `inbox`: photos in the inbox that no plug-in passes on, none while the
// inbox is not counted yet; `stuck`: they are what an earlier inbox route
// left there, which the direct route never sends.
RouteNode macNode(const EngineView& e, const QList<AlertKind>& alerts, const std::optional<QDateTime>& lastUpload,
                  std::optional<qint64> inbox, bool stuck)
{
    // An uncounted inbox acts as zero in the number tests below; the case for "not counted" looks
    // at `inbox` itself.
    const qint64 inboxFiles = inbox.value_or(0);
    RouteNode n = station(QStringLiteral("เครื่องนี้"), QStringLiteral("laptopcomputer"));
    const QString last = lastUpload ? QStringLiteral("ล่าสุด ") + OvTime::hms(*lastUpload)
                                    : QStringLiteral("ยังไม่มีรูปในบันทึก");
    const QString disk = QStringLiteral("ดิสก์เหลือ ") + RouteModel::gb(e.health.diskFree) + QStringLiteral(" GB");
    const auto set = [&n](State state, const QString& label, const QString& detail) {
        n.state = state;
        n.label = label;
        n.detail = detail;
    };
    // Alerts and a missing folder come first and show even with sending switched off. The cases
    // that ask for `running` follow, faults before progress: with 5 photos pending and the disk
    // below diskLowBytes, the disk is reported and the 5 are not. Stuck photos rank above pending
    // ones because sending will not clear them, while photos waiting for export rank below and
    // stay ok. The last two cases are reached with sending off, where pending photos add their
    // number to the warning.
    if (alerts.contains(AlertKind::disk))
        set(State::bad, disk, kFreeSpace);
    else if (alerts.contains(AlertKind::upload))
        set(State::bad, QStringLiteral("ส่งไม่สำเร็จ"), QStringLiteral("แอพลองใหม่ให้เอง"));
    else if (e.health.folder == State::bad)
        set(State::bad, QStringLiteral("ไม่พบโฟลเดอร์"), QStringLiteral("เลือกในหน้า การส่งรูป"));
    else if (e.running && !e.lastError.isEmpty())
        set(State::warn, QStringLiteral("กำลังลองส่งใหม่"), kCheckNet);
    else if (e.running && e.health.diskFree && *e.health.diskFree < SyncEngine::diskLowBytes)
        set(State::warn, disk, kFreeSpace);
    else if (e.running && stuck && inboxFiles > 0)
        set(State::warn, QStringLiteral("รูปค้าง %1 รูป").arg(inboxFiles), QStringLiteral("ดูหน้า โหมด FTP"));
    else if (e.running && e.pending > 0)
        set(State::ok, QStringLiteral("รอส่ง %1 รูป").arg(e.pending), last);
    else if (e.running && !stuck && inboxFiles > 0)
        set(State::ok, QStringLiteral("รอ export %1 รูป").arg(inboxFiles), last);
    else if (e.running && !inbox)
        set(State::unknown, kChecking, last); // never "all sent" before the inbox is counted
    else if (e.running)
        set(State::ok, QStringLiteral("ส่งครบแล้ว"), last);
    else if (e.pending > 0)
        set(State::warn, QStringLiteral("ปิดส่ง · ค้าง %1 รูป").arg(e.pending), kSwitchOn);
    else
        set(State::warn, QStringLiteral("ปิดส่งอัตโนมัติ"), kSwitchOn);
    return n;
}

RouteNode cloudNode(const EngineView& e, const QList<AlertKind>& alerts, const QList<TrashedFolder>& trashed)
{
    RouteNode n = station(QStringLiteral("คลาวด์"), QStringLiteral("cloud"));
    switch (e.health.cloud) {
    case State::ok:
        n.state = State::ok;
        n.label = QStringLiteral("ตอบใน ") + RouteModel::secs(e.health.cloudMs) + QStringLiteral(" วิ");
        n.detail = kOverWeb;
        break;
    case State::bad:
        // A failed connection is a warning until the alert centre lists the cloud alert; then it
        // turns bad.
        n.state = alerts.contains(AlertKind::cloud) ? State::bad : State::warn;
        n.label = QStringLiteral("ต่อไม่ได้");
        n.detail = kCheckNet;
        break;
    default:
        n.state = State::unknown;
        n.label = kChecking;
        n.detail = kOverWeb;
    }
    // Photos held up by deleted folders replace an ok or unknown cloud, but not a failed
    // connection, which has to be solved first. Two folders with 3 and 4 new photos give one label
    // with 7.
    if (e.health.cloud != State::bad && !trashed.isEmpty()) {
        qint64 photos = 0;
        for (const TrashedFolder& f : trashed)
            photos += f.pendingNewPhotos;
        n.state = State::warn;
        n.label = QStringLiteral("รูปใหม่ค้าง %1 รูป").arg(photos);
        n.detail = RouteModel::trashDetail(trashed);
    }
    return n;
}

RouteNode galleryNode(const EngineView& e, const QList<AlertKind>& alerts, std::optional<qint64> views)
{
    RouteNode n = station(QStringLiteral("แกลเลอรี"), QStringLiteral("photo.on.rectangle.angled"));
    switch (e.health.net) {
    case State::ok:
        n.state = State::ok;
        n.label = QStringLiteral("แขกเข้าดูได้");
        // A view count of zero is still shown as a count; the response time stands in only when
        // there is no count.
        n.detail = views ? Fmt::grouped(*views) + QStringLiteral(" คนเข้าดู")
                         : QStringLiteral("เว็บตอบ ") + RouteModel::secs(e.health.netMs) + QStringLiteral(" วิ");
        break;
    case State::bad:
        n.state = alerts.contains(AlertKind::cloud) ? State::bad : State::warn;
        // The same cloud alert decides between warn and bad here, although the state comes from
        // the check of the web site.
        n.label = QStringLiteral("เว็บไม่ตอบ");
        n.detail = kCheckNet;
        break;
    default:
        n.state = State::unknown;
        n.label = kChecking;
    }
    return n;
}

} // namespace

namespace RouteModel {

// `ftp` may be null. With the receiver off or absent the route has three stations, plus Lightroom
// if pluginPossible is set. With it on, the direct route gives four, starting at the camera, and
// the inbox route five, with Lightroom or the photographer's own program in second place.
QList<RouteNode> make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                      std::optional<qint64> views, bool camWeak, const std::optional<QDateTime>& lastUpload,
                      const QList<TrashedFolder>& trashed, const QDateTime& now, bool pluginCarried)
{
    QList<RouteNode> nodes;
    const bool on = ftp && ftp->enabled;
    const bool direct = on && ftp->route == FTPRoute::direct;
    if (on)
        nodes.append(cameraNode(*ftp, camWeak, now));
    // Without a plug-in that can be at work, Lightroom is shown only on the FTP route through it.
    if (on && !direct && !pluginCarried)
        nodes.append(programNode(*ftp));
    else if (!direct && (e.health.pluginPossible || on))
        nodes.append(lightroomNode(e.health, alerts));
    // With the plug-in carried, or no receiver, the inbox counts as zero, so macNode() neither
    // reports waiting photos nor holds back "all sent". The route is passed on even when the
    // receiver is off, because photos left in the inbox stay there regardless.
    const std::optional<qint64> inbox = !pluginCarried && ftp ? ftp->inInbox() : std::optional<qint64>(0);
    nodes.append(macNode(e, alerts, lastUpload, inbox, ftp && ftp->route == FTPRoute::direct));
    nodes.append(cloudNode(e, alerts, trashed));
    nodes.append(galleryNode(e, alerts, views));
    return nodes;
}

int issueCount(const QList<RouteNode>& nodes)
{
    // Counts by shown() rather than the raw state; OverviewSnapshot::allClear() tests the raw
    // states on its own.
    return int(std::count_if(nodes.begin(), nodes.end(), [](const RouteNode& n) {
        return n.shown() == State::warn || n.shown() == State::bad;
    }));
}

int issueCount(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
               const QList<TrashedFolder>& trashed, const QDateTime& now, bool pluginCarried)
{
    // The views and the last upload only feed detail texts, so leaving them out cannot change the
    // count. The signal is taken as not weak.
    return issueCount(make(e, alerts, ftp, std::nullopt, false, std::nullopt, trashed, now, pluginCarried));
}

QString cameraLabel(int sending, qint64 photos)
{
    QString text = QStringLiteral("Wi‑Fi · ");
    // For 120 photos, three cameras give "Wi‑Fi · 3 ตัว · 120 รูป" and a single one "Wi‑Fi · 120
    // รูป".
    if (sending >= 2)
        text += QString::number(sending) + QStringLiteral(" ตัว · ");
    return text + QString::number(photos) + QStringLiteral(" รูป");
}

QString secs(std::optional<qint64> ms)
{
    if (!ms)
        return QStringLiteral("—");
    // Above 9999 ms the fraction is cut off, so 12345 gives "12". Below that one decimal is kept,
    // with 0.1 as the least, so 40 ms reads "0.1" and not "0.0".
    if (*ms > 9999)
        return QString::number(*ms / 1000);
    const double s = double(*ms) / 1000;
    return QString::asprintf("%.1f", s > 0.1 ? s : 0.1);
}

QString gb(std::optional<qint64> bytes)
{
    if (!bytes)
        return QStringLiteral("?");
    // Counts in units of 2^30 bytes: 5368709120 gives "5.0". An unknown size has already returned
    // "?", so it cannot be mistaken for a full disk.
    return QString::asprintf("%.1f", double(*bytes) / double(1LL << 30));
}

QString trashDetail(const QList<TrashedFolder>&)
{
    return QStringLiteral("ชื่อของงานที่ลบแล้ว");
}

} // namespace RouteModel
