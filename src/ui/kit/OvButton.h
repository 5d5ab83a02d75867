#pragma once

#include "ui/kit/KitButton.h"

// The kit's button: an optional symbol and a one-line text on a rounded
// rectangle. Primary: accent fill, white semibold text. Otherwise the button
// fill with a hairline border and medium text. Small is the compact size
// (13-point text, height 30) instead of 14-point text and height 38.
// Pressed draws at 75 %, disabled at 50 %. Never shrinks below its text.
class OvButton : public KitButton {
    Q_OBJECT
public:
    OvButton(const QString& symbol, const QString& text, bool primary = false, bool small = false,
             QWidget* parent = nullptr);

    void setPrimary(bool primary);
    bool isPrimary() const { return m_primary; }

protected:
    Look look() const override;

private:
    bool m_primary;
    bool m_small;
};
