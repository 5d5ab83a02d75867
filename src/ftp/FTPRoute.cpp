/*
 * Converts a route to its settings text and back; parsing the text of either route gives that same
 * route again.
 */
#include "ftp/FTPRoute.h"

QString rawValue(FTPRoute route)
{
    return route == FTPRoute::direct ? QStringLiteral("direct") : QStringLiteral("lightroom");
}

std::optional<FTPRoute> parseFTPRoute(const QString& raw)
{
    if (raw == QLatin1String("lightroom"))
        return FTPRoute::lightroom;
    if (raw == QLatin1String("direct"))
        return FTPRoute::direct;
    return std::nullopt;
}
