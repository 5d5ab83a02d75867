#pragma once

#include "core/Health.h"

#include <QColor>
#include <QWidget>

class QPainter;

// A station's own state as a small disc: a white glyph (check, exclamation,
// cross, ellipsis) on the state's colour, ringed in the page colour so it
// stands off the disc it sits on. 17 points across, the ring 2 beyond.
class StateBadge : public QWidget {
    Q_OBJECT
public:
    explicit StateBadge(QWidget* parent = nullptr);
    void set(Health::State state);
    Health::State state() const { return m_state; }

    // ok green, warn orange, bad red, unknown gray.
    static QColor color(Health::State state);
    static QString glyph(Health::State state);
    // A badge `disc` across (device pixels) with a 2-point ring in `ring`
    // and the glyph at `glyphPoints` × `s`.
    static void paint(QPainter& p, const QRectF& disc, Health::State state, const QColor& ring, double glyphPoints,
                      double s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Health::State m_state = Health::State::unknown;
    double m_scale = 1;
};
