#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <functional>

class CamTile;
class FTPCamValuesRow;
class FTPCameraList;
class FTPLink;
class PopPanel;
class FTPWhyWeak;
class IconLabel;
class OvPill;
class QVBoxLayout;
class TextLabel;

// The live stage's information column: the connection pill, the camera's
// model and route (one camera) or the camera list (several), today's
// figures, the weak-signal advice and the camera values row.
class FTPLiveInfo : public QWidget {
    Q_OBJECT
public:
    explicit FTPLiveInfo(const FTPPageActions& actions, QWidget* parent = nullptr);
    // `narrow`: the stacked layout of the live stage; `allCameras` unfolds the list.
    void show(const FTPPageSnapshot& s, bool narrow, bool allCameras);
    std::function<void()> onFoldCameras = [] {};

    const QString& pillText() const { return m_pillText; }
    OvPill* pill() const { return m_pill; }
    QString title() const;
    TextLabel* titleLabel() const { return m_title; }
    // The large value of figure i.
    TextLabel* figureValue(int i) const;
    TextLabel* figureUnit(int i) const;
    // The route line's arrow and "·", and the note's symbol.
    IconLabel* routeArrow() const { return m_arrow; }
    TextLabel* routeDot() const { return m_sinceDot; }
    IconLabel* noteSymbol() const;
    QString routeText() const;
    QString figure(int i) const;
    QString note() const;
    // The lines of the note under the photo count that show.
    QList<TextLabel*> noteLines() const;
    QString advice() const;
    bool adviceShown() const;
    FTPCameraList* cameraList() const { return m_cameras; }
    FTPCamValuesRow* valuesRow() const { return m_values; }
    FTPLink* whyLink() const { return m_why; }
    FTPWhyWeak* whyWeak() const { return m_whyWeak; }

private:
    class Figure;

    OvPill* m_pill;
    QString m_pillText;
    TextLabel* m_title;
    QWidget* m_route;
    TextLabel* m_cameraIP;
    TextLabel* m_macIP;
    IconLabel* m_arrow;
    TextLabel* m_since;
    TextLabel* m_sinceDot;
    QWidget* m_figures;
    Figure* m_figure[3];
    FTPCameraList* m_cameras;
    QWidget* m_advice;
    CamTile* m_adviceTile;
    TextLabel* m_adviceText;
    FTPLink* m_why;
    FTPWhyWeak* m_whyWeak;
    PopPanel* m_whyPop;
    QWidget* m_gap;
    FTPCamValuesRow* m_values;
    QList<FTPCameraRow> m_adviceCams;
};
