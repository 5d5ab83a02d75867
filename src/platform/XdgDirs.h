#pragma once

#include <QString>

// The XDG base folders of a user, derived from a home folder and the
// environment. Absolute XDG_* variables win; anything else falls back to the
// usual place under the home folder.
namespace XdgDirs {

QString configHome(const QString& home);
QString dataHome(const QString& home);
QString cacheHome(const QString& home);
QString stateHome(const QString& home);

// The process's home folder as the system reports it, without a trailing "/".
QString processHome();

} // namespace XdgDirs
