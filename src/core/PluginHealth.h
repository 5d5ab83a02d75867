#pragma once

#include "core/AppPaths.h"
#include "core/Health.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// Judges the Lightroom plug-in from the newest lines of its debug log. Each
// line begins with its local time "yyyy-MM-dd HH:mm:ss"; a message beginning
// "START watch=" or "STOP" tells whether the plug-in watches its folder, and a
// "cfg: watch=" line names the folder it exports into (" out=" up to " onlyNew=").
namespace PluginHealth {

// The newest part of the log that is read.
inline constexpr quint64 maxBytes = 256 * 1024;

// The local time a log line begins with; none for a line of 19 characters or fewer.
std::optional<QDateTime> lineTime(const QString& line);
// True when the newest start-or-stop line starts watching, false when it stops; none without one.
std::optional<bool> watching(const QStringList& lines);
// The export folder of the newest configuration line; none when it names none.
std::optional<QString> outFolder(const QStringList& lines);

// Whether a plug-in can be at work on this machine: the application carries
// one, or one is installed. Looks at the disk.
bool possible(const AppPaths& paths);

// Sets the plug-in fields of `h` from `lines` (file order; none when the log
// cannot be read), as seen at `now`.
void apply(Health& h, const std::optional<QStringList>& lines, const QDateTime& now);

} // namespace PluginHealth
