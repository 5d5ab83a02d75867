/*
 * Draws a QR code for the current address, or a crossed-out phone icon when there is no address or
 * no code can be made. Setting a new address just asks for a repaint; the paint step fetches the
 * code through a memo shared by every instance, so repaints do not encode the same text again.
 */
#include "ui/ftppage/FTPQR.h"

#include "status/QRCode.h"
#include "ui/ftppage/FTPBox.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QHash>
#include <QPainter>

#include <cmath>

QImage FTPQR::image(const QString& text)
{
    static QHash<QString, QImage> memo;
    if (const auto it = memo.constFind(text); it != memo.constEnd())
        return *it;
    QImage code = QRCode::matrix(text, 8);
    // A failed text is not stored, so it is tried again on the next call.
    if (code.isNull())
        return code;
    if (memo.size() > 8)
        memo.clear();
    memo.insert(text, code);
    return code;
}

FTPQR::FTPQR(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void FTPQR::setURL(const std::optional<QString>& url)
{
    if (url == m_url)
        return;
    m_url = url;
    update();
}

QSize FTPQR::sizeHint() const
{
    const int side = int(std::ceil(m_size * m_scale * 1.16));
    // The 1.16 is the code plus a margin of 0.08 on both sides: size 100 at scale 1 gives a side
    // of 116, margins of 8 and a square of 100.
    return {side, side};
}

void FTPQR::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    const QRectF box(rect());
    FTPBox::paint(p, box, 8 * m_scale, m_url ? QColor(Qt::white) : look.well, QColor());
    const double margin = 0.08 * m_size * m_scale;
    const QRectF square = box.adjusted(margin, margin, -margin, -margin);
    const QImage code = m_url ? image(*m_url) : QImage();
    if (!code.isNull()) {
        // Smoothing would blur the module edges when the code is scaled.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(square, code);
        return;
    }
    const double inset = 0.22 * m_size * m_scale;
    const QRectF icon = square.adjusted(inset, inset, -inset, -inset);
    p.setPen(Palette::alpha(look.secondary, 0.7));
    p.setFont(KitFont::icons(icon.height() / m_scale / 1.1, m_scale));
    p.drawText(icon, Qt::AlignCenter, Icons::material(QStringLiteral("iphone.slash")));
}
