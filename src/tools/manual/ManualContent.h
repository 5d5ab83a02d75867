#pragma once

#include "tools/manual/ManualTopic.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The manual's content as read from its data files: one JSON file per group
// of topics, each holding the group's title, its topics (title, symbol, lead,
// search keywords, the web-guide link shown first, a route illustration and
// the blocks) and named question lists that blocks of any group may show.
//
//   {"group": "...", "questions": {"<list>": [{"id","q","a":[...]}, ...]},
//    "topics": [{"id","title","symbol","member":bool,"lead","keywords",
//                "firstGuide":{"anchor","label"}, "route":[{"name","symbol","label"}],
//                "blocks":[<block>, ...]}]}
//
//   <block>: {"text": s [, "append": "agreementVersion"]} | {"tip": s} | {"subtitle": s}
//            | {"steps": [{"title", "detail"}]} | {"bullets": [s]}
//            | {"states": [{"color": "green|yellow|orange|red", "name", "meaning"}]}
//            | {"faq": [question, ...] [, "shared": [legacy question ids]]} | {"faq": "<list>"}
//            | {"guide": anchor, "label": s} | {"webPage": path, "label": s} | {"ftpLive": true}
//
// The texts stand as a build that carries the Lightroom plug-in reads them.
// Where a build without one says something else: a topic's
// "titleWithoutPlugin", "leadWithoutPlugin", "keywordsWithoutPlugin",
// "firstGuideWithoutPlugin" (null: none) and "routeWithoutPlugin", a step's
// "withoutPlugin": {"title", "detail"}, a state's "withoutPlugin":
// {"color", "name", "meaning"}, a question's "qWithoutPlugin" and
// "aWithoutPlugin": [...], and a bullet written {"text": s, "withoutPlugin": s};
// a topic, block, step, state, bullet or question with "only": "withPlugin" or
// "withoutPlugin" is left out of the other kind of build.
//
// Loading never fails as a whole: what cannot be read is left out and
// described in `problems`.
struct ManualContent {
    struct Topic {
        ManualTopic topic;
        bool member = false; // of the member set: lead and blocks of the member tables
        QString lead;
        QString keywords;
        std::optional<ManualGuide> firstGuide;
        QList<ManualRouteStop> route;
        QList<ManualBlock> blocks;
    };

    QStringList groups;
    QList<Topic> topics;
    QHash<QString, QList<ManualFAQ>> questionLists; // "ftp", "legacy"
    QStringList problems;

    const Topic* find(const QString& id) const;

    // Reads the group files in order; `agreementVersion` completes the
    // paragraph that names the agreement's version; `pluginCarried` picks the
    // texts of a build with or without the plug-in.
    static ManualContent load(const QStringList& files, const QString& agreementVersion, bool pluginCarried = true);
    // The files compiled into the application, in group order.
    static QStringList builtInFiles();
};
