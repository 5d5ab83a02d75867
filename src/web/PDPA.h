#pragma once

#include <QString>

// The usage agreement built into the application.
namespace PDPA {

// The agreement version this application ships with; the default of the
// studio record's published version and the version sent when the studio's
// acceptance is recorded on the web.
inline QString appVersion()
{
    return QStringLiteral("2026-10b");
}

} // namespace PDPA
