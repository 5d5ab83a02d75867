/*
 * Paints one photo tile from the data last given to set(). The layers go from back to front:
 * background, picture or icon, texts and badges, then the border. A big tile gets a shaded foot
 * with caption and name plus a badge at the top, while a small one gets just a time pill in its
 * lower right corner.
 */
#include "ui/overview/PhotoTile.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Icons.h"

#include <QPainterPath>

PhotoTile::PhotoTile(bool big, bool placeholder, QWidget* parent)
    : QWidget(parent)
    , m_big(big)
    , m_placeholder(placeholder)
{
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        update();
    });
}

void PhotoTile::set(const std::optional<OverviewSnapshot::Photo>& photo)
{
    if (photo == m_photo)
        return;
    m_photo = photo;
    setToolTip(photo ? photo->name + QStringLiteral(" · ขึ้นคลาวด์ ") + photo->fullTime : QString());
    update();
}

// Tries the long wording first, then the time with its age, and returns the first that fits the
// width. The bare time is the last resort and is returned without being measured.
QString PhotoTile::caption(const OverviewSnapshot::Photo& photo, const QFont& font, double width)
{
    const QString ago = photo.ago.isEmpty() ? QString() : QStringLiteral(" · ") + photo.ago;
    const QFontMetricsF fm(font);
    for (const QString& text : {QStringLiteral("ขึ้นแกลเลอรีเมื่อ ") + photo.fullTime + ago, photo.fullTime + ago}) {
        if (fm.horizontalAdvance(text) <= width)
            return text;
    }
    return photo.fullTime;
}

void PhotoTile::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const double s = m_scale;
    const QRectF frame(rect());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(frame, 10, 10);
    // The rounded clip must be set before the picture is drawn, or its square corners would show.
    p.setClipPath(clip);
    p.fillRect(frame, look.well);

    const bool picture = m_photo && !m_photo->image.isNull();
    if (picture) {
        const QImage& image = m_photo->image;
        // The larger ratio makes the picture cover the whole tile, with the overflow cropped
        // evenly on both sides. A 300 by 200 image in a 100 by 100 tile gets k = 0.5, so it is
        // drawn 150 by 100 starting at x = -25.
        const double k = std::max(frame.width() / image.width(), frame.height() / image.height());
        const QSizeF size(image.width() * k, image.height() * k);
        p.drawImage(QRectF(QPointF((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2), size), image);
    } else if (m_photo || (m_big && m_placeholder)) {
        p.setPen(Palette::alpha(look.secondary, 0.6));
        p.setFont(KitFont::icons((m_big ? 26 : 16) * 1.15, s));
        p.drawText(frame, Qt::AlignCenter, Icons::material(QStringLiteral("photo")));
    }

    if (m_photo && m_big) {
        // The shade grows darker towards the bottom, so the light text stays readable over bright
        // pictures.
        QLinearGradient fade(0, 0, 0, frame.height());
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 178));
        p.fillRect(frame, fade);
        const QRectF text = frame.adjusted(14 * s, 0, -14 * s, -12 * s);
        const QFont sub = KitFont::sized(12, s);
        const QFont name = KitFont::sized(15, s, QFont::DemiBold);
        const double subH = QFontMetricsF(sub).height();
        p.setPen(QColor(255, 255, 255, 217));
        p.setFont(sub);
        p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, caption(*m_photo, sub, text.width()));
        p.setPen(Qt::white);
        p.setFont(name);
        // The name sits one caption line plus 2 * s above the caption's bottom edge. Eliding in
        // the middle keeps both the start and the end of a long name.
        p.drawText(text.adjusted(0, 0, 0, -subH - 2 * s), Qt::AlignLeft | Qt::AlignBottom,
                   QFontMetricsF(name).elidedText(m_photo->name, Qt::ElideMiddle, text.width()));

        const QFont badgeFont = KitFont::sized(12, s, QFont::DemiBold);
        const QString badge = QStringLiteral("ล่าสุด");
        const QRectF pill(12 * s, 12 * s, QFontMetricsF(badgeFont).horizontalAdvance(badge) + 20 * s, 24 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(look.accent);
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setPen(Qt::white);
        p.setFont(badgeFont);
        p.drawText(pill, Qt::AlignCenter, badge);
    } else if (m_photo) {
        const QFont font = KitFont::sized(12, s, QFont::Normal, KitFont::Design::mono);
        const double w = QFontMetricsF(font).horizontalAdvance(m_photo->time) + 14 * s;
        // The pill is placed from its measured width back from the right edge, leaving 6 * s free
        // at the right and bottom.
        const QRectF pill(frame.width() - 6 * s - w, frame.height() - 6 * s - 20 * s, w, 20 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 158));
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(pill, Qt::AlignCenter, m_photo->time);
    }
    // The border is drawn last and without the clip. Its half-unit inset keeps the one-unit line
    // inside the widget instead of half outside it.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look.hairline, 1));
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
