/*
 * Builds the upgrade notice: a header, a card of facts, numbered help steps and a row of buttons.
 * The wording comes from two static functions, lines() and steps(), which need no widget, and the
 * constructor turns their results into rows. Button presses run the callbacks handed in; the sheet
 * does not close anything itself. Content is fixed at construction, and afterwards only sizes
 * change, through the scale watchers.
 */
#include "ui/onboarding/UpgradeSheet.h"

#include "core/VersionInfo.h"
#include "ui/kit/AppIcon.h"
#include "ui/kit/Card.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StepBadge.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

// Four lines are always present, the third carrying the notice's cutoff text. A fifth is added
// when the notice names an FTP job, so the list has four or five entries. The symbol also decides
// the colour: the constructor paints names starting with "exclamationmark" orange and the others
// in the accent.
QList<UpgradeSheet::Line> UpgradeSheet::lines(const UpgradeNotice& notice)
{
    QList<Line> out = {
        {QStringLiteral("person.2.badge.gearshape"), QStringLiteral("งานแอดมินทั้งหมดย้ายไปแอพ VORBEL ADMIN (ไอคอนสีม่วง)")},
        {QStringLiteral("key.fill"), QStringLiteral("ใส่รหัสสตูดิโอของคุณ แล้วส่งรูปแบบเดียวกับสมาชิกทุกคน")},
        {QStringLiteral("clock.arrow.circlepath"),
         QStringLiteral("รูปใน Vorbel_OUT ที่ export ก่อน ") + notice.cutoffText() + QStringLiteral(" จะไม่ถูกส่ง (งานทดสอบเก่า)")},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("ตั้งค่าเดิมยังอยู่ (FTP · ขนาดตัวอักษร · โฟลเดอร์) · โฟลเดอร์งานเก่าลบเองได้ แอพไม่ลบให้")},
    };
    if (!notice.ftpJob.isEmpty())
        out.append({QStringLiteral("exclamationmark.triangle.fill"),
                    QStringLiteral("ชื่องาน FTP เดิม \"") + notice.ftpJob
                        + QStringLiteral("\" เป็นงานทดสอบเก่า — ตั้งชื่องานใหม่ในหน้า โหมด FTP ก่อนถ่ายครั้งหน้า")});
    return out;
}

QStringList UpgradeSheet::steps()
{
    // The last step quotes the label of the key button, so a change to either text needs the same
    // change in the other.
    return {QStringLiteral("เปิดแอพ VORBEL ADMIN (ไอคอนสีม่วง)"),
            QStringLiteral("จัดการสมาชิก → เพิ่มสมาชิก \"Vorbel Studio\" → ก๊อปรหัส"),
            QStringLiteral("กลับมาที่นี่ กด ใส่รหัสสตูดิโอ แล้ววางรหัส")};
}

UpgradeSheet::UpgradeSheet(const UpgradeNotice& notice, std::function<void()> enterCode, std::function<void()> openOut,
                           std::function<void()> openAdmin, QWidget* parent)
    : QWidget(parent)
    , m_key(new OvButton(QStringLiteral("key.fill"), QStringLiteral("ใส่รหัสสตูดิโอ"), true, false))
{
    setObjectName(QStringLiteral("upgradeSheet"));
    auto* column = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    header->addWidget(new AppIcon(44));
    auto* titles = new QVBoxLayout;
    titles->addWidget((new TextLabel(22, QFont::Bold, QStringLiteral("แอพนี้เป็นแอพใช้งานแล้ว")))->wrap());
    titles->addWidget((new TextLabel(13, QFont::Normal,
                                     QStringLiteral("ใช้ส่งรูปอย่างเดียว เหมือนสมาชิกทุกคน · VORBEL VI VADI ")
                                         + VersionInfo::current().display))
                          ->secondary()
                          ->wrap());
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* box = new Card;
    QVBoxLayout* boxRows = box->body();
    for (const Line& line : lines(notice)) {
        auto* row = new QHBoxLayout;
        auto* symbol = new IconLabel(line.symbol, 14);
        symbol->setBoxWidth(22);
        symbol->setColor(line.symbol.startsWith(QLatin1String("exclamationmark")) ? Palette::orange()
                                                                                   : Palette::of(this).accent);
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget((new TextLabel(15, QFont::Normal, line.text))->wrap(), 1);
        boxRows->addLayout(row);
    }
    column->addWidget(box);

    auto* help = new QVBoxLayout;
    help->addWidget(new TextLabel(14, QFont::DemiBold, QStringLiteral("ยังไม่มีรหัสสตูดิโอ?")));
    const QStringList list = steps();
    // The index starts at 0 and the badges at 1, so the three steps are numbered 1, 2 and 3.
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto* row = new QHBoxLayout;
        auto* number = new StepBadge(static_cast<int>(i) + 1, 20, [](const QWidget* on) {
            return StepBadge::Look{Palette::of(on).accent, Qt::white, QString(), 12};
        });
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget((new TextLabel(14, QFont::Normal, list[i]))->wrap(), 1);
        help->addLayout(row);
        UIScale::shared().watch(number, [row](double s) { row->setSpacing(qRound(8 * s)); });
    }
    column->addLayout(help);

    auto* buttons = new QHBoxLayout;
    // Without a callback the button is not created and m_admin stays null, so users of
    // adminButton() must check it. openOut and enterCode are not tested this way and have to be
    // callable.
    if (openAdmin) {
        m_admin = new OvButton(QStringLiteral("person.2.badge.gearshape"), QStringLiteral("เปิด VORBEL ADMIN"));
        connect(m_admin, &QAbstractButton::clicked, this, [openAdmin] { openAdmin(); });
        buttons->addWidget(m_admin);
    }
    auto* out = new OvButton(QStringLiteral("folder"), QStringLiteral("เปิดโฟลเดอร์ Vorbel_OUT"));
    connect(out, &QAbstractButton::clicked, this, [openOut] { openOut(); });
    buttons->addWidget(out);
    // The stretch separates the folder and admin buttons on the left from the key button on the
    // right.
    buttons->addStretch(1);
    buttons->addWidget(m_key);
    connect(m_key, &QAbstractButton::clicked, this, [enterCode] { enterCode(); });
    column->addLayout(buttons);
    column->addStretch(1);

    // The order matters: the buttons' size hint includes their spacing, and the height depends on
    // margins, spacing and the final width, so those are set first. At scale 1 the padding is 28;
    // a button row of 600 px needs 600 + 56 = 656 and overrides the 640, while one of 500 needs
    // 556 and leaves the sheet at 640.
    UIScale::shared().watch(this, [=](double s) {
        const int pad = qRound(28 * s);
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(qRound(18 * s));
        header->setSpacing(qRound(12 * s));
        titles->setSpacing(qRound(2 * s));
        const int boxPad = qRound(16 * s);
        boxRows->setContentsMargins(boxPad, boxPad, boxPad, boxPad);
        boxRows->setSpacing(qRound(12 * s));
        help->setSpacing(qRound(8 * s));
        buttons->setSpacing(qRound(10 * s));
        // Wide enough for its row of buttons, whose text does not shrink
        // quite in step with the smallest sizes.
        setFixedWidth(std::max(qRound(640 * s), buttons->sizeHint().width() + 2 * pad));
        // The wrapped lines decide the height at this width.
        setMinimumHeight(column->heightForWidth(width()));
    });
}
