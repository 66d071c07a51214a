/*
 * ScopedEnv records each variable's previous value, or its absence, before every set or unset. On
 * destruction it replays those records newest first, so a variable changed twice ends at its value
 * from before the first change.
 */
#pragma once
// Sets environment variables of the test process for one scope and restores them.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvane::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                qputenv(it->first.constData(), *it->second);
            } else {
                qunsetenv(it->first.constData());
            }
        }
    }

    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toUtf8());
    }

    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }

    // Puts `folder` first on PATH.
    void prepend_path(const QString& folder) {
        set("PATH", folder + u':' + QString::fromLocal8Bit(qgetenv("PATH")));
    }

private:
    // Runs before every change, even for a name already saved, so saved_ may hold duplicates.
    // Walking it in reverse lets the oldest record win.
    void remember(const char* name) {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name)) {
            old = qgetenv(name);
        }
        saved_.append({QByteArray(name), old});
    }

    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

} // namespace quorvane::test
