#pragma once

#include "ftp/FTPRoute.h"

#include <QString>

// Settings that remember, across runs, how far the FTP set-up got; each
// Boolean goes from absent to true once and stays.
namespace FTPSetupFlags {

// A camera has logged in at least once.
inline const QString loggedIn = QStringLiteral("ftpEverLoggedIn");
// A photo has been received at least once.
inline const QString received = QStringLiteral("ftpEverReceived");
// The route of the last received photo ("lightroom" or "direct").
inline const QString lastRoute = QStringLiteral("ftpLastReceivedRoute");
// A received photo has been passed on along the route at least once.
inline QString delivered(FTPRoute route)
{
    return QStringLiteral("ftpEverDelivered.") + rawValue(route);
}

} // namespace FTPSetupFlags
