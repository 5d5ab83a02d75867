/*
 * Paints a row of capsules followed by the count as text. The size depends on the total, the text
 * and the scale, so a change to any of them has to refresh the geometry as well as the picture.
 */
#include "ui/ftppage/FTPTicks.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

FTPTicks::FTPTicks(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void FTPTicks::set(int done, int total)
{
    // A negative total counts as zero, which leaves just the text. The done count is kept as
    // given: above the total it colours every capsule and still shows in the text.
    total = std::max(0, total);
    if (done == m_done && total == m_total)
        return;
    m_done = done;
    m_total = total;
    updateGeometry();
    update();
}

QString FTPTicks::text() const
{
    return QString::number(m_done) + QLatin1Char('/') + QString::number(m_total);
}

QFont FTPTicks::font() const
{
    return KitFont::sized(14, m_scale, QFont::Medium);
}

QSize FTPTicks::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Each capsule takes 22, which is 18 wide plus a gap of 4 as in paintEvent(): five at scale 1
    // take 110, and the text starts at 112.
    const double capsules = m_total * 22 * m_scale;
    return {int(std::ceil(capsules + 6 * m_scale + fm.horizontalAdvance(text()) + 1)), int(std::ceil(fm.height()))};
}

void FTPTicks::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double w = 18 * m_scale, h = 5 * m_scale;
    double x = 0;
    for (int i = 0; i < m_total; ++i) {
        p.setBrush(i < m_done ? Palette::green() : Palette::alpha(look.text, 0.14));
        p.drawRoundedRect(QRectF(x, (height() - h) / 2, w, h), h / 2, h / 2);
        x += w + 4 * m_scale;
    }
    p.setFont(font());
    p.setPen(look.secondary);
    p.drawText(QRectF(x + 2 * m_scale, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
