/*
 * Builds the phone check once and then only refreshes it. The constructor creates one set of
 * widgets and arranges them in one of two layouts; show() takes each new snapshot and sets texts,
 * colours and visibility without rebuilding anything. The test button's creation and refresh are
 * static, so another view can own such a button and keep it in the same state. The text getters
 * report what the widgets currently show, not what the snapshot said.
 */
#include "ui/ftppage/FTPPhoneBody.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/ftppage/FTPCopyButton.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/ftppage/FTPQR.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OvButton* FTPPhoneBody::testButton(const FTPPageActions& actions)
{
    auto* button = new OvButton(QStringLiteral("paperplane"), QStringLiteral("ส่งรูปทดสอบ"), false, true);
    button->setToolTip(
        QStringLiteral("ส่งรูปทดสอบ 1 รูปเข้าตู้รับรูปของเครื่องนี้เอง (ไม่ต้องใช้กล้อง · ไฟล์ถูกลบทันที)"));
    // The callback is copied into the connection, so the button does not need `actions` to outlive
    // this call.
    QObject::connect(button, &QAbstractButton::clicked, button, [run = actions.selfTest] { run(); });
    return button;
}

void FTPPhoneBody::showTestButton(OvButton* button, const FTPPageSnapshot& s)
{
    button->setLabel(s.testRunning ? QStringLiteral("กำลังส่ง…") : QStringLiteral("ส่งรูปทดสอบ"));
    // A test needs at least one port to send to, and a second one cannot be started while the
    // first is running.
    button->setEnabled(!s.testRunning && !s.ports.isEmpty());
}

FTPPhoneBody::FTPPhoneBody(const FTPPageActions& actions, bool compact, QWidget* parent)
    : QWidget(parent)
{
    m_qr = new FTPQR(compact ? 96 : 156);
    m_link = new FTPBox(9, [](const QWidget* on) { return FTPPalette::of(on).tile; });
    auto* linkRow = new QHBoxLayout(m_link);
    m_address = (new TextLabel(14, QFont::Normal))->design(KitFont::Design::mono)->elide(Qt::ElideMiddle)->selectable();
    m_copy = new FTPCopyButton;
    linkRow->addWidget(m_address, 1);
    linkRow->addWidget(m_copy);
    m_check = (new TextLabel(14, QFont::Normal))->wrap();
    m_test = testButton(actions);
    m_result = (new TextLabel(13, QFont::Normal))->maxLines(2);
    m_result->wrap();
    auto* testRow = new QHBoxLayout;
    // The button keeps to the leading edge, also with no result beside it.
    testRow->addWidget(m_test, 0, Qt::AlignLeft | Qt::AlignVCenter);
    testRow->addWidget(m_result, 1);

    auto* details = new QVBoxLayout;
    details->addWidget(m_link);
    // The check line: the "checkmark.circle" symbol once a check passed.
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(6);
    m_checkMark = new IconLabel(QStringLiteral("checkmark.circle"), 14);
    m_checkMark->setColor(Palette::green());
    checkRow->addWidget(m_checkMark, 0, Qt::AlignTop);
    checkRow->addWidget(m_check, 1);
    details->addLayout(checkRow);
    details->addLayout(testRow);
    // Both layouts take the same `details` column; only the layout made here belongs to the widget
    // itself.
    if (compact) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_qr, 0, Qt::AlignTop);
        row->addLayout(details, 1);
        UIScale::shared().watch(this, [row, details](double s) {
            row->setSpacing(int(16 * s));
            details->setSpacing(int(8 * s));
        });
    } else {
        auto* column = new QVBoxLayout(this);
        column->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("เช็คด้วยมือถือ")));
        column->addWidget(m_qr, 0, Qt::AlignHCenter);
        column->addLayout(details);
        // Sizes are cut to whole pixels: at scale 1.25 the width is 425 and the margins 20, while
        // the spacing of 12.5 becomes 12.
        UIScale::shared().watch(this, [this, column, details](double s) {
            column->setSpacing(int(10 * s));
            details->setSpacing(int(10 * s));
            column->setContentsMargins(int(16 * s), int(16 * s), int(16 * s), int(16 * s));
            setFixedWidth(int(340 * s));
        });
    }
    UIScale::shared().watch(this, [linkRow, testRow](double s) {
        linkRow->setContentsMargins(int(12 * s), int(6 * s), int(6 * s), int(6 * s));
        linkRow->setSpacing(int(8 * s));
        testRow->setSpacing(int(10 * s));
    });
}

void FTPPhoneBody::show(const FTPPageSnapshot& s)
{
    // Both the flag and the address are required, which is what allows the optional to be
    // dereferenced further down.
    const bool ready = s.checkReady && s.checkURL;
    m_qr->setURL(ready ? s.checkURL : std::nullopt);
    m_link->setVisible(ready);
    if (ready) {
        m_address->setTextIfChanged(*s.checkURL);
        m_copy->setText(*s.checkURL);
    }
    if (!ready) {
        m_check->setTextIfChanged(s.checkOffReason);
        // The label is reused between states, so the green of an earlier passed check has to be
        // cleared here.
        m_check->setColor(std::nullopt);
        m_check->setSecondary(true);
    } else if (!s.lastCheckAt) {
        m_check->setTextIfChanged(QStringLiteral("ต่อมือถือเข้า Wi-Fi วงเดียวกับกล้อง แล้วสแกน QR"));
        m_check->setColor(std::nullopt);
        m_check->setSecondary(true);
    } else {
        m_check->setTextIfChanged(FTPPageTexts::lastCheck(s, true));
        m_check->setColor(Palette::green());
    }
    // The same condition as the last branch above, so the mark stands only beside the green text.
    m_checkMark->setVisible(ready && s.lastCheckAt.has_value());
    showTestButton(m_test, s);
    const FTPPageTexts::Line result = FTPPageTexts::testResult(s);
    m_result->setTextIfChanged(result.text);
    m_result->setColor(Palette::of(this).tint(result.color));
    m_result->setVisible(!result.text.isEmpty());
}

QString FTPPhoneBody::checkText() const
{
    return m_check->text();
}

bool FTPPhoneBody::checkMarkShown() const
{
    // Asked relative to this widget, so the answer does not depend on whether the body itself is
    // on screen.
    return m_checkMark->isVisibleTo(this);
}

QString FTPPhoneBody::resultText() const
{
    // A hidden result reads as empty, whatever text the label holds.
    return m_result->isVisibleTo(this) ? m_result->text() : QString();
}
