#pragma once

#include <QWidget>

// The line between two stations of a manual diagram, 2 points high: solid
// green at 60 % while both stations are ok, else dashed (3 drawn, 5 blank)
// in the secondary colour at 45 %. The chain lays it out reaching under the
// neighbouring stations, which are drawn above it.
class Connector : public QWidget {
    Q_OBJECT
public:
    explicit Connector(QWidget* parent = nullptr);
    void set(bool ok);
    bool ok() const { return m_ok; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_ok = false;
};
