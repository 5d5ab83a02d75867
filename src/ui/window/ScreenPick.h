#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QScreen;

// One screen as the slideshow sees it: the name the system gives its output
// ("eDP-1", "HDMI-1"; empty when it gives none), whether it is the
// computer's own panel, and where it lies on the desktop.
struct ScreenInfo {
    QString id;
    bool builtin = false;
    QRect geometry;

    bool operator==(const ScreenInfo&) const = default;
};

// Which screen the slideshow goes to.
namespace ScreenPick {

// A laptop's own panel: outputs named for embedded connections.
bool builtinName(const QString& name);
ScreenInfo info(const QScreen& screen);

// Another screen than `current` (the first screen's when none), an external
// one first; none with fewer than two screens or when no other exists.
std::optional<ScreenInfo> choose(const QList<ScreenInfo>& screens, const std::optional<QString>& current);

} // namespace ScreenPick
