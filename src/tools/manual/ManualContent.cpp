/*
 * Reads the manual's JSON files into a ManualContent for one kind of build. Each file is parsed in
 * turn, its question lists before its topics, and entries meant for the other build are dropped on
 * the way. Question blocks that refer to a list by name, or borrow shared questions, are only
 * noted while reading and filled in by a final pass once every file's lists are known. Faults in
 * the data are collected as text and reading goes on, so the caller has to look at the problems
 * list to learn of them.
 */
#include "tools/manual/ManualContent.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Questions whose lists are referenced before they are read.
struct PendingFAQ {
    // Positions in the result's lists rather than pointers, because those lists may move their
    // elements while they still grow.
    int topic;
    int block;
    QString list;         // a whole named list, or
    QStringList shared;   // legacy questions appended to the inline ones
};

// One Reader serves one load: file() for each path, then resolve() once. It writes straight into
// the caller's ManualContent, which must outlive it.
class Reader {
public:
    Reader(ManualContent& out, QString agreementVersion, bool pluginCarried)
        : m_out(out)
        , m_agreement(std::move(agreementVersion))
        , m_carried(pluginCarried)
    {
    }

    void file(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            problem(path, QStringLiteral("cannot be opened"));
            return;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        // This one test covers both failed parsing, which leaves a null document, and a root that
        // is not an object. Such a file adds no group, lists or topics.
        if (!doc.isObject()) {
            problem(path, error.errorString() + QStringLiteral(" at ") + QString::number(error.offset));
            return;
        }
        // Set before any topic is read, since topic() reports under the file path while the
        // topic's own id is not yet known to be usable.
        m_where = path;
        const QJsonObject root = doc.object();
        const QString group = root.value(QLatin1String("group")).toString();
        if (group.isEmpty())
            problem(path, QStringLiteral("no group title"));
        m_out.groups.append(group);
        const QJsonObject lists = root.value(QLatin1String("questions")).toObject();
        // The lists of all files share one table, so a name used again in a later file replaces
        // the earlier list.
        for (auto it = lists.begin(); it != lists.end(); ++it)
            m_out.questionLists.insert(it.key(), questions(it.value().toArray(), it.key()));
        for (const QJsonValue t : root.value(QLatin1String("topics")).toArray())
            topic(t.toObject(), group);
    }

    // Runs after the last file because a block may name a list that a later file defines. Entries
    // are handled in the order they were queued: a named list is assigned to the block and shared
    // questions are appended after it, so the reverse order would lose the shared ones.
    void resolve()
    {
        for (const PendingFAQ& p : m_pending) {
            ManualBlock& block = m_out.topics[p.topic].blocks[p.block];
            const QString where = m_out.topics[p.topic].topic.id;
            if (!p.list.isEmpty()) {
                if (!m_out.questionLists.contains(p.list))
                    problem(where, QStringLiteral("no question list ") + p.list);
                // An unknown name has been reported above; value() then gives an empty list and
                // the block stays without questions.
                block.faq = m_out.questionLists.value(p.list);
            }
            const QList<ManualFAQ> legacy = m_out.questionLists.value(QStringLiteral("legacy"));
            for (const QString& id : p.shared) {
                const auto it = std::find_if(legacy.begin(), legacy.end(), [&](const ManualFAQ& f) { return f.id == id; });
                if (it == legacy.end())
                    problem(where, QStringLiteral("no shared question ") + id);
                else
                    block.faq.append(*it);
            }
        }
    }

private:
    void problem(const QString& where, const QString& what) { m_out.problems.append(where + QStringLiteral(": ") + what); }

    static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

    // A value that is not an array gives an empty list. An element that is not a string becomes an
    // empty string and keeps its place, which lets questions() notice it.
    static QStringList strings(const QJsonValue& v)
    {
        QStringList out;
        for (const QJsonValue s : v.toArray())
            out.append(s.toString());
        return out;
    }

    // Whether this kind of build shows an entry marked with "only".
    bool kept(const QJsonObject& o, const QString& where)
    {
        const QString only = text(o, "only");
        if (only.isEmpty())
            return true;
        if (only != QLatin1String("withPlugin") && only != QLatin1String("withoutPlugin")) {
            problem(where, QStringLiteral("unknown build ") + only);
            return false;
        }
        // In a build without the plug-in m_carried is false: "withPlugin" compares true with false
        // and is dropped, "withoutPlugin" compares false with false and is kept.
        return (only == QLatin1String("withPlugin")) == m_carried;
    }

    // `key` of `o` (`o` itself without a key), or in a build without the
    // plug-in its "...WithoutPlugin" form where there is one.
    QJsonValue pick(const QJsonObject& o, const char* key, const char* withoutPlugin) const
    {
        // Tests for the key's presence, not for a usable value, so an explicit null overrides the
        // normal form. That is how "firstGuideWithoutPlugin": null removes a guide link.
        if (!m_carried && o.contains(QLatin1String(withoutPlugin)))
            return o.value(QLatin1String(withoutPlugin));
        return key ? o.value(QLatin1String(key)) : QJsonValue(o);
    }

    QList<ManualFAQ> questions(const QJsonArray& list, const QString& where)
    {
        QList<ManualFAQ> out;
        for (const QJsonValue v : list) {
            const QJsonObject o = v.toObject();
            if (!kept(o, where))
                continue;
            ManualFAQ f{text(o, "id"), pick(o, "q", "qWithoutPlugin").toString(), strings(pick(o, "a", "aWithoutPlugin"))};
            // The last test finds a blank answer paragraph among filled ones. An incomplete
            // question is reported but still added.
            if (f.id.isEmpty() || f.q.isEmpty() || f.a.isEmpty() || f.a.contains(QString()))
                problem(where, QStringLiteral("incomplete question ") + f.id);
            out.append(f);
        }
        return out;
    }

    void topic(const QJsonObject& o, const QString& group)
    {
        if (!kept(o, m_where))
            return;
        ManualContent::Topic t;
        // Only the title has a form for builds without the plug-in; id and symbol are the same in
        // both, so links to a topic id work in either.
        t.topic = {text(o, "id"), group, pick(o, "title", "titleWithoutPlugin").toString(), text(o, "symbol")};
        t.member = o.value(QLatin1String("member")).toBool();
        t.lead = pick(o, "lead", "leadWithoutPlugin").toString();
        t.keywords = pick(o, "keywords", "keywordsWithoutPlugin").toString();
        if (t.topic.id.isEmpty() || t.topic.title.isEmpty() || t.topic.symbol.isEmpty())
            problem(m_where, QStringLiteral("incomplete topic ") + t.topic.id);
        const QJsonValue guide = pick(o, "firstGuide", "firstGuideWithoutPlugin");
        // Both a missing key and null fail this test and leave the topic without a first link.
        if (guide.isObject())
            t.firstGuide = ManualGuide{text(guide.toObject(), "anchor"), text(guide.toObject(), "label")};
        for (const QJsonValue r : pick(o, "route", "routeWithoutPlugin").toArray()) {
            const QJsonObject s = r.toObject();
            t.route.append({text(s, "name"), text(s, "symbol"), text(s, "label")});
        }
        // The place this topic will take when it is appended at the end. Nothing may be added to
        // m_out.topics, and the function may not return, before that append, or queued question
        // blocks would point at the wrong topic.
        const int index = int(m_out.topics.size());
        for (const QJsonValue b : o.value(QLatin1String("blocks")).toArray()) {
            if (!kept(b.toObject(), t.topic.id))
                continue;
            // The index passed is the count of blocks kept so far, not the position in the JSON
            // array: if the first of three blocks is dropped, the second gets index 0, where
            // resolve() will find it.
            const std::optional<ManualBlock> block = this->block(b.toObject(), index, int(t.blocks.size()), t.topic.id);
            if (block)
                t.blocks.append(*block);
        }
        m_out.topics.append(t);
    }

    // The first known key present decides the kind, in the order tested here, so an object holding
    // both "text" and "tip" becomes a paragraph. An object with none of the keys is reported and
    // gives no block, which uses up no index.
    std::optional<ManualBlock> block(const QJsonObject& o, int topic, int index, const QString& where)
    {
        using Kind = ManualBlock::Kind;
        const auto has = [&o](const char* key) { return o.contains(QLatin1String(key)); };
        ManualBlock b;
        if (has("text")) {
            b = ManualBlock::paragraph(text(o, "text"));
            if (text(o, "append") == QLatin1String("agreementVersion"))
                b.text += m_agreement;
            else if (has("append"))
                problem(where, QStringLiteral("unknown value to append"));
        } else if (has("tip")) {
            b = ManualBlock::tip(text(o, "tip"));
        } else if (has("subtitle")) {
            b = ManualBlock::subtitle(text(o, "subtitle"));
        } else if (has("guide")) {
            b = ManualBlock::guide(text(o, "guide"), text(o, "label"));
        } else if (has("webPage")) {
            b = ManualBlock::webPage(text(o, "webPage"), text(o, "label"));
        } else if (has("ftpLive")) {
            b.kind = Kind::ftpLive;
        } else if (has("steps")) {
            b.kind = Kind::steps;
            for (const QJsonValue v : o.value(QLatin1String("steps")).toArray()) {
                if (!kept(v.toObject(), where))
                    continue;
                // The override replaces the whole step rather than single fields, so one that
                // gives only a title has an empty detail. "only" is read from the outer object
                // beforehand.
                const QJsonObject step = pick(v.toObject(), nullptr, "withoutPlugin").toObject();
                b.steps.append({text(step, "title"), text(step, "detail")});
            }
        } else if (has("bullets")) {
            b.kind = Kind::bullets;
            for (const QJsonValue v : o.value(QLatin1String("bullets")).toArray()) {
                // A plain string is shown in both kinds of build; only the object form can be left
                // out or reworded.
                if (v.isString())
                    b.bullets.append(v.toString());
                else if (kept(v.toObject(), where))
                    b.bullets.append(pick(v.toObject(), "text", "withoutPlugin").toString());
            }
        } else if (has("states")) {
            b.kind = Kind::states;
            for (const QJsonValue s : o.value(QLatin1String("states")).toArray()) {
                if (kept(s.toObject(), where))
                    b.states.append(state(pick(s.toObject(), nullptr, "withoutPlugin").toObject(), where));
            }
        } else if (has("faq")) {
            b.kind = Kind::faq;
            const QJsonValue faq = o.value(QLatin1String("faq"));
            // A named list is queued and the block's questions stay empty until resolve(); inline
            // questions are read at once.
            if (faq.isString())
                m_pending.append({topic, index, faq.toString(), {}});
            else
                b.faq = questions(faq.toArray(), where);
            // Queued after a named list of the same block, the order resolve() depends on.
            if (has("shared"))
                m_pending.append({topic, index, {}, strings(o.value(QLatin1String("shared")))});
        } else {
            problem(where, QStringLiteral("unknown block ") + o.keys().join(QLatin1Char(',')));
            return std::nullopt;
        }
        // Question blocks are exempt because theirs may still be waiting for resolve(), and the
        // live block has no content to check. An empty block is reported but kept.
        if (b.kind != Kind::ftpLive && b.kind != Kind::faq && b.id().isEmpty())
            problem(where, QStringLiteral("empty block"));
        return b;
    }

    ManualState state(const QJsonObject& o, const QString& where)
    {
        static const QHash<QString, ManualColor> colors{{QStringLiteral("green"), ManualColor::green},
                                                        {QStringLiteral("yellow"), ManualColor::yellow},
                                                        {QStringLiteral("orange"), ManualColor::orange},
                                                        {QStringLiteral("red"), ManualColor::red}};
        const QString color = text(o, "color");
        if (!colors.contains(color))
            problem(where, QStringLiteral("unknown colour ") + color);
        // For an unknown colour value() returns the enum's zero value, green, so the line still
        // appears in the legend.
        return {colors.value(color), text(o, "name"), text(o, "meaning")};
    }

    ManualContent& m_out;
    const QString m_agreement;
    const bool m_carried;
    QString m_where;
    QList<PendingFAQ> m_pending;
};

} // namespace

// Linear search for the first topic with the id. The pointer leads into `topics` and holds only
// while that list is neither changed nor destroyed; null when no topic matches.
const ManualContent::Topic* ManualContent::find(const QString& id) const
{
    for (const Topic& t : topics) {
        if (t.topic.id == id)
            return &t;
    }
    return nullptr;
}

ManualContent ManualContent::load(const QStringList& files, const QString& agreementVersion, bool pluginCarried)
{
    ManualContent out;
    Reader reader(out, agreementVersion, pluginCarried);
    for (const QString& f : files)
        reader.file(f);
    reader.resolve();
    return out;
}

// The order here sets the order of the groups and of the topics in the loaded content.
QStringList ManualContent::builtInFiles()
{
    return {QStringLiteral(":/manual/start.json"), QStringLiteral(":/manual/ftp.json"),
            QStringLiteral(":/manual/during.json"), QStringLiteral(":/manual/after.json"),
            QStringLiteral(":/manual/help.json")};
}
