#pragma once

// The alert centre is a main-thread model driven by a 10-second timer; the
// overview's builders are pure functions of plain inputs; pictures, previews
// and covers load in background tasks (QtConcurrent) or network replies and
// come back to the main thread through signals. Nothing here blocks the main
// thread.

#include <QList>
#include <QString>

#include <array>
#include <optional>

// A condition that puts the photo flow at risk. The declaration order is the
// order of the active list, of a notification's first alert and of the
// status line.
enum class AlertKind { cloud, upload, plugin, disk, captive, studio, stuck, pluginSilent, device };

// The two texts of one alert as shown.
struct AlertText {
    QString title;
    QString fix; // what to do
    bool operator==(const AlertText&) const = default;
};

namespace AlertKinds {

inline constexpr std::array<AlertKind, 9> all{AlertKind::cloud,   AlertKind::upload, AlertKind::plugin,
                                              AlertKind::disk,    AlertKind::captive, AlertKind::studio,
                                              AlertKind::stuck,   AlertKind::pluginSilent, AlertKind::device};

// The kind of a raw value 0...8.
std::optional<AlertKind> fromRaw(int raw);
QString title(AlertKind kind);
// `pluginCarried`: the build carries the Lightroom plug-in; without it no fix
// names Lightroom.
QString fix(AlertKind kind, bool pluginCarried = true);
AlertText text(AlertKind kind, bool pluginCarried = true);

} // namespace AlertKinds
