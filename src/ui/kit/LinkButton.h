#pragma once

#include "ui/kit/KitButton.h"
#include "ui/kit/KitFont.h"

// A borderless text button in the accent colour, or a symbol alone in the
// secondary colour when made with a symbol and no text.
class LinkButton : public KitButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, UIText style = UIText::body, QWidget* parent = nullptr);
    // A symbol-only button of `points` points.
    static LinkButton* icon(const QString& symbol, double points, QWidget* parent = nullptr);

protected:
    Look look() const override;

private:
    UIText m_style;
    double m_points = 0;
};
