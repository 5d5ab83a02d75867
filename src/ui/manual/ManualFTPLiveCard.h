#pragma once

#include "ui/manual/ManualBlockView.h"
#include "ui/manual/ManualPageActions.h"

class LinkButton;
class ManualCredRow;
class ManualLink;
class TextLabel;
class QWidget;

// The values to type into a camera right now, from the FTP server: the
// switch warning while receiving is off, address, port, user name and
// password (with its eye button), and the network the camera must join.
class ManualFTPLiveCard : public ManualBlockView {
    Q_OBJECT
public:
    ManualFTPLiveCard(const ManualBlock& block, const ManualPageActions& actions, QWidget* parent = nullptr);
    void refresh(const ManualPageSnapshot& snapshot) override;

    ManualLink* ftpPageLink() const { return m_openPage; }
    QWidget* switchWarning() const { return m_warning; }
    ManualCredRow* address() const { return m_address; }
    ManualCredRow* port() const { return m_port; }
    ManualCredRow* username() const { return m_username; }
    ManualCredRow* password() const { return m_password; }
    LinkButton* eye() const { return m_eye; }
    TextLabel* subnet() const { return m_subnet; }

private:
    ManualLink* m_openPage;
    QWidget* m_warning;
    TextLabel* m_warningText;
    ManualCredRow* m_address;
    ManualCredRow* m_port;
    ManualCredRow* m_username;
    ManualCredRow* m_password;
    LinkButton* m_eye;
    TextLabel* m_subnet;
};
