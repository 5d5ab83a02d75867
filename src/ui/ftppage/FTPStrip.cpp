/*
 * Lays out a notice as a row of symbol badge, texts and an optional trailing control, and paints
 * the orange box behind it. The symbol and trailing control are fixed at construction, while set()
 * changes the texts at any time. Spacing, margins, badge size and corner radii follow the
 * text-size factor through watchers.
 */
#include "ui/ftppage/FTPStrip.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The orange rounded square behind the notice's symbol.
class Badge : public QWidget {
public:
    // The square's side and corner radius grow together, 30 and 8 at scale 1; the icon stays
    // centred in it.
    explicit Badge(const QString& symbol)
    {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto* icon = new IconLabel(symbol, 15);
        icon->setColor(QColor::fromRgbF(0, 0, 0, 0.8f));
        box->addWidget(icon, 0, Qt::AlignCenter);
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(int(30 * s), int(30 * s));
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FTPBox::paint(p, QRectF(rect()), 8 * m_scale, Palette::orange(), QColor());
    }

private:
    double m_scale = 1;
};

} // namespace

FTPStrip::FTPStrip(const QString& symbol, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = (new TextLabel(15, QFont::DemiBold))->wrap();
    m_detail = (new TextLabel(14, QFont::Normal))->secondary()->wrap();
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addWidget(new Badge(symbol), 0, Qt::AlignVCenter);
    // The stretch gives the texts all the spare width, which pushes the trailing control to the
    // far edge.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    // A null trailing control is allowed and leaves the row with badge and texts alone.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    UIScale::shared().watch(this, [this, row](double s) {
        m_scale = s;
        row->setSpacing(int(12 * s));
        row->setContentsMargins(int(16 * s), int(12 * s), int(16 * s), int(12 * s));
    });
}

void FTPStrip::set(const QString& title, const QString& detail)
{
    m_title->setTextIfChanged(title);
    m_detail->setTextIfChanged(detail);
    // Hiding an empty detail takes it out of the layout, so the title sits centred against the
    // badge.
    m_detail->setVisible(!detail.isEmpty());
}

QString FTPStrip::title() const
{
    return m_title->text();
}

QString FTPStrip::detail() const
{
    return m_detail->isVisible() ? m_detail->text() : QString();
}

void FTPStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    FTPBox::paint(p, QRectF(rect()), 12 * m_scale, Palette::alpha(Palette::orange(), 0.09),
                  Palette::alpha(Palette::orange(), 0.30));
}
