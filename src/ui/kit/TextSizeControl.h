#pragma once

#include <QFrame>

class QAbstractButton;

// The "A−  100%  A+" control at the right end of page headers. It reads and
// changes the shared text-size factor and redraws whenever it changes.
class TextSizeControl : public QFrame {
    Q_OBJECT
public:
    explicit TextSizeControl(QWidget* parent = nullptr);

    QAbstractButton* smallerKey() const { return m_smaller; }
    QAbstractButton* percentKey() const { return m_percent; }
    QAbstractButton* biggerKey() const { return m_bigger; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QAbstractButton* m_smaller;
    QAbstractButton* m_percent;
    QAbstractButton* m_bigger;
    double m_scale = 1;
};
