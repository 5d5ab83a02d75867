#pragma once

#include <QList>
#include <QWidget>

// Widgets side by side at their ideal size when they all fit the width
// offered, otherwise one under the other, leading-aligned. The row never
// holds its parent wider than the widest single widget. It places its
// widgets itself (a layout would hide its height-for-width from the parent).
class FitRow : public QWidget {
    Q_OBJECT
public:
    explicit FitRow(QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    // Spacing in points (× the text-size factor) between widgets in a row and in a column.
    void setSpacings(double row, double column);
    // The widgets stand side by side at `width`.
    bool fitsRow(int width) const { return width >= rowSize().width(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<QWidget*> shown() const;
    QSize rowSize() const;
    QSize columnSize() const;
    void place();

    QList<QWidget*> m_items;
    double m_rowSpacing = 8;
    double m_columnSpacing = 4;
    double m_scale = 1;
};
