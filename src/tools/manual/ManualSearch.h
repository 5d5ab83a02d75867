#pragma once

#include "tools/manual/ManualTopic.h"

#include <QList>
#include <QString>

// Finding things in the manual: the search of the table of contents (run on
// every key press) and the question that explains a status title. Pure and
// safe to call from any thread.
namespace Manual {

// `s` without its "**" bold markers, lower-cased (Thai is unaffected).
QString plain(const QString& s);
// The topics whose title, lead, keywords or block texts (those of a build
// with or without the plug-in) contain the trimmed, lower-cased query, in
// table order; every topic for a blank query.
QList<ManualTopic> search(const QString& query, bool pluginCarried = true);
// The question of the topic "fix" that explains a status title (case-sensitive
// tests on the title as given); "noupload" when nothing more specific fits.
QString faqFor(const QString& statusTitle);

} // namespace Manual
