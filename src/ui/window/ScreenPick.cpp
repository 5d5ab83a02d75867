/*
 * Recognises built-in panels by output name and picks a screen other than the current one.
 */
#include "ui/window/ScreenPick.h"

#include <QScreen>

namespace ScreenPick {

bool builtinName(const QString& name)
{
    // Only the start of the name counts, in either case: "eDP-1" matches, "DP-1" does not.
    for (const char* prefix : {"eDP", "LVDS", "DSI"}) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

ScreenInfo info(const QScreen& screen)
{
    return {screen.name(), builtinName(screen.name()), screen.geometry()};
}

std::optional<ScreenInfo> choose(const QList<ScreenInfo>& screens, const std::optional<QString>& current)
{
    if (screens.size() < 2)
        return std::nullopt;
    // Without a current screen the first one counts as current.
    const QString here = current.value_or(screens.first().id);
    std::optional<ScreenInfo> firstOther;
    for (const ScreenInfo& s : screens) {
        if (s.id == here)
            continue;
        if (!s.builtin)
            return s;
        // Remembered only as a fallback, since an external screen may still follow. From eDP-1 and
        // HDMI-1, current HDMI-1 gives eDP-1.
        if (!firstOther)
            firstOther = s;
    }
    return firstOther;
}

} // namespace ScreenPick
