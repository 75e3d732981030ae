/*
 * Starts a detached copy of the given program, or of this process's own executable, turning the
 * window request into a launcher window style.
 */
#include "services/ProcessInstanceStarter.h"

#include <QCoreApplication>

bool ProcessInstanceStarter::StartInstance(InstanceWindow window)
{
    return m_launcher.Launch(
        m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program, {},
        window == InstanceWindow::Front ? ProcessLauncher::WindowStyle::Normal
                                        : ProcessLauncher::WindowStyle::MinimizedWithFocus);
}
