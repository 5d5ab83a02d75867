#pragma once

#include "tools/manual/ManualBlock.h"
#include "tools/manual/ManualTopic.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class SettingsStore;

// The built-in manual: 19 topics in 5 groups, each with a title, a one-line
// lead and its blocks, plus the question lists, the web-guide links and the
// two route illustrations. The content is read once from the data files
// compiled into the application (ManualContent) and never changes; every
// function here is pure apart from the link builders, which read the
// configured gallery address. Safe to call from any thread.
//
// Where `pluginCarried` is false, the texts are those of a build that carries
// no Lightroom plug-in (they say what such a build does instead, and the
// topic about setting up the plug-in is left out); the default is a build
// that carries one.
//
// Topic and question ids are shared with the other screens, which open the
// manual at a topic ("ftpcam", "ftpfix", "fix", ...) and question.
namespace Manual {

const QStringList& groups();
// The topics of a build with or without the plug-in, in table order.
const QList<ManualTopic>& topics(bool pluginCarried = true);
// The topic with this id; "start" for an unknown id, so a stale id lands on the first page.
ManualTopic topic(const QString& id, bool pluginCarried = true);

// The one line under the page heading; empty for an unknown id.
QString lead(const QString& id, bool pluginCarried = true);
// The lead of the topics outside the member set only.
QString legacyLead(const QString& id, bool pluginCarried = true);

// Extra search words of a topic, lower case, separated by single blanks;
// empty for most topics.
QString keywords(const QString& id, bool pluginCarried = true);

// The blocks of a topic: the member topics' own blocks; for the FTP topics
// their web-guide link first, then their blocks; empty for an unknown id.
QList<ManualBlock> blocks(const QString& id, bool pluginCarried = true);
// The member topics' blocks; other ids get legacyBlocks.
QList<ManualBlock> webBlocks(const QString& id, bool pluginCarried = true);
// The blocks of the topics outside the member set; empty for other ids.
QList<ManualBlock> legacyBlocks(const QString& id, bool pluginCarried = true);

// Ids of the member topics: start, before, day, status, delete, fix, about.
const QSet<QString>& webOwn();
// The web-guide link shown first on an FTP topic.
std::optional<ManualGuide> ftpGuide(const QString& id, bool pluginCarried = true);
// The anchors of the web guide page that guide links may use.
const QSet<QString>& guideAnchors();
// The only site pages a page link may open.
const QSet<QString>& webPages();

// The configured gallery address ("webURL"), else the default one.
QString webBase(const SettingsStore& settings);
// The guide page at an anchor; none without a usable address or with a bad anchor.
std::optional<QUrl> guideURL(const SettingsStore& settings, const QString& anchor);
// A site page of webPages() at the origin of the gallery address; none otherwise.
std::optional<QUrl> webPageURL(const SettingsStore& settings, const QString& path);

// The route illustrations of the topics "ftp" and "start".
const QList<ManualRouteStop>& ftpRouteDemo(bool pluginCarried = true);
const QList<ManualRouteStop>& webRouteDemo(bool pluginCarried = true);

// The general questions: line, dup, hang.
const QList<ManualFAQ>& legacyFAQ();
// For each id in order, that question of legacyFAQ; unknown ids are skipped.
QList<ManualFAQ> sharedFAQ(const QStringList& ids);
// The fourteen questions about cameras on FTP.
const QList<ManualFAQ>& ftpFAQ();

// Where an id opens the manual: a topic id opens that topic; any other id is
// a question, opened on the topic "fix".
ManualPlace place(const QString& id);

} // namespace Manual
