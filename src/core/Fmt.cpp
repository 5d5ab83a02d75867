#include "core/Fmt.h"

#include <QLocale>

namespace Fmt {

QString grouped(qint64 n)
{
    // Fixed locale, never the user's: the grouping must not follow system settings.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(n);
}

} // namespace Fmt
