#pragma once

#include "tools/ReportSendState.h"
#include "tools/StudioBanner.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;
class UIState;

// Carries out what the notice banners' buttons ask for. Long work (logging
// out, sending or copying the report) is started through the runtime's
// calls and reports back through the runtime's published state.
class StudioUI {
public:
    // What the desktop offers.
    struct Desk {
        std::function<void(const QUrl&)> openURL; // in the browser
        std::function<bool()> confirmLogout;      // true: the user chose to log out
    };
    // What the web runtime offers; each call starts its work and returns.
    struct Runtime {
        std::function<void()> logout;
        std::function<ReportSendState()> reportState;
        std::function<void()> sendReport;
        std::function<void(const StudioBannerKind&)> dismiss;
        std::function<void()> reopenAgreement;
        std::function<void()> copyReport;
    };

    // Without a runtime, the actions that need one do nothing.
    StudioUI(Desk desk, std::optional<Runtime> runtime, UIState& ui);

    // One banner action; `item` is the banner that offered it.
    void perform(const BannerAction& action, const std::optional<StudioBannerItem>& item) const;

    // The page a hotel Wi-Fi intercepts with its login page: plain http on purpose.
    static QUrl hotspotURL();
    // Only web addresses are opened from what the studio sends.
    static bool isWebLink(const QUrl& url);
    // Shows a manual topic, or a question of the "fix" topic when `id` is no topic.
    static void openManual(const QString& id, UIState& ui);
    // The modal log-out question; true when the user chose to log out.
    static bool confirmLogout(QWidget* parent);

private:
    Desk m_desk;
    std::optional<Runtime> m_runtime;
    UIState& m_ui;
};
