#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QFont;
class QPainter;
class QTextLayout;

// Draws one in-app log line (the model's display text) as the kit's log
// line: the time (monospaced, secondary), the mark's symbol in its colour,
// then the text wrapped to at most 3 lines, the last cut with "…"; time and
// text share their first baseline. A gap of `gap` follows each line. Row
// heights are remembered per text until the width or the text size changes,
// so laying out a long log again measures only the new lines.
class LogLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int gap = 4;

    explicit LogLineDelegate(QObject* parent = nullptr);

    void setScale(double scale);
    double scale() const { return m_scale; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Columns {
        int time;  // width of the time column
        int icon;  // width of the symbol's box
        int text;  // left edge of the text
        int width; // width of the text
    };
    Columns columns(int width) const;
    // Lays `text` out in `width`; the lines beyond the third are dropped.
    void layOut(QTextLayout& layout, int width) const;

    double m_scale = 1.0;
    mutable int m_measuredWidth = -1;
    mutable QHash<QString, int> m_heights; // row height by line, at m_measuredWidth
};
