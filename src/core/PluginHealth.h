#pragma once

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

// Sets the plug-in fields of `h` from `lines` (file order; none when the log
// cannot be read), as seen at `now`.
void apply(Health& h, const std::optional<QStringList>& lines, const QDateTime& now);

} // namespace PluginHealth
