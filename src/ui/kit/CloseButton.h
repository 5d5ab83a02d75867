#pragma once

#include <QAbstractButton>

// The round close button: an "x" on a well-coloured disc 20 × 20 (× the
// text-size factor), tooltip "ซ่อน".
class CloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_scale = 1;
};
