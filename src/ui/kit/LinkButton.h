#pragma once

#include "ui/kit/KitFont.h"

#include <QAbstractButton>

// A borderless text button in the accent colour, or a symbol alone in the
// secondary colour when made with a symbol and no text.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, UIText style = UIText::body, QWidget* parent = nullptr);
    // A symbol-only button of `points` points.
    static LinkButton* icon(const QString& symbol, double points, QWidget* parent = nullptr);
    // Changes a symbol-only button's symbol.
    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont currentFont() const;

    UIText m_style;
    QString m_symbol;
    double m_points = 0;
    double m_scale = 1;
};
