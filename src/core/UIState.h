#pragma once

#include "core/Tab.h"
#include "core/UpgradeNotice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct EventMeta;

// The navigation state shared by the pages and the menu-bar item: the page
// shown, the event whose QR sheet is open, the manual's position, the FTP
// page's password and job-name editing flags, and the upgrade notice waiting
// to be shown. Lives in memory on the main thread; every change emits
// changed().
class UIState : public QObject {
    Q_OBJECT
public:
    // The manual's question that explains a status title, or none.
    using FAQFinder = std::function<std::optional<QString>(const QString& statusTitle)>;

    explicit UIState(FAQFinder faqFor, QObject* parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    // The web's event record (defined by the web client) whose QR sheet is
    // open; null closes the sheet.
    const std::shared_ptr<const EventMeta>& qrEvent() const { return m_qrEvent; }
    void setQrEvent(std::shared_ptr<const EventMeta> event);
    const QString& manualTopic() const { return m_manualTopic; }
    void setManualTopic(const QString& topic);
    const QString& manualQuery() const { return m_manualQuery; }
    void setManualQuery(const QString& query);
    const std::optional<QString>& manualFAQ() const { return m_manualFAQ; }
    void setManualFAQ(const std::optional<QString>& faq);
    bool ftpShowPassword() const { return m_ftpShowPassword; }
    void setFtpShowPassword(bool on);
    bool ftpEditingJob() const { return m_ftpEditingJob; }
    void setFtpEditingJob(bool on);
    const QString& ftpJobDraft() const { return m_ftpJobDraft; }
    void setFtpJobDraft(const QString& draft);
    const std::optional<UpgradeNotice>& upgrade() const { return m_upgrade; }
    void setUpgrade(const std::optional<UpgradeNotice>& notice);

    // Opens the manual at a topic and question with an empty search.
    void openManual(const QString& topic, const std::optional<QString>& faq);
    // Opens the manual on the explanation of the current status problem:
    // clears the search, shows the "fix" topic at the question that fits the
    // status title (none when none fits) and selects the manual.
    void showFix(const QString& statusTitle);

signals:
    void changed();

private:
    const FAQFinder m_faqFor;
    Tab m_tab = Tab::overview;
    std::shared_ptr<const EventMeta> m_qrEvent;
    QString m_manualTopic = QStringLiteral("start");
    QString m_manualQuery;
    std::optional<QString> m_manualFAQ;
    bool m_ftpShowPassword = false;
    bool m_ftpEditingJob = false;
    QString m_ftpJobDraft;
    std::optional<UpgradeNotice> m_upgrade;
};
