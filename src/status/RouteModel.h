#pragma once

#include "core/TrashedFolder.h"
#include "status/AlertKind.h"
#include "status/EngineView.h"
#include "status/RouteNode.h"

#include <QDateTime>
#include <QList>

#include <optional>

struct FTPServerView;

// The road a photo travels, station by station, with each station's light
// and Thai texts, from the controller, the active alarms, the FTP receiver
// and the deleted output folders that still receive photos.
namespace RouteModel {

// `views`: the current event's guest views when known; `camWeak`: the camera
// link is weak; `lastUpload`: the last sent photo; `trashed`: deleted
// folders that receive new photos; `pluginCarried`: the build carries the
// Lightroom plug-in (without, the inbox route's station is the
// photographer's own editing program, photos waiting in the inbox are
// never "all sent", and those the direct route leaves there need attention).
QList<RouteNode> make(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
                      std::optional<qint64> views, bool camWeak, const std::optional<QDateTime>& lastUpload,
                      const QList<TrashedFolder>& trashed, const QDateTime& now, bool pluginCarried = true);
// Stations whose shown state needs attention.
int issueCount(const QList<RouteNode>& nodes);
// The sidebar badge: the route without views, weak link or last upload.
int issueCount(const EngineView& e, const QList<AlertKind>& alerts, const FTPServerView* ftp,
               const QList<TrashedFolder>& trashed, const QDateTime& now, bool pluginCarried = true);

QString cameraLabel(int sending, qint64 photos);
// "—"; whole seconds above 9999 ms; else one decimal, at least "0.1".
QString secs(std::optional<qint64> ms);
// Gibibytes with one decimal; "?" when unknown.
QString gb(std::optional<qint64> bytes);
QString trashDetail(const QList<TrashedFolder>& folders);

} // namespace RouteModel
