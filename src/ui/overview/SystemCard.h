#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

class CameraFigures;
class HLine;
class OvButton;
class QGridLayout;
class QuotaSection;
class SecHeader;
class SectionHead;
class TextLabel;

// "ระบบ": whether the Wi-Fi cameras reach this machine through the FTP
// server (one camera's model and addresses, or a short list of cameras)
// with the day's camera figures, and the studio's job and storage quota.
class SystemCard : public Card {
    Q_OBJECT
public:
    explicit SystemCard(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool wide);

    static QString sub(const OverviewSnapshot& snap);
    static std::pair<QString, Tint> linkPill(const OverviewSnapshot::Camera& camera);
    // The line under "กล้อง (FTP)" while the FTP server is off: where photos come from instead.
    static QString ftpOffText(bool pluginCarried);

    QWidget* ftpOff() const { return m_ftpOff; }
    OvButton* enableButton() const { return m_enable; }
    QWidget* single() const { return m_single; }
    QWidget* list() const { return m_list; }
    SectionHead* cameraHead() const { return m_head; }
    // The shown list rows' names, and the closing line when there is one.
    QStringList listTexts() const;
    CameraFigures* figures() const { return m_figures; }
    QuotaSection* jobs() const { return m_jobs; }
    QuotaSection* storage() const { return m_storage; }
    SecHeader* header() const { return m_header; }

private:
    class CameraRow;

    const OverviewActions& m_actions;
    SecHeader* m_header;
    QWidget* m_camera;
    QWidget* m_ftpOff;
    TextLabel* m_ftpOffText;
    OvButton* m_enable;
    SectionHead* m_head;
    QWidget* m_single;
    TextLabel* m_model;
    TextLabel* m_cameraIP;
    TextLabel* m_macAddress;
    QWidget* m_list;
    QList<CameraRow*> m_rows;
    QList<::HLine*> m_rowLines;
    ::HLine* m_moreLine;
    TextLabel* m_more;
    CameraFigures* m_figures;
    QGridLayout* m_quota;
    QuotaSection* m_jobs;
    QuotaSection* m_storage;
    ::HLine* m_quotaRule;
    ::HLine* m_quotaMiddle;
    ::HLine* m_quotaBetween;
    int m_wide = -1;
};
