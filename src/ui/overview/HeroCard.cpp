/*
 * Lays out the card for the current event: cover, title, date, guest figures, buttons and QR
 * panel, above a route band that is also shown when there is no event. show() stores the
 * snapshot's event and width, has layout() compute the column sizes, and then place() fills the
 * grid. After that the fit functions shrink or rearrange title, figures and buttons to the room
 * that infoRoom() derives from those stored numbers. Click handlers read the stored event when
 * they run and do nothing without one.
 */
#include "ui/overview/HeroCard.h"

#include "core/Links.h"
#include "core/ThaiTime.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/TextFormats.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/HeroCover.h"
#include "ui/overview/RouteBand.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

struct CoverBounds {
    double lower;
    double upper;
};

// Gives the narrowest and widest cover for a ratio when it stands beside the texts; any other
// ratio name gets 300 to 470. layout() multiplies the upper bound by the scale and uses the lower
// one as it is.
CoverBounds bounds(const QString& ratio)
{
    if (ratio == QLatin1String("portrait"))
        return {260, 300};
    if (ratio == QLatin1String("square"))
        return {270, 340};
    return {300, 470};
}

// The guest QR code on white; a click opens the large QR sheet.
class QRTile : public QAbstractButton {
public:
    QRTile()
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("กดเพื่อแสดง QR ใหญ่"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The side is that of the code itself, and the tile adds a white margin of 11 all round: a
    // side of 120 at scale 1 makes a tile of 142.
    void set(const QImage& qr, double side)
    {
        m_qr = qr;
        m_scale = UIScale::shared().factor();
        const int full = static_cast<int>(std::round(side + 22 * m_scale));
        setFixedSize(full, full);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Card::paintShape(p, rect(), 12, Qt::white, std::nullopt, 0, Palette::of(this).hairline);
        const QRectF inner = QRectF(rect()).adjusted(11 * m_scale, 11 * m_scale, -11 * m_scale, -11 * m_scale);
        if (!m_qr.isNull()) {
            // Smoothing is off so that the modules of the enlarged code keep hard edges.
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(inner, m_qr);
        } else {
            // Without an image a faint symbol fills the same area. Its height is already in scaled
            // pixels, so it is divided by the factor that the font call receives again.
            p.setPen(QColor(0, 0, 0, 64));
            p.setFont(KitFont::icons(inner.height() / UIScale::shared().factor(), UIScale::shared().factor()));
            p.drawText(inner, Qt::AlignCenter, Icons::material(QStringLiteral("qrcode")));
        }
    }

private:
    QImage m_qr;
    double m_scale = 1;
};

// A part of the slideshow's split button: no frame of its own (the split
// button draws one around both parts), 38 high.
class SplitPart : public KitButton {
public:
    SplitPart(const QString& symbol, const QString& text, double margin)
        : KitButton(symbol, text)
        , m_margin(margin)
    {
    }

protected:
    Look look() const override
    {
        Look l;
        l.height = 38;
        l.margin = m_margin;
        l.ink = Palette::of(this).text;
        l.textPoints = 14;
        l.weight = QFont::Medium;
        // A part without text, such as the chevron, sets its own icon size of 14.3.
        l.iconPoints = text().isEmpty() ? 11 * 1.3 : 0;
        return l;
    }

private:
    double m_margin;
};

// The slideshow's split button: the main part opens the slideshow; the
// chevron's menu also copies its link. One rounded frame around both.
class SplitButton : public QWidget {
public:
    // Adding the two buttons to the row makes them children of this widget; fitButtons() relies on
    // that to find it through the main button's parent.
    SplitButton(QAbstractButton* main, QAbstractButton* more)
    {
        auto* row = Boxes::row(0, this);
        row->addWidget(main);
        row->addWidget(new Boxes::Divider(38));
        row->addWidget(more);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look.hairline, 1));
        p.setBrush(look.button);
        const double radius = 9 * m_scale;
        // The half pixel inset lets the frame of width 1 fall on whole pixels inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    double m_scale = 1;
};

} // namespace

// The QR panel: the tile with "QR ของแขก" and its hint on a soft well, or
// the tile over a short caption in the compact form.
class HeroCard::QRPanel : public QWidget {
public:
    QRPanel()
        : m_title(new TextLabel(15, QFont::DemiBold, QStringLiteral("QR ของแขก")))
        , m_hint((new TextLabel(13, QFont::Normal, QStringLiteral("สแกนแล้วเห็นรูปทันที")))->secondary())
    {
        m_title->setAlignment(Qt::AlignCenter);
        m_hint->setAlignment(Qt::AlignCenter);
        auto* column = Boxes::column(0, this);
        column->addWidget(tile, 0, Qt::AlignHCenter);
        column->addWidget(m_title);
        column->addWidget(m_hint);
        column->addStretch(1);
    }
    // Sizes the tile for the width left to the panel. A compact panel gives the tile nearly the
    // full width, a full one caps it at 178 or 146 and leaves room for the well around it.
    void set(const QImage& qr, double width, bool compact, bool wide)
    {
        const double s = UIScale::shared().factor();
        m_compact = compact;
        const double side = compact ? std::max(40 * s, width - (wide ? 28 : 24) * s - 22 * s)
                                    : std::min(width - 82 * s, (wide ? 178 : 146) * s);
        // The side so far includes the tile's own margin, so 22 comes off here and QRTile::set()
        // adds it back. A full wide panel of width 272 at scale 1 gives min(190, 178) = 178,
        // passes 156 and ends with a tile of 178.
        tile->set(qr, std::max(side - 22 * s, 10.0));
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->setSpacing(Boxes::px(compact ? 8 : 14, s));
        column->setContentsMargins(compact ? 0 : Boxes::px(18, s), compact ? 0 : Boxes::px(22, s),
                                   compact ? 0 : Boxes::px(18, s), compact ? 0 : Boxes::px(20, s));
        m_title->setColor(std::nullopt);
        m_title->setSecondary(compact);
        m_hint->setVisible(!compact);
        update();
    }
    QRTile* tile = new QRTile;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The compact form stands directly on the card, without well or margins.
        if (m_compact)
            return;
        const Palette look = Palette::of(this);
        QPainter p(this);
        Card::paintShape(p, rect(), 14, look.well2, std::nullopt, 0, look.hairline);
    }

private:
    TextLabel* m_title;
    TextLabel* m_hint;
    bool m_compact = false;
};

// One guest figure: the number over its symbol and label.
class HeroCard::Figure : public QWidget {
public:
    Figure(const QString& symbol, const QString& label)
        : m_value((new TextLabel(36, QFont::DemiBold))->design(KitFont::Design::mono))
    {
        auto* column = Boxes::column(0, this);
        column->addWidget(m_value);
        auto* caption = Boxes::row(8);
        auto* icon = new IconLabel(symbol, 14);
        icon->setSecondary(true);
        caption->addWidget(icon);
        caption->addWidget((new TextLabel(14, QFont::Normal, label))->secondary());
        caption->addStretch(1);
        column->addLayout(caption);
        Boxes::scaled(this, [column](double s) { column->setSpacing(Boxes::px(8, s)); });
    }
    void set(const std::optional<qint64>& value) { m_value->setTextIfChanged(TextFormats::num(value)); }
    void setSize(double points)
    {
        const QFont font = KitFont::sized(points, UIScale::shared().factor(), QFont::DemiBold);
        // fitFigures() calls this for each size it tries and on each resize, so an unchanged font
        // is not set again.
        if (font != m_value->font())
            m_value->setFont(font);
    }
    QString text() const { return m_value->text(); }

private:
    TextLabel* m_value;
};

HeroCard::HeroCard(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_empty(new QWidget)
    , m_emptyTitle(new TextLabel(15, QFont::DemiBold))
    , m_emptyDetail((new TextLabel(13, QFont::Normal))->secondary()->wrap())
    , m_openWeb(new OvButton(QString(), QStringLiteral("เปิดหน้า โปรเจ็ค & แกลเลอรี")))
    , m_event(new QWidget)
    , m_grid(new QGridLayout(m_event))
    , m_coverBox(new QWidget(m_event))
    , m_cover(new HeroCover)
    , m_info(new QWidget(m_event))
    , m_state(new OvPill(QString(), Palette::green(), true))
    , m_title((new TextLabel(34, QFont::Bold))->wrap())
    , m_subtitle((new TextLabel(34, QFont::Medium))->secondary()->elide(Qt::ElideRight))
    , m_dateRow(new QWidget)
    , m_date((new TextLabel(14, QFont::Normal))->secondary())
    , m_buttons(new QGridLayout)
    , m_qrButton(new OvButton(QStringLiteral("qrcode"), QStringLiteral("แสดง QR"), true))
    , m_gallery(new OvButton(QStringLiteral("safari"), QStringLiteral("เปิดแกลเลอรี")))
    , m_menu(new QMenu(this))
    , m_qrBox(new QWidget(m_event))
    , m_qr(new QRPanel)
    , m_route(new RouteBand(actions))
{
    // Wrapping text needs room beyond the one-line size.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    body()->setSpacing(0);
    body()->addWidget(m_empty);
    body()->addWidget(m_event);
    body()->addWidget(m_route);

    // Empty state.
    auto* empty = Boxes::row(0, m_empty);
    empty->addWidget(new IconTile(QStringLiteral("calendar"), Palette::gray(), 36));
    auto* emptyTexts = Boxes::column(2);
    emptyTexts->addWidget(m_emptyTitle);
    emptyTexts->addWidget(m_emptyDetail);
    empty->addLayout(emptyTexts, 1);
    empty->addWidget(m_openWeb);
    connect(m_openWeb, &QAbstractButton::clicked, this, [this] { m_actions.go(Tab::web); });

    // Cover.
    Boxes::column(0, m_coverBox)->addWidget(m_cover);
    // The stored event is empty before the first show() and while no event is current, hence the
    // test here and in the handlers below.
    connect(m_cover, &QAbstractButton::clicked, this, [this] {
        if (m_hero)
            m_actions.editCover(m_hero->meta);
    });

    // Info column.
    auto* info = Boxes::column(0, m_info);
    auto* stateRow = Boxes::row(12);
    stateRow->addWidget((new TextLabel(13, QFont::DemiBold, QStringLiteral("งานที่กำลังถ่าย")))->secondary());
    stateRow->addWidget(m_state);
    stateRow->addStretch(1);
    info->addLayout(stateRow);
    info->addSpacing(10);
    info->addWidget(m_title);
    info->addWidget(m_subtitle);
    info->addSpacing(8);
    auto* dateRow = Boxes::row(8, m_dateRow);
    auto* calendar = new IconLabel(QStringLiteral("calendar"), 14);
    calendar->setSecondary(true);
    dateRow->addWidget(calendar);
    dateRow->addWidget(m_date, 1);
    info->addWidget(m_dateRow);
    // The stretch takes up spare height, so figures and buttons stay at the bottom, at least 22
    // below the date.
    info->addStretch(1);
    info->addSpacing(22);
    auto* figures = Boxes::row(0);
    m_figuresRow = figures;
    // show() fills the figures by index, so this order has to stay photos, views, saves.
    const QList<std::pair<QString, QString>> figs{{QStringLiteral("photo"), QStringLiteral("รูป")},
                                                  {QStringLiteral("eye"), QStringLiteral("คนเข้าดู")},
                                                  {QStringLiteral("arrow.down.to.line"), QStringLiteral("เซฟ")}};
    for (qsizetype i = 0; i < figs.size(); ++i) {
        // A separator goes in front of the second and third figure, never before the first.
        if (i > 0) {
            figures->addSpacing(24);
            figures->addWidget(new ::HLine(nullptr, Qt::Vertical));
            figures->addSpacing(24);
        }
        auto* figure = new Figure(figs[i].first, figs[i].second);
        m_figures.append(figure);
        figures->addWidget(figure);
    }
    figures->addStretch(1);
    info->addLayout(figures);
    info->addSpacing(20);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    info->addLayout(m_buttons);

    m_qrButton->setToolTip(QStringLiteral("เปิด QR ของแขกขนาดใหญ่ (ก๊อปลิงก์ / บันทึก PNG ได้)"));
    m_gallery->setToolTip(QStringLiteral("เปิดหน้าแขกในเบราว์เซอร์"));
    // The main part: 16 before its face and 14 after it.
    auto* slides = new SplitPart(QStringLiteral("play.rectangle"), QStringLiteral("สไลด์โชว์"), 15);
    slides->setToolTip(QStringLiteral("ต่อจอที่สอง/โปรเจคเตอร์ไว้ = เปิดเต็มจอบนจอนั้น · จอเดียว = เปิดในเบราว์เซอร์ · "
                                      "ลิงก์สไลด์โชว์เห็นรูปเท่ากับลิงก์แขก"));
    m_slides = slides;
    auto* more = new SplitPart(QStringLiteral("chevron.down"), QString(), 10);
    more->setToolTip(QStringLiteral("เมนู: ก๊อปลิงก์สไลด์โชว์"));
    // The menu opens at the lower left corner of the chevron, converted to screen coordinates.
    connect(more, &QAbstractButton::clicked, this, [this, more] { m_menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    m_menu->addAction(Icons::icon(QStringLiteral("play.rectangle"), palette().color(QPalette::WindowText)),
                      QStringLiteral("เปิดสไลด์โชว์"), this, [this] {
        if (m_hero)
            m_actions.openSlideshow(m_hero->meta);
    });
    // The action is kept in a member because show() disables and renames it when the link cannot
    // be made.
    m_copySlides = m_menu->addAction(Icons::icon(QStringLiteral("link"), palette().color(QPalette::WindowText)),
                                     QStringLiteral("ก๊อปลิงก์สไลด์โชว์"), this, [this] {
        if (m_hero)
            m_actions.copySlideshow(m_hero->meta);
    });
    auto* split = new SplitButton(slides, more);
    m_buttons->addWidget(m_qrButton, 0, 0);
    m_buttons->addWidget(m_gallery, 0, 1);
    m_buttons->addWidget(split, 0, 2);
    // An empty stretching column takes the spare width, so the buttons keep their natural size at
    // the left.
    m_buttons->setColumnStretch(3, 1);
    connect(m_qrButton, &QAbstractButton::clicked, this, [this] {
        if (m_hero)
            m_actions.showQR(m_hero->meta);
    });
    connect(m_qr->tile, &QAbstractButton::clicked, this, [this] {
        if (m_hero)
            m_actions.showQR(m_hero->meta);
    });
    connect(m_gallery, &QAbstractButton::clicked, this, [this] {
        if (m_hero)
            m_actions.openGallery(m_hero->meta);
    });
    connect(slides, &QAbstractButton::clicked, this, [this] {
        if (m_hero)
            m_actions.openSlideshow(m_hero->meta);
    });

    Boxes::column(0, m_qrBox)->addWidget(m_qr);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);

    // The local layout pointer is copied into the callback, which can run after the constructor
    // has returned; m_buttons is reached through this.
    Boxes::scaled(this, [=, this](double s) {
        empty->setContentsMargins(Boxes::px(24, s), Boxes::px(24, s), Boxes::px(24, s), Boxes::px(24, s));
        empty->setSpacing(Boxes::px(14, s));
        m_buttons->setSpacing(Boxes::px(10, s));
    });
}

QAbstractButton* HeroCard::qrTile() const
{
    return m_qr->tile;
}

// Computes cover and QR widths from the content width alone, without touching widgets. The info
// column has a reserved width I, and R is what remains for cover and QR beside it. If R cannot
// hold the narrowest cover, or the width is under 680, the cover goes above the texts.
HeroCard::Layout HeroCard::layout(double contentWidth, double s, bool wide, const QString& ratio)
{
    const double a = EventMeta::aspect(ratio);
    const CoverBounds b = bounds(ratio);
    const double W = contentWidth;
    Layout l;
    l.pad = (wide ? 28 : 24) * s;
    const double I = (wide ? 420 : 330) * s;
    const double R = W - l.pad - I;
    l.stacked = W < 680 || R < b.lower;
    if (l.stacked) {
        // At scale 1 and not wide, a width of 600 leaves min(270, 236) = 236 for a full QR panel,
        // 500 leaves 170 for a compact one, and 440 leaves 110, which is under 130 and drops the
        // panel.
        const double q = std::min(W - I, 236 * s);
        l.qrW = q >= 130 * s ? q : 0;
        l.compactQR = q < 200 * s;
        // The first term limits the cover's height to 320, since the height is the width divided
        // by the aspect.
        l.coverW = std::min(320 * s * a, W - 2 * l.pad);
    } else {
        const double Q = (wide ? 300 : 236) * s;
        // The QR panel's share Q is set aside before the cover grows. Wide at scale 1 with a width
        // of 1200 and bounds of 300 to 470, R is 752, the cover gets 452 and the QR panel 300.
        l.coverW = std::max(b.lower, std::min(R - Q, b.upper * s));
        l.qrW = std::min(R - l.coverW, Q);
        if (l.qrW >= 130 * s) {
            l.compactQR = l.qrW < 200 * s;
        } else {
            // Too little is left for a QR panel, so the cover takes the space instead. Not wide at
            // 700, R is 346: a cover of 300 would leave 46, so the panel goes and the cover
            // becomes 346.
            l.coverW = std::max(b.lower, std::min(R, b.upper * s));
            l.qrW = 0;
            l.compactQR = false;
        }
    }
    l.coverH = l.coverW / a;
    return l;
}

// Splits at the first " · " if there is one, else at the first " - ", so "A - B · C" gives "A - B"
// and "C". Without a separator the second part is empty.
std::pair<QString, QString> HeroCard::splitTitle(const QString& title)
{
    for (const QString sep : {QStringLiteral(" · "), QStringLiteral(" - ")}) {
        const qsizetype at = title.indexOf(sep);
        if (at >= 0)
            return {title.left(at), title.mid(at + sep.size())};
    }
    return {title, QString()};
}

QStringList HeroCard::figureTexts() const
{
    QStringList out;
    for (const Figure* f : m_figures)
        out.append(f->text());
    return out;
}

void HeroCard::show(const OverviewSnapshot& snap, bool wide, double contentWidth)
{
    const double s = UIScale::shared().factor();
    // These three members are set before anything else because the fit functions read them, also
    // on later resizes.
    m_hero = snap.hero;
    m_wide = wide;
    m_contentWidth = contentWidth;
    m_route->show(snap, wide);
    m_empty->setVisible(!snap.hero);
    m_event->setVisible(snap.hero.has_value());
    if (!snap.hero) {
        m_emptyTitle->setTextIfChanged(snap.emptyTitle);
        m_emptyDetail->setTextIfChanged(snap.emptyDetail);
        m_openWeb->setVisible(snap.emptyCanOpenWeb);
        // With no event the rest is skipped; the event part is hidden and keeps its old contents.
        return;
    }
    const OverviewSnapshot::Hero& hero = *snap.hero;
    m_layout = layout(contentWidth, s, wide, hero.meta.coverRatio);
    m_cover->show(hero);
    m_state->set(hero.meta.active ? QStringLiteral("เปิดให้แขกดู") : QStringLiteral("ปิดชั่วคราว"),
                 hero.meta.active ? Palette::green() : Palette::orange());
    m_date->setTextIfChanged(thaiEventDate(hero.meta.date));
    m_dateRow->setVisible(!hero.meta.date.isEmpty());
    m_figures[0]->set(hero.photos);
    m_figures[1]->set(hero.views);
    m_figures[2]->set(hero.saves);
    // A slideshow link that cannot be made is said so in the menu.
    const bool canCopy = Links::slideshow(hero.web, hero.meta.code).has_value();
    m_copySlides->setEnabled(canCopy);
    m_copySlides->setText(canCopy ? QStringLiteral("ก๊อปลิงก์สไลด์โชว์")
                                  : QStringLiteral("ก๊อปลิงก์สไลด์โชว์ไม่ได้ — ที่อยู่เว็บหรือรหัสงานไม่ถูกต้อง"));

    const double T = wide ? 40 : 34;
    m_subtitle->setFont(KitFont::sized(T, s, QFont::Medium));
    auto* info = static_cast<QVBoxLayout*>(m_info->layout());
    // The margins have to be set before the fit functions run, because infoRoom() subtracts them.
    info->setContentsMargins(Boxes::px(wide ? 36 : 24, s), Boxes::px(wide ? 30 : 24, s), Boxes::px(wide ? 36 : 24, s),
                             Boxes::px(wide ? 28 : 24, s));
    m_cover->setFixedSize(static_cast<int>(m_layout.coverW), static_cast<int>(std::round(m_layout.coverH)));
    m_qrBox->setVisible(m_layout.qrW > 0);
    if (m_layout.qrW > 0) {
        // The box keeps this margin at the top, right and bottom, so the panel inside gets the QR
        // width less one margin.
        const double P = (wide ? 28 : 24) * s;
        m_qrBox->setFixedWidth(static_cast<int>(m_layout.qrW));
        m_qrBox->layout()->setContentsMargins(0, static_cast<int>(P), static_cast<int>(P), static_cast<int>(P));
        m_qr->set(hero.qr, m_layout.qrW - P, m_layout.compactQR, wide);
    }
    // Placing comes before fitting, and all of it after the layout numbers and margins are final.
    place();
    fitTitle();
    fitFigures();
    fitButtons();
}

void HeroCard::place()
{
    const int pad = static_cast<int>(m_layout.pad);
    // Beside the texts the cover needs no right margin, and above them no bottom margin, since the
    // info column brings its own.
    m_coverBox->layout()->setContentsMargins(pad, pad, m_layout.stacked ? pad : 0, m_layout.stacked ? 0 : pad);
    // The empty grid of the first call is always filled, whatever m_stacked holds; after that the
    // grid is rebuilt only when the form changes.
    if (m_stacked == m_layout.stacked && m_grid->count() > 0)
        return;
    m_stacked = m_layout.stacked;
    for (QWidget* w : {m_coverBox, m_info, m_qrBox})
        m_grid->removeWidget(w);
    // Stacked, the cover spans both columns of the first row, with texts and QR panel side by side
    // beneath it.
    if (m_stacked) {
        m_grid->addWidget(m_coverBox, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
        m_grid->addWidget(m_info, 1, 0);
        m_grid->addWidget(m_qrBox, 1, 1, Qt::AlignTop);
    } else {
        m_grid->addWidget(m_coverBox, 0, 0, Qt::AlignVCenter);
        m_grid->addWidget(m_info, 0, 1);
        m_grid->addWidget(m_qrBox, 0, 2);
    }
    // The stretch follows the info column, which is column 0 when stacked and column 1 otherwise,
    // so the texts take the spare width.
    m_grid->setColumnStretch(0, m_stacked ? 1 : 0);
    m_grid->setColumnStretch(1, m_stacked ? 0 : 1);
    m_grid->setColumnStretch(2, 0);
}

// Chooses the title's font size and whether the second part shares its line or moves to the
// subtitle label. Measuring with font metrics gives the answer before the label has been laid out.
void HeroCard::fitTitle()
{
    if (!m_hero)
        return;
    const auto [main, sub] = splitTitle(m_hero->meta.title);
    const int room = infoRoom();
    // The main title takes at most two lines, shrinking to 0.6 of its size first.
    const double s = UIScale::shared().factor();
    const double full = m_wide ? 40 : 34;
    double size = full;
    QFont font = KitFont::sized(size, s, QFont::Bold);
    // Sizes go down in steps of 2, on a wide page from 40 to a floor of 24. The loop ends at the
    // floor without measuring, so a very long title can still take more than two lines there.
    while (size > full * 0.6) {
        const QFontMetrics m(font);
        // The huge height leaves wrapping limited by the width alone, and a width of at least 1
        // keeps the rectangle valid when there is no room.
        if (m.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextWordWrap, main).height() <= 2 * m.lineSpacing())
            break;
        size = std::max(full * 0.6, size - 2);
        font = KitFont::sized(size, s, QFont::Bold);
    }
    if (font != m_title->font())
        m_title->setFont(font);
    // The joined line is measured at full size in bold throughout. If it fits, the main part fits
    // too, so the loop above has not shrunk the font.
    const QFontMetrics fm(KitFont::sized(full, s, QFont::Bold));
    const bool oneLine = sub.isEmpty() || fm.horizontalAdvance(main + QStringLiteral(" · ") + sub) <= room;
    // Plain format shows a title with markup characters as typed; the joined form needs rich text
    // for its second colour and therefore escapes both parts.
    if (sub.isEmpty()) {
        m_title->setTextFormat(Qt::PlainText);
        m_title->setTextIfChanged(main);
    } else if (oneLine) {
        m_title->setTextFormat(Qt::RichText);
        m_title->setTextIfChanged(QStringLiteral("%1<span style=\"color:%2; font-weight:500\"> · %3</span>")
                                      .arg(main.toHtmlEscaped(), Palette::of(this).secondary.name(), sub.toHtmlEscaped()));
    } else {
        m_title->setTextFormat(Qt::PlainText);
        m_title->setTextIfChanged(main);
    }
    m_subtitle->setTextIfChanged(sub);
    // The subtitle appears just when the second part exists and did not fit on the title's line.
    m_subtitle->setVisible(!sub.isEmpty() && !oneLine);
}

void HeroCard::fitButtons()
{
    const double s = UIScale::shared().factor();
    const int room = infoRoom();
    QWidget* split = m_slides->parentWidget();
    const QString longLabel = m_wide ? QStringLiteral("แสดง QR เต็มจอ") : QStringLiteral("แสดง QR");
    const int gap = Boxes::px(10, s);
    // The long label is set merely to read the button's size hint, then the short one for the same
    // reason; the label that stays is set after the form is chosen.
    m_qrButton->setLabel(longLabel);
    const int longRow = m_qrButton->sizeHint().width() + m_gallery->sizeHint().width() + split->sizeHint().width() + 2 * gap;
    m_qrButton->setLabel(QStringLiteral("แสดง QR"));
    const int shortRow = m_qrButton->sizeHint().width() + m_gallery->sizeHint().width() + split->sizeHint().width() + 2 * gap;
    // Form 0 is one row with the long label, 1 one row with the short label, 2 puts the slideshow
    // button on a second row. On a narrow page both labels are the same, so the result is 0 or 2.
    const int form = longRow <= room ? 0 : (shortRow <= room ? 1 : 2);
    m_qrButton->setLabel(form == 0 ? longLabel : QStringLiteral("แสดง QR"));
    // The label can change without the form, so it is set before this return, while the grid is
    // touched only for a new form.
    if (form == m_buttonForm)
        return;
    m_buttonForm = form;
    m_buttons->removeWidget(split);
    if (form == 2)
        m_buttons->addWidget(split, 1, 0, 1, 3, Qt::AlignLeft);
    else
        m_buttons->addWidget(split, 0, 2);
}

// Works from the planned sizes and not from the info widget's current width, which is still the
// old one while show() runs. In the 1200 example, 28 + 452 + 300 are used, 420 remain, and two
// margins of 36 leave 348. The result is never negative.
int HeroCard::infoRoom() const
{
    const QMargins m = m_info->layout()->contentsMargins();
    const double used = m_layout.stacked ? m_layout.qrW : m_layout.pad + m_layout.coverW + m_layout.qrW;
    return std::max(0, static_cast<int>(m_contentWidth - used) - m.left() - m.right());
}

// Shrinks the three numbers together so that they keep one size, from 44 down to 26.4 on a wide
// page or from 36 to 21.6.
void HeroCard::fitFigures()
{
    if (!m_hero)
        return;
    const double full = m_wide ? 44 : 36;
    const int room = infoRoom();
    double size = full;
    for (;;) {
        for (Figure* f : m_figures)
            f->setSize(size);
        // The row caches its size hint, so it is invalidated before the new fonts are measured.
        m_figuresRow->invalidate();
        // The floor is tested first, which ends the loop even when the row is still too wide.
        if (size <= full * 0.6 || m_figuresRow->sizeHint().width() <= room)
            break;
        size = std::max(full * 0.6, size - 2);
    }
}

// Fits again after a resize, using the width and layout kept by the last show(), not the size in
// the event.
void HeroCard::resizeEvent(QResizeEvent* event)
{
    Card::resizeEvent(event);
    fitTitle();
    fitFigures();
    fitButtons();
}
