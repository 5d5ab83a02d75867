#pragma once

#include <QWidget>

// Progress of the set-up: `total` small capsules, the first `done` green,
// then "done/total" in the secondary colour.
class FTPTicks : public QWidget {
    Q_OBJECT
public:
    explicit FTPTicks(QWidget* parent = nullptr);
    void set(int done, int total);
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    int m_done = 0;
    int m_total = 0;
    double m_scale = 1;
};
