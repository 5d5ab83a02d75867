/*
 * Derives what the page displays from the stored snapshot fields, without changing them.
 * Connection questions go to FTPPageAdapter with the snapshot's own `now`, so the answers stay the
 * same for as long as the snapshot is kept. The port texts share one sorted list without
 * duplicates, and the camera queries work on the rows in `cameras`. stepList() is static because
 * it is used while a snapshot is still being built.
 */
#include "cameras/FTPPageSnapshot.h"

#include "cameras/FTPPageAdapter.h"

#include <algorithm>

namespace {

QString fiveDigits(quint16 port)
{
    return QStringLiteral("%1").arg(port, 5, 10, QLatin1Char('0'));
}

QList<quint16> distinctSorted(QList<quint16> ports)
{
    // std::unique drops only equal neighbours, so the sort has to come first: {2121, 21, 21}
    // becomes {21, 2121}.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace

QString FTPPageSnapshot::shownPassword() const
{
    if (showPassword)
        return password;
    // Short passwords do not show their length: 5 characters give 8 bullets, but 10 give 10.
    return QString(qMax<qsizetype>(password.size(), 8), QChar(0x2022));
}

QString FTPPageSnapshot::mainPort() const
{
    const QList<quint16> sorted = distinctSorted(ports);
    return sorted.isEmpty() ? QStringLiteral("—") : fiveDigits(sorted.first());
}

QStringList FTPPageSnapshot::otherPorts() const
{
    QStringList out;
    const QList<quint16> sorted = distinctSorted(ports);
    // Starts at 1 because mainPort() shows the first entry. With no port or one port the list
    // stays empty.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        out.append(fiveDigits(sorted[i]));
    return out;
}

bool FTPPageSnapshot::connected() const
{
    return FTPPageAdapter::cameraConnected(stats, now);
}

bool FTPPageSnapshot::busyBlock() const
{
    return portBusy && ports.isEmpty();
}

bool FTPPageSnapshot::port21Missing() const
{
    return FTPPageAdapter::port21Missing(enabled, ports, connected());
}

bool FTPPageSnapshot::idle() const
{
    // A busy port or a refused login takes precedence, so a camera seen earlier does not count as
    // idle then.
    return stage == Stage::waiting && !portBusy && !loginProblem && stats.lastConnectedAt;
}

int FTPPageSnapshot::stepsDone() const
{
    return int(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.done; }));
}

bool FTPPageSnapshot::multiCamera() const
{
    return cameras.size() > 1;
}

int FTPPageSnapshot::liveCameraCount() const
{
    return int(std::count_if(cameras.begin(), cameras.end(), [](const FTPCameraRow& r) { return r.live; }));
}

QList<FTPCameraRow> FTPPageSnapshot::weakCameras() const
{
    QList<FTPCameraRow> base;
    for (const FTPCameraRow& r : cameras) {
        if (r.sending)
            base.append(r);
    }
    // Idle cameras count only when none is sending. If the one sending camera has a good link, a
    // weak camera at rest is not reported.
    if (base.isEmpty())
        base = cameras;
    // The worst level found wins alone: signals fair, weak, fair return just the weak camera.
    for (CameraSignal level : {CameraSignal::weak, CameraSignal::fair}) {
        QList<FTPCameraRow> found;
        for (const FTPCameraRow& r : base) {
            if (r.signal == level)
                found.append(r);
        }
        if (!found.isEmpty())
            return found;
    }
    return {};
}

std::optional<QString> FTPPageSnapshot::cameraName(const QString& ip) const
{
    if (!multiCamera())
        return std::nullopt;
    // Goes from address to registry key to row. An address without a key, or a key without a row,
    // gives no name.
    const auto key = cameraKeyByIP.find(ip);
    if (key == cameraKeyByIP.end())
        return std::nullopt;
    for (const FTPCameraRow& r : cameras) {
        if (r.id == *key)
            return r.name;
    }
    return std::nullopt;
}

QList<FTPPageSnapshot::Step> FTPPageSnapshot::stepList(bool on, bool login, bool photo, bool picked, FTPRoute route,
                                                       bool pluginCarried)
{
    const Step first{1, QStringLiteral("เปิดรับรูปในเครื่องนี้"), QStringLiteral("แอพติ๊กให้เองเมื่อเปิดสวิตช์ รับรูปจากกล้อง"),
                     QStringLiteral("ftp"), on};
    const Step second{2, QStringLiteral("ต่อกล้องเข้า Wi-Fi + กรอก 4 ค่า"),
                      QStringLiteral("เมนูเครือข่าย (Network) · แอพติ๊กให้เองเมื่อกล้องล็อกอินได้"),
                      QStringLiteral("ftpcam"), login};
    // The test shot is step 4 on the lightroom route and step 3 otherwise, so its number is passed
    // in while its tick stays tied to `photo`.
    const auto testShot = [photo](int id) {
        return Step{id, QStringLiteral("ถ่ายทดสอบ 1 รูป"), QStringLiteral("แอพติ๊กให้เองเมื่อรูปแรกเข้ามาถึงเครื่องนี้"),
                    QStringLiteral("ftptest"), photo};
    };
    // pluginCarried changes only the wording of step 3, and only on this route.
    if (route == FTPRoute::lightroom && !pluginCarried) {
        return {first, second,
                Step{3, QStringLiteral("ตั้งโปรแกรมแต่งรูปให้ export ลงโฟลเดอร์งาน"),
                     QStringLiteral("ทำก่อนถ่ายทดสอบ · โปรแกรมหยิบรูปจาก FTP_IN แล้ว export ลง Vorbel_OUT/ชื่องาน"),
                     QStringLiteral("ftplr"), picked},
                testShot(4)};
    }
    if (route == FTPRoute::lightroom) {
        return {first, second,
                Step{3, QStringLiteral("ตั้ง Lightroom Auto Import + ปลั๊กอิน Vorbel"),
                     QStringLiteral("ทำก่อนถ่ายทดสอบ · ตอนเลือก FTP_IN ต้องว่าง · ปลั๊กอินเฝ้า Tether_IN"),
                     QStringLiteral("ftplr"), picked},
                testShot(4)};
    }
    return {first, second, testShot(3),
            Step{4, QStringLiteral("รูปขึ้นคลาวด์"), QStringLiteral("แอพติ๊กให้เองเมื่อรูปจากกล้องขึ้นคลาวด์แล้ว"),
                 QStringLiteral("ftp"), picked}};
}
