#pragma once

#include "webview/DesktopNotifications.h"

#include <QList>
#include <QTimer>

// Records what it is asked to show and close; the test plays the desktop's answers. Without a
// service it answers every notice with Unshown, later, as the desktop's answers come.
class FakeDesktopNotifications : public DesktopNotifications
{
public:
    struct Shown
    {
        quint64 key = 0;
        Notice notice;
        quint64 replaces = 0;
    };

    quint64 Show(const Notice &notice, quint64 replaces = 0) override
    {
        const quint64 key = ++m_lastKey;
        shown << Shown {key, notice, replaces};
        if (!service)
            QTimer::singleShot(0, this, [this, key] { emit Unshown(key); });
        return key;
    }
    void Close(quint64 key) override { closed << key; }

    // The person clicks a notice, or it leaves the desktop.
    void Click(quint64 key) { emit Clicked(key); }
    void Dismiss(quint64 key) { emit Closed(key); }

    bool service = true;
    QList<Shown> shown;
    QList<quint64> closed;

private:
    quint64 m_lastKey = 0;
};
