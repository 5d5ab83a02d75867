#include "core/UIState.h"

UIState::UIState(FAQFinder faqFor, QObject* parent)
    : QObject(parent)
    , m_faqFor(std::move(faqFor))
{
}

template <class T>
void UIState::publish(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void UIState::setTab(Tab tab) { publish(m_tab, tab); }
void UIState::setQrEvent(std::shared_ptr<const EventMeta> event) { publish(m_qrEvent, event); }
void UIState::setManualTopic(const QString& topic) { publish(m_manualTopic, topic); }
void UIState::setManualQuery(const QString& query) { publish(m_manualQuery, query); }
void UIState::setManualFAQ(const std::optional<QString>& faq) { publish(m_manualFAQ, faq); }
void UIState::setFtpShowPassword(bool on) { publish(m_ftpShowPassword, on); }
void UIState::setFtpEditingJob(bool on) { publish(m_ftpEditingJob, on); }
void UIState::setFtpJobDraft(const QString& draft) { publish(m_ftpJobDraft, draft); }
void UIState::setUpgrade(const std::optional<UpgradeNotice>& notice) { publish(m_upgrade, notice); }

void UIState::openManual(const QString& topic, const std::optional<QString>& faq)
{
    setManualQuery(QString());
    setManualTopic(topic);
    setManualFAQ(faq);
    setTab(Tab::manual);
}

void UIState::showFix(const QString& statusTitle)
{
    openManual(QStringLiteral("fix"), m_faqFor ? m_faqFor(statusTitle) : std::nullopt);
}
