/*
 * Derives a block's identity from its own content, so rebuilding the same block gives the same id.
 * List blocks join their titles, names or questions.
 */
#include "tools/manual/ManualBlock.h"

QString ManualBlock::id() const
{
    QString out;
    switch (kind) {
    case Kind::text:
    case Kind::tip:
    case Kind::subtitle:
        return text;
    case Kind::steps:
        for (const ManualStep& s : steps)
            out += s.title;
        return out;
    case Kind::bullets:
        return bullets.join(QString());
    case Kind::states:
        for (const ManualState& s : states)
            out += s.name;
        return out;
    case Kind::faq:
        for (const ManualFAQ& f : faq)
            out += f.q;
        return out;
    // With anchor "a" and label "b" the id is "guide#ab"; the prefix keeps it apart from a page
    // link's.
    case Kind::guide:
        return QStringLiteral("guide#") + target + text;
    case Kind::webPage:
        return QStringLiteral("page") + target + text;
    case Kind::ftpLive:
        return QStringLiteral("ftpLive");
    }
    return out;
}
