#pragma once

// The engine's pages as a view of this program uses them. Seen only inside this folder.

#include "webview/CaptionThrottle.h"
#include "webview/LocalFiles.h"
#include "webview/PermissionBar.h"
#include "webview/Permissions.h"
#include "webview/QtPageFullScreen.h"
#include "webview/StoppedPage.h"
#include "webview/ViewDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreversion.h>

#include <memory>

// A site as the person is asked about it: scheme, host and port.
inline QString SiteName(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                        | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

// What the pages of one view (its own and those of the windows it opened) ask of that view.
class ViewHost
{
public:
    virtual ~ViewHost() = default;
    virtual ViewDialogs *Dialogs() const = 0;
    // Raises NewWindow2 for a page's request and opens the window unless it is refused.
    virtual void OpenWindow(QWebEnginePage *opener, QWebEngineNewWindowRequest &request) = 0;
    // Whether a link for another program may be asked about now: once for each press of the
    // person's, never without one.
    virtual bool MayAskExternal() = 0;
    // The person chose "Open link in new window" for link in a page's menu.
    virtual void OpenLinkWindow(const QUrl &link) = 0;
    // A script dialog of page opens or closes: the page waits for the person meanwhile.
    virtual void DialogOpen(const QWebEnginePage *page, bool open) = 0;
    // page's question whether to leave it opens, and closes with the person's answer.
    virtual void LeaveAsked(const QWebEnginePage *page) = 0;
    virtual void LeaveAnswered(const QWebEnginePage *page, bool leave) = 0;
    // The answers the person gave sites this run (camera, location, ...), and forgetting those
    // of page's site.
    virtual PermissionMemory *Permissions() = 0;
    virtual void ForgetPermissions(QWebEnginePage *page) = 0;
};

// A window's questions of pages that want to use something, and the bar that shows them.
class AskingBar
{
public:
    AskingBar(PermissionMemory *memory, PermissionBar *bar)
        : questions(memory)
        , m_bar(bar)
    {
        questions.changed = [this] {
            const auto q = questions.Showing();
            m_bar->Ask(q ? PermissionQuestion(q->site, q->kind) : QString());
            m_bar->raise();
        };
        QObject::connect(bar, &PermissionBar::Answered, bar,
                         [this](bool allow) { questions.Answer(allow); });
    }
    PermissionBar *Bar() const { return m_bar; }

    PermissionQuestions questions;

private:
    PermissionBar *m_bar;
};

// The page with what a desktop browser's view does by itself: new windows decided before the
// new page asks anything of its server, and script dialogs through the view's dialogs.
class ViewPage : public QWebEnginePage
{
public:
    ViewPage(QWebEngineProfile *profile, ViewHost *host, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_host(host)
    {
        connect(this, &QWebEnginePage::loadStarted, this, [this] {
            m_dialogs = 0;
            m_dialogsStopped = false;
        });
        // Asked with the engine's word on whether a person's click or key asked for it; a
        // window not opened in here is dropped by the engine before it loads anything.
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest &request) {
                    if (m_host)
                        m_host->OpenWindow(this, request);
                });
    }

protected:
    // From the page's second dialog on, the person may stop it showing more: an alert loop
    // then ends at once. A new page starts afresh.
    void javaScriptAlert(const QUrl &origin, const QString &msg) override
    {
        if (!m_host || m_dialogsStopped)
            return;
        bool stop = false;
        m_host->DialogOpen(this, true);
        m_host->Dialogs()->Alert(Parent(), Title(origin), msg, OfferStop(&stop));
        if (m_host)
            m_host->DialogOpen(this, false);
        m_dialogsStopped = stop;
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &msg) override
    {
        if (IsLeaveQuestion(msg))
            return AskLeave(origin, msg);
        if (!m_host || m_dialogsStopped)
            return false;
        bool stop = false;
        m_host->DialogOpen(this, true);
        const bool yes = m_host->Dialogs()->Confirm(Parent(), Title(origin), msg, OfferStop(&stop));
        if (m_host)
            m_host->DialogOpen(this, false);
        m_dialogsStopped = stop;
        return yes && !stop;
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &msg, const QString &defaultValue,
                          QString *result) override
    {
        if (!m_host || m_dialogsStopped)
            return false;
        QString value = defaultValue;
        bool stop = false;
        m_host->DialogOpen(this, true);
        const bool ok
            = m_host->Dialogs()->Prompt(Parent(), Title(origin), msg, &value, OfferStop(&stop));
        if (m_host)
            m_host->DialogOpen(this, false);
        m_dialogsStopped = stop;
        if (!ok || stop)
            return false;
        *result = value;
        return true;
    }

    // A link the engine does not show itself goes to another program only when the person
    // says so, once per click: a page's script that rides on the click asks no more than once.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!IsExternal(url))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        return m_host && m_host->MayAskExternal()
            && m_host->Dialogs()->OpenExternally(Parent(), url.toString());
    }

public:
    // The view is going: the page asks nobody any more.
    void Detach() { m_host = nullptr; }

    // Schemes the engine shows itself; any other is another program's.
    static bool IsExternal(const QUrl &url)
    {
        static const QStringList own
            = {QStringLiteral("http"),         QStringLiteral("https"),
               QStringLiteral("file"),         QStringLiteral("about"),
               QStringLiteral("data"),         QStringLiteral("blob"),
               QStringLiteral("qrc"),          QStringLiteral("view-source"),
               QStringLiteral("ws"),           QStringLiteral("wss"),
               QStringLiteral("javascript"),   QStringLiteral("filesystem"),
               QStringLiteral("chrome"),       QStringLiteral("devtools"),
               QLatin1String(kLocalPageScheme)};
        return !url.scheme().isEmpty() && !own.contains(url.scheme().toLower());
    }

private:
    // The engine's own question before a page that asks for it is left ("Leave page?"): the
    // only confirmation that comes with this text.
    static bool IsLeaveQuestion(const QString &msg)
    {
        return msg
            == QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes "
                                           "that you made may not be saved.");
    }
    // Asked once per leaving and not counted among the page's dialogs; a page stopped from
    // showing dialogs lets the person go without asking.
    bool AskLeave(const QUrl &origin, const QString &msg)
    {
        bool leave = true;
        if (m_host && !m_dialogsStopped) {
            m_host->LeaveAsked(this);
            leave = m_host->Dialogs()->Confirm(Parent(), Title(origin), msg);
        }
        if (m_host)
            m_host->LeaveAnswered(this, leave);
        return leave;
    }
    QWidget *Parent() const { return QWebEngineView::forPage(this); }
    static QString Title(const QUrl &origin)
    {
        // A local page's host is no name a person knows: it speaks as a file does.
        const QString host = LocalFileUrl(origin).host();
        return host.isEmpty() ? QStringLiteral("QuorBrowser") : host;
    }

    bool *OfferStop(bool *stop) { return ++m_dialogs >= 2 ? stop : nullptr; }

    ViewHost *m_host;
    int m_dialogs = 0; // shown since the page was entered
    bool m_dialogsStopped = false;
};

// A view of a page with the page's menu of a browser without tabs: "Open link in new window"
// is the person's own request, not the page's.
class ViewWidget : public QWebEngineView
{
public:
    static constexpr const char *ForgetPermissionsText = "Forget permissions";

    explicit ViewWidget(QWidget *parent = nullptr)
        : QWebEngineView(parent)
        , m_stopped(new StoppedPage(this))
    { }
    void SetHost(ViewHost *host) { m_host = host; }

    // Once the page is set: when its renderer ends before its time, the stopped page covers the
    // empty page until the page loads again. Nothing here reloads on its own, so a page that
    // keeps ending its renderer costs one renderer per request of the person's.
    void WatchRenderer()
    {
        connect(page(), &QWebEnginePage::renderProcessTerminated, m_stopped,
                [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                    if (status == QWebEnginePage::NormalTerminationStatus)
                        return;
                    // Before the first page is entered the address is the one asked for.
                    const QUrl address = url().isEmpty() ? page()->requestedUrl() : url();
                    m_stopped->Show(ShownAddress(address.toString()));
                });
        connect(page(), &QWebEnginePage::loadStarted, m_stopped, &StoppedPage::Withdraw);
    }
    StoppedPage *Stopped() const { return m_stopped; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose, true);
        for (auto tab :
             {QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab})
            menu->removeAction(pageAction(tab));
        QAction *engineWindow = pageAction(QWebEnginePage::OpenLinkInNewWindow);
        const QUrl link = lastContextMenuRequest() ? lastContextMenuRequest()->linkUrl() : QUrl();
        if (menu->actions().contains(engineWindow) && m_host && link.isValid()) {
            auto *own = new QAction(engineWindow->text(), menu);
            menu->insertAction(engineWindow, own);
            menu->removeAction(engineWindow);
            ViewHost *host = m_host;
            connect(own, &QAction::triggered, this, [host, link] { host->OpenLinkWindow(link); });
        }
        // A local page's link is copied as the file: address the person knows, not the address
        // it is shown under in here.
        QAction *engineCopy = pageAction(QWebEnginePage::CopyLinkToClipboard);
        const QUrl file = LocalFileUrl(link);
        if (menu->actions().contains(engineCopy) && file.isLocalFile()) {
            auto *own = new QAction(engineCopy->text(), menu);
            menu->insertAction(engineCopy, own);
            menu->removeAction(engineCopy);
            connect(own, &QAction::triggered, this, [file] {
                auto *copied = new QMimeData;
                copied->setUrls({file});
                copied->setText(file.toString());
                QGuiApplication::clipboard()->setMimeData(copied);
            });
        }
        // The person changes their mind on what this site may use: it asks again.
        if (m_host && m_host->Permissions()->Knows(SiteName(page()->url()))) {
            menu->addSeparator();
            ViewHost *host = m_host;
            QWebEnginePage *p = page();
            connect(menu->addAction(QString::fromLatin1(ForgetPermissionsText)),
                    &QAction::triggered, this, [host, p] { host->ForgetPermissions(p); });
        }
        menu->popup(event->globalPos());
    }

public:
    void Detach() { m_host = nullptr; }

private:
    ViewHost *m_host = nullptr;
    StoppedPage *m_stopped;
};

// Whether the engine can draw a window whose page its opener wrote itself (window.open('') or
// about:blank, then document.write or innerHTML) without ending the whole program. Qt WebEngine
// 6.4.2 cannot: drawing the first text in such a window, at any size and whether the window is
// shown before or after the page is handed over, ends the program in the engine's library.
// 6.8 draws it.
inline bool EngineDrawsWrittenWindows()
{
    return QTWEBENGINECORE_VERSION >= QT_VERSION_CHECK(6, 8, 0);
}

// A page opened for a new-window request: a plain top-level window of its own holding the page's
// view, closed by the page's window.close() and deleted on close. Its view stays hidden (the page
// runs on, undrawn) while the page has no address of its own, so that a page its opener writes
// into is never drawn where the engine cannot draw it; a notice of ours stands in its place.
class PopupWindow : public QWidget
{
public:
    static constexpr const char *WrittenNotice
        = "The page that opened this window wrote what it holds. This web engine cannot show "
          "such a window without closing the browser, so it stays empty.";

    PopupWindow(QWebEngineProfile *profile, ViewHost *host)
        : m_view(new ViewWidget(this))
        , m_held(new QLabel(QLatin1String(WrittenNotice), this))
        , m_asking(host->Permissions(), new PermissionBar(this))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        m_view->SetHost(host);
        m_view->setPage(new ViewPage(profile, host, m_view));
        m_view->WatchRenderer();
        connect(m_view->Stopped(), &StoppedPage::ReloadClicked, m_view, &QWebEngineView::reload);
        m_held->setObjectName(QStringLiteral("lblWritten"));
        m_held->setWordWrap(true);
        m_held->setAlignment(Qt::AlignCenter);
        m_held->setMargin(24);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_asking.Bar());
        layout->addWidget(m_view, 1);
        layout->addWidget(m_held, 1);
        // Blank until the page has come or is known to have no address of its own.
        m_view->hide();
        m_held->hide();
        resize(800, 600);
        QWebEnginePage *p = page();
        connect(p, &QWebEnginePage::titleChanged, this,
                [this](const QString &title) { m_caption.Set(ShownAddress(title)); });
        connect(p, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
        // The window holds nothing but the page: it fills the screen itself.
        connect(p, &QWebEnginePage::fullScreenRequested, this,
                [this](QWebEngineFullScreenRequest request) {
                    request.accept();
                    if (!request.toggleOn())
                        m_fullScreen.reset();
                    else if (!m_fullScreen)
                        m_fullScreen = std::make_unique<PageFullScreen>(m_view, this);
                });
        // A page names where its window goes (the frame's corner) and how much page it shows
        // (the inside): the size is the page's, the frame comes on top.
        connect(p, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &g) {
            move(g.topLeft());
            resize(g.size());
        });
        // A page of an address of its own is drawn once it has come; a page with none (or one
        // going back to none) is not.
        connect(p, &QWebEnginePage::loadFinished, this, [this] { ShowPage(HasOwnAddress()); });
        connect(p, &QWebEnginePage::urlChanged, this, [this] {
            if (!HasOwnAddress())
                ShowPage(false);
        });
    }

    QWebEnginePage *page() const { return m_view->page(); }
    void load(const QUrl &url) { m_view->load(url); }
    // The window was asked for with this address: with none of its own, its opener is to write
    // the page, and the notice says so at once.
    void Expect(const QUrl &requested)
    {
        if (!IsOwnAddress(requested))
            ShowPage(false);
    }

    PermissionQuestions *Questions() { return &m_asking.questions; }

private:
    static bool IsOwnAddress(const QUrl &url)
    {
        return !url.isEmpty() && url.scheme() != QLatin1String("about");
    }
    bool HasOwnAddress() const { return IsOwnAddress(m_view->url()); }
    void ShowPage(bool show)
    {
        show = show || EngineDrawsWrittenWindows();
        m_view->setVisible(show);
        m_held->setVisible(!show);
    }

    ViewWidget *m_view;
    QLabel *m_held;
    CaptionThrottle m_caption {[this](const QString &c) { setWindowTitle(c); }};
    AskingBar m_asking;
    std::unique_ptr<PageFullScreen> m_fullScreen;
};
