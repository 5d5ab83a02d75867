#pragma once

#include <QAbstractButton>

// The orange button of the warning strips: an optional symbol and a
// semibold 14-point label in black at 85 % on the system orange, 32 high
// with 14 on each side (× the text-size factor). Pressed draws at 75 %.
// Keeps the width of its label.
class WarnButton : public QAbstractButton {
    Q_OBJECT
public:
    WarnButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_scale = 1;
};
