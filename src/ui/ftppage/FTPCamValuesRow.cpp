/*
 * Shows the camera's values on one line beside a link that toggles a popover with the full list.
 * show() takes the values from the snapshot and hands the same snapshot to the list; fit() then
 * picks how many values the present width holds, and runs again on every resize.
 */
#include "ui/ftppage/FTPCamValuesRow.h"

#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/PopPanel.h"
#include "ui/ftppage/FTPValuesList.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>

#include <cmath>

FTPCamValuesRow::FTPCamValuesRow(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_caption = (new TextLabel(14, QFont::Normal, QStringLiteral("ค่าที่กรอกในกล้อง")))->secondary();
    m_line = (new TextLabel(14, QFont::Normal))->design(KitFont::Design::mono)->typed();
    // Ignored keeps the text's own width out of the row's size hints. Otherwise a long line would
    // stop the row from shrinking, and fit() would not get to shorten it.
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_open = new FTPLink(QStringLiteral("ดู / ก๊อป"));
    m_list = new FTPValuesList(actions);
    m_popover = new PopPanel(m_open, m_list);
    connect(m_open, &QAbstractButton::clicked, m_popover, &PopPanel::toggle);
    row->addWidget(new IconTile(QStringLiteral("camera"), Palette::blue(), 28, IconTile::Look::tint));
    row->addWidget(m_caption);
    row->addWidget(m_line, 1);
    row->addWidget(m_open);
}

void FTPCamValuesRow::show(const FTPPageSnapshot& s)
{
    m_values = FTPPageTexts::cameraValues(s);
    const QString tip = FTPPageTexts::cameraValuesTip(s);
    m_line->setToolTip(tip);
    m_caption->setToolTip(tip);
    m_list->show(s);
    fit();
}

QString FTPCamValuesRow::line() const
{
    return (m_caption->isVisibleTo(this) ? m_caption->text() + QStringLiteral(" ") : QString()) + m_line->text();
}

void FTPCamValuesRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

void FTPCamValuesRow::fit()
{
    // A resize can come before the first show(), when there is nothing to fit.
    if (m_values.isEmpty())
        return;
    // Four, three, then two values with the caption; two without it.
    const int room = width() - m_open->sizeHint().width() - int(std::ceil(28 * UIScale::shared().factor())) - 3 * 12 - 4;
    const QFontMetrics fm(m_line->font());
    const int captionW = m_caption->sizeHint().width() + 12;
    // Tries the longest text first and keeps the first that fits. A width of 0 means no layout
    // yet, so four values are taken for now and the next resize decides.
    for (int count : {4, 3, 2}) {
        const QString text = m_values.mid(0, count).join(QStringLiteral(" · "));
        if (fm.horizontalAdvance(text) + 2 + captionW <= room || width() == 0) {
            m_caption->setVisible(true);
            m_line->setTextIfChanged(text);
            return;
        }
    }
    m_caption->setVisible(false);
    m_line->setTextIfChanged(m_values.mid(0, 2).join(QStringLiteral(" · ")));
}
