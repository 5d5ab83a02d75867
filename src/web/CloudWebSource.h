#pragma once

#include "web/EventMeta.h"
#include "web/EventStats.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

// Where the studio's event list reads the web: the events and one event's
// counters. Nothing means "not available now"; the list keeps what it had.
// Called on the main thread; the futures finish there.
class CloudWebSource {
public:
    virtual ~CloudWebSource() = default;
    virtual QFuture<std::optional<QList<EventMeta>>> metas() = 0;
    virtual QFuture<std::optional<EventStats>> stats(const QString& code, const QString& folder) = 0;
};
