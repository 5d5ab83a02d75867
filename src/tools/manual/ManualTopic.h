#pragma once

#include "tools/manual/ManualBlock.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// An entry of the manual's table of contents. Two topics are the same topic
// when their ids are equal, whatever their other fields say.
struct ManualTopic {
    QString id;     // lower-case ASCII, unique
    QString group;  // the Thai title of its group
    QString title;  // Thai: the table-of-contents entry and the page heading
    QString symbol; // name of the symbol shown beside the title

    bool operator==(const ManualTopic& other) const { return id == other.id; }
};

inline size_t qHash(const ManualTopic& topic, size_t seed = 0)
{
    return qHash(topic.id, seed);
}

// A link into the web guide: one section of the guide page.
struct ManualGuide {
    QString anchor;
    QString label;
    bool operator==(const ManualGuide&) const = default;
};

// One stop of a fixed route illustration (every stop is drawn as working).
struct ManualRouteStop {
    QString name;
    QString symbol;
    QString label;
    bool operator==(const ManualRouteStop&) const = default;
};

// Where the manual opens for an id that names either a topic or a question.
struct ManualPlace {
    QString topic;
    std::optional<QString> faq;
    bool operator==(const ManualPlace&) const = default;
};
