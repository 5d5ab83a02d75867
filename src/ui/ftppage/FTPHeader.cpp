/*
 * Builds the page's title line, with its controls, over a subtitle. State flows one way: clicks go
 * out through onManual and onSwitch, and the switch position comes back in through show().
 * applyForm() picks long or short control wording and runs on each resize and scale change, as
 * both alter the room.
 */
#include "ui/ftppage/FTPHeader.h"

#include "ui/ftppage/FTPLink.h"
#include "ui/kit/HLine.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/UISwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FTPHeader::FTPHeader(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_title = new TextLabel(30, QFont::Bold, QStringLiteral("โหมด FTP"));
    top->addWidget(m_title);
    top->addStretch(1);
    m_controls = new QHBoxLayout;
    m_manual = new FTPLink(QStringLiteral("คู่มือทีละขั้น"), QStringLiteral("book"), false);
    m_manual->setToolTip(QStringLiteral("เปิดคู่มือ ตั้งกล้องครั้งแรก"));
    // Reads onManual at click time, so the owner can assign it after construction; until then the
    // default does nothing.
    connect(m_manual, &QAbstractButton::clicked, this, [this] { onManual(); });
    auto* rule = new HLine(nullptr, Qt::Vertical);
    rule->setColor(std::nullopt);
    m_switchLabel = new TextLabel(15, QFont::DemiBold, QStringLiteral("รับรูปจากกล้อง"));
    m_switch = new UISwitch;
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        // Undone before onSwitch runs, so that if the callback leads straight to show(), the state
        // set there is the one that stays.
        m_switch->setOn(!on); // shows the snapshot's state until the next one
        onSwitch(on);
    });
    m_controls->addWidget(m_manual);
    m_controls->addWidget(new TextSizeControl);
    m_controls->addWidget(rule);
    auto* sw = new QHBoxLayout;
    sw->setSpacing(8);
    sw->addWidget(m_switchLabel);
    sw->addWidget(m_switch);
    m_controls->addLayout(sw);
    top->addLayout(m_controls);
    column->addLayout(top);
    m_subtitle = (new TextLabel(15, QFont::Normal, QStringLiteral("ส่งรูปจากกล้องเข้าเครื่องนี้ผ่าน Wi-Fi · ปิดหน้าต่างแอพก็ยังรับอยู่")))
                     ->secondary()
                     ->wrap();
    column->addWidget(m_subtitle);
    UIScale::shared().watch(this, [this, column, top, rule](double s) {
        m_scale = s;
        column->setSpacing(int(5 * s));
        top->setSpacing(int(16 * s));
        rule->setFixedSize(1, int(26 * s));
        // Comes after m_scale is stored, because applyForm() uses it for the gaps.
        applyForm();
    });
}

void FTPHeader::show(bool enabled, bool narrow)
{
    // A narrow page sets its title and subtitle a size smaller.
    m_title->setPoints(narrow ? 28 : 30);
    m_subtitle->setPoints(narrow ? 14 : 15);
    m_switch->setOn(enabled);
    m_switch->setToolTip(enabled ? QStringLiteral("ปิดตู้รับรูป (กล้องจะต่อไม่ได้)")
                                 : QStringLiteral("เปิดตู้รับรูป ให้กล้องส่งรูปเข้ามาได้"));
}

void FTPHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyForm();
}

void FTPHeader::applyForm()
{
    // The long wording when title, gap and long controls fit the width.
    const auto controlsWidth = [this](bool longForm) {
        m_manual->setLabel(longForm ? QStringLiteral("คู่มือทีละขั้น") : QStringLiteral("คู่มือ"));
        m_switchLabel->setTextIfChanged(longForm ? QStringLiteral("รับรูปจากกล้อง") : QStringLiteral("รับรูป"));
        m_controls->setSpacing(int((longForm ? 16 : 12) * m_scale));
        // Drops the layout's cached size, which could otherwise still be that of the previous
        // wording.
        m_controls->invalidate();
        return m_controls->sizeHint().width();
    };
    const int room = width() - m_title->sizeHint().width() - int(28 * m_scale);
    // At scale 1, a width of 700 and a title of 130 leave 542; long controls of 560 do not fit.
    // They were already applied to be measured, so the short form must then be set over them,
    // without a further check.
    m_long = controlsWidth(true) <= room;
    if (!m_long)
        controlsWidth(false);
}
