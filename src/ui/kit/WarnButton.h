#pragma once

#include "ui/kit/KitButton.h"

// The orange button of the warning strips: an optional symbol and a
// semibold 14-point label in black at 85 % on the system orange, 32 high
// with 14 on each side (× the text-size factor). Pressed draws at 75 %.
// Keeps the width of its label.
class WarnButton : public KitButton {
    Q_OBJECT
public:
    WarnButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

protected:
    Look look() const override;
};
