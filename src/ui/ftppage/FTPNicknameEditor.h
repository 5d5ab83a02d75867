#pragma once

#include "cameras/FTPCameraRow.h"

#include <QWidget>

#include <functional>

class CamTile;
class OvButton;
class QLineEdit;
class TextLabel;

// The popover that names a camera: the field (loaded once with the current
// nickname), how long the name is kept, and "ใช้ชื่อเดิม (…)", "ยกเลิก" and
// "บันทึก". Return saves, Escape cancels. The text goes out as typed; the
// camera registry trims and cuts it.
class FTPNicknameEditor : public QWidget {
    Q_OBJECT
public:
    explicit FTPNicknameEditor(QWidget* parent = nullptr);
    // Shows `row`; the field is loaded only when `reload` is set.
    void show(const FTPCameraRow& row, bool reload);
    std::function<void(const QString& name)> onSave = [](const QString&) {};
    std::function<void()> onCancel = [] {};

    QLineEdit* field() const { return m_field; }
    OvButton* resetButton() const { return m_reset; }
    OvButton* saveButton() const { return m_save; }
    OvButton* cancelButton() const { return m_cancel; }
    QString note() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CamTile* m_tile;
    TextLabel* m_title;
    TextLabel* m_sub;
    QLineEdit* m_field;
    TextLabel* m_note;
    OvButton* m_reset;
    OvButton* m_cancel;
    OvButton* m_save;
};
