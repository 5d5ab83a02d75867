/*
 * Keeps the page's folds, panels and job draft, and emits changed() when one of them changes.
 */
#include "cameras/FTPPageUI.h"

#include "cameras/FTPPageActions.h"
#include "core/Changed.h"

void FTPPageUI::toggle(const QString& id)
{
    if (!m_open.remove(id))
        m_open.insert(id);
    emit changed();
}

void FTPPageUI::setHistory(bool on)
{
    if (changeTo(m_history, on))
        emit changed();
}

void FTPPageUI::setAllCameras(bool on)
{
    if (changeTo(m_allCameras, on))
        emit changed();
}

void FTPPageUI::setConfirmRegen(bool on)
{
    if (changeTo(m_confirmRegen, on))
        emit changed();
}

void FTPPageUI::setJobDraft(const std::optional<QString>& draft)
{
    if (changeTo(m_jobDraft, draft))
        emit changed();
}

void FTPPageUI::commitJob(const FTPPageActions& actions)
{
    if (!m_jobDraft)
        return;
    // The copy outlives the clearing below, which comes first so that setJob already runs with the
    // edit ended.
    const QString draft = *m_jobDraft;
    setJobDraft(std::nullopt);
    actions.setJob(draft);
}
