/*
 * Holds the navigation choices that several views share; a setter emits changed() only when
 * changeTo reports a new value, so setting the same value again stays silent.
 */
#include "core/UIState.h"

#include "core/ChangeTo.h"

UIState::UIState(FAQFinder faqFor, QObject* parent)
    : QObject(parent)
    , m_faqFor(std::move(faqFor))
{
}

void UIState::setTab(Tab tab) { if (changeTo(m_tab, tab)) emit changed(); }
void UIState::setQrEvent(std::shared_ptr<const EventMeta> event) { if (changeTo(m_qrEvent, event)) emit changed(); }
void UIState::setManualTopic(const QString& topic) { if (changeTo(m_manualTopic, topic)) emit changed(); }
void UIState::setManualQuery(const QString& query) { if (changeTo(m_manualQuery, query)) emit changed(); }
void UIState::setManualFAQ(const std::optional<QString>& faq) { if (changeTo(m_manualFAQ, faq)) emit changed(); }
void UIState::setFtpShowPassword(bool on) { if (changeTo(m_ftpShowPassword, on)) emit changed(); }
void UIState::setFtpEditingJob(bool on) { if (changeTo(m_ftpEditingJob, on)) emit changed(); }
void UIState::setFtpJobDraft(const QString& draft) { if (changeTo(m_ftpJobDraft, draft)) emit changed(); }
void UIState::setUpgrade(const std::optional<UpgradeNotice>& notice) { if (changeTo(m_upgrade, notice)) emit changed(); }

void UIState::openManual(const QString& topic, const std::optional<QString>& faq)
{
    // The tab is switched last, so the manual already stands at its new position when the page
    // changes; up to four changed() signals go out on the way.
    setManualQuery(QString());
    setManualTopic(topic);
    setManualFAQ(faq);
    setTab(Tab::manual);
}

void UIState::showFix(const QString& statusTitle)
{
    // The finder may be empty, and calling an empty std::function would throw; the manual then
    // opens without a question.
    openManual(QStringLiteral("fix"), m_faqFor ? m_faqFor(statusTitle) : std::nullopt);
}
