/*
 * Builds the widgets of one row once and refills them for each item passed to set(), so the page
 * can reuse a row for another check. The level alone decides the symbol and the colours, through
 * two static functions that need no row object.
 */
#include "ui/window/PreflightRow.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

PreflightRow::PreflightRow(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_symbol = new IconLabel(QStringLiteral("hourglass"), 16);
    m_symbol->setBoxWidth(20);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    auto* line = new QHBoxLayout;
    m_title = new TextLabel(14, QFont::DemiBold);
    // The finding wraps and takes all width the title leaves, aligned to the right edge.
    m_detail = (new TextLabel(13, QFont::Normal))->secondary()->wrap();
    m_detail->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(m_title, 0, Qt::AlignTop);
    line->addWidget(m_detail, 1, Qt::AlignTop);
    column->addLayout(line);
    m_fix = (new TextLabel(13, QFont::Normal))->wrap();
    column->addWidget(m_fix);
    row->addLayout(column, 1);
    UIScale::shared().watch(this, [row, column, line](double s) {
        row->setSpacing(static_cast<int>(std::round(12 * s)));
        column->setSpacing(static_cast<int>(std::round(2 * s)));
        line->setSpacing(static_cast<int>(std::round(8 * s)));
        // Clears the margins of the layout only. The padding that the page sets on the widget
        // itself is separate and stays.
        row->setContentsMargins(0, 0, 0, 0);
    });
}

void PreflightRow::set(const PreflightItem& item)
{
    const auto [symbol, color] = look(item.level, Palette::of(this).accent);
    m_symbol->setSymbol(symbol);
    m_symbol->setColor(color);
    m_title->setTextIfChanged(item.title);
    m_detail->setTextIfChanged(item.detail);
    // An ok row hides its fix even when the item has one, as the disk row of the demo snapshot
    // does.
    const bool fix = !item.fix.isEmpty() && item.level != PreflightLevel::ok;
    m_fix->setVisible(fix);
    m_fix->setTextIfChanged(item.fix);
    const auto fixTone = fixColor(item.level);
    m_fix->setColor(fixTone);
    // Levels without a fix colour (ok, info, running) fall back to the secondary colour; a warning
    // gives orange and turns it off.
    m_fix->setSecondary(!fixTone);
}

std::pair<QString, QColor> PreflightRow::look(PreflightLevel level, const QColor& accent)
{
    switch (level) {
    case PreflightLevel::ok: return {QStringLiteral("checkmark.circle.fill"), Palette::green()};
    case PreflightLevel::warn: return {QStringLiteral("exclamationmark.triangle.fill"), Palette::orange()};
    case PreflightLevel::bad: return {QStringLiteral("xmark.octagon.fill"), Palette::red()};
    case PreflightLevel::info: return {QStringLiteral("info.circle.fill"), accent};
    case PreflightLevel::running: return {QStringLiteral("hourglass"), Palette::gray()};
    }
    // Reached only by a value outside the five levels; it gives an empty symbol and an invalid
    // colour.
    return {};
}

std::optional<QColor> PreflightRow::fixColor(PreflightLevel level)
{
    if (level == PreflightLevel::bad)
        return Palette::red();
    if (level == PreflightLevel::warn)
        return Palette::orange();
    return std::nullopt;
}
