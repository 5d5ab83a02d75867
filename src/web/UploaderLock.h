#pragma once

#include <QString>

// The advisory lock on the state folder's lock file that keeps a second
// running copy of the application from uploading from the same folder.
class UploaderLock {
public:
    enum class Claim {
        held,  // this process holds the lock
        busy,  // another process holds it
        failed // the lock file cannot be opened or locked
    };

    UploaderLock() = default;
    UploaderLock(const UploaderLock&) = delete;
    UploaderLock& operator=(const UploaderLock&) = delete;
    ~UploaderLock() { release(); }

    // Takes the lock on `path` (created with mode 0600 when missing) unless
    // it is held already.
    Claim claim(const QString& path);
    void release();
    bool held() const { return m_fd != -1; }

private:
    int m_fd = -1;
};
