/*
 * Answers lookups in the manual: topics, leads, text blocks, question lists and links to the web
 * guide. The content exists in two tables, with and without the plug-in, each loaded once on first
 * use and then kept, so the references handed out stay valid. A topic's member flag decides
 * whether the web or the legacy functions own its text, and the web side falls back to the legacy
 * side. Web links start from the address in the settings.
 */
#include "tools/manual/Manual.h"

#include "core/Links.h"
#include "core/Pref.h"
#include "platform/SettingsStore.h"
#include "tools/manual/ManualContent.h"
#include "web/PDPA.h"

#include <QDebug>

namespace {

// topics and webOwn are derived from content once at load, so later calls can return them by
// reference without building them again.
struct Tables {
    ManualContent content;
    QList<ManualTopic> topics;
    QSet<QString> webOwn;
};

// Problems in the content are logged and do not stop the load; the manual then shows whatever
// could be read.
Tables load(bool pluginCarried)
{
    Tables out;
    out.content = ManualContent::load(ManualContent::builtInFiles(), PDPA::appVersion(), pluginCarried);
    for (const QString& p : out.content.problems)
        qWarning().noquote() << "manual content:" << p;
    for (const ManualContent::Topic& topic : out.content.topics) {
        out.topics.append(topic.topic);
        if (topic.member)
            out.webOwn.insert(topic.topic.id);
    }
    return out;
}

// The content of a build with or without the plug-in, each read on first use.
const Tables& tables(bool pluginCarried = true)
{
    // Initialising a local static happens once, even with several threads. The table without the
    // plug-in is read only when a caller first asks for it.
    static const Tables with = load(true);
    if (pluginCarried)
        return with;
    static const Tables without = load(false);
    return without;
}

const ManualContent::Topic* find(const QString& id, bool pluginCarried = true)
{
    return tables(pluginCarried).content.find(id);
}

const QList<ManualRouteStop>& route(const QString& id, bool pluginCarried)
{
    // Static because the function returns a reference; a plain local list would be gone by the
    // time the caller reads it.
    static const QList<ManualRouteStop> none;
    const ManualContent::Topic* t = find(id, pluginCarried);
    return t ? t->route : none;
}

} // namespace

namespace Manual {

const QStringList& groups()
{
    return tables().content.groups;
}

const QList<ManualTopic>& topics(bool pluginCarried)
{
    return tables(pluginCarried).topics;
}

ManualTopic topic(const QString& id, bool pluginCarried)
{
    if (const ManualContent::Topic* t = find(id, pluginCarried))
        return t->topic;
    // An unknown id opens the "start" topic, so both tables must contain one.
    return find(QStringLiteral("start"), pluginCarried)->topic;
}

QString lead(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    // The two sources exclude each other by the member flag, so a known topic yields its lead
    // either way and an unknown id yields an empty text.
    return t && t->member ? t->lead : legacyLead(id, pluginCarried);
}

QString legacyLead(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    return t && !t->member ? t->lead : QString();
}

QString keywords(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    return t ? t->keywords : QString();
}

QList<ManualBlock> blocks(const QString& id, bool pluginCarried)
{
    // The choice uses the ids of the table with the plug-in, while webBlocks() checks the flag
    // again in the table that was asked for.
    if (webOwn().contains(id))
        return webBlocks(id, pluginCarried);
    QList<ManualBlock> out;
    // A legacy topic gets its first guide link placed ahead of its own blocks; a topic from
    // webOwn() is returned as it is.
    if (const std::optional<ManualGuide> guide = ftpGuide(id, pluginCarried))
        out.append(ManualBlock::guide(guide->anchor, guide->label));
    out.append(legacyBlocks(id, pluginCarried));
    return out;
}

QList<ManualBlock> webBlocks(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    return t && t->member ? t->blocks : legacyBlocks(id, pluginCarried);
}

QList<ManualBlock> legacyBlocks(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    // A member topic gives an empty list here, which keeps its blocks from appearing as legacy
    // text.
    return t && !t->member ? t->blocks : QList<ManualBlock>();
}

const QSet<QString>& webOwn()
{
    return tables().webOwn;
}

std::optional<ManualGuide> ftpGuide(const QString& id, bool pluginCarried)
{
    const ManualContent::Topic* t = find(id, pluginCarried);
    return t ? t->firstGuide : std::nullopt;
}

const QSet<QString>& guideAnchors()
{
    static const QSet<QString> anchors{
        "start", "download", "first-open", "first-open-15", "first-open-14", "setup", "setup-1", "setup-2", "setup-3",
        "lightroom", "lightroom-tether", "lightroom-plugin", "lightroom-test", "ftp", "ftp-app", "ftp-camera",
        "ftp-lightroom", "ftp-direct", "ftp-test", "before-day", "event-day", "after", "after-couple", "after-delete",
        "after-counter", "faq", "contact", "faq-gatekeeper", "faq-slowopen", "faq-zip", "faq-otherInstance",
        "faq-plugin", "faq-code", "faq-noupload", "faq-silent", "faq-captive", "faq-stuck", "faq-toolarge", "faq-quota",
        "faq-paused", "faq-update", "faq-pdpa", "faq-deletedname", "faq-nameclash", "faq-line", "faq-hang",
        "faq-counter", "faq-lost", "faq-ftp", "faq-dupapp", "faq-tether", "faq-camera", "faq-devices"};
    return anchors;
}

const QSet<QString>& webPages()
{
    static const QSet<QString> pages{QStringLiteral("/terms"), QStringLiteral("/privacy")};
    return pages;
}

QString webBase(const SettingsStore& settings)
{
    // The default applies only when the store returns no value.
    return settings.string(QStringLiteral("webURL")).value_or(Pref::defaultWebURL());
}

std::optional<QUrl> guideURL(const SettingsStore& settings, const QString& anchor)
{
    return Links::guide(webBase(settings), anchor);
}

std::optional<QUrl> webPageURL(const SettingsStore& settings, const QString& path)
{
    // The match is exact: "/terms" passes, while "terms" and "/terms/" give none.
    if (!webPages().contains(path))
        return std::nullopt;
    return Links::page(webBase(settings), path);
}

const QList<ManualRouteStop>& ftpRouteDemo(bool pluginCarried)
{
    return route(QStringLiteral("ftp"), pluginCarried);
}

const QList<ManualRouteStop>& webRouteDemo(bool pluginCarried)
{
    return route(QStringLiteral("start"), pluginCarried);
}

const QList<ManualFAQ>& legacyFAQ()
{
    // Copied once from the table with the plug-in, whichever build asks. A missing list gives an
    // empty one.
    static const QList<ManualFAQ> list = tables().content.questionLists.value(QStringLiteral("legacy"));
    return list;
}

// The result follows the order of ids, not that of the list. Unknown ids are skipped and repeated
// ones repeat: with only "b" known, {"b", "x", "b"} gives "b" twice.
QList<ManualFAQ> sharedFAQ(const QStringList& ids)
{
    QList<ManualFAQ> out;
    for (const QString& id : ids) {
        for (const ManualFAQ& f : legacyFAQ()) {
            if (f.id == id) {
                out.append(f);
                break;
            }
        }
    }
    return out;
}

const QList<ManualFAQ>& ftpFAQ()
{
    static const QList<ManualFAQ> list = tables().content.questionLists.value(QStringLiteral("ftp"));
    return list;
}

ManualPlace place(const QString& id)
{
    // A topic id wins. Any other id, even an unknown one, leads to the "fix" topic and is passed
    // along as the second value.
    if (find(id))
        return {id, std::nullopt};
    return {QStringLiteral("fix"), id};
}

} // namespace Manual
