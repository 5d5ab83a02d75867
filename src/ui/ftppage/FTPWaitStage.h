#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

class FTPCamValuesRow;
class FTPHelpStrip;
class FTPLink;
class PopPanel;
class FTPValueTile;
class OvPill;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class WarnButton;
class TextLabel;

// The stage card while the receiver waits for a camera. Three forms: the
// busy block when no port could be opened; the idle block when a camera was
// here before and is quiet now; otherwise the four values to type into the
// camera as large tiles. The help strip stands under the last two.
class FTPWaitStage : public QWidget {
    Q_OBJECT
public:
    enum class Form { busy, idle, values };

    explicit FTPWaitStage(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, double cw, bool narrow);

    Form form() const { return m_form; }
    int columns() const { return m_cols; }
    // Four tiles in one row from this content width on (not narrow).
    static int columnsFor(double cw, bool narrow, double scale);
    const QString& pillText() const { return m_pillText; }
    OvPill* pill() const { return m_pill; }
    FTPValueTile* tile(int i) const { return m_tiles[i]; }
    FTPHelpStrip* helpStrip() const { return m_help; }
    FTPCamValuesRow* valuesRow() const { return m_values; }
    QString idleFacts() const;
    FTPLink* extrasLink() const { return m_extras; }
    WarnButton* busyButton() const { return m_busyFix; }
    TextLabel* title() const { return m_title; }
    TextLabel* idleTitle() const { return m_idleTitle; }

private:
    QWidget* makeBusy(const FTPPageActions& actions);
    QWidget* makeIdle(const FTPPageActions& actions);
    QWidget* makeForm(const FTPPageActions& actions);
    void placeTiles(int cols);

    Form m_form = Form::values;
    int m_cols = 0;
    double m_scale = 1;
    QWidget* m_busy;
    QVBoxLayout* m_busyBox;
    QHBoxLayout* m_busyRow;
    QHBoxLayout* m_busyBelow;
    WarnButton* m_busyFix;
    bool m_busyStacked = false;
    QWidget* m_idle;
    QVBoxLayout* m_idleBox;
    TextLabel* m_idleTitle;
    TextLabel* m_facts;
    FTPCamValuesRow* m_values;
    QWidget* m_main;
    QVBoxLayout* m_mainBox;
    OvPill* m_pill;
    QString m_pillText;
    TextLabel* m_title;
    QGridLayout* m_grid;
    FTPValueTile* m_tiles[4];
    FTPLink* m_extras;
    PopPanel* m_extrasPop;
    FTPHelpStrip* m_help;
};
