#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A label pill: an optional mark and a one-line semibold text in the colour,
// on a capsule of the colour. Small (the overview's): 24 high (× the
// text-size factor), 12-point text, a 7-point dot, the capsule at 15 %.
// Large (the FTP page's): 30 high, 14-point text, an 8-point dot 8 from the
// text, margins 13, the capsule at 14 %. The ring mark (a waiting receiver)
// is a 12-point circle outline at 60 % with a dot inset 3 inside it, drawn
// with the fill colour. Never wraps or shrinks.
class OvPill : public QWidget {
    Q_OBJECT
public:
    enum class Size { small, large };
    enum class Mark { none, dot, ring };

    OvPill(const QString& text, const QColor& color, bool dot = false, QWidget* parent = nullptr);
    OvPill(Size size, Mark mark, QWidget* parent = nullptr);
    // `fill`: the capsule's and the mark's colour when it is not the text's.
    void set(const QString& text, const QColor& color, const std::optional<QColor>& fill = std::nullopt);
    void setMark(Mark mark);
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    Mark mark() const { return m_mark; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        double height, text, margin, dot, gap, fill;
    };
    Metrics metrics() const;

    QString m_text;
    QColor m_color;
    std::optional<QColor> m_fill;
    Size m_size = Size::small;
    Mark m_mark = Mark::none;
    double m_scale = 1;
};
