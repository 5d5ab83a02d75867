/*
 * Builds the web engine profile on disk, with storage in the given folder and the cache in a
 * subfolder.
 */
#include "ui/kit/WebProfile.h"

#include <QDir>
#include <QFile>
#include <QWebEngineProfile>

namespace WebProfile {

std::unique_ptr<QWebEngineProfile> persistent(const QString& folder)
{
    QDir().mkpath(folder);
    // Runs on every call, so an existing folder is narrowed to its owner too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("studio"));
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

} // namespace WebProfile
