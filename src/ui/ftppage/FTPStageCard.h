#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <optional>

class FTPLiveStage;
class FTPOffStage;
class FTPOpeningStage;
class FTPWaitStage;

// The large card in the middle of the FTP page: one face per stage (off,
// opening, waiting, live) on a rounded card with a soft glow and border in
// the stage's colour. Every face is made once; a stage change only turns
// to another face.
class FTPStageCard : public QWidget {
    Q_OBJECT
public:
    explicit FTPStageCard(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, double cw, bool narrow);
    QWidget* face() const { return m_face; }
    FTPOffStage* offStage() const { return m_off; }
    FTPOpeningStage* openingStage() const { return m_opening; }
    FTPWaitStage* waitStage() const { return m_wait; }
    FTPLiveStage* liveStage() const { return m_live; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void turnTo(QWidget* face);

    QWidget* m_face;
    FTPOffStage* m_off;
    FTPOpeningStage* m_opening;
    FTPWaitStage* m_wait;
    FTPLiveStage* m_live;
    FTPPageSnapshot::Stage m_stage = FTPPageSnapshot::Stage::off;
    bool m_idleOrBusy = false;
    double m_scale = 1;
};
