#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The FTP page's self-test: whether a test photo is on its way to this
// machine's own receiver, and the text of the last test ("กำลังส่งไฟล์ทดสอบ…"
// while one runs). A run that starts while another runs is ignored. Main thread.
class FTPTestRun : public QObject {
    Q_OBJECT
public:
    // Sends the test photo and calls back once with the result text.
    using Send = std::function<void(std::function<void(const QString& result)> done)>;

    using QObject::QObject;
    bool running() const { return m_running; }
    const QString& result() const { return m_result; }
    void run(const Send& send);

signals:
    void changed();

private:
    bool m_running = false;
    QString m_result;
};
