#pragma once

#include "status/OverviewSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The pre-event checklist: the camera reaches the machine, the Lightroom
// plug-in is ready, auto-send is on, the studio key works.
namespace Checklist {

constexpr qint64 recentCameraSecs = 600;

// Items "cam" (receiver on), "lr" (not on the direct route), "auto", "code".
// Without a carried plug-in (`pluginCarried` false) the inbox route's "lr"
// item is the photographer's own program: fine while no photo waits in the
// inbox; on the direct route an "inbox" item after "cam" names the photos an
// earlier inbox route left there while there are any. Neither is fine
// before the inbox is counted.
QList<OverviewSnapshot::CheckItem> make(const EngineView& e, const QList<AlertKind>& alerts,
                                        const FTPServerView* ftp, const std::optional<OverviewRuntime>& runtime,
                                        const QDateTime& now, bool pluginCarried = true);
// The studio-key line and whether it is fine.
std::pair<QString, bool> codeLine(const std::optional<StudioInfo>& studio, UploaderState state);

} // namespace Checklist
