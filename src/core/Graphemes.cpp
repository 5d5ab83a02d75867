/*
 * Cuts text only at grapheme boundaries, so a letter and its combining marks stay together.
 */
#include "core/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Graphemes {

QString first(const QString& text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < n && end >= 0 && end < text.size(); ++i)
        end = finder.toNextBoundary();
    return end < 0 ? text : text.left(end);
}

QString fit(const QString& text, int units)
{
    if (text.size() <= units)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // Keeps the last boundary within the limit; if the first character alone is too long, the
    // result is empty.
    for (qsizetype next = finder.toNextBoundary(); next >= 0 && next <= units; next = finder.toNextBoundary())
        end = next;
    return text.left(end);
}

} // namespace Graphemes
