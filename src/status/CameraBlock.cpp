/*
 * Builds the camera part of the overview from one server view, the camera book and the given time,
 * without keeping state. make() fills the figures first and then, with several cameras, replaces
 * the overall signal by the worst one among their rows.
 */
#include "status/CameraBlock.h"

#include "cameras/FTPCameraBook.h"
#include "cameras/FTPPageAdapter.h"
#include "cameras/FTPPageInputs.h"
#include "ftp/FTPNet.h"

namespace CameraBlock {

namespace {

using Link = OverviewSnapshot::Camera::Link;

Link link(const FTPServerView& ftp, const QDateTime& now)
{
    const FTPStats& s = ftp.stats;
    // The order decides: port trouble hides any camera state, and a live connection wins over the
    // time of the last login.
    if (ftp.portState == FTPPortState::busy)
        return Link::busy;
    if (ftp.listeningPorts.isEmpty())
        return Link::starting;
    if (FTPPageAdapter::cameraConnected(s, now))
        return Link::connected;
    if (!s.lastConnectedAt)
        return Link::waiting;
    // A login 1799 seconds ago is quiet, one 1800 seconds ago is waiting again.
    return s.lastConnectedAt->msecsTo(now) < quietSecs * 1000 ? Link::quiet : Link::waiting;
}

QString cameraIP(const FTPServerView& ftp)
{
    if (ftp.stats.connectedFrom)
        return *ftp.stats.connectedFrom;
    // Loopback and phone-check events are passed over, so the first other event with an address
    // supplies it.
    for (const FTPEvent& ev : ftp.events) {
        if (!ev.ip.isEmpty() && ev.kind != FTPEventKind::phoneCheck && !FTPNet::isLoopback(ev.ip))
            return ev.ip;
    }
    return QStringLiteral("—");
}

} // namespace

OverviewSnapshot::Camera make(const FTPServerView& ftp, const std::optional<QString>& model,
                              const FTPCameraBook& book, const QDateTime& now)
{
    OverviewSnapshot::Camera c;
    const FTPStats& s = ftp.stats;
    c.link = link(ftp, now);
    c.cameraIP = cameraIP(ftp);
    // The port in use comes first, then the first of ports, then FTP's standard 21.
    const quint16 port = !ftp.listeningPorts.isEmpty() ? ftp.listeningPorts.first()
        : !ftp.ports.isEmpty()                         ? ftp.ports.first()
                                                       : quint16(21);
    c.kbps = CameraSignals::typicalSpeed(ftp.events);
    c.model = model.value_or(QStringLiteral("กล้อง"));
    c.macAddress = ftp.primaryIP.value_or(QStringLiteral("—")) + u':' + QString::number(port);
    c.receivedToday = s.receivedToday;
    c.avgSeconds = s.avgSeconds;
    c.drops = s.drops;
    c.signal = CameraSignals::judge(c.kbps, s.drops, s.receivedToday);
    c.cameras = book.rows(ftp.cameras, now);
    if (c.cameras.size() >= 2)
        c.signal = worstSignal(c.cameras);
    return c;
}

CameraSignal worstSignal(const QList<FTPCameraRow>& rows)
{
    QList<FTPCameraRow> considered;
    // With one camera sending at good and an idle one at weak, the result is good.
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(considered), [](const FTPCameraRow& r) { return r.sending; });
    if (considered.isEmpty())
        considered = rows;
    const auto any = [&considered](CameraSignal s) {
        return std::any_of(considered.begin(), considered.end(), [s](const FTPCameraRow& r) { return r.signal == s; });
    };
    // Checked worst first; unknown results only when no considered row has one of these three, as
    // with no rows.
    for (CameraSignal s : {CameraSignal::weak, CameraSignal::fair, CameraSignal::good}) {
        if (any(s))
            return s;
    }
    return CameraSignal::unknown;
}

} // namespace CameraBlock
