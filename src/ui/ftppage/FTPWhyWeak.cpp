/*
 * Fills a fixed-width popover with a title, a changing list of reasons and a fixed tip with a link
 * to the manual. show() takes the texts from FTPPageTexts and rebuilds the reason widgets only
 * when the texts differ. The widgets are the only record of the current reasons: lines() reads
 * them back, and show() compares against that.
 */
#include "ui/ftppage/FTPWhyWeak.h"

#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget* markedLine(const QString& symbol, const QColor& color, const QString& text)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* icon = new IconLabel(symbol, 13);
    icon->setBoxWidth(16);
    icon->setColor(color);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = (new TextLabel(14, QFont::Normal, text))->wrap();
    // lines() finds the label by this object name, so the two must stay the same.
    label->setObjectName(QStringLiteral("text"));
    row->addWidget(label, 1);
    return w;
}

} // namespace

FTPWhyWeak::FTPWhyWeak(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->setContentsMargins(16, 16, 16, 16);
    m_title = (new TextLabel(15, QFont::DemiBold))->wrap();
    column->addWidget(m_title);
    m_linesBox = new QVBoxLayout;
    m_linesBox->setSpacing(10);
    column->addLayout(m_linesBox);
    m_note = (new TextLabel(13, QFont::Normal, QStringLiteral("ปกติไม่เกิน 10 วิ/รูป")))->secondary();
    // The indent is the icon box of 16 plus the row spacing of 10 in markedLine(), which lines the
    // note up with the reasons' text.
    m_note->setContentsMargins(26, 0, 0, 0);
    column->addWidget(m_note);
    column->addWidget(markedLine(QStringLiteral("checkmark"), Palette::green(),
                                 QStringLiteral("ตั้งขนาดภาพในกล้อง (Image size) เป็น JPEG S (เล็ก) จะส่งไวขึ้น")));
    auto* link = new FTPLink(QStringLiteral("วิธีแก้ส่งช้า / หลุดบ่อย"));
    connect(link, &QAbstractButton::clicked, this,
            [manual = actions.manual] { manual(QStringLiteral("ftpfix"), QStringLiteral("ftpslow")); });
    column->addWidget(link);
    UIScale::shared().watch(this, [this](double s) { setFixedWidth(int(360 * s)); });
}

void FTPWhyWeak::show(const FTPPageSnapshot& s, const QList<FTPCameraRow>& cams)
{
    m_title->setTextIfChanged(FTPPageTexts::whyTitle(cams, s.signal));
    const QStringList texts = FTPPageTexts::whyLines(cams, s.stats);
    if (texts != lines()) {
        // Deleting a widget also takes it out of its layout. The list must be cleared right after,
        // or lines() would follow dangling pointers.
        qDeleteAll(m_lines);
        m_lines.clear();
        for (const QString& t : texts) {
            m_lines.append(markedLine(QStringLiteral("bolt.horizontal"), Palette::orange(), t));
            m_linesBox->addWidget(m_lines.last());
        }
    }
    // The note appears from two cameras on; with one or none it is hidden.
    m_note->setVisible(cams.size() >= 2);
}

QString FTPWhyWeak::title() const
{
    return m_title->text();
}

QStringList FTPWhyWeak::lines() const
{
    QStringList out;
    for (QWidget* w : m_lines)
        out.append(w->findChild<TextLabel*>(QStringLiteral("text"))->text());
    return out;
}
