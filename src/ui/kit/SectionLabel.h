#pragma once

#include "ui/kit/TextLabel.h"

// A small heading inside a card: caption size, semibold, secondary colour,
// 4 points of room above and 2 on the leading side.
class SectionLabel : public TextLabel {
    Q_OBJECT
public:
    explicit SectionLabel(const QString& text, QWidget* parent = nullptr);
};
