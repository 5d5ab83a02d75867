/*
 * Shows a single log line with real widgets, for places outside the painted list. Each new line is
 * parsed once and its parts are handed to three child labels laid out in a row, with time and
 * symbol held at the top while the text wraps.
 */
#include "ui/kit/LogLineView.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>

LogLineView::LogLineView(QWidget* parent)
    : QWidget(parent)
    , m_time((new TextLabel(11, QFont::Normal))->design(KitFont::Design::mono)->secondary())
    , m_icon(new IconLabel(QStringLiteral("circle.fill"), 11))
    , m_text((new TextLabel(12, QFont::Normal))->maxLines(3)->selectable())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_icon->setBoxWidth(14);
    row->addWidget(m_time, 0, Qt::AlignTop);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

void LogLineView::set(const QString& line)
{
    // An unchanged line leaves the labels alone, so callers may set it repeatedly at little cost.
    if (m_line == line)
        return;
    m_line = line;
    const LogLine parsed = LogLine::parse(line);
    m_time->setTextIfChanged(parsed.time);
    m_icon->setSymbol(parsed.symbol);
    switch (parsed.tone) {
    case LogLine::Tone::orange: m_icon->setColor(Palette::orange()); break;
    case LogLine::Tone::green: m_icon->setColor(Palette::green()); break;
    case LogLine::Tone::accent: m_icon->setColor(Palette::blue()); break;
    case LogLine::Tone::secondary:
        // The widget is reused from line to line, so the colour of an earlier orange, green or
        // accent mark has to be cleared before the secondary look applies.
        m_icon->setColor(std::nullopt);
        m_icon->setSecondary(true);
        break;
    }
    m_text->setTextIfChanged(parsed.text);
}
