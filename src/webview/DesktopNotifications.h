#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// The desktop's notifications: the bubbles the desktop shows beside every program's windows.
// The program hands in the desktop's own (a service on the session bus); tests hand in a fake.
// Nothing here waits on the desktop: Show and Close return at once, and what the desktop says
// comes later as a signal.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    struct Notice
    {
        QString summary; // the headline, plain text
        QString body; // plain text; lines end with '\n'
        QImage image; // none when null
    };

    using QObject::QObject;

    // Shows notice, in the place of the one shown under replaces (0: none) if that is still
    // shown. Returns the key the signals name it by: never 0, never used again.
    virtual quint64 Show(const Notice &notice, quint64 replaces = 0) = 0;
    // Takes a notice off the desktop; a key not shown (any more) is left alone.
    virtual void Close(quint64 key) = 0;

signals:
    // The person clicked the notice.
    void Clicked(quint64 key);
    // The notice left the desktop by the desktop's or the person's doing (dismissed, expired).
    void Closed(quint64 key);
    // The notice was not shown: there is no service to show it, or it did not answer in time.
    void Unshown(quint64 key);
};
