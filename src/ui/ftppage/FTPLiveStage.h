#pragma once

#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <functional>

class FTPLiveInfo;
class FTPPhotoTile;
class QBoxLayout;
class QGridLayout;

// The stage card while photos arrive: the newest photo large with the four
// before it small, and the information column; side by side on a wide card,
// stacked on a narrow one.
class FTPLiveStage : public QWidget {
    Q_OBJECT
public:
    explicit FTPLiveStage(const FTPPageActions& actions, QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s, double cw, bool narrow);
    void setAllCameras(bool all) { m_allCameras = all; }
    std::function<void()> onFoldCameras = [] {};

    bool sideBySide() const { return m_side; }
    // Side by side when not narrow and the inner width w reaches 900 × s.
    static bool sideBySideFor(double cw, bool narrow, double scale);
    FTPLiveInfo* info() const { return m_info; }
    FTPPhotoTile* shot() const { return m_shot; }
    FTPPhotoTile* thumb(int i) const { return m_thumbs[i]; }

private:
    void arrange(bool side);

    QBoxLayout* m_row;
    QGridLayout* m_photos;
    QWidget* m_photoBox;
    FTPPhotoTile* m_shot;
    FTPPhotoTile* m_thumbs[4];
    FTPLiveInfo* m_info;
    bool m_side = true;
    bool m_arranged = false;
    bool m_allCameras = false;
};
