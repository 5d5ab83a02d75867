#pragma once

#include "ui/kit/Card.h"

#include <optional>

class TextLabel;

// A figure tile: a small title, a big value with its unit, one line of
// detail, on a card with padding 14.
class Tile : public Card {
    Q_OBJECT
public:
    explicit Tile(const QString& title, QWidget* parent = nullptr);

    // Updates only what changed; `tint` none is the primary text colour.
    void set(const QString& value, const QString& unit, const QString& detail, const std::optional<QColor>& tint);

private:
    TextLabel* m_value;
    TextLabel* m_unit;
    TextLabel* m_detail;
};
