#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <optional>

class FTPPageState;
class FTPPhoneBody;
class PopPanel;
class OvButton;
class QAbstractButton;
class QLineEdit;
class TextLabel;

// The receiver's rarely changed settings: the route of received photos, the
// job name (direct route), the inbox folder and the Lightroom reminder
// (Lightroom route), a new password, and the phone check while opening.
class FTPAdvanced : public QWidget {
    Q_OBJECT
public:
    // `home` is the user's home folder, shown as "~" in the inbox path.
    FTPAdvanced(const FTPPageActions& actions, FTPPageState& state, const QString& home, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s);

    class RouteRow;
    class SettingRow;
    QWidget* routeRow(FTPRoute route) const;
    QLineEdit* jobField() const { return m_jobField; }
    OvButton* jobSave() const { return m_jobSave; }
    QWidget* jobRow() const { return m_jobRow; }
    QWidget* inboxSection() const { return m_inbox; }
    QString inboxTitle() const;
    QAbstractButton* inboxChange() const { return m_inboxChange; }
    QAbstractButton* inboxReveal() const { return m_inboxReveal; }
    QAbstractButton* lightroomHow() const { return m_lightroomHow; }
    QWidget* passwordRow() const;
    QWidget* phoneSection() const { return m_phone; }
    QString phoneText() const;

private:
    void commitJob();
    void refreshJobSave();

    FTPPageActions m_actions;
    FTPPageState& m_state;
    QString m_home;
    QString m_job;
    RouteRow* m_lightroom;
    RouteRow* m_direct;
    QWidget* m_jobRow;
    QLineEdit* m_jobField;
    OvButton* m_jobSave;
    QWidget* m_inbox;
    SettingRow* m_inboxRow;
    SettingRow* m_inboxWarn;
    QAbstractButton* m_inboxChange;
    QAbstractButton* m_inboxReveal;
    QAbstractButton* m_lightroomHow;
    SettingRow* m_password;
    QWidget* m_phone;
    SettingRow* m_phoneRow;
    FTPPhoneBody* m_phoneBody;
    PopPanel* m_phonePop;
};
