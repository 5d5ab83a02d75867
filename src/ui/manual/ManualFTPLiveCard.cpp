/*
 * Builds a card of live FTP values once, then rewrites it in place from each snapshot. The
 * constructor creates the widgets and lays them out in a column; refresh() takes the snapshot's
 * FTP part and pushes new texts, copy values and visibility into those same widgets. The clicks on
 * the page link and the eye button change nothing here: they run the actions handed in, and what
 * the card shows moves only with the next refresh().
 */
#include "ui/manual/ManualFTPLiveCard.h"

#include "ui/kit/Card.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/manual/ManualCredRow.h"
#include "ui/manual/ManualLink.h"
#include "ui/manual/ManualPageSnapshot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The members are created without a parent; the layouts below place them in the widget tree, which
// then owns them.
ManualFTPLiveCard::ManualFTPLiveCard(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent)
    : ManualBlockView(block, parent)
    , m_openPage(new ManualLink(QStringLiteral("arrow.right.circle"), QStringLiteral("เปิดหน้า โหมด FTP"), UIText::caption))
    , m_warning(new QWidget)
    , m_warningText((new TextLabel(UIText::caption))->wrap())
    , m_address(new ManualCredRow(QStringLiteral("ที่อยู่"), actions.copy))
    , m_port(new ManualCredRow(QStringLiteral("พอร์ต"), actions.copy))
    , m_username(new ManualCredRow(QStringLiteral("ชื่อผู้ใช้"), actions.copy))
    , m_password(new ManualCredRow(QStringLiteral("รหัสผ่าน"), actions.copy))
    , m_eye(LinkButton::icon(QStringLiteral("eye"), 14))
    , m_subnet((new TextLabel(UIText::caption))->secondary()->wrap())
{
    auto* card = new Card(nullptr, Card::Look::settings, 14);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    QVBoxLayout* column = card->body();
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget((new TextLabel(UIText::subheadline, QStringLiteral("ค่าที่ต้องกรอกในกล้อง ตอนนี้")))
                          ->weight(QFont::DemiBold)
                          ->secondary()
                          ->wrap(),
                      1);
    header->addWidget(m_openPage, 0, Qt::AlignVCenter);
    column->addLayout(header);
    // The function is copied into the lambda, because `actions` is only a reference and may be
    // gone by the time of a click. The lambda takes no argument, so the button's checked flag is
    // dropped.
    connect(m_openPage, &QAbstractButton::clicked, this, [open = actions.openFTPPage] { open(); });

    auto* warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(6);
    auto* warningIcon = new IconLabel(QStringLiteral("exclamationmark.circle"), KitFont::base(UIText::caption));
    warningIcon->setColor(Palette::orange());
    m_warningText->setColor(Palette::orange());
    warningRow->addWidget(warningIcon, 0, Qt::AlignTop);
    warningRow->addWidget(m_warningText, 1);
    column->addWidget(m_warning);

    // This order is the order of the rows on screen.
    for (ManualCredRow* row : {m_address, m_port, m_username, m_password})
        column->addWidget(row);
    m_password->addTrailing(m_eye);
    connect(m_eye, &QAbstractButton::clicked, this, [toggle = actions.togglePassword] { toggle(); });
    column->addWidget(m_subnet);
}

void ManualFTPLiveCard::refresh(const ManualPageSnapshot& snapshot)
{
    const ManualFTPLive& v = snapshot.ftp;
    // An absent optional hides the whole row, icon included, and the text is emptied as well, so
    // no old warning stays behind in a hidden label.
    m_warning->setVisible(v.switchOff.has_value());
    m_warningText->setTextIfChanged(v.switchOff.value_or(QString()));
    m_address->set(v.address, v.addressCopy);
    // The only row given no copy value: `ports` is the text to show, and nothing is passed to
    // copy.
    m_port->set(v.ports, std::nullopt);
    m_username->set(v.username, v.username);
    // Shown text and copy value are separate here, so the row can display something other than
    // what it copies.
    m_password->set(v.password, v.passwordCopy);
    // Symbol and tooltip name what a click will do, not the present state: with the password shown
    // they offer to hide it.
    m_eye->setSymbol(v.passwordShown ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_eye->setToolTip(v.passwordShown ? QStringLiteral("ซ่อน") : QStringLiteral("แสดง"));
    m_subnet->setVisible(v.subnetLine.has_value());
    m_subnet->setTextIfChanged(v.subnetLine.value_or(QString()));
}
