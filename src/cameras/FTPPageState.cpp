/*
 * Changes the page's own view state and emits changed() after each change; the setters stay silent
 * when changeTo() reports none.
 */
#include "cameras/FTPPageState.h"

#include "cameras/FTPPageActions.h"
#include "core/ChangeTo.h"

void FTPPageState::toggle(const QString& id)
{
    if (!m_open.remove(id))
        m_open.insert(id);
    emit changed();
}

void FTPPageState::setHistory(bool on)
{
    if (changeTo(m_history, on))
        emit changed();
}

void FTPPageState::setAllCameras(bool on)
{
    if (changeTo(m_allCameras, on))
        emit changed();
}

void FTPPageState::setConfirmRegen(bool on)
{
    if (changeTo(m_confirmRegen, on))
        emit changed();
}

void FTPPageState::setJobDraft(const std::optional<QString>& draft)
{
    if (changeTo(m_jobDraft, draft))
        emit changed();
}

void FTPPageState::commitJob(const FTPPageActions& actions)
{
    if (!m_jobDraft)
        return;
    // Copied before clearing. The draft is gone before setJob runs, so a nested commit returns
    // early.
    const QString draft = *m_jobDraft;
    setJobDraft(std::nullopt);
    actions.setJob(draft);
}
