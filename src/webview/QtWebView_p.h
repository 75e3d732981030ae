#pragma once

// The inside of QtWebView, shared by the files that make it up.

#include "Version.h"
#include "webview/NotificationPresenter.h"
#include "webview/QtWebPages.h"
#include "webview/QtWebView.h"

#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QSet>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <functional>
#include <memory>
#include <optional>

class QWebEngineDownloadRequest;
class QWebEngineNotification;

struct QtWebView::Private : public ViewHost
{
    QtWebView *q = nullptr;
    ViewDialogs *dialogs = nullptr;
    QWebEngineProfile *profile = nullptr;
    ViewWidget *view = nullptr;
    ViewPage *page = nullptr;
    QString searchPage = QStringLiteral(QUORBROWSER_SEARCH_PAGE);
    std::unique_ptr<QPrinter> printer;
    bool printing = false;
    bool printingPdf = false; // through the engine's own PDF path, which keeps the text
    QList<QPointer<PopupWindow>> popups;

    // The load the view has told of with DownloadBegin and not yet with DownloadComplete.
    bool loading = false;
    bool urlChangedInLoad = false;
    // A load asked for and not yet begun: the engine reports its start a few milliseconds
    // later, and the view is busy from the moment it is asked. A request that never starts a
    // load (a same-page jump, a script address) is given up after a while.
    bool requested = false;
    QTimer requestedWatch;
    QString hoveredLink;
    // The link the status line shows: the hovered one, until the view or the window says
    // something else there.
    QString linkShowing;
    int toldBack = -1; // last CommandStateChange told, -1 before the first
    int toldForward = -1;

    ViewDialogs *Dialogs() const override { return dialogs; }
    void OpenWindow(QWebEnginePage *opener, QWebEngineNewWindowRequest &request) override;
    void OpenLinkWindow(const QUrl &link) override;
    void DialogOpen(const QWebEnginePage *p, bool open) override;
    void LeaveAsked(const QWebEnginePage *p) override;
    void LeaveAnswered(const QWebEnginePage *p, bool leave) override;
    PermissionMemory *Permissions() override { return &permissions; }
    void ForgetPermissions(QWebEnginePage *p) override;
    // What this view's pages and windows may use, as the person answered this run; the
    // questions of the view's own page.
    PermissionMemory permissions;
    std::unique_ptr<AskingBar> asking;
    // Meets a page's request: refused at once, answered as before, or asked.
    void AskPermission(PermissionQuestions *questions, QWebEnginePage *p, const QUrl &origin,
                       std::optional<PermissionKind> kind, const std::function<void(bool)> &reply);
    // A close asked of the page and not yet answered; the page's script dialogs open now. A page
    // that neither asks nor answers for a while (hung, gone) lets the window close.
    bool closeAsked = false;
    int dialogsOpen = 0;
    QTimer closeWatch;
    void CloseAnswered();
    bool MayAskExternal() override
    {
        if (presses == askedAtPress)
            return false;
        askedAtPress = presses;
        return true;
    }
    quint64 presses = 0; // the person's presses on the view so far
    quint64 askedAtPress = 0;
    // Raises NewWindow2 for a request with what came with it, from the page of site (none for
    // the person's link menu), and returns the answer, already obeyed for the site.
    WindowAnswer AskNewWindow(WindowGesture gesture, const QUrl &address, const QString &site);
    PopupWindow *NewPopup();
    // The text searched for last, and whether every match is to stay marked.
    QString findText;
    bool findHighlightAll = true;
    bool endingFind = false;
    int zoomWheel = 0; // wheel turn not yet a whole step
    // The person's last press on the view, what a request that comes with an act of theirs
    // came with.
    std::unique_ptr<QObject> inputWatch;
    WindowGesture lastGesture = WindowGesture::None;
    // Sites the window said are heard no more, until the person goes somewhere of their own;
    // the person's own navigations so far, which every request tells.
    QSet<QString> unheardSites;
    quint64 personNavigations = 0;
    static QString SiteOf(const QUrl &url);
    void PersonNavigates();

    // While the page fills the screen: the window the view is in meanwhile.
    std::unique_ptr<PageFullScreen> fullScreen;
    void LeaveFullScreen();
    // The pages' notifications, and whether one of its pages shows the site of origin.
    std::unique_ptr<NotificationPresenter> notifications;
    void Present(std::unique_ptr<QWebEngineNotification> notification);
    bool ShowsSite(const QUrl &origin) const;
    // A word of the view's own in the status line, where no link shows then.
    void Say(const QString &text);

    void ConnectEngine();
    void ConnectAsking(QWebEnginePage *p, QObject *context, PermissionQuestions *questions);
    void OnLoading(const QWebEngineLoadingInfo &info);
    void OnUrlChanged();
    void OnLinkHovered(const QString &url);
    void OnRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status);
    void TellCommandState(bool always);
    void OnDownloadRequested(QWebEngineDownloadRequest *download);
    bool IsOurPage(const QWebEnginePage *p) const;
    void Load(const QUrl &url)
    {
        Requested();
        view->load(url);
    }
    void Requested()
    {
        requested = true;
        requestedWatch.start();
    }
    bool HasPage() const { return !view->url().isEmpty(); }
    QPrinter *Printer();
    bool Save();
    bool Print();
    bool Edit(QWebEnginePage::WebAction action);
};

// The views of the process, in the order they were made, that pages' notifications go to.
void SignInForNotifications(QtWebView *view);
void SignOutOfNotifications(QtWebView *view);
