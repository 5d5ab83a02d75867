#include "ui/kit/TrashStrip.h"

#include "core/ThaiTime.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/TrashRenameHelp.h"
#include "ui/kit/WarnButton.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

TrashStrip::TrashStrip(TrashStripActions actions, QWidget* parent)
    : WarnStrip(QStringLiteral("trash.fill"), parent)
    , m_actions(std::move(actions))
    , m_restore(new WarnButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("กู้คืนจากถังขยะ")))
    , m_revealWarn(new WarnButton(QStringLiteral("folder"), QStringLiteral("เปิดโฟลเดอร์ในตัวจัดการไฟล์")))
    , m_revealPlain(new OvButton(QStringLiteral("folder"), QStringLiteral("เปิดโฟลเดอร์ในตัวจัดการไฟล์"), false, true))
    , m_rename(new OvButton(QStringLiteral("pencil"), QStringLiteral("ตั้งชื่องานใหม่"), false, true))
    , m_pop(new PopPanel(m_rename))
    , m_help(new TrashRenameHelp([this](const QString& path) { m_actions.openFolder(path); }))
{
    m_restore->setToolTip(QStringLiteral("เปิดหลังบ้าน (หน้า โปรเจ็ค & แกลเลอรี) ที่ถังขยะ → กด กู้คืน ที่งานนี้"));
    m_rename->setToolTip(QStringLiteral("วิธีตั้งชื่องานใหม่แล้วถ่ายต่อ"));
    buttons()->addWidget(m_restore);
    buttons()->addWidget(m_revealPlain);
    buttons()->addWidget(m_revealWarn);
    buttons()->addWidget(m_rename);
    m_pop->body()->addWidget(m_help);
    connect(m_restore, &QAbstractButton::clicked, this, [this] { m_actions.openTrash(); });
    for (QAbstractButton* reveal : {static_cast<QAbstractButton*>(m_revealWarn), static_cast<QAbstractButton*>(m_revealPlain)}) {
        connect(reveal, &QAbstractButton::clicked, this, [this] {
            if (!m_static && !m_item.path.isEmpty())
                m_actions.revealFolder(m_item.path);
        });
    }
    connect(m_rename, &QAbstractButton::clicked, m_pop, &PopPanel::toggle);
}

QAbstractButton* TrashStrip::revealButton() const
{
    return m_revealWarn->isHidden() ? static_cast<QAbstractButton*>(m_revealPlain) : m_revealWarn;
}

QString TrashStrip::when(const QDateTime& date, const QDateTime& now)
{
    if (date.toLocalTime().date() == now.toLocalTime().date())
        return QStringLiteral("วันนี้ ") + hhmm(date);
    return thaiDateTime(date);
}

QString TrashStrip::rootName(const std::optional<QString>& path)
{
    if (!path || path->isEmpty())
        return QStringLiteral("Vorbel_OUT");
    const QString parent = QFileInfo(*path).path();
    const QString name = parent == QLatin1String(".") ? QString() : QFileInfo(parent).fileName();
    return name.isEmpty() ? QStringLiteral("Vorbel_OUT") : name;
}

bool TrashStrip::restoreFirst(const TrashedFolder& item, const QDateTime& now)
{
    return !item.hidden && item.trashedAt.toLocalTime().date() == now.toLocalTime().date();
}

QString TrashStrip::titleFor(const TrashedFolder& item)
{
    return QStringLiteral("โฟลเดอร์ \"") + item.name + QStringLiteral("\" เป็นชื่อของงานที่ลบไปแล้ว — รูปใหม่ ") +
           QString::number(item.pendingNewPhotos) + QStringLiteral(" รูปจะไม่ขึ้นคลาวด์");
}

QString TrashStrip::detailFor(const TrashedFolder& item, const QDateTime& now)
{
    const std::optional<QString> path = item.path.isEmpty() ? std::nullopt : std::optional(item.path);
    const QString root = rootName(path);
    const QString shown = root + QLatin1Char('/') + item.name;
    const QString at = when(item.trashedAt, now);
    QString text = QStringLiteral("ย้ายรูปที่ต้องการเก็บไปไว้นอก ") + root + QStringLiteral(" ก่อน แล้วลบโฟลเดอร์เก่า ") +
                   shown +
                   QStringLiteral(" ในเครื่อง แอพจะปลดชื่อให้เอง · หยุดถ่ายรอจนหน้า การซิงค์ ขึ้น \u267B\uFE0F ปลดชื่อ "
                                  "(1–2 นาที ขณะเปิด ส่งอัตโนมัติ) แล้วค่อยถ่ายต่อ · หลังขึ้น \u267B\uFE0F ปลดชื่อ: "
                                  "รูปใหม่ที่ถ่ายหลัง ") +
                   at + QStringLiteral(" (เรียงตาม วันที่แก้ไข) สร้างโฟลเดอร์ ") + shown +
                   QStringLiteral(" ใหม่แล้วลากเข้าไปได้ · ห้ามลากรูปงานเก่ากลับ — จะขึ้นแกลเลอรีใหม่ให้แขกงานใหม่เห็น");
    if (restoreFirst(item, now))
        text = QStringLiteral("ลบงานโดยไม่ตั้งใจ (") + at +
               QStringLiteral(") → กด กู้คืนจากถังขยะ (ห้ามลบโฟลเดอร์) · ตั้งใจลบและอยากใช้ชื่อเดิม → ") + text;
    return text;
}

void TrashStrip::show(const TrashedFolder& item, const QDateTime& now, TrashRenameHelp::Source source, bool staticPreview)
{
    m_item = item;
    m_static = staticPreview;
    const bool restore = restoreFirst(item, now);
    const std::optional<QString> path = item.path.isEmpty() ? std::nullopt : std::optional(item.path);
    m_restore->setVisible(restore);
    m_revealPlain->setVisible(restore);
    m_revealWarn->setVisible(!restore);
    const QString shown = rootName(path) + QLatin1Char('/') + item.name;
    const QString tip = QStringLiteral("เปิดตัวจัดการไฟล์ที่โฟลเดอร์ ") + shown +
                        QStringLiteral(" · ย้ายรูปที่ต้องการเก็บออกก่อน แล้วลบโฟลเดอร์ (แอพไม่ลบให้)");
    for (QAbstractButton* reveal : {static_cast<QAbstractButton*>(m_revealWarn), static_cast<QAbstractButton*>(m_revealPlain)}) {
        reveal->setEnabled(path.has_value());
        reveal->setToolTip(tip);
    }
    m_help->show(item.name, item.pendingNewPhotos, source, item.trashedAt, now, path);
    setTexts(titleFor(item), detailFor(item, now));
}
