/*
 * Cuts a raw log line into time, symbol, tone and text by trying a fixed table of leading glyphs.
 * The result holds symbol names and tones rather than icons and colours, so the drawing code
 * resolves those itself.
 */
#include "ui/kit/LogLine.h"

#include "core/Graphemes.h"

namespace {

QString skipSpaces(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

const QList<LogLine::Mark>& LogLine::marks()
{
    static const QList<Mark> list{
        {QStringLiteral("⚠"), QStringLiteral("exclamationmark.triangle.fill"), Tone::orange},
        {QStringLiteral("▶"), QStringLiteral("play.fill"), Tone::green},
        {QStringLiteral("■"), QStringLiteral("stop.fill"), Tone::secondary},
        {QStringLiteral("⬆"), QStringLiteral("arrow.up.circle.fill"), Tone::accent},
        {QStringLiteral("⏱"), QStringLiteral("timer"), Tone::secondary},
        {QStringLiteral("⏸"), QStringLiteral("pause.circle.fill"), Tone::orange},
        {QStringLiteral("+"), QStringLiteral("plus.circle.fill"), Tone::accent},
        {QStringLiteral("✓"), QStringLiteral("checkmark.circle.fill"), Tone::green},
    };
    return list;
}

LogLine LogLine::parse(const QString& line)
{
    // Counted in user-perceived characters.
    LogLine out;
    out.time = Graphemes::first(line, 8);
    QString rest = line.mid(out.time.size());
    // A selector can sit right behind the glyph, where it would end up at the start of the text
    // and stop the blanks after it from being skipped. Those further along in the text go as well.
    rest.remove(QChar(0xFE0F));
    rest = skipSpaces(rest);
    for (const Mark& mark : marks()) {
        if (rest.startsWith(mark.mark)) {
            out.symbol = mark.symbol;
            out.tone = mark.tone;
            // "12:00:00  ▶ Started" gives time "12:00:00", symbol "play.fill" and text "Started".
            out.text = skipSpaces(rest.mid(mark.mark.size()));
            return out;
        }
    }
    out.symbol = QStringLiteral("circle.fill");
    out.tone = Tone::secondary;
    out.text = rest;
    return out;
}
