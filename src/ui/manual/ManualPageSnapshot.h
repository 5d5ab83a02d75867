#pragma once

#include "tools/manual/ManualBlock.h"
#include "tools/manual/ManualFTPLive.h"
#include "tools/manual/ManualTopic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the manual page shows at one moment: the search text and the topics
// it finds, the topic on the page with its lead, route illustration and
// blocks, where its links lead, the open question, the neighbours for the
// previous/next links and the live FTP values.
struct ManualPageSnapshot {
    QStringList groups;          // the table of contents' groups, in order
    QList<ManualTopic> topics;   // every topic, in table order
    QString query;               // as typed
    QList<ManualTopic> results;  // the table of contents' topics, in table order
    ManualTopic topic;           // the topic on the page
    QString lead;
    QList<ManualRouteStop> route; // empty for topics without an illustration
    QList<ManualBlock> blocks;
    // Link blocks' targets by block id; a link without a usable target is absent.
    QHash<QString, QUrl> links;
    std::optional<QString> openFAQ;
    std::optional<ManualTopic> previous;
    std::optional<ManualTopic> next;
    ManualFTPLive ftp;

    bool operator==(const ManualPageSnapshot&) const = default;

    // The pictured states of the page: "toc", "search", "empty" and one topic
    // per block kind, as a build without the Lightroom plug-in shows them.
    static QStringList demoStates();
    static ManualPageSnapshot demo(const QString& state);
};
