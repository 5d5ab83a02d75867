/*
 * Builds a fixed column of camera setting hints, each an icon beside a wrapped title and detail,
 * closed by a link into the manual. Everything is made once in the constructor; afterwards only
 * the scale callback changes spacing, margins and width.
 */
#include "ui/ftppage/FTPCameraExtras.h"

#include "ui/ftppage/FTPLink.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FTPCameraExtras::FTPCameraExtras(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("เปิด 3 อย่างนี้ในกล้องด้วย")));
    struct Item {
        QString symbol;
        // True gives a green icon for a setting to switch on; false gives a secondary one for a
        // plain note.
        bool ok;
        QString title;
        QString detail;
    };
    const Item items[] = {
        {QStringLiteral("checkmark"), true, QStringLiteral("โหมด PASV (PASV mode) — เปิด"),
         QStringLiteral("ตั้งค่าเครือข่าย (Network settings) → เลือกโปรไฟล์ → แก้ไข (Edit) → FTP")},
        {QStringLiteral("checkmark"), true, QStringLiteral("Keep connection — เปิด (ON)"),
         QStringLiteral("ตัวเลือก (Options) · กล้องไม่ตัดเองตอนว่าง")},
        {QStringLiteral("checkmark"), true, QStringLiteral("อัปโหลดอัตโนมัติ (Auto upload) — เปิด"),
         QStringLiteral("ตัวเลือก (Options) · Upload RAW + JPEG as → JPEG only")},
        {QStringLiteral("info.circle"), false, QStringLiteral("เปลี่ยน Wi-Fi แล้วที่อยู่ของเครื่องนี้อาจเปลี่ยน"),
         QStringLiteral("แก้ช่องที่อยู่ในกล้องให้ตรงกับหน้านี้")},
    };
    for (const Item& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* icon = new IconLabel(item.symbol, 14);
        // One box width for both symbols, so the titles start at the same x.
        icon->setBoxWidth(16);
        if (item.ok)
            icon->setColor(Palette::green());
        else
            icon->setSecondary(true);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget((new TextLabel(14, QFont::Normal, item.title))->wrap());
        texts->addWidget((new TextLabel(13, QFont::Normal, item.detail))->secondary()->wrap());
        // Top alignment keeps the icon by the title when the texts wrap onto more lines.
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    m_link = new FTPLink(QStringLiteral("ดูทีละขั้นในคู่มือ"));
    // Captures a copy of the callback, since the actions reference need not outlive the
    // constructor.
    connect(m_link, &QAbstractButton::clicked, this,
            [manual = actions.manual] { manual(QStringLiteral("ftpcam"), std::nullopt); });
    column->addSpacing(2);
    column->addWidget(m_link);
    // The fixed width gives the wrapped labels a definite width to break at. Sizes are cut to
    // whole pixels: at 1.25 the width is 475, the margins 20 and the spacing 12 (from 12.5).
    UIScale::shared().watch(this, [this, column](double s) {
        column->setSpacing(int(10 * s));
        column->setContentsMargins(int(16 * s), int(16 * s), int(16 * s), int(16 * s));
        setFixedWidth(int(380 * s));
    });
}
