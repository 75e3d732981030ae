#pragma once

// A page's own full screen. Seen only inside this folder.

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

// A page's own full screen (a video's, a presentation's): the page alone fills the screen, with
// "Press Esc to leave full screen" for a few seconds; Esc and F11 leave, and so may the page. The
// browser window under it keeps its arrangement, bars, state, size and place: the view goes
// into a window of its own and comes back. A window that shows only the page (a pop-up) fills
// the screen itself.
class PageFullScreen : public QWidget
{
public:
    static constexpr const char *LeaveHint = "Press Esc to leave full screen";

    // With window, that window (which holds only the page) fills the screen; without, the view
    // comes into this window, which does.
    explicit PageFullScreen(QWebEngineView *view, QWidget *window = nullptr)
        : m_window(window)
        , m_hint(new QLabel(QString::fromLatin1(LeaveHint), window ? window : this))
    {
        setObjectName(QStringLiteral("PageFullScreen"));
        setWindowTitle(view->window()->windowTitle());
        m_hint->setObjectName(QStringLiteral("FullScreenHint"));
        m_hint->setStyleSheet(QStringLiteral(
            "background: rgba(0, 0, 0, 190); color: white; padding: 12px; border-radius: 6px"));
        m_hint->adjustSize();
        QWidget *keys = window ? window : this;
        for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F11)}) {
            auto *leave = new QAction(keys);
            leave->setShortcut(key);
            QObject::connect(leave, &QAction::triggered, view,
                             [view] { view->triggerPageAction(QWebEnginePage::ExitFullScreen); });
            keys->addAction(leave);
            m_keys.append(leave);
        }
        if (window) {
            m_windowState = window->windowState();
            window->setWindowState(m_windowState | Qt::WindowFullScreen);
        } else {
            auto *layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            setGeometry(view->window()->screen()->geometry());
            showFullScreen();
            activateWindow();
        }
        view->setFocus();
        m_hint->move((m_hint->parentWidget()->width() - m_hint->width()) / 2, 24);
        m_hint->show();
        m_hint->raise();
        QTimer::singleShot(3000, m_hint, &QWidget::hide);
    }
    // A view taken in is given back by the caller before this goes.
    ~PageFullScreen() override
    {
        qDeleteAll(m_keys);
        if (m_window) {
            delete m_hint;
            m_window->setWindowState(m_windowState);
        }
    }

private:
    QPointer<QWidget> m_window;
    QLabel *m_hint;
    QList<QAction *> m_keys;
    Qt::WindowStates m_windowState;
};
