#include "core/Fmt.h"

#include <QLocale>

namespace Fmt {

QString grouped(qint64 n)
{
    // Fixed locale, never the user's: the grouping must not follow system settings.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(n);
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
