/*
 * Reduces typed or pasted text to a key, and hashes keys. normalize() first takes the whole text
 * as one key, dropping separators and case; only when isKey() refuses the result does it search
 * the text for an unbroken run of the right length. The first pass is what accepts a key typed in
 * groups, since the search would split it at every separator.
 */
#include "web/InviteCode.h"

#include "core/AsciiText.h"

#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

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
    // Comparing whole graphemes means a hyphen carrying a combining mark is not dropped: the pair
    // differs from the single characters in the set, stays in the text and makes isKey() fail.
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
    return text.size() == length
        && std::all_of(text.begin(), text.end(), [](QChar c) { return AsciiText::isDigit(c) || AsciiText::isLower(c); });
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
        // A run of 25 is refused, not cut to fit. Lower-casing before the insert makes one key
        // pasted twice in different case count once.
        if (run.size() == length)
            candidates.insert(run.toLower());
        run.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        // The range test must come first, because the cast to char16_t would drop the high bits of
        // a larger code point.
        if (c < 0x80 && AsciiText::isLetterOrDigit(QChar(char16_t(c))))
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
