/*
 * Draws one readiness light from three stored things: the texts, an optional verdict and a running
 * flag. set() stores the verdict and the flag, then works out the badge, card tint, title and line
 * from them. The text setters change the stored texts and call set() again with the stored state,
 * so texts and state may arrive in either order. The badge is painted by hand in units of the
 * shared UI scale.
 */
#include "ui/window/PreflightLight.h"

#include "ui/kit/Card.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Two circles of the light's colour with a white symbol on them.
class Badge : public QWidget {
public:
    Badge()
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The size hint depends on the scale, so the layout has to be told through
        // updateGeometry(). With update() alone, larger circles would be painted into the old box.
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            updateGeometry();
            update();
        });
    }

    void set(const QString& symbol, const QColor& color)
    {
        m_symbol = symbol;
        m_color = color;
        update();
    }

    QSize sizeHint() const override
    {
        // Rounding up keeps the outer circle inside the widget: at scale 1.25 it is 67.5 wide and
        // the side becomes 68.
        const int side = static_cast<int>(std::ceil(54 * m_scale));
        return {side, side};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPointF centre(27 * m_scale, 27 * m_scale);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::alpha(m_color, 0.18));
        p.drawEllipse(centre, 27 * m_scale, 27 * m_scale);
        p.setBrush(m_color);
        p.drawEllipse(centre, 17 * m_scale, 17 * m_scale);
        p.setPen(Qt::white);
        p.setFont(KitFont::icons(16, m_scale));
        p.drawText(QRectF(0, 0, 54 * m_scale, 54 * m_scale), Qt::AlignCenter, Icons::material(m_symbol));
    }

private:
    QString m_symbol;
    QColor m_color;
    double m_scale = 1;
};

} // namespace

PreflightLight::PreflightLight(Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new Card(nullptr, Card::Look::overview);
    m_card->setFill(true);
    outer->addWidget(m_card);
    auto* row = new QHBoxLayout;
    m_badge = new Badge;
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    m_title = (new TextLabel(20, QFont::DemiBold, m_texts.title))->wrap();
    m_line = (new TextLabel(13, QFont::Normal))->wrap();
    column->addWidget(m_title);
    column->addWidget(m_line);
    row->addLayout(column, 1);
    m_card->body()->addLayout(row);
    UIScale::shared().watch(this, [this, row, column](double s) {
        const int pad = static_cast<int>(std::round(16 * s));
        m_card->body()->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(static_cast<int>(std::round(14 * s)));
        column->setSpacing(static_cast<int>(std::round(3 * s)));
    });
    set(std::nullopt, false);
}

// Replaces badTitle as well, so a title given earlier through setBadTitle() is lost unless `texts`
// carries it.
void PreflightLight::setTexts(const Texts& texts)
{
    m_texts = texts;
    set(m_ok, m_running);
}

void PreflightLight::setBadTitle(const QString& text)
{
    m_texts.badTitle = text;
    set(m_ok, m_running);
}

void PreflightLight::set(std::optional<bool> ok, bool running)
{
    m_ok = ok;
    m_running = running;
    // An empty optional does not equal false, so a light without a result never counts as failed
    // here.
    const bool failed = ok == false && !running && !m_texts.badTitle.isEmpty();
    m_title->setTextIfChanged(failed ? m_texts.badTitle : m_texts.title);
    // Running wins over an earlier verdict: set(true, true) gives a grey hourglass and no card
    // tint. `*ok` below is read only once `ok` is known to hold a value.
    const bool grey = running || !ok;
    const QColor color = grey ? Palette::gray() : (*ok ? Palette::green() : Palette::red());
    m_card->setTint(grey ? std::nullopt : std::optional(color));
    const QString symbol = running ? QStringLiteral("hourglass")
                                   : (!ok ? m_texts.symbol : (*ok ? QStringLiteral("checkmark") : QStringLiteral("xmark")));
    // The cast holds because the constructor puts a Badge, a type known only in this file, into
    // m_badge.
    static_cast<Badge*>(m_badge)->set(symbol, color);
    m_line->setTextIfChanged(line(m_texts, ok, running));
    const bool red = ok == false && !running;
    m_line->setColor(red ? std::optional(Palette::red()) : std::nullopt);
    m_line->setSecondary(!red);
}

QString PreflightLight::line(const Texts& texts, std::optional<bool> ok, bool running)
{
    if (running)
        return QStringLiteral("กำลังตรวจ…");
    if (!ok)
        return QStringLiteral("ยังไม่ได้ตรวจ");
    return *ok ? texts.okText : texts.badText;
}
