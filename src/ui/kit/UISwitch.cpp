#include "ui/kit/UISwitch.h"

#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>
#include <QSignalBlocker>

#include <cmath>

UISwitch::UISwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void UISwitch::setOn(bool on)
{
    const QSignalBlocker block(this);
    setChecked(on);
}

QSize UISwitch::sizeHint() const
{
    return {static_cast<int>(std::ceil(38 * m_scale)), static_cast<int>(std::ceil(22 * m_scale))};
}

void UISwitch::paintEvent(QPaintEvent*)
{
    const QRectF track(0, 0, 38 * m_scale, 22 * m_scale);
    const double r = track.height() / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? Palette::green() : Palette::alpha(Palette::gray(), 0.5));
    p.drawRoundedRect(track, r, r);
    const double side = track.height();
    const QRectF knob = QRectF(isChecked() ? track.right() - side : 0, 0, side, side).adjusted(2, 2, -2, -2);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
