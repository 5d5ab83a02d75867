/*
 * Fills a warning strip for an event due for deletion, with a button that hands the event to a
 * callback; show() keeps the item that a later click reads.
 */
#include "ui/overview/DeleteSoonStrip.h"

#include "events/CloudInfo.h"
#include "ui/kit/WarnButton.h"

#include <QHBoxLayout>

DeleteSoonStrip::DeleteSoonStrip(std::function<void(const EventMeta&)> open, QWidget* parent)
    : WarnStrip(QStringLiteral("calendar.badge.exclamationmark"), parent)
    , m_open(std::move(open))
    , m_button(new WarnButton(QStringLiteral("calendar"), QStringLiteral("เลื่อน/เก็บไว้")))
{
    m_button->setToolTip(QStringLiteral(
        "เปิดหน้าตั้งค่าของงานนี้ (แท็บ โปรเจ็ค & แกลเลอรี) → วันลบอัตโนมัติ → เลือกวันใหม่ หรือ เก็บไว้"));
    buttons()->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_open(m_item.meta); });
}

QString DeleteSoonStrip::detailFor(const SoonDeleted& item)
{
    // The same boundary decides the button in show(): with days at 1 the text still offers a
    // postponement, with 0 or less both the offer and the button are gone.
    if (item.days > 0)
        return QStringLiteral("ถึงวันนั้นแขกจะเปิดแกลเลอรีไม่ได้ และรูปบนคลาวด์จะถูกลบ (รูปในเครื่องนี้ยังอยู่) · "
                              "อยากเก็บต่อ → กด เลื่อน/เก็บไว้");
    return QStringLiteral("แขกเปิดแกลเลอรีไม่ได้แล้ว · ") + CloudInfo::dueText;
}

void DeleteSoonStrip::show(const SoonDeleted& item)
{
    m_item = item;
    m_button->setVisible(item.days >= 1);
    setTexts(DeleteSchedule::headline(item), detailFor(item));
}
