#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

struct FTPPageActions;

// What the FTP page remembers between redraws that belongs to no model:
// open folds, panels, the password confirmation and the job name being
// typed. Main thread; every change emits changed().
class FTPPageState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Expanded folds: "steps", "adv", "phone".
    const QSet<QString>& open() const { return m_open; }
    void toggle(const QString& id);
    bool history() const { return m_history; }
    void setHistory(bool on);
    // The camera list shows every row (otherwise five or more show four).
    bool allCameras() const { return m_allCameras; }
    void setAllCameras(bool on);
    bool confirmRegen() const { return m_confirmRegen; }
    void setConfirmRegen(bool on);
    // The job name while it is being edited; none otherwise.
    const std::optional<QString>& jobDraft() const { return m_jobDraft; }
    void setJobDraft(const std::optional<QString>& draft);
    // Ends the edit: hands a draft, if there is one, to setJob and clears it.
    void commitJob(const FTPPageActions& actions);

signals:
    void changed();

private:
    QSet<QString> m_open;
    bool m_history = false;
    bool m_allCameras = false;
    bool m_confirmRegen = false;
    std::optional<QString> m_jobDraft;
};
