/*
 * Paints the event cover as one clickable button and fades its look while the pointer is over it.
 * show() stores the picture, focal point and zoom and asks for a repaint only when something
 * changed; paintEvent() then draws everything from those fields and the current scale. Enter and
 * leave events go through setHover(), whose animation moves m_level between 0 and 1, and the
 * painter blends the hover colours from that level.
 */
#include "ui/overview/HeroCover.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

HeroCover::HeroCover(QWidget* parent)
    : QAbstractButton(parent)
    , m_fade(new QVariantAnimation(this))
{
    m_fade->setDuration(150);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_level = v.toDouble();
        update();
    });
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("หน้าปกตามสัดส่วนและกรอบที่แขกเห็น · กดเพื่อแก้หน้าปก: เลือกรูป / อัปโหลด / ลากจัดวาง "
                              "(เปิดในหน้า โปรเจ็ค & แกลเลอรี)"));
    setAccessibleName(QStringLiteral("แก้หน้าปก"));
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        update();
    });
}

void HeroCover::show(const OverviewSnapshot::Hero& hero)
{
    // Either source counts as a cover, so the caption can already say there is one while a null
    // image still gets the photo symbol.
    const bool has = !hero.coverImage.isNull() || hero.meta.hasCover;
    // cacheKey() identifies the image data, not its pixels: comparing is cheap, but the same
    // picture loaded again has a new key and repaints.
    const bool same = m_image.cacheKey() == hero.coverImage.cacheKey() && m_hasCover == has &&
                      m_x == hero.meta.coverX && m_y == hero.meta.coverY && m_zoom == hero.meta.coverZoom;
    if (same)
        return;
    m_image = hero.coverImage;
    m_hasCover = has;
    m_x = hero.meta.coverX;
    m_y = hero.meta.coverY;
    m_zoom = hero.meta.coverZoom;
    update();
}

QString HeroCover::caption() const
{
    return m_hasCover ? QStringLiteral("หน้าปก · แขกเห็นแบบนี้") : QStringLiteral("ยังไม่มีหน้าปก · กดเพื่อเลือกรูป");
}

// Jumps to the full hover look without a fade. m_level is left untouched, so turning the preview
// off falls back to the real pointer state.
void HeroCover::setHoverPreview(bool on)
{
    m_hoverPreview = on;
    update();
}

QRectF HeroCover::placed(const QSizeF& picture, const QSizeF& frame, double focusX, double focusY)
{
    // The larger ratio makes the picture cover the frame in both directions: 400x300 in a 200x100
    // frame gives max(0.5, 0.33) = 0.5, so 200x150. Both picture sides must be above zero, which
    // paintEvent() checks first.
    const double k = std::max(frame.width() / picture.width(), frame.height() / picture.height());
    const double w = picture.width() * k;
    const double h = picture.height() * k;
    // Focus 50 centres the picture, 0 and 100 align it with an edge. With 50 units of excess
    // height, focusY 0 gives dy = 25 and a top of -25 + 25 = 0; focusY 100 gives -50, showing the
    // bottom.
    const double dx = (focusX / 100 - 0.5) * (frame.width() - w);
    const double dy = (focusY / 100 - 0.5) * (frame.height() - h);
    return {(frame.width() - w) / 2 + dx, (frame.height() - h) / 2 + dy, w, h};
}

void HeroCover::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const double s = m_scale;
    // Between the calm (0) and the hovered (1) look.
    const double k = hoverLevel();
    const auto mix = [k](double calm, double hot) { return calm + (hot - calm) * k; };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    QPainterPath clip;
    clip.addRoundedRect(frame, 12 * s, 12 * s);
    p.setClipPath(clip);

    QLinearGradient bg(frame.topLeft(), frame.bottomRight());
    bg.setColorAt(0, Palette::alpha(look.text, 0.05));
    bg.setColorAt(1, Palette::alpha(look.text, 0.11));
    p.fillRect(frame, bg);
    if (!m_image.isNull() && m_image.width() > 0 && m_image.height() > 0) {
        const QRectF at = placed(QSizeF(m_image.size()), frame.size(), m_x, m_y);
        p.save();
        // Zooming about the focal point keeps that point still. With a 200 wide frame, m_x 25 and
        // zoom 2, the anchor is 50: x = 50 stays there and x = 60 moves to 70. The restore below
        // keeps the caption and pill unscaled.
        const QPointF anchor(frame.width() * m_x / 100, frame.height() * m_y / 100);
        p.translate(anchor);
        p.scale(m_zoom, m_zoom);
        p.translate(-anchor);
        p.drawImage(at, m_image);
        p.restore();
    } else {
        p.setPen(Palette::alpha(look.secondary, 0.6));
        p.setFont(KitFont::icons(26 * 1.15, s));
        p.drawText(frame, Qt::AlignCenter, Icons::material(QStringLiteral("photo")));
    }
    if (k > 0)
        p.fillRect(frame, QColor::fromRgbF(0, 0, 0, float(0.08 * k)));

    // The caption on a dark fade along the bottom.
    const double fadeH = 64 * s;
    QLinearGradient fade(0, frame.height() - fadeH, 0, frame.height());
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(QRectF(0, frame.height() - fadeH, frame.width(), fadeH), fade);
    QFont font = KitFont::sized(12, s, QFont::Medium);
    const QRectF captionBox(12 * s, frame.height() - fadeH, frame.width() - 24 * s, fadeH - 10 * s);
    const QString text = QFontMetricsF(font).elidedText(caption(), Qt::ElideRight, captionBox.width());
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 128));
    p.drawText(captionBox.translated(0, 1), Qt::AlignLeft | Qt::AlignBottom, text);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(captionBox, Qt::AlignLeft | Qt::AlignBottom, text);

    // The edit pill, stronger while hovered.
    const QFont pillFont = KitFont::sized(13, s, QFont::DemiBold);
    const QString pillText = QStringLiteral("แก้หน้าปก");
    const double iconW = 12 * 1.15 * s;
    // The 26 is 13 of padding at each end, the 6 is the space between icon and text.
    const double pillW = 26 * s + iconW + 6 * s + QFontMetricsF(pillFont).horizontalAdvance(pillText);
    const double pillH = 30 * s;
    const QRectF pill(frame.width() - 10 * s - pillW, 10 * s, pillW, pillH);
    // Its shadow: black at 25 %, 6 soft, 2 down.
    p.setPen(Qt::NoPen);
    // Six faint capsules overlap: the area inside the smallest gets all six layers, the outer rim
    // just one, which makes the soft edge. Half the grown height as radius keeps each one fully
    // round.
    const int rings = 6;
    for (int i = rings; i >= 1; --i) {
        const double grow = 6 * s * i / rings;
        p.setBrush(QColor::fromRgbF(0, 0, 0, float(0.25 / rings)));
        p.drawRoundedRect(pill.translated(0, 2 * s).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2),
                          (pillH + grow) / 2, (pillH + grow) / 2);
    }
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(mix(0.22, 0.45))), 1));
    p.setBrush(QColor::fromRgbF(0, 0, 0, float(mix(0.45, 0.72))));
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pillH / 2, pillH / 2);
    p.setPen(QColor::fromRgbF(1, 1, 1, float(mix(0.92, 1.0))));
    p.setFont(KitFont::icons(12 * 1.15, s));
    p.drawText(QRectF(pill.left() + 13 * s, pill.top(), iconW, pillH), Qt::AlignCenter,
               Icons::material(QStringLiteral("pencil")));
    p.setFont(pillFont);
    p.drawText(QRectF(pill.left() + 13 * s + iconW + 6 * s, pill.top(), pillW, pillH), Qt::AlignLeft | Qt::AlignVCenter,
               pillText);

    // The outline follows the clip's own curve, so the clip has to go or it would trim the line.
    // The brush is cleared because the pill's dark fill would otherwise cover the whole picture.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.hairline, 1));
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 12 * s, 12 * s);
}

// The fade starts from the level reached so far, so a pointer leaving at 0.4 runs from 0.4 to 0
// without a jump.
void HeroCover::setHover(bool on)
{
    if (m_hover == on)
        return;
    m_hover = on;
    m_fade->stop();
    m_fade->setStartValue(m_level);
    m_fade->setEndValue(on ? 1.0 : 0.0);
    m_fade->start();
}

void HeroCover::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHover(true);
}

void HeroCover::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHover(false);
}

void HeroCover::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // Back to the calm look at once for the next showing.
    m_hover = false;
    // Stopped before the level is cleared, since a running fade would write its next step over the
    // 0.
    m_fade->stop();
    m_level = 0;
}
