#pragma once

#include <QWidget>

#include <functional>

class FTPLink;
class QHBoxLayout;
class TextLabel;
class UISwitch;

// The top of the FTP page: the title, the one-line explanation, and the
// manual link, the text-size control and the receiver switch. The controls
// take their short wording when the long one does not fit.
class FTPHeader : public QWidget {
    Q_OBJECT
public:
    explicit FTPHeader(QWidget* parent = nullptr);
    void show(bool enabled, bool narrow);
    std::function<void()> onManual = [] {};
    std::function<void(bool)> onSwitch = [](bool) {};

    UISwitch* receiverSwitch() const { return m_switch; }
    FTPLink* manualLink() const { return m_manual; }
    bool longForm() const { return m_long; }
    TextLabel* title() const { return m_title; }
    TextLabel* subtitle() const { return m_subtitle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyForm();

    TextLabel* m_title;
    TextLabel* m_subtitle;
    QHBoxLayout* m_controls;
    FTPLink* m_manual;
    TextLabel* m_switchLabel;
    UISwitch* m_switch;
    bool m_long = true;
    double m_scale = 1;
};
