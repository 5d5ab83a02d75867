/*
 * Shows a waiting card whose layout is built once and whose two texts are chosen by a single flag.
 * show() swaps title and line together, so they cannot describe different situations, and title()
 * and line() read back what the labels hold. No timer or progress is kept here; the caller decides
 * when the card changes.
 */
#include "ui/ftppage/FTPOpeningStage.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FTPOpeningStage::FTPOpeningStage(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    auto* tile = new FTPBox(14, [](const QWidget* on) { return Palette::of(on).well; });
    auto* inTile = new QVBoxLayout(tile);
    auto* icon = new IconLabel(QStringLiteral("hourglass"), 24);
    icon->setSecondary(true);
    inTile->addWidget(icon, 0, Qt::AlignCenter);
    auto* texts = new QVBoxLayout;
    m_title = (new TextLabel(20, QFont::Bold))->wrap();
    m_line = (new TextLabel(15, QFont::Normal))->secondary()->wrap();
    texts->addWidget(m_title);
    texts->addWidget(m_line);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    UIScale::shared().watch(this, [row, tile, texts](double s) {
        row->setSpacing(int(18 * s));
        row->setContentsMargins(int(28 * s), int(26 * s), int(28 * s), int(26 * s));
        tile->setFixedSize(int(52 * s), int(52 * s));
        texts->setSpacing(int(3 * s));
    });
    // Gives both labels the text of a first opening, so the card is not blank before its owner
    // calls show().
    show(false);
}

// Picks between a first opening and a port being reopened. It hides QWidget::show() and leaves the
// card's visibility alone.
void FTPOpeningStage::show(bool reopening)
{
    m_title->setTextIfChanged(reopening ? QStringLiteral("กำลังเปิดพอร์ตใหม่…") : QStringLiteral("กำลังเปิดตู้รับรูป…"));
    m_line->setTextIfChanged(reopening ? QStringLiteral("รอระบบคืนพอร์ต ~30 วิ · ไม่ต้องทำอะไร")
                                       : QStringLiteral("รอสักครู่ ไม่ต้องทำอะไร"));
}

QString FTPOpeningStage::title() const
{
    return m_title->text();
}

QString FTPOpeningStage::line() const
{
    return m_line->text();
}
