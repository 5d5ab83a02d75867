/*
 * Converts stored manual text into the HTML that the label displays, and keeps the stored form
 * beside it for source().
 */
#include "ui/manual/ManualRichLabel.h"

#include "tools/manual/ManualText.h"

ManualRichLabel::ManualRichLabel(UIText style, const QString& text, QWidget* parent)
    : TextLabel(style, QString(), parent)
    , m_source(text)
{
    setTextFormat(Qt::RichText);
    wrap();
    setText(html(text));
}

QString ManualRichLabel::html(const QString& text)
{
    QString out;
    for (const ManualRun& run : manualText(text)) {
        // Escaping comes before any tag is added: "a<b" becomes "a&lt;b", while the <br> and <b>
        // put in afterwards stay working markup.
        QString piece = run.text.toHtmlEscaped();
        piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        out += run.bold ? QStringLiteral("<b>") + piece + QStringLiteral("</b>") : piece;
    }
    return out;
}
