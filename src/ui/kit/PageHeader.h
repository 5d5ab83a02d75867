#pragma once

#include <QWidget>

class QHBoxLayout;

// A page's header: the title (22 points, semibold), space, the trailing
// widgets, then the text-size control.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    explicit PageHeader(const QString& title, QWidget* parent = nullptr);
    void addTrailing(QWidget* widget);

private:
    QHBoxLayout* m_row;
    int m_trailingAt;
};
