/*
 * Paints one received photo, either as the large stage picture with a caption or as a small
 * thumbnail with a time pill and a camera letter. show() stores the photo and the current time and
 * asks for a repaint only when something relevant changed; paintEvent() then sets the rounded clip
 * and hands over to the painter of the tile's kind. Both kinds share paintFill(), which draws the
 * picture or, without one, a placeholder. The tile's pixel size comes from setTileSize(), while
 * the interface scale is kept separately and sizes the fonts and badges.
 */
#include "ui/ftppage/FTPPhotoTile.h"

#include "core/ThaiTime.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/CamTile.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

void paintLetter(QPainter& p, const QRectF& box, const FTPCameraRow& camera, double scale)
{
    // The box is already in scaled pixels, so its width is divided by the scale before the font
    // helper gets the scale again. An 18-point letter tile at scale 1.5 is 27 pixels wide and asks
    // for size 0.56 * 27 / 1.5 = 10.08.
    p.setPen(Qt::NoPen);
    p.setBrush(CamTile::color(camera.colorIndex));
    p.drawRoundedRect(box, 0.28 * box.width(), 0.28 * box.width());
    p.setPen(CamTile::ink(camera.colorIndex));
    p.setFont(KitFont::sized(0.56 * box.width() / scale, scale, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, camera.letter);
}

} // namespace

FTPPhotoTile::FTPPhotoTile(Size size, QWidget* parent)
    : QWidget(parent)
    , m_kind(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        // Only the contents follow the scale here; the widget keeps its size until setTileSize()
        // is called.
        m_scale = s;
        update();
    });
}

void FTPPhotoTile::setTileSize(const QSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(size);
}

void FTPPhotoTile::show(const std::optional<FTPPageSnapshot::Photo>& photo, const QDateTime& now)
{
    // Equal has_value() is tested first, so m_photo is dereferenced only when both hold a photo;
    // two empty tiles count as the same. The cache key tells whether the image was replaced
    // without comparing pixels.
    const bool same = photo.has_value() == m_photo.has_value()
        && (!photo || (photo->id == m_photo->id && photo->image.cacheKey() == m_photo->image.cacheKey()
                       && photo->camera == m_photo->camera));
    // The small tile shows no relative time, so a new `now` alone does not repaint it. The large
    // one words the photo's age from `now` and must.
    if (same && (m_kind == Size::small || now == m_now))
        return;
    m_photo = photo;
    m_now = now;
    // Stays empty for the large tile, whose caption already carries the name and camera, and
    // clears an old tip when the photo goes.
    QString tip;
    if (photo && m_kind == Size::small) {
        tip = photo->name;
        if (photo->camera)
            tip += QStringLiteral(" · จาก ") + photo->camera->name;
    }
    setToolTip(tip);
    update();
}

QString FTPPhotoTile::timeText(const FTPPageSnapshot::Photo& photo, const QDateTime& now)
{
    // The empty text tells paintLarge() to leave out the time and the dot after it.
    if (!photo.time)
        return QString();
    return QStringLiteral("รับเมื่อ ") + FTPPageTexts::hhmmss(*photo.time) + QStringLiteral(" · ") + thaiAgo(photo.time, now);
}

void FTPPhotoTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath clip;
    const double radius = m_kind == Size::large ? 12 : 8;
    clip.addRoundedRect(box, radius, radius);
    // Set before any painting, so that the picture and the shade are cut to the rounded corners
    // too.
    p.setClipPath(clip);
    if (m_kind == Size::large)
        paintLarge(p, box);
    else
        paintSmall(p, box);
}

void FTPPhotoTile::paintFill(QPainter& p, const QRectF& box, const QString& name)
{
    const Palette look = Palette::of(this);
    p.fillRect(box, FTPPalette::of(this).photoBG);
    if (m_photo && !m_photo->image.isNull()) {
        const QSizeF img = m_photo->image.size();
        // The larger ratio makes the picture cover the box, with the overflow cut evenly on both
        // sides. A 6000 x 4000 image in a 300 x 300 box gives k = max(0.05, 0.075) = 0.075, so it
        // is drawn 450 x 300 and loses 75 pixels left and right.
        const double k = std::max(box.width() / img.width(), box.height() / img.height());
        const QSizeF drawn(img.width() * k, img.height() * k);
        const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_photo->image);
        return;
    }
    // A quarter of the height in unscaled units, at most 28: a box 120 pixels high at scale 1.5
    // gives 20.
    const double icon = std::min(box.height() * 0.25 / m_scale, 28.0);
    // The name needs a box higher than 80 scaled units, that is over 120 pixels at scale 1.5. The
    // large tile passes an empty name because its caption draws it.
    const bool withName = !name.isEmpty() && box.height() > 80 * m_scale;
    QFont iconFont = KitFont::icons(icon, m_scale);
    const QFont nameFont = KitFont::sized(13, m_scale);
    const double iconH = QFontMetricsF(iconFont).height();
    const double nameH = withName ? QFontMetricsF(nameFont).height() + 6 : 0;
    const double top = box.center().y() - (iconH + nameH) / 2;
    p.setPen(Palette::alpha(look.secondary, 0.6));
    p.setFont(iconFont);
    p.drawText(QRectF(box.left(), top, box.width(), iconH), Qt::AlignCenter, Icons::material(QStringLiteral("photo")));
    if (withName) {
        p.setPen(look.secondary);
        p.setFont(nameFont);
        const QString shown = QFontMetricsF(nameFont).elidedText(name, Qt::ElideMiddle, box.width() - 12);
        p.drawText(QRectF(box.left(), top + iconH + 6, box.width(), nameH), Qt::AlignHCenter | Qt::AlignTop, shown);
    }
}

void FTPPhotoTile::paintLarge(QPainter& p, const QRectF& box)
{
    const Palette look = Palette::of(this);
    const double s = m_scale;
    if (!m_photo) {
        p.fillRect(box, FTPPalette::of(this).photoBG);
        const QFont icon = KitFont::icons(30, s);
        const QFont text = KitFont::sized(14, s);
        const double iconH = QFontMetricsF(icon).height(), textH = QFontMetricsF(text).height();
        // Centred as if the text took one line; the rectangle below has room for three, so a
        // wrapped text grows downwards and the icon stays put.
        const double top = box.center().y() - (iconH + 8 + textH) / 2;
        p.setPen(Palette::alpha(look.secondary, 0.6));
        p.setFont(icon);
        p.drawText(QRectF(box.left(), top, box.width(), iconH), Qt::AlignCenter, Icons::material(QStringLiteral("camera")));
        p.setPen(look.secondary);
        p.setFont(text);
        p.drawText(QRectF(box.left() + 8, top + iconH + 8, box.width() - 16, textH * 3), Qt::AlignHCenter | Qt::TextWordWrap,
                   QStringLiteral("ยังไม่มีรูปเข้ามา · ถ่าย 1 รูปเพื่อทดสอบ"));
        return;
    }
    paintFill(p, box, QString());
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    // Clear down to 55% of the height, then darker to the bottom edge, so the white caption stays
    // readable on bright photos. In a tile 400 pixels high the shade starts at 220.
    shade.setColorAt(0.55, Qt::transparent);
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.74f));
    p.fillRect(box, shade);

    // The caption from the bottom up: the time (and camera) line, the name.
    const QFont nameFont = KitFont::sized(18, s, QFont::DemiBold);
    const QFont lineFont = KitFont::sized(14, s);
    const QFont camFont = KitFont::sized(14, s, QFont::DemiBold);
    const QFontMetricsF lm(lineFont), nm(nameFont), cm(camFont);
    const double left = box.left() + 16, width = box.width() - 32;
    // A cursor that moves up: each line first subtracts its height, then draws from there, so the
    // order of the steps below sets the order of the lines.
    double bottom = box.bottom() - 14;
    const QString time = timeText(*m_photo, m_now);
    const auto& camera = m_photo->camera;
    const double tile = 20 * s;
    double fromW = 0;
    // Must add up the same pieces and gaps of 6 that paintFrom() draws, since it decides whether
    // the camera fits beside the time.
    if (camera)
        fromW = lm.horizontalAdvance(QStringLiteral("จาก")) + 6 + tile + 6 + cm.horizontalAdvance(camera->name);
    // Dereferences the camera, so it may be called only when there is one. The name gets what is
    // left up to the caption's right edge and is elided there.
    const auto paintFrom = [&](double x, double baseTop) {
        p.setPen(QColor::fromRgbF(1, 1, 1, 0.86f));
        p.setFont(lineFont);
        const double w = lm.horizontalAdvance(QStringLiteral("จาก"));
        p.drawText(QRectF(x, baseTop, w + 1, lm.height()), Qt::AlignVCenter, QStringLiteral("จาก"));
        x += w + 6;
        paintLetter(p, QRectF(x, baseTop + (lm.height() - tile) / 2, tile, tile), *camera, s);
        x += tile + 6;
        p.setPen(Qt::white);
        p.setFont(camFont);
        p.drawText(QRectF(x, baseTop, left + width - x, lm.height()), Qt::AlignVCenter,
                   cm.elidedText(camera->name, Qt::ElideRight, left + width - x));
    };
    const double timeW = lm.horizontalAdvance(time);
    const double dotW = lm.horizontalAdvance(QStringLiteral("·"));
    // With a width of 300, a time of 200, a dot of 4 and a camera part of 100, the line would need
    // 200 + 6 + 4 + 6 + 100 = 316, so the camera moves to its own line below the time.
    if (camera && timeW + 6 + dotW + 6 + fromW > width) {
        bottom -= lm.height();
        paintFrom(left, bottom);
        bottom -= 4;
    }
    if (!time.isEmpty() || camera) {
        bottom -= lm.height();
        p.setPen(QColor::fromRgbF(1, 1, 1, 0.86f));
        p.setFont(lineFont);
        p.drawText(QRectF(left, bottom, width, lm.height()), Qt::AlignVCenter, lm.elidedText(time, Qt::ElideRight, width));
        // The exact opposite of the test above, so the camera is drawn once, in one place or the
        // other.
        if (camera && timeW + 6 + dotW + 6 + fromW <= width) {
            // Without a time the camera starts at the left edge and no dot is drawn.
            double x = left + (time.isEmpty() ? 0 : timeW + 6);
            if (!time.isEmpty()) {
                p.drawText(QRectF(x, bottom, dotW + 1, lm.height()), Qt::AlignVCenter, QStringLiteral("·"));
                x += dotW + 6;
            }
            paintFrom(x, bottom);
        }
        bottom -= 2;
    }
    bottom -= nm.height();
    p.setPen(Qt::white);
    p.setFont(nameFont);
    p.drawText(QRectF(left, bottom, width, nm.height()), Qt::AlignVCenter, nm.elidedText(m_photo->name, Qt::ElideRight, width));

    const QFont badgeFont = KitFont::sized(13, s, QFont::Bold);
    const QString badge = QStringLiteral("รูปล่าสุด");
    // The padding is 11 scaled units on each side, and half the height as radius gives the pill
    // round ends.
    const double bw = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 22 * s, bh = 26 * s;
    const QRectF pill(box.left() + 12, box.top() + 12, bw, bh);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::green());
    p.drawRoundedRect(pill, bh / 2, bh / 2);
    p.setPen(QColor::fromRgbF(0.02f, 0.14f, 0.05f));
    p.setFont(badgeFont);
    p.drawText(pill, Qt::AlignCenter, badge);
}

void FTPPhotoTile::paintSmall(QPainter& p, const QRectF& box)
{
    const double s = m_scale;
    if (!m_photo) {
        p.fillRect(box, Palette::of(this).well);
        return;
    }
    // Dims only the picture or placeholder; full opacity is restored before the pill and the
    // letter are drawn over it.
    p.setOpacity(0.9);
    paintFill(p, box, m_photo->name);
    p.setOpacity(1);
    if (m_photo->time) {
        const QFont font = KitFont::sized(13, s, QFont::Normal, KitFont::Design::mono);
        const QString t = hhmm(*m_photo->time);
        const double w = QFontMetricsF(font).horizontalAdvance(t) + 14 * s, h = 20 * s;
        // Anchored to the bottom right corner, so a wider time text grows to the left.
        const QRectF pill(box.right() - 5 - w, box.bottom() - 5 - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.64f));
        p.drawRoundedRect(pill, h / 2, h / 2);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(pill, Qt::AlignCenter, t);
    }
    if (m_photo->camera)
        paintLetter(p, QRectF(box.left() + 5, box.top() + 5, 18 * s, 18 * s), *m_photo->camera, s);
}
