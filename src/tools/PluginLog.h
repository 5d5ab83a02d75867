#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the Lightroom plug-in's debug log says, as the pre-event check reads
// it: the time of its last line (local time, as the plug-in writes it),
// whether it watches its folder, and the folder it exports into.
struct PluginLog {
    std::optional<QDateTime> last;
    std::optional<bool> watching;
    std::optional<QString> out;

    // The newest 256 KiB of the log at `path`; all unknown when it cannot be read.
    static PluginLog read(const QString& path);

    bool operator==(const PluginLog&) const = default;
};
