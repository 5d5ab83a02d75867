#pragma once

#include <QAbstractButton>

// The on/off switch: a capsule 38 × 22 (× the text-size factor), green when
// on, with a white knob at the trailing end when on and the leading end when
// off. Emits toggled() only for the user's clicks when set with setOn().
class UISwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit UISwitch(QWidget* parent = nullptr);

    // Shows `on` without emitting toggled().
    void setOn(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_scale = 1;
};
