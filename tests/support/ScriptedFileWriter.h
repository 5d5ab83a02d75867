#pragma once

#include "platform/PosixFileWriter.h"

#include <functional>
#include <mutex>

// The test double: the real writer, watched and made to fail on demand.
// Every call may be held in `hold` (calls from other threads go on
// meanwhile), then is shown to `before` (one call at a time); a call for
// which `fail` gives an errno value fails with it, and a failing write or
// append first writes half of its bytes, as on a disk that fills up during
// the write. With `serial`, each call also runs whole before the next is
// shown: `before` then sees the files between calls, as a stop leaves them.
class ScriptedFileWriter final : public FileWriter {
public:
    enum class Op { write, append, rename, remove, makeDir };
    struct Call {
        Op op;
        QString path;
        QString to; // of a rename
    };

    std::function<void(const Call&)> hold;
    std::function<void(const Call&)> before;
    std::function<int(const Call&)> fail;
    bool serial = false;

    int write(const QString& path, const QByteArray& bytes) override
    {
        return call({Op::write, path, {}}, [&] { return real().write(path, bytes); },
                    [&] { real().write(path, bytes.left(bytes.size() / 2)); });
    }
    int append(const QString& path, const QByteArray& bytes) override
    {
        return call({Op::append, path, {}}, [&] { return real().append(path, bytes); },
                    [&] { real().append(path, bytes.left(bytes.size() / 2)); });
    }
    int rename(const QString& from, const QString& to) override
    {
        return call({Op::rename, from, to}, [&] { return real().rename(from, to); });
    }
    int remove(const QString& path) override
    {
        return call({Op::remove, path, {}}, [&] { return real().remove(path); });
    }
    int makeDir(const QString& path) override
    {
        return call({Op::makeDir, path, {}}, [&] { return real().makeDir(path); });
    }

private:
    static PosixFileWriter& real() { return PosixFileWriter::shared(); }

    template <typename Real>
    int call(const Call& c, Real realCall, const std::function<void()>& part = {})
    {
        if (hold)
            hold(c);
        int error = 0;
        std::unique_lock lock(m_mutex);
        if (before)
            before(c);
        if (fail)
            error = fail(c);
        if (!serial)
            lock.unlock();
        if (error == 0)
            return realCall();
        if (part)
            part();
        return error;
    }

    std::mutex m_mutex;
};
