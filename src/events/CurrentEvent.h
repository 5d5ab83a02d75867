#pragma once

#include "web/EventMeta.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The event that is receiving photos now. Pure function, safe on any thread.
namespace CurrentEvent {

// `uploads` maps a job folder to the stamp of its newest upload
// ("yyyy/MM/dd HH:mm:ss", so text order is time order). The event of the
// most recently fed folder wins (active before inactive, then the greater
// "created", then the greater code); without such a folder, the event with
// the greatest "created" (then code). Folder names match in composed form.
// Nothing only for an empty list.
std::optional<EventMeta> pick(const QList<EventMeta>& metas, const QMap<QString, QString>& uploads);

} // namespace CurrentEvent
