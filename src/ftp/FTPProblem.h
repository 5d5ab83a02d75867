#pragma once

#include <QObject>
#include <QString>

// The one problem text the FTP page shows (empty when there is none), and
// what it is about, so that a later success can take it back.
class FTPProblem final : public QObject {
    Q_OBJECT
public:
    static const QString activeFailedText; // when an active data connection fails

    using QObject::QObject;

    QString text() const { return m_text; }

    void set(const QString& text);
    // A problem with one file: a later arrival of that file takes it back.
    void setForFile(const QString& text, const QString& safeName);
    void truncated(const QString& name); // an upload that stopped half-way
    void diskError(const QString& name); // an upload that could not be written
    void activeFailed();                 // taken back by the next camera upload
    // Takes the text back when it is still `text`.
    void clearIf(const QString& text);
    // A file arrived: takes back what it answers.
    void stored(const QString& safeName, bool local);
    // The user dismissed it.
    void clear();

signals:
    void changed();

private:
    QString m_text;
    QString m_file;
    bool m_activeFailed = false;
};
