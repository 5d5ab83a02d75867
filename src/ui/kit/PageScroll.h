#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A page's scrolling column on the page colour: a vertical stack with 16
// between regions and a 24 margin, as wide as the viewport.
class PageScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScroll(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    // Fills `page` with a new scrolling column and gives the column.
    static QVBoxLayout* fill(QWidget* page);

private:
    QVBoxLayout* m_column;
};
