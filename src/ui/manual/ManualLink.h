#pragma once

#include "ui/kit/KitFont.h"
#include "ui/manual/ManualPressable.h"

class IconLabel;
class TextLabel;

// A link-style button: a symbol and a wrapping text in the accent colour,
// the symbol before the text or, for "next" links, after it.
class ManualLink : public ManualPressable {
    Q_OBJECT
public:
    ManualLink(const QString& symbol, const QString& text, UIText style = UIText::body, bool symbolAfter = false,
               QWidget* parent = nullptr);

    void setLinkText(const QString& text);
    QString linkText() const;

    // As wide as the text on one line; narrower offers wrap it.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    IconLabel* m_icon;
    TextLabel* m_text;
};
