/*
 * Formats optional numbers and builds rich text in which chosen pieces carry another font.
 */
#include "ui/kit/TextFormats.h"

#include "core/Fmt.h"

#include <QFont>

namespace TextFormats {

QString num(const std::optional<qint64>& n)
{
    return n ? Fmt::grouped(*n) : QStringLiteral("—");
}

QString withPiecesIn(const QString& text, const QStringList& pieces, const QFont& font)
{
    const QString open = QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt\">")
                             .arg(font.family())
                             .arg(font.pointSizeF());
    QString html;
    qsizetype from = 0;
    for (const QString& piece : pieces) {
        // An empty or unfound piece is skipped without moving `from`, so later pieces can still
        // match.
        const qsizetype at = piece.isEmpty() ? -1 : text.indexOf(piece, from);
        if (at < 0)
            continue;
        // Escaped piece by piece, so that a "<" in the text shows as a character and not as
        // markup.
        html += text.mid(from, at - from).toHtmlEscaped() + open + piece.toHtmlEscaped() + QStringLiteral("</span>");
        from = at + piece.size();
    }
    return html + text.mid(from).toHtmlEscaped();
}

} // namespace TextFormats
