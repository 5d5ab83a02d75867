/*
 * Lays out a centred card: two device pictures joined by a painted broken wire, a title, a lead
 * text and two ways to act. Everything is built once; afterwards only sizes and margins change.
 * The button and the link call straight into the page's actions and keep no state here. Margins
 * depend on both the narrow flag and the text scale, so show() stores the flag and the scale
 * callback runs show() again with it.
 */
#include "ui/ftppage/FTPOffStage.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/ftppage/FTPButton.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A device in the picture: a rounded well with its symbol, its name below.
QWidget* device(const QString& symbol, const QString& label)
{
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tile = new FTPBox(22, [](const QWidget* on) { return Palette::of(on).well; },
                            [](const QWidget* on) { return Palette::of(on).hair2; });
    auto* inTile = new QVBoxLayout(tile);
    auto* icon = new IconLabel(symbol, 34);
    icon->setSecondary(true);
    inTile->addWidget(icon, 0, Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addWidget((new TextLabel(14, QFont::Normal, label))->secondary(), 0, Qt::AlignHCenter);
    // Sizes are set in the scale callback instead of at construction, so the tile and the gap
    // below it follow a change of text size.
    UIScale::shared().watch(w, [tile, column](double s) {
        tile->setFixedSize(int(84 * s), int(84 * s));
        column->setSpacing(int(8 * s));
    });
    return w;
}

// The broken wire between the devices: a dashed line with a crossed-out
// Wi-Fi badge over its middle.
class Wire : public QWidget {
public:
    Wire()
    {
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(int(150 * s), int(84 * s));
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        const double s = m_scale;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen dash(Palette::alpha(look.text, 0.16), 2);
        // Qt counts dash lengths in pen widths, hence the division by the pen's 2 px: at scale 1
        // the pattern {2.5, 2} draws 5 px dashes with 4 px gaps.
        dash.setDashPattern({5 * s / 2, 4 * s / 2});
        p.setPen(dash);
        // The line runs at y = 42, half of the 84 that both this widget and the device tiles are
        // high. As all three are aligned to the top of the row, it meets the tiles at their
        // middle.
        p.drawLine(QPointF(14 * s, 42 * s), QPointF(136 * s, 42 * s));
        // A square of 40 around the point (75, 42), the middle of the wire: at scale 1 it spans 55
        // to 95 across and 22 to 62 down.
        const QRectF badge(75 * s - 20 * s, 42 * s - 20 * s, 40 * s, 40 * s);
        p.setPen(Qt::NoPen);
        // The badge is filled twice. The page colour, forced opaque, covers the dashes first, so
        // they cannot show through if the card colour painted next is translucent.
        QColor page = look.page;
        page.setAlpha(255);
        p.setBrush(page);
        p.drawEllipse(badge);
        p.setBrush(look.card);
        p.drawEllipse(badge);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look.hair2, 1));
        // Drawn half a pixel further in, so that the 1 px outline stays inside the filled circle.
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(look.secondary);
        p.setFont(KitFont::icons(16, s));
        p.drawText(badge, Qt::AlignCenter, Icons::material(QStringLiteral("wifi.slash")));
    }

private:
    double m_scale = 1;
};

} // namespace

FTPOffStage::FTPOffStage(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    auto* picture = new QHBoxLayout;
    picture->setSpacing(0);
    picture->addStretch(1);
    picture->addWidget(device(QStringLiteral("camera"), QStringLiteral("กล้อง")), 0, Qt::AlignTop);
    picture->addWidget(new Wire, 0, Qt::AlignTop);
    picture->addWidget(device(QStringLiteral("laptopcomputer"), QStringLiteral("เครื่องนี้")), 0, Qt::AlignTop);
    picture->addStretch(1);
    m_column->addLayout(picture);

    auto* title = new TextLabel(30, QFont::Bold, QStringLiteral("ตู้รับรูปจากกล้องปิดอยู่"));
    title->wrap();
    title->setAlignment(Qt::AlignHCenter);
    auto* lead = (new TextLabel(16, QFont::Normal,
                                QStringLiteral("เปิดแล้ว ถ่ายปุ๊บ กล้องส่งรูปเข้าเครื่องนี้ผ่าน Wi-Fi เอง ไม่ต้องต่อสาย")))
                     ->secondary()
                     ->wrap();
    lead->setAlignment(Qt::AlignHCenter);
    m_open = new FTPButton(QStringLiteral("power"), QStringLiteral("เปิดรับรูปจากกล้อง"));
    m_open->setToolTip(QStringLiteral("เปิดตู้รับรูป (เหมือนสวิตช์มุมขวาบน)"));
    // The function is copied into the lambda because `actions` is only a reference, which need not
    // outlive the constructor. The link below does the same with `manual`.
    connect(m_open, &QAbstractButton::clicked, this, [set = actions.setEnabled] { set(true); });
    m_setup = new FTPLink(QStringLiteral("ตั้งค่ากล้องครั้งแรก (10 นาที)"), QStringLiteral("checklist"));
    connect(m_setup, &QAbstractButton::clicked, this, [manual = actions.manual] { manual(QStringLiteral("ftpcam"), std::nullopt); });

    // The gaps are empty widgets because each has its own height and has to follow the scale; the
    // column's single spacing value, set to 0 above, could not do that.
    auto* titleGap = new QWidget;
    auto* leadGap = new QWidget;
    auto* actionsGap = new QWidget;
    auto* linkGap = new QWidget;
    m_column->addWidget(titleGap);
    m_column->addWidget(title);
    m_column->addWidget(leadGap);
    auto* leadRow = new QHBoxLayout;
    leadRow->addStretch(1);
    // A stretch of 100 against 1 on either side gives the lead nearly the whole row until it
    // reaches its maximum width; what is left over then goes to the sides and keeps it centred.
    leadRow->addWidget(lead, 100);
    leadRow->addStretch(1);
    m_column->addLayout(leadRow);
    m_column->addWidget(actionsGap);
    m_column->addWidget(m_open, 0, Qt::AlignHCenter);
    m_column->addWidget(linkGap);
    m_column->addWidget(m_setup, 0, Qt::AlignHCenter);
    UIScale::shared().watch(this, [=, this](double s) {
        m_scale = s;
        titleGap->setFixedHeight(int(18 * s));
        leadGap->setFixedHeight(int(6 * s));
        actionsGap->setFixedHeight(int(28 * s));
        linkGap->setFixedHeight(int(16 * s));
        lead->setMaximumWidth(int(640 * s));
        // Sets the margins anew for the new scale, with the last known narrow flag; m_scale must
        // already be updated by then.
        show(m_narrow);
    });
}

// Only sets margins: it hides QWidget::show() and does not make the card visible. The flag is kept
// because the scale callback needs it later.
void FTPOffStage::show(bool narrow)
{
    m_narrow = narrow;
    const double s = m_scale;
    if (narrow)
        m_column->setContentsMargins(int(28 * s), int(40 * s), int(28 * s), int(30 * s));
    else
        m_column->setContentsMargins(int(48 * s), int(50 * s), int(48 * s), int(40 * s));
}
