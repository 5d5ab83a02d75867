/*
 * Draws the navigation column: a heading, one checkable row per visible tab, and a status area
 * with the FTP line and the footer. A click on a row leaves through onPick, while select() marks a
 * row from outside. show() takes a state, skips it if it equals m_shown, and passes its parts to
 * the sync row's badge, the FTP row's dot, the FTP line and the footer.
 */
#include "ui/window/Sidebar.h"

#include "cameras/FTPSideStatus.h"

#include "ui/kit/AppIcon.h"
#include "ui/kit/Dot.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// One tab: icon, title, and on the sending row a badge, on the FTP row a dot.
class Sidebar::Row : public QAbstractButton {
public:
    Row(Tab tab)
    {
        setCheckable(true);
        // Exclusivity works among buttons with the same parent. All rows are children of the
        // sidebar, so checking one unchecks the others.
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setSpacing(8);
        m_icon = new IconLabel(Tabs::icon(tab), 16);
        m_icon->setColor(Palette::blue());
        row->addWidget(m_icon);
        m_title = (new TextLabel(UIText::body, Tabs::title(tab)));
        row->addWidget(m_title, 1);
        m_badge = (new TextLabel(UIText::caption2))->weight(QFont::DemiBold);
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->hide();
        row->addWidget(m_badge);
        m_dot = new Dot;
        m_dot->hide();
        row->addWidget(m_dot);
        // At a scale of 1.25 the side margins are 10, and the vertical ones are 7.5 rounded to 8.
        UIScale::shared().watch(this, [row](double s) {
            const int h = static_cast<int>(std::round(6 * s));
            row->setContentsMargins(static_cast<int>(8 * s), h, static_cast<int>(8 * s), h);
        });
        // The title sits in a child label and the button's own text is empty, so assistive tools
        // need the name set here.
        setAccessibleName(Tabs::title(tab));
    }

    void setBadge(int n)
    {
        // Zero or less hides the badge, and with it the rounded shape drawn in paintEvent().
        m_badge->setVisible(n >= 1);
        m_badge->setTextIfChanged(QString::number(n));
        m_badge->setContentsMargins(6, 1, 6, 1);
    }
    Dot* dot() const { return m_dot; }

    // The vertical size policy is Fixed, so this height is the row's real height and follows the
    // contents and the scaled margins.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // QAbstractButton leaves painting to its subclasses. Only the backgrounds are drawn here; the
    // child labels paint themselves on top. A checked row gets the stronger fill even under the
    // mouse.
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isChecked() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(isChecked() ? Palette::alpha(look.text, 0.1) : Palette::alpha(look.text, 0.05));
            p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 6, 6);
        }
        if (m_badge->isVisible()) {
            // The badge is a direct child, so its geometry is already in this row's coordinates. A
            // radius of half the height gives fully round ends.
            const QRectF b = m_badge->geometry();
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::alpha(look.text, 0.1));
            p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
        }
    }

private:
    IconLabel* m_icon;
    TextLabel* m_title;
    TextLabel* m_badge;
    Dot* m_dot;
};

Sidebar::Sidebar(const QString& version, QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 12, 10, 0);
    column->setSpacing(2);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIcon(28));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new TextLabel(UIText::headline, QStringLiteral("VORBEL")));
    names->addWidget((new TextLabel(UIText::caption2, QStringLiteral("VI VADI ") + version))->secondary()->elide(Qt::ElideRight));
    head->addLayout(names, 1);
    column->addLayout(head);
    column->addSpacing(8);

    // show() uses m_syncRow and m_ftpRow without a check, so the visible tabs must include both
    // sync and ftp.
    for (const Tab tab : Tabs::visible()) {
        auto* row = new Row(tab);
        // Uses clicked rather than toggled: setChecked() in select() does not emit clicked, so
        // selecting from code does not call onPick again.
        connect(row, &QAbstractButton::clicked, this, [this, tab] { onPick(tab); });
        column->addWidget(row);
        m_rows.insert(tab, row);
        if (tab == Tab::sync)
            m_syncRow = row;
        if (tab == Tab::ftp)
            m_ftpRow = row;
    }
    column->addStretch(1);

    auto* bottom = new QWidget;
    auto* inset = new QVBoxLayout(bottom);
    inset->setContentsMargins(2, 12, 2, 12);
    inset->setSpacing(4);
    auto* ftp = new QHBoxLayout;
    ftp->setSpacing(6);
    m_ftpDot = new Dot;
    // One line: the bold title, then the state in grey; cut at the end.
    m_ftpTitle = (new TextLabel(UIText::caption))->weight(QFont::DemiBold)->elide(Qt::ElideRight);
    m_ftpTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ftpText = (new TextLabel(UIText::caption))->secondary()->elide(Qt::ElideRight);
    ftp->addWidget(m_ftpDot, 0, Qt::AlignVCenter);
    ftp->addWidget(m_ftpTitle);
    ftp->addWidget(m_ftpText, 1);
    inset->addLayout(ftp);
    m_footer = new SideFooter;
    inset->addWidget(m_footer);
    column->addWidget(bottom);

    UIScale::shared().watch(this, [this](double s) {
        // The column may vary between 200 and 260 units; at a scale of 1.25 that is 250 to 325
        // pixels.
        setMinimumWidth(static_cast<int>(200 * s));
        setMaximumWidth(static_cast<int>(260 * s));
    });
    m_shown.pending = -1; // the first show() draws everything
    show(State{});
}

void Sidebar::select(Tab tab)
{
    // value() gives null for a tab that has no row, and the call then leaves the selection as it
    // was.
    if (auto* row = m_rows.value(tab))
        row->setChecked(true);
}

void Sidebar::show(const State& state)
{
    if (state == m_shown)
        return;
    m_shown = state;
    m_syncRow->setBadge(state.pending);
    // An invalid colour in the state stands for "none given" and becomes grey, for both the row's
    // dot and the dot at the bottom.
    const QColor ftpColor = state.ftpColor.isValid() ? state.ftpColor : Palette::gray();
    m_ftpRow->dot()->setColor(ftpColor);
    m_ftpRow->dot()->setVisible(true);
    m_ftpRow->dot()->setToolTip(FTPSideStatus::dotTip(state.ftpText));
    m_ftpDot->setColor(ftpColor);
    // The one FTP text is split into a bold title and a grey remainder; an empty remainder hides
    // its label.
    const FTPSideStatus::FooterParts line = FTPSideStatus::footerParts(state.ftpText);
    m_ftpTitle->setTextIfChanged(line.title);
    m_ftpText->setTextIfChanged(line.rest);
    m_ftpText->setVisible(!line.rest.isEmpty());
    m_footer->show(state.footer);
}

// Replaces QFrame's painting, so no frame is drawn. The translucent black darkens whatever lies
// behind, and the hairline fills the last pixel column, x = 199 at a width of 200.
void Sidebar::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.fillRect(rect(), look.dark ? QColor(0, 0, 0, 40) : QColor(0, 0, 0, 10));
    p.fillRect(QRect(width() - 1, 0, 1, height()), look.hairline);
}
