/*
 * Sets up a TextLabel as a heading, entirely in its constructor.
 */
#include "ui/kit/SectionLabel.h"

SectionLabel::SectionLabel(const QString& text, QWidget* parent)
    : TextLabel(UIText::caption, text, parent)
{
    weight(QFont::DemiBold);
    secondary();
    setContentsMargins(2, 4, 0, 0);
}
