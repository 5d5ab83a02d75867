/*
 * Builds a section heading as a row: title, optional subtitle, a stretching gap and an optional
 * link. The link is a button that paints its own text and chevron and reports clicks through the
 * inherited signal, which the heading forwards to the given action. Both the link and the row
 * watch the text size, one to resize its drawing, the other to rescale its spacings.
 */
#include "ui/kit/OvSecHeader.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

// The link text (14 points) and a chevron (11 points, semibold), 3 points
// apart, in the accent colour; the whole rectangle takes clicks.
class ChevronLink : public QAbstractButton {
public:
    explicit ChevronLink(const QString& text)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The size hint depends on the scale, so the layout has to be told as well as the paint.
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            updateGeometry();
            update();
        });
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF text(KitFont::sized(14, m_scale));
        const QFontMetricsF chevron(KitFont::icons(11, m_scale));
        // The chevron is given a box as wide as its font is high. With a text of 50 and a chevron
        // height of 11 at scale 1 the link is 50 + 3 + 11 = 64 wide.
        const double width = text.horizontalAdvance(this->text()) + 3 * m_scale + chevron.height();
        return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(text.height()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(isDown() ? 0.75 : 1.0);
        p.setPen(Palette::of(this).accent);
        p.setFont(KitFont::sized(14, m_scale));
        const double textWidth = QFontMetricsF(p.font()).horizontalAdvance(text());
        p.drawText(QRectF(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setFont(KitFont::icons(11, m_scale));
        // The chevron is centred in whatever width remains after text and gap, so these offsets
        // must stay in step with the size hint.
        p.drawText(QRectF(textWidth + 3 * m_scale, 0, width() - textWidth - 3 * m_scale, height()), Qt::AlignCenter,
                   Icons::material(QStringLiteral("chevron.right")));
    }

private:
    double m_scale = 1;
};

} // namespace

OvSecHeader::OvSecHeader(const QString& title, const QString& sub, const QString& link, std::function<void()> action,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Title and subtitle differ in font size; the shared baseline keeps them reading as one line.
    row->addWidget(new TextLabel(17, QFont::DemiBold, title), 0, Qt::AlignBaseline);
    if (!sub.isEmpty())
        row->addWidget((new TextLabel(13, QFont::Normal, sub))->secondary(), 0, Qt::AlignBaseline);
    // Expanding, so it takes up the free width and pushes the link to the trailing end. The row
    // owns the spacer.
    auto* gap = new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    row->addSpacerItem(gap);
    if (!link.isEmpty()) {
        m_link = new ChevronLink(link);
        connect(m_link, &QAbstractButton::clicked, this, [action = std::move(action)] {
            // Calling an empty std::function throws, and a link may be given without an action.
            if (action)
                action();
        });
        row->addWidget(m_link, 0, Qt::AlignVCenter);
    }
    UIScale::shared().watch(this, [row, gap](double s) {
        row->setSpacing(static_cast<int>(std::round(10 * s)));
        // At scale 1.25 the gap becomes 10 and the spacing above 12.5, rounded to 13. A spacer's
        // new size takes effect only once its layout is invalidated, hence the call that follows.
        gap->changeSize(static_cast<int>(std::round(8 * s)), 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
        row->invalidate();
    });
}
