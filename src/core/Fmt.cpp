#include "core/Fmt.h"

#include <QLocale>

#include <algorithm>

namespace Fmt {

QString grouped(qint64 n)
{
    // Fixed locale, never the user's: the grouping must not follow system settings.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(n);
}

namespace {

// A fixed number of decimals with the point, grouped like grouped().
QString decimal(double value, int decimals)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(value, 'f', decimals);
}

} // namespace

QString bytes(qint64 n)
{
    n = std::max<qint64>(n, 0);
    constexpr qint64 gib = 1073741824;
    if (n >= gib) {
        const double g = double(n) / double(gib);
        return QString::number(g, 'f', g < 10 ? 1 : 0) + QStringLiteral(" GB");
    }
    return QString::number(double(n) / 1048576.0, 'f', 0) + QStringLiteral(" MB");
}

QString speed(qint64 kbPerSecond)
{
    if (kbPerSecond < 1024)
        return grouped(kbPerSecond) + QStringLiteral(" KB/วิ");
    return decimal(double(kbPerSecond) / 1024.0, 1) + QStringLiteral(" MB/วิ");
}

QString tilde(const QString& path, const QString& home)
{
    if (home.isEmpty() || !path.startsWith(home))
        return path;
    if (path.size() > home.size() && path[home.size()] != QLatin1Char('/') && !home.endsWith(QLatin1Char('/')))
        return path;
    return QLatin1Char('~') + path.mid(home.size());
}

} // namespace Fmt
