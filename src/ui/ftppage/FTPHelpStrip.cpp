/*
 * Offers help when a camera cannot connect: a QR code that opens a larger phone panel, a self-test
 * line with its button, and a link into the manual. The constructor wires the fixed parts; show()
 * then derives everything else from one snapshot. Whether the check page is ready decides the
 * code, its enabled state, its badge and whether the popover may stay open.
 */
#include "ui/ftppage/FTPHelpStrip.h"

#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/ftppage/FTPPhoneBody.h"
#include "ui/kit/PopPanel.h"
#include "ui/ftppage/FTPQR.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The "enlarge" badge on the code's corner.
class EnlargeBadge : public QWidget {
public:
    explicit EnlargeBadge(QWidget* parent)
        : QWidget(parent)
    {
        // The badge lies over the button, so it must let clicks through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(int(24 * s), int(24 * s));
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF badge(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.23f, 0.23f, 0.23f));
        p.drawEllipse(badge);
        p.setPen(QPen(Palette::of(this).hair2, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel outline, which is centred on its path, inside
        // the widget; without it the edge would be cut.
        p.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(Qt::white);
        p.setFont(KitFont::icons(11, m_scale));
        p.drawText(badge, Qt::AlignCenter, Icons::material(QStringLiteral("arrow.up.left.and.arrow.down.right")));
    }

private:
    double m_scale = 1;
};

// The small QR code as a button, with the badge while the check page is ready.
class QRButton : public QAbstractButton {
public:
    QRButton()
    {
        m_code = new FTPQR(54, this);
        // Clicks fall through to the button, which would not get them if the code took them
        // itself.
        m_code->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge = new EnlargeBadge(this);
        setCursor(Qt::PointingHandCursor);
        // Fixed holds the button at its size hint, which resizeEvent() counts on when it places
        // code and badge.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            updateGeometry();
        });
    }
    FTPQR* code() const { return m_code; }
    QSize sizeHint() const override
    {
        const QSize c = m_code->sizeHint();
        // Leaves room for the badge to jut out at the right and bottom. At scale 1 the 24-pixel
        // badge covers 17 pixels of the code's corner and reaches 7 past it.
        const int extra = int(7 * m_scale);
        return {c.width() + extra, c.height() + extra};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_code->setGeometry(QRect(QPoint(0, 0), m_code->sizeHint()));
        m_badge->move(width() - m_badge->width(), height() - m_badge->height());
    }
    void changeEvent(QEvent* event) override
    {
        // Ties the badge to the enabled state, so show() only has to call setEnabled(). Qt sends
        // this event just when the state changes; a new button is enabled and its badge shown, so
        // the two agree from the start.
        if (event->type() == QEvent::EnabledChange)
            m_badge->setVisible(isEnabled());
        QAbstractButton::changeEvent(event);
    }
    // QAbstractButton leaves this pure virtual, so it has to be defined; the code and the badge
    // are child widgets and paint themselves.
    void paintEvent(QPaintEvent*) override {}

private:
    FTPQR* m_code;
    EnlargeBadge* m_badge;
    double m_scale = 1;
};

} // namespace

FTPHelpStrip::FTPHelpStrip(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    auto* qr = new QRButton;
    m_qr = qr;
    m_phone = new FTPPhoneBody(actions, false);
    m_popover = new PopPanel(m_qr, m_phone);
    connect(m_qr, &QAbstractButton::clicked, m_popover, &PopPanel::toggle);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("ยังต่อไม่ติด?")));
    // The self-test line, a passed test led by its symbol.
    auto* lineRow = new QHBoxLayout;
    lineRow->setSpacing(6);
    m_lineMark = new IconLabel(QStringLiteral("checkmark.circle.fill"), 14);
    m_lineMark->setColor(Palette::green());
    m_line = (new TextLabel(14, QFont::Normal))->maxLines(3);
    m_line->wrap();
    lineRow->addWidget(m_lineMark, 0, Qt::AlignTop);
    lineRow->addWidget(m_line, 1);
    texts->addLayout(lineRow);

    m_test = FTPPhoneBody::testButton(actions);
    m_manual = new OvButton(QStringLiteral("questionmark.circle"), QStringLiteral("วิธีแก้"), false, true);
    m_manual->setToolTip(QStringLiteral("เปิดคู่มือ แก้ปัญหา FTP"));
    // The callback is copied into the lambda, so the click does not depend on the constructor's
    // reference.
    connect(m_manual, &QAbstractButton::clicked, this,
            [manual = actions.manual] { manual(QStringLiteral("ftpfix"), QStringLiteral("ftpnotfound")); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_test);
    buttons->addWidget(m_manual);

    m_row->addWidget(m_qr, 0, Qt::AlignVCenter);
    m_row->addLayout(texts, 1);
    m_row->addLayout(buttons);
    UIScale::shared().watch(this, [this, buttons](double s) {
        m_scale = s;
        m_row->setSpacing(int(18 * s));
        buttons->setSpacing(int(10 * s));
    });
}

void FTPHelpStrip::show(const FTPPageSnapshot& s, double padH)
{
    // padH is used as given, while the vertical margins are scaled here; the caller has to pass a
    // padding already scaled.
    m_row->setContentsMargins(int(padH), int(16 * m_scale), int(padH), int(16 * m_scale));
    // Both are required: the flag alone may come without a link, and a link may exist before the
    // page is ready.
    const bool ready = s.checkReady && s.checkURL;
    // The cast holds because the constructor put a QRButton into m_qr; any other button there
    // would make it undefined. Without a ready page the code gets no link.
    static_cast<QRButton*>(m_qr)->code()->setURL(ready ? s.checkURL : std::nullopt);
    m_qr->setEnabled(ready);
    m_qr->setToolTip(ready ? QStringLiteral("ขยาย QR · ดูลิงก์เช็ค") : s.checkOffReason);
    // The second argument is the scan hint while ready, otherwise the reason the check is off,
    // which is also the button's tooltip.
    const FTPPageTexts::Line line = FTPPageTexts::testLine(
        s, ready ? QStringLiteral("ต่อมือถือเข้า Wi-Fi เดียวกับกล้อง แล้วสแกน — เปิดได้ = กล้องก็หาเครื่องนี้เจอ") : s.checkOffReason);
    m_line->maxLines(line.lines);
    m_line->setTextIfChanged(line.text);
    m_lineMark->setVisible(!line.symbol.isEmpty());
    // The secondary tint is expressed by clearing the colour and setting the flag below; other
    // tints are looked up in the current palette. Both calls run every time, so an earlier line's
    // colour does not linger.
    m_line->setColor(line.color == Tint::secondary ? std::nullopt : std::optional(Palette::of(this).tint(line.color)));
    m_line->setSecondary(line.color == Tint::secondary);
    FTPPhoneBody::showTestButton(m_test, s);
    m_phone->show(s);
    // The QR button is disabled by now and could no longer close the popover, so it is closed
    // here.
    if (!ready)
        m_popover->hide();
}

QString FTPHelpStrip::line() const
{
    return m_line->text();
}

bool FTPHelpStrip::lineMarkShown() const
{
    // Asks about the mark relative to the strip, so the answer does not depend on the window being
    // open.
    return m_lineMark->isVisibleTo(this);
}

void FTPHelpStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background goes first, as the hairline along the top edge is drawn over it.
    p.fillRect(rect(), FTPPalette::of(this).strip);
    p.fillRect(QRect(0, 0, width(), 1), Palette::of(this).hairline);
}
