#include "ui/ftppage/FTPLink.h"

#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

FTPLink::FTPLink(const QString& text, const QString& symbol, bool chevron, double size, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_chevron(chevron ? QStringLiteral("chevron.right") : QString())
    , m_size(size)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

void FTPLink::setLabel(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    updateGeometry();
    update();
}

void FTPLink::setChevron(const QString& symbol)
{
    m_chevron = symbol;
    updateGeometry();
    update();
}

void FTPLink::setColor(const std::optional<QColor>& color)
{
    m_color = color;
    update();
}

void FTPLink::setUnderline(bool on)
{
    m_underline = on;
    update();
}

QList<FTPLink::Part> FTPLink::parts() const
{
    QList<Part> list;
    if (!m_symbol.isEmpty())
        list.append({Icons::material(m_symbol), KitFont::icons(m_size, m_scale)});
    QFont font = KitFont::sized(m_size, m_scale);
    font.setUnderline(m_underline);
    list.append({text(), font});
    if (!m_chevron.isEmpty())
        list.append({Icons::material(m_chevron), KitFont::icons(m_size - 2, m_scale)});
    return list;
}

QSize FTPLink::sizeHint() const
{
    double width = 0, height = 0;
    const QList<Part> all = parts();
    for (const Part& part : all) {
        const QFontMetricsF fm(part.font);
        width += fm.horizontalAdvance(part.text);
        height = std::max(height, fm.height());
    }
    width += 4 * m_scale * (all.size() - 1);
    return {int(std::ceil(width + 1)), int(std::ceil(height))};
}

void FTPLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : (isEnabled() ? 1.0 : 0.5));
    p.setPen(m_color.value_or(FTPPalette::of(this).link));
    double x = 0;
    for (const Part& part : parts()) {
        const double w = QFontMetricsF(part.font).horizontalAdvance(part.text);
        p.setFont(part.font);
        p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, part.text);
        x += w + 4 * m_scale;
    }
}
