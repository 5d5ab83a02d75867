#pragma once

#include "ui/kit/Card.h"

class IconTile;
class QHBoxLayout;
class TextLabel;

// A notice row on a card with padding 12: a 30-point icon tile, the title
// (wrapping) over an optional detail, then the trailing widgets.
class Banner : public Card {
    Q_OBJECT
public:
    Banner(const QString& symbol, const QColor& color, const QString& title, const QString& detail = {},
           QWidget* parent = nullptr);

    void set(const QString& symbol, const QColor& color, const QString& title, const QString& detail);
    void addTrailing(QWidget* widget);

private:
    IconTile* m_icon;
    TextLabel* m_title;
    TextLabel* m_detail;
    QHBoxLayout* m_row;
};
