#pragma once

#include <QProcessEnvironment>
#include <QString>

// Starting the application when the user logs in. Who makes the object
// decides whether it may change anything: only the application itself gets
// one with its executable; every other program built from this code (tests,
// tools), and the application itself in a test run, gets one that never
// touches the user's login items.
class LoginItem {
public:
    // `executable` is the program started at login; empty when this program
    // may not change the login items.
    LoginItem(QString configHome, QString executable);
    // The running program's, as ofProgram decides for this process.
    static LoginItem ofThisProgram();
    // The login item of the program at `program` running with `environment`:
    // its executable when the program is the application and the run is no
    // test run ("VORBEL_TEST" is not exactly "1"), and none otherwise.
    static LoginItem ofProgram(QString configHome, const QString& program, const QProcessEnvironment& environment);

    bool available() const { return !m_executable.isEmpty(); }
    // Whether the application starts at login; false when not available.
    bool isOn() const;
    // Turns starting at login on or off. False when not available (nothing is
    // touched) or when the system refused; then `error` holds the reason and
    // the previous state stays.
    bool set(bool on, QString* error = nullptr) const;

private:
    QString m_configHome;
    QString m_executable;
};
