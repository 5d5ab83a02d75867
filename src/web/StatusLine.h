#pragma once

#include "core/DeviceIdentity.h"
#include "web/StatusBody.h"
#include "web/UploaderSnapshot.h"

#include <QString>

#include <optional>

// The one-line device status this machine posts to the studio's back end and
// the status body around it. Pure functions.
namespace StatusLine {

// A short Thai word for a state that holds sending back; nothing while idle or sending.
std::optional<QString> stateText(UploaderState state);

// The pending count (or "all sent"), the state, the plug-in's silence, the
// FTP fragment and the last error, joined with " · ", at most 160 UTF-16
// units; no character is split.
QString make(const UploaderSnapshot& snapshot, std::optional<int> pluginSilentMinutes, const std::optional<QString>& ftp);

// The body to post: counts floored at 0, a known mode ("lr", "ftp",
// "ftpDirect", else "idle"), the last error cut to 120, the line to 160 and
// the device name to 40 UTF-16 units, the last pass (or `now` before the
// first one) as ISO 8601 text in UTC.
StatusBody body(const UploaderSnapshot& snapshot, bool pluginAlive, const QString& mode, const QString& line,
                const DeviceIdentity& device, const QDateTime& now, const std::optional<UsageDay>& usage);

} // namespace StatusLine
