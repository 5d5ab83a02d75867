/*
 * Turns a snapshot into a stack of notices and passes their button clicks on to the page's
 * actions. show() filters the banners, grows the pool of rows to match, fills the rows in use and
 * hides the rest, then updates the two fixed notices. The click handlers read the state left by
 * the latest show(), so the rows and m_createdEvent must stay in step with what is drawn.
 */
#include "ui/overview/OverviewNotices.h"

#include "ui/kit/Banner.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/OvButton.h"
#include "ui/window/StudioBannerView.h"

// The actions are held by reference, not copied, so the object passed in must stay alive as long
// as clicks can arrive.
OverviewNotices::OverviewNotices(const OverviewActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_column(Boxes::column())
    , m_mismatch(new Banner(QStringLiteral("folder.badge.questionmark"), Palette::orange(), QString(),
                            QStringLiteral("แต่แอพดูดจากโฟลเดอร์อื่น — รูปจะไม่ขึ้นเว็บ")))
    , m_useFolder(new OvButton(QString(), QStringLiteral("ใช้โฟลเดอร์เดียวกับปลั๊กอิน"), false, true))
    , m_created(new Banner(QStringLiteral("qrcode"), Palette::green(), QString(),
                           QStringLiteral("ชื่อ วันที่ ข้อความ แก้ได้ในหน้า โปรเจ็ค & แกลเลอรี")))
    , m_showQR(new OvButton(QStringLiteral("qrcode"), QStringLiteral("ดู QR"), false, true))
    , m_close(new CloseButton)
{
    auto* outer = Boxes::column(0, this);
    outer->addLayout(m_column);
    outer->addWidget(m_mismatch);
    outer->addWidget(m_created);
    m_mismatch->addTrailing(m_useFolder);
    m_created->addTrailing(m_showQR);
    m_created->addTrailing(m_close);
    connect(m_useFolder, &QAbstractButton::clicked, this, [this] { m_actions.usePluginFolder(); });
    connect(m_showQR, &QAbstractButton::clicked, this, [this] {
        if (m_createdEvent)
            m_actions.showQR(*m_createdEvent);
    });
    connect(m_close, &QAbstractButton::clicked, this, [this] { m_actions.dismissCreated(); });
    Boxes::scaled(this, [this, outer](double s) {
        outer->setSpacing(Boxes::px(20, s));
        m_column->setSpacing(Boxes::px(20, s));
    });
}

QList<StudioBannerItem> OverviewNotices::listed(const OverviewSnapshot& snap)
{
    // Banners are matched by id, so one with the same id as the status banner is left out here and
    // not shown twice.
    const std::optional<StudioBannerItem> skip = snap.statusBanner();
    QList<StudioBannerItem> out;
    for (const StudioBannerItem& b : snap.banners) {
        if (!skip || b.id != skip->id)
            out.append(b);
    }
    return out;
}

void OverviewNotices::show(const OverviewSnapshot& snap)
{
    const QList<StudioBannerItem> banners = listed(snap);
    while (m_banners.size() < banners.size()) {
        // The index is captured before the row is appended, so it equals the row's place in
        // m_banners. The handler asks that row for its item at click time, which keeps a reused
        // row from acting on the banner it showed earlier. Rows must therefore not be removed or
        // reordered.
        auto* banner = new StudioBannerView([this, i = m_banners.size()](const BannerAction& action) {
            m_actions.banner(m_banners[i]->item(), action);
        });
        m_column->addWidget(banner);
        m_banners.append(banner);
    }
    for (qsizetype i = 0; i < m_banners.size(); ++i) {
        m_banners[i]->setVisible(i < banners.size());
        if (i < banners.size())
            m_banners[i]->show(banners[i]);
    }
    m_mismatch->setVisible(snap.pluginMismatchPath.has_value());
    if (snap.pluginMismatchPath)
        m_mismatch->set(QStringLiteral("folder.badge.questionmark"), Palette::orange(),
                        QStringLiteral("ปลั๊กอิน Lightroom ส่งรูปไปที่ ") + *snap.pluginMismatchPath,
                        QStringLiteral("แต่แอพดูดจากโฟลเดอร์อื่น — รูปจะไม่ขึ้นเว็บ"));
    m_createdEvent = snap.createdEvent;
    m_created->setVisible(snap.createdEvent.has_value());
    if (snap.createdEvent)
        m_created->set(QStringLiteral("qrcode"), Palette::green(),
                       QStringLiteral("สร้าง QR ให้งานใหม่แล้ว: ") + snap.createdEvent->folder,
                       QStringLiteral("ชื่อ วันที่ ข้อความ แก้ได้ในหน้า โปรเจ็ค & แกลเลอรี"));
    // With nothing to tell, the whole widget hides, so the page's column leaves no gap for it.
    setVisible(!banners.isEmpty() || snap.pluginMismatchPath || snap.createdEvent);
}
