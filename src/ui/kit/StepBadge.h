#pragma once

#include "ui/kit/KitFont.h"

#include <QColor>
#include <QWidget>

#include <functional>

// The round badge in front of a numbered step: a filled circle `diameter`
// points across (× the text-size factor) with the step's number, or a
// symbol of the icon table (a done step's check), centred on it. Each list
// gives its own look, resolved when the badge paints so that it follows the
// light or dark palette.
class StepBadge : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor ink;
        QString symbol; // empty: the number
        double points = 13;
        QFont::Weight weight = QFont::Bold;
        KitFont::Design design = KitFont::Design::plain;
    };
    // The look for a step's state; called with the badge when it paints.
    using Style = std::function<Look(const QWidget*)>;

    StepBadge(int number, double diameter, Style style, QWidget* parent = nullptr);
    void setNumber(int number);
    void setStyle(Style style);
    // The look painted now.
    Look look() const { return m_style(this); }
    // The number, or the symbol's name when one is shown.
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    double m_diameter;
    Style m_style;
    double m_scale = 1;
};
