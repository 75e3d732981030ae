#pragma once

// The engine's renderer processes this test started, found as a person finds them: processes
// below this one that say --type=renderer, or that its zygote forked (a forked renderer keeps the
// zygote's command line).

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

inline QList<pid_t> RendererProcesses()
{
    // Each process's parent, then the ones that descend from this process.
    QMap<pid_t, pid_t> parentOf;
    QMap<pid_t, QByteArray> commandOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2)
            continue;
        parentOf.insert(pid, pid_t(rest.at(1).toInt()));
        commandOf.insert(pid, cmdline.readAll());
    }
    const auto renderer = [&](pid_t pid) {
        const QByteArray zygote("--type=zygote");
        return commandOf.value(pid).contains("--type=renderer")
            || (commandOf.value(pid).contains(zygote)
                && commandOf.value(parentOf.value(pid)).contains(zygote));
    };
    QList<pid_t> out;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        if (!renderer(it.key()))
            continue;
        for (pid_t p = it.value(); p > 1; p = parentOf.value(p)) {
            if (p == ::getpid()) {
                out << it.key();
                break;
            }
        }
    }
    return out;
}

// Ends every renderer of this test's as the machine's out-of-memory killer would; tells how many.
inline int KillRenderers()
{
    const QList<pid_t> pids = RendererProcesses();
    for (pid_t pid : pids)
        ::kill(pid, SIGKILL);
    return int(pids.size());
}
