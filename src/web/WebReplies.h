#pragma once

#include "web/EventMeta.h"
#include "web/StudioInfo.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// Records the event endpoints of WebAPI answer with.

// One photo stored in a web event.
struct WebPhoto {
    QString name;     // as stored on the web
    qint64 size = -1; // bytes; -1 when the reply gave no number
    QString uploaded; // as the web writes it; empty when absent

    bool operator==(const WebPhoto&) const = default;
};

// One job deleted on the web.
struct WebTrashItem {
    QString name; // the job's folder name, without the studio prefix
    QString time; // as the web writes it; empty when absent
    bool hidden = false;

    bool operator==(const WebTrashItem&) const = default;
};

// The studio's storage use.
struct WebStorage {
    qint64 bytes = 0;
    std::optional<qint64> maxBytes;
    QMap<QString, qint64> folders; // bytes per folder, without the studio prefix

    bool operator==(const WebStorage&) const = default;
};

// The studio overview.
struct WebOverview {
    QList<EventMeta> events;     // in reply order
    QMap<QString, qint64> counts; // the web's count per folder, without the studio prefix
    std::optional<StudioLimits> limits;
    std::optional<qint64> jobsActive;
    std::optional<StudioInfo> studio;

    bool operator==(const WebOverview&) const = default;
};

// The event of a job folder and whether the web already had it.
struct CreatedEvent {
    EventMeta meta;
    bool existing = false;

    bool operator==(const CreatedEvent&) const = default;
};

// Which generation of the studio's web site answers.
enum class WebGeneration { new_, old, unknown };
