// What a page's request for a new window gets, the hand-off to a new instance, and the flashing
// notice. The rule itself is PopupGuard's; the window passes it what it knows and obeys.

#include "browser/frmBrowser.h"

#include "services/UserDialogs.h"
#include "settings/PopupHandoff.h"
#include "webview/WebView.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

void frmBrowser::brwWebBrowser_NewWindow2(const WindowRequest &request, WindowAnswer *answer)
{
    const PopupMode mode = CurrentPopupMode();
    const NewWindowDecision decision
        = m_popupGuard.Decide(mode, request, HandoffWaiting(m_env.appFolder), m_clock.elapsed());
    answer->cancel = decision.cancel;
    answer->siteUnheard = decision.siteUnheard;
    if (decision.showNotice)
        CancelNotice(NoticeOffersWindow(mode, request) ? request : WindowRequest());
    if (decision.handOff.isEmpty())
        return;
    if (!GiveHandoff(m_env.appFolder, decision.handOff)) {
        CommonDialog1->MessageBox(
            this,
            QStringLiteral("The page could not be opened in a new window, because the file "
                           "%1 cannot be written.")
                .arg(QDir::toNativeSeparators(HandoffPath(m_env.appFolder))),
            QLatin1String(ProductTitle));
        return;
    }
    m_popupGuard.HandedOff(m_clock.elapsed());
    // Asked for by the person (the page's menu): the window comes up in front. A page's window
    // handed over starts minimized and asks for attention; the status line says where it went.
    if (request.gesture == WindowGesture::LinkMenu) {
        StartNewInstance(InstanceWindow::Front);
        return;
    }
    if (StartNewInstance(InstanceWindow::MinimizedAskingAttention))
        txtStatus->setText(QStringLiteral("Opened in a new window: ") + decision.handOff);
}

void frmBrowser::CancelNotice(const WindowRequest &offer)
{
    lblCanceled->setText(QLatin1String(PopupNotice));
    Timer2.start();
    NoticeFlashCount = 0;
    SetNoticeOffer(offer);
}

void frmBrowser::SetNoticeOffer(const WindowRequest &offer)
{
    NoticeOffer = offer;
    if (offer.address.isEmpty()) {
        lblCanceled->unsetCursor();
        lblCanceled->setToolTip(QString());
    } else {
        lblCanceled->setCursor(Qt::PointingHandCursor);
        lblCanceled->setToolTip(QStringLiteral("Open the refused window in a new window"));
    }
}

void frmBrowser::lblCanceled_Click()
{
    if (NoticeOffer.address.isEmpty())
        return;
    // The person asks for the window now, as through the link's menu; one click, one instance.
    WindowRequest request = NoticeOffer;
    request.gesture = WindowGesture::LinkMenu;
    request.link = request.address;
    request.site.clear();
    SetNoticeOffer(WindowRequest());
    WindowAnswer answer;
    brwWebBrowser_NewWindow2(request, &answer);
}

void frmBrowser::Timer2_Timer()
{
    if (lblCanceled->text() == QLatin1String(PopupNotice)) {
        lblCanceled->clear();
        cboAddress2->setEditText(QString());
    } else {
        lblCanceled->setText(QLatin1String(PopupNotice));
        cboAddress2->setEditText(QLatin1String(PopupNotice));
    }
    ++NoticeFlashCount;
    if (NoticeFlashCount == 7) {
        Timer2.stop();
        cboAddress2->setEditText(brwWebBrowser->LocationURL());
        SetNoticeOffer(WindowRequest()); // the notice is gone, and its offer with it
    }
}
