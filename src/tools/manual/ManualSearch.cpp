/*
 * Searches the manual by plain substring tests and maps status titles to help questions. The first
 * search in a kind of build flattens each topic into a list of lower-case texts, and later
 * searches only scan those lists, which keeps typing quick. The question lookup is separate and
 * uses no index: it is a chain of word tests whose order matters.
 */
#include "tools/manual/ManualSearch.h"

#include "tools/manual/Manual.h"

#include <QStringList>

#include <algorithm>

namespace {

// The texts of one topic that a query is tested against, already in the
// form the test compares: titles and leads lower-cased, keywords as stored,
// legend meanings lower-cased, every other block text through plain().
QStringList searchable(const ManualTopic& topic, bool pluginCarried)
{
    // Keywords are not lower-cased here, so they must be stored in lower case to be found.
    QStringList out{topic.title.toLower(), Manual::lead(topic.id, pluginCarried).toLower(), Manual::keywords(topic.id, pluginCarried)};
    using Kind = ManualBlock::Kind;
    for (const ManualBlock& b : Manual::blocks(topic.id, pluginCarried)) {
        switch (b.kind) {
        case Kind::steps:
            for (const ManualStep& s : b.steps)
                out << Manual::plain(s.title) << Manual::plain(s.detail);
            break;
        case Kind::bullets:
            for (const QString& s : b.bullets)
                out << Manual::plain(s);
            break;
        case Kind::states:
            // Only the meaning is searched, not the name of the legend line.
            for (const ManualState& s : b.states)
                out << s.meaning.toLower();
            break;
        case Kind::faq:
            for (const ManualFAQ& f : b.faq) {
                out << Manual::plain(f.q);
                for (const QString& a : f.a)
                    out << Manual::plain(a);
            }
            break;
        // Links are found by their label; the anchor or path is not searched.
        case Kind::text:
        case Kind::tip:
        case Kind::subtitle:
        case Kind::guide:
        case Kind::webPage:
            out << Manual::plain(b.text);
            break;
        case Kind::ftpLive:
            break;
        }
    }
    out.removeAll(QString());
    return out;
}

struct Index {
    QList<ManualTopic> topics;
    // texts[i] belongs to topics[i]; both lists must grow together because search() walks them
    // with one index.
    QList<QStringList> texts; // per topic
};

Index indexOf(bool pluginCarried)
{
    Index out;
    for (const ManualTopic& t : Manual::topics(pluginCarried)) {
        out.topics.append(t);
        out.texts.append(searchable(t, pluginCarried));
    }
    return out;
}

// The texts of a build with or without the plug-in, each made on first use.
const Index& index(bool pluginCarried)
{
    // Local statics are initialised once even when threads race. The early return keeps the second
    // index from being built until a build without the plug-in is asked for.
    static const Index with = indexOf(true);
    if (pluginCarried)
        return with;
    static const Index without = indexOf(false);
    return without;
}

bool has(const QString& s, const char* word)
{
    return s.contains(QString::fromUtf8(word));
}

} // namespace

namespace Manual {

QString plain(const QString& s)
{
    QString out = s;
    out.remove(QStringLiteral("**"));
    return out.toLower();
}

QList<ManualTopic> search(const QString& query, bool pluginCarried)
{
    const Index& idx = index(pluginCarried);
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return idx.topics;
    QList<ManualTopic> out;
    for (qsizetype i = 0; i < idx.topics.size(); ++i) {
        const QStringList& texts = idx.texts[i];
        // The whole query, inner blanks included, must occur within a single text; words spread
        // over two texts do not match.
        if (std::any_of(texts.begin(), texts.end(), [&q](const QString& t) { return t.contains(q); }))
            out.append(idx.topics[i]);
    }
    return out;
}

// The first matching test wins, so narrower phrases have to stay above the broader words they
// contain.
QString faqFor(const QString& t)
{
    if (has(t, "FTP"))
        return QStringLiteral("ftpport");
    if (has(t, "เครื่อง") && (has(t, "เพิกถอน") || has(t, "ครบ")))
        return QStringLiteral("devices");
    if (has(t, "โรงแรม"))
        return QStringLiteral("captive");
    // Must precede the tests for "สตูดิโอ" and "พื้นที่": the phrase "พื้นที่ของสตูดิโอ" contains
    // both and would otherwise end at "paused".
    if (has(t, "พื้นที่ของสตูดิโอ") || has(t, "ครบโควตา"))
        return QStringLiteral("quota");
    if (has(t, "ใหญ่เกิน"))
        return QStringLiteral("toolarge");
    if (has(t, "สตูดิโอ"))
        return QStringLiteral("paused");
    if (has(t, "รหัส"))
        return QStringLiteral("code");
    if (has(t, "อัปเดต") || has(t, "เวอร์ชันใหม่"))
        return QStringLiteral("update");
    if (has(t, "เงียบ"))
        return QStringLiteral("silent");
    // "ส่งรูปไม่ได้มา" contains "ส่งรูป", so this has to come before the general sending test
    // below.
    if (has(t, "ส่งรูปไม่ได้มา") || has(t, "ต่ออินเทอร์เน็ตไม่ได้"))
        return QStringLiteral("stuck");
    if (has(t, "Lightroom"))
        return has(t, "log") ? QStringLiteral("silent") : QStringLiteral("noupload");
    if (has(t, "คลาวด์") || has(t, "ส่งรูป") || has(t, "ส่งรอบ"))
        return QStringLiteral("noupload");
    if (has(t, "พื้นที่"))
        return QStringLiteral("space");
    return QStringLiteral("noupload");
}

} // namespace Manual
