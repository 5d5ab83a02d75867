#pragma once

#include <QColor>
#include <QWidget>

// A label pill: optional dot and a one-line semibold text in the colour, on
// a capsule of the colour at 15 %, 24 high (× the text-size factor). Never
// wraps or shrinks.
class OvPill : public QWidget {
    Q_OBJECT
public:
    OvPill(const QString& text, const QColor& color, bool dot = false, QWidget* parent = nullptr);
    void set(const QString& text, const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    bool m_dot;
    double m_scale = 1;
};
