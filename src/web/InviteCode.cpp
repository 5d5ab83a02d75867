#include "web/InviteCode.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

namespace {

bool asciiAlnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool whiteOrBreak(char32_t c)
{
    return QChar::category(c) == QChar::Separator_Space || c == 0x2028 || c == 0x2029 || (c >= 0x09 && c <= 0x0D)
        || c == 0x85;
}

QString trimmed(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype a = 0;
    qsizetype b = scalars.size();
    while (a < b && whiteOrBreak(scalars[a]))
        ++a;
    while (b > a && whiteOrBreak(scalars[b - 1]))
        --b;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData() + a), b - a);
}

// The typing and pasting separators dropped between the groups of a key.
bool separator(const QString& character)
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (char16_t c : {u' ', u'-', u'\u2010', u'\u2011', u'\u2012', u'\u2013', u'\u2014', u'\u2212', u'\u00A0',
                           u'\u200B', u'\t', u'\n', u'\r'})
            s.insert(QString(QChar(c)));
        return s;
    }();
    return set.contains(character);
}

QString withoutSeparators(const QString& text)
{
    QString out;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        if (!separator(character))
            out += character;
        start = end;
    }
    return out;
}

} // namespace

namespace InviteCode {

size_t hash(const QString& key)
{
    return qHash(key, QHashSeed::globalSeed());
}

bool isKey(const QString& text)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

std::optional<QString> normalize(const QString& text)
{
    const QString joined = withoutSeparators(trimmed(text)).toLower();
    if (isKey(joined))
        return joined;

    // A key inside a longer message: runs of ASCII letters and digits.
    QSet<QString> candidates;
    QString run;
    auto endRun = [&] {
        if (run.size() == length)
            candidates.insert(run.toLower());
        run.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (asciiAlnum(c))
            run += QChar(char16_t(c));
        else
            endRun();
    }
    endRun();
    if (candidates.size() == 1)
        return *candidates.begin();
    return std::nullopt;
}

} // namespace InviteCode
