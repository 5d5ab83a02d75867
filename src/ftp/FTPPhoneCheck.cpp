/*
 * Answers a phone that tests whether it can reach this computer. accept() wraps each descriptor in
 * a connection object held in m_checks, and that object reports back through checked() and
 * ended(). page() joins fixed HTML pieces with the time, addresses and ports that Env gives at
 * that moment, so each call shows the current state.
 */
#include "ftp/FTPPhoneCheck.h"

#include "ftp/FTPCheckConn.h"
#include "ftp/FTPEventLog.h"
#include "ftp/FTPNet.h"
#include "ftp/TcpConnection.h"

#include <QLocale>

namespace {

const QString kHead =
    QStringLiteral("<!doctype html><html lang=\"th\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>VORBEL เช็คการเชื่อมต่อ</title><style>body{font-family:-apple-system,system-ui,sans-serif;margin:0;padding:28px 16px;background:#f5f5f7;color:#1d1d1f;text-align:center}.ok{font-size:80px;line-height:1}h1{font-size:26px;margin:12px 0 8px}p{font-size:17px;line-height:1.5;margin:8px auto;max-width:440px}table{width:100%;max-width:440px;margin:18px auto;border-collapse:collapse;background:#fff;border-radius:14px;overflow:hidden;text-align:left}td{padding:13px 14px;border-bottom:1px solid #e5e5ea;font-size:17px}td.k{color:#6e6e73;width:45%}td.v{font-weight:700}.s{color:#8e8e93;font-size:14px}@media(prefers-color-scheme:dark){body{background:#000;color:#f5f5f7}table{background:#1c1c1e}td{border-color:#38383a}}</style></head><body>");
// The pieces are cut inside elements: this one leaves its last paragraph open for the time, and
// kPageEnd closes it. kPhoneBody and kNoPortBody leave a table open until kTableEnd, so the order
// in page() matters.
const QString kMacBody = QStringLiteral("<div class=ok>ℹ️</div><h1>หน้านี้เปิดจากคอมพิวเตอร์เอง</h1><p>ยังไม่ได้เช็คเครือข่าย — ต้องสแกน QR ด้วยมือถือที่ต่อ Wi-Fi วงเดียวกับกล้อง</p><p class=s>เวลาในคอมพิวเตอร์ตอนนี้ ");
const QString kPageEnd = QStringLiteral("</p></body></html>");
const QString kPhoneBody = QStringLiteral("<div class=ok>✅</div><h1>มือถือเครื่องนี้ต่อถึงคอมพิวเตอร์ได้</h1><p>กล้องที่ต่อ Wi-Fi วงเดียวกับมือถือเครื่องนี้ ก็จะหาคอมพิวเตอร์เจอเหมือนกัน</p><p><b>ค่าที่กรอกในกล้อง</b></p><table>");
const QString kServerTypeRow = QStringLiteral("<tr><td class=k>Server type</td><td class=v>FTP</td></tr>");
const QString kAddressRow = QStringLiteral("<tr><td class=k>ที่อยู่คอมพิวเตอร์ (Address)</td><td class=v>");
const QString kPortRow = QStringLiteral("<tr><td class=k>พอร์ต (Port)</td><td class=v>");
const QString kUserRow = QStringLiteral("<tr><td class=k>User ID</td><td class=v>");
// Env carries no password, so this row sends the reader to the application on the computer.
const QString kPasswordRow = QStringLiteral("<tr><td class=k>รหัสผ่าน</td><td class=v>ดูในแอพบนคอมพิวเตอร์</td></tr>");
const QString kTableEnd = QStringLiteral("</table><p class=s>เวลาในคอมพิวเตอร์ตอนนี้ ");
const QString kNoPortBody = QStringLiteral("<div class=ok>⚠️</div><h1>มือถือถึงคอมพิวเตอร์ได้ แต่ตู้รับไฟล์ยังเปิดพอร์ตรับรูปไม่ได้</h1><p>ดูข้อความบนจอคอมพิวเตอร์ · ตอนนี้กล้องจะยังส่งรูปไม่ได้</p><table>");
const QString kRowEnd = QStringLiteral("</td></tr>");

} // namespace

FTPPhoneCheck::FTPPhoneCheck(Env env, FTPEventLog& events, QObject* parent)
    : QObject(parent)
    , m_env(std::move(env))
    , m_events(events)
{
}

FTPPhoneCheck::~FTPPhoneCheck()
{
    // The set is emptied before the deletions, so an ended() that arrives during them finds
    // nothing and schedules no second delete.
    const QSet<FTPCheckConn*> checks = m_checks;
    m_checks.clear();
    qDeleteAll(checks);
}

QString FTPPhoneCheck::address(const QString& ip, quint16 port)
{
    return QStringLiteral("http://") + ip + QLatin1Char(':') + QString::number(port);
}

void FTPPhoneCheck::accept(int fd)
{
    auto* check = new FTPCheckConn(new TcpConnection(fd), *this);
    // Entered before start(), so that a connection ending at once is already known to ended().
    m_checks.insert(check);
    check->start();
}

void FTPPhoneCheck::closeAll()
{
    // The loop runs over a copy because an ended() from within close() removes entries from
    // m_checks.
    const QSet<FTPCheckConn*> checks = m_checks;
    for (FTPCheckConn* c : checks)
        c->close();
    m_checks.clear();
}

void FTPPhoneCheck::checked(const QString& ip, const QString& path)
{
    // A request from this computer's own addresses says nothing about the network, and a browser
    // fetches the favicon by itself beside the page, so neither counts as a phone's visit.
    if (FTPNet::isLoopback(ip) || m_env.lanIPs().contains(ip) || path.contains(QLatin1String("favicon")))
        return;
    m_lastCheckAt = m_env.now();
    m_lastCheckFrom = ip;
    emit lastCheckChanged();
    m_events.record(FTPEventKind::phoneCheck, ip, QStringLiteral("มือถือเปิดหน้าเช็คได้ = ต่อถึงคอมพิวเตอร์"));
}

QString FTPPhoneCheck::page(const std::optional<QString>& address, bool fromMac) const
{
    const QString time = QLocale::c().toString(m_env.now().toLocalTime(), QStringLiteral("HH:mm:ss"));
    const QList<quint16> listening = m_env.listeningPorts();
    const QStringList lanIPs = m_env.lanIPs();
    // Ports are padded to five digits: 21 shows as 00021, and the highest, 65535, still fits.
    QStringList ports;
    for (quint16 p : listening)
        ports.append(QString::asprintf("%05d", p));
    // The address the phone used comes first, as it is known to work from there; then the first
    // LAN address, then a dash.
    const QString shown = address ? *address : lanIPs.isEmpty() ? QStringLiteral("—") : lanIPs.first();
    if (fromMac)
        return kHead + kMacBody + time + kPageEnd;
    if (!listening.isEmpty())
        return kHead + kPhoneBody + kServerTypeRow + kAddressRow + shown + kRowEnd + kPortRow
            + ports.join(QStringLiteral(" หรือ ")) + kRowEnd + kUserRow + m_env.username + kRowEnd + kPasswordRow
            + kTableEnd + time + kPageEnd;
    return kHead + kNoPortBody + kAddressRow + shown + kRowEnd + kTableEnd + time + kPageEnd;
}

void FTPPhoneCheck::ended(FTPCheckConn* check)
{
    // Only the first call for a connection finds it in the set. The delete is deferred because the
    // connection may still be running the code that called here.
    if (m_checks.remove(check))
        check->deleteLater();
}
