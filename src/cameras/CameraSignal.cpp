#include "cameras/CameraSignal.h"

#include <QStringList>

namespace {

const QString kPartSeparator = QStringLiteral(" · ");
const QString kSpeedUnit = QStringLiteral(" KB/วิ");
const QString kSizeUnit = QStringLiteral(" KB");

// The whole number in front of `unit` in one part, when the part ends with it.
std::optional<qint64> numberBefore(const QString& part, const QString& unit)
{
    if (!part.endsWith(unit))
        return std::nullopt;
    bool ok = false;
    const qint64 n = part.chopped(unit.size()).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> mean(const QList<qint64>& samples)
{
    if (samples.isEmpty())
        return std::nullopt;
    // Speeds are read from text a camera names, so any value may come: the
    // sum is taken wide enough for ten of them.
    __int128 sum = 0;
    for (qint64 s : samples)
        sum += s;
    return qint64(sum / samples.size());
}

} // namespace

namespace CameraSignals {

CameraSignal judge(std::optional<qint64> kbps, qint64 drops, qint64 received)
{
    if (drops > 2 || (kbps && *kbps < 300))
        return CameraSignal::weak;
    if (kbps)
        return drops >= 1 || *kbps < 1000 ? CameraSignal::fair : CameraSignal::good;
    if (drops >= 1)
        return CameraSignal::fair;
    return received != 0 ? CameraSignal::good : CameraSignal::unknown;
}

std::optional<qint64> typicalSpeed(const QList<FTPEvent>& events)
{
    QList<qint64> big;
    QList<qint64> all;
    for (const FTPEvent& ev : events) {
        if (ev.kind != FTPEventKind::upload)
            continue;
        std::optional<qint64> speed;
        std::optional<qint64> size;
        for (const QString& part : ev.detail.split(kPartSeparator)) {
            if (auto s = numberBefore(part, kSpeedUnit))
                speed = s;
            else if (auto k = numberBefore(part, kSizeUnit))
                size = k;
        }
        if (!speed)
            continue;
        if (all.size() < 10)
            all.append(*speed);
        if (size && *size > 1024 && big.size() < 10)
            big.append(*speed);
    }
    return big.isEmpty() ? mean(all) : mean(big);
}

} // namespace CameraSignals
