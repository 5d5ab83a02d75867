#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The places a released name must be absent from: the watched output
// folders, the output folder of an older installation's sync configuration
// ("vorbel-sync.conf", read only) and the folders taken off the watch list
// whose deleted sub-folders are still to be released. Stateless, any thread.
namespace ReleaseRoots {

// The remote path the older configuration must point at, when it names one.
inline const QString defaultRemote = QStringLiteral("r2:vorbel-photos/events");
inline const QString confName = QStringLiteral("vorbel-sync.conf");

struct Conf {
    QString src;
    std::optional<QString> remote;
    bool operator==(const Conf&) const = default;
};

struct Roots {
    QStringList roots;     // folders to search for same-named entries
    bool ok = true;        // every root could be examined
    QStringList blockedBy; // folders that cannot be seen, or confName
    QStringList forget;    // retired folders gone for good (their parent exists)
    bool operator==(const Roots&) const = default;
};

// The "SRC" and "REMOTE" of the configuration file at `path` ("~" and $HOME
// expanded to `home`); `defaultSrc` and no remote for what it does not set or
// when it is absent; nothing when it exists but cannot be read as UTF-8.
std::optional<Conf> confValues(const QString& path, const QString& home, const QString& defaultSrc);

// The roots to search; `known` says whether the watch list itself can be
// trusted; `mounts` are the mounted volumes' root folders.
Roots gatherRoots(const QStringList& folders, bool known, const std::optional<Conf>& conf, const QStringList& retired,
                  const QStringList& mounts);

// No remote, or the expected one (trailing "/" ignored).
bool remoteMatches(const std::optional<QString>& remote);

// The path lies on a removable disk ("/media/<user>/<disk>",
// "/run/media/<user>/<disk>", "/mnt/<disk>") that is not mounted now.
bool volumeMissing(const QString& path, const QStringList& mounts);

// The root folders of the volumes mounted now.
QStringList mountedRoots();

} // namespace ReleaseRoots
