#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <optional>

#include <functional>

class FTPBelow;
class FTPHeader;
class FTPHistoryPanel;
class FTPPageState;
class FTPStageCard;
class FTPStrip;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;
class TrashStrip;

// The FTP tab: the header, the notices, the stage card and what lies below
// it, in one scrolling column. It shows one snapshot at a time, updating the
// widgets it made once, and acts only through its actions; folds, the
// history sheet and the new-password question live in the page state, so a
// change there redraws the last snapshot.
class FTPPage : public QWidget {
    Q_OBJECT
public:
    // `home` is the user's home folder (shown as "~" in paths);
    // `newPassword` makes a new password once the user confirms.
    FTPPage(FTPPageActions actions, FTPPageState& state, const QString& home, std::function<void()> newPassword,
            QWidget* parent = nullptr);

    void show(const FTPPageSnapshot& snapshot);
    const FTPPageSnapshot& shown() const { return m_shown; }

    struct Layout {
        double pad = 24;
        double cw = 320;
        bool narrow = true;
        bool operator==(const Layout&) const = default;
    };
    // Margins, content width and the narrow flag for a width at a text size.
    static Layout layout(double width, double scale);

    FTPHeader* header() const { return m_header; }
    FTPStageCard* stageCard() const { return m_stage; }
    FTPBelow* below() const { return m_below; }
    // The deleted-folder strips on show (at most two), then the notice
    // strips on show, each top to bottom.
    QList<TrashStrip*> trashStrips() const;
    QList<FTPStrip*> notices() const;
    FTPStrip* notice(int kind) const { return m_strips.value(kind); }
    FTPHistoryPanel* history() const { return m_history; }
    QMessageBox* passwordQuestion() const { return m_question; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void redraw();
    void showSheets();

    FTPPageActions m_actions;
    FTPPageState& m_state;
    std::function<void()> m_newPassword;
    FTPPageSnapshot m_shown;
    bool m_any = false;
    std::optional<FTPPageSnapshot::Stage> m_drawnStage;
    int m_drawnWidth = 0; // of the scroll area's viewport at the last redraw
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    FTPHeader* m_header;
    QList<TrashStrip*> m_trash;
    QList<FTPStrip*> m_strips; // by notice kind
    FTPStageCard* m_stage;
    FTPBelow* m_below;
    FTPHistoryPanel* m_history;
    QMessageBox* m_question;
};
