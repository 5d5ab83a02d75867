#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"

#include <QWidget>

class Banner;
class OvButton;
class CloseButton;
class QVBoxLayout;
class StudioBannerView;

// The overview's notices, in order: the studio's banners (less the one the
// attention strip already speaks for), the plug-in folder mismatch and the
// new event's QR notice. Banner rows are kept and reused; their buttons go
// to the actions' `banner` with the banner they were drawn for.
class OverviewNotices : public QWidget {
    Q_OBJECT
public:
    explicit OverviewNotices(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap);

    // The banners listed among the notices.
    static QList<StudioBannerItem> listed(const OverviewSnapshot& snap);

    const QList<StudioBannerView*>& studioBanners() const { return m_banners; }
    Banner* mismatch() const { return m_mismatch; }
    Banner* created() const { return m_created; }
    OvButton* usePluginFolderButton() const { return m_useFolder; }
    OvButton* showQRButton() const { return m_showQR; }
    CloseButton* closeCreatedButton() const { return m_close; }

private:
    const OverviewActions& m_actions;
    QVBoxLayout* m_column;
    QList<StudioBannerView*> m_banners;
    Banner* m_mismatch;
    OvButton* m_useFolder;
    Banner* m_created;
    OvButton* m_showQR;
    CloseButton* m_close;
    std::optional<EventMeta> m_createdEvent;
};
