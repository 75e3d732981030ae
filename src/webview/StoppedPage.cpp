/*
 * Covers a page view whose page stopped working with a panel that shows its address and a reload
 * button. The panel is a sibling of the covered widget, or its child when that widget has no
 * parent. An event filter keeps it over the covered widget as that widget is moved or resized.
 * Show hands keyboard focus to the button only when the view had it, and Withdraw gives it back.
 */
#include "webview/StoppedPage.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char StoppedPage::Heading[] = "This page stopped working";
const char StoppedPage::ReloadCaption[] = "Reload";

StoppedPage::StoppedPage(QWidget *covered)
    : QWidget(covered->parentWidget() ? covered->parentWidget() : covered)
    , m_covered(covered)
{
    setObjectName(QStringLiteral("StoppedPage"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    lblStopped = new QLabel(QLatin1String(Heading), this);
    lblStopped->setObjectName(QStringLiteral("lblStopped"));
    QFont big = lblStopped->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblStopped->setFont(big);
    lblStopped->setAlignment(Qt::AlignCenter);

    // The address is the page's, so it is shown as text, never read as markup.
    lblAddress = new QLabel(this);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setTextFormat(Qt::PlainText);
    lblAddress->setAlignment(Qt::AlignCenter);
    lblAddress->setWordWrap(true);
    lblAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);

    cmdReload = new QPushButton(QLatin1String(ReloadCaption), this);
    cmdReload->setObjectName(QStringLiteral("cmdReload"));
    cmdReload->setAccessibleName(QLatin1String(ReloadCaption));
    // Enter presses the button while it has focus.
    cmdReload->setAutoDefault(true);
    connect(cmdReload, &QPushButton::clicked, this, &StoppedPage::ReloadClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(lblStopped);
    layout->addWidget(lblAddress);
    layout->addSpacing(12);
    layout->addWidget(cmdReload, 0, Qt::AlignHCenter);
    layout->addStretch(3);

    // Resizes and moves of the covered widget reach eventFilter from now on.
    covered->installEventFilter(this);
    hide();
}

void StoppedPage::Show(const QString &address)
{
    lblAddress->setText(address);
    Follow();
    // Anything the engine put over the page since goes under this.
    raise();
    QWidget *focus = QApplication::focusWidget();
    // Checked before show(), so the panel takes focus only from the view it covers, not from
    // elsewhere in the window.
    const bool hadFocus = m_covered && (focus == m_covered || m_covered->isAncestorOf(focus));
    show();
    if (hadFocus)
        cmdReload->setFocus();
}

void StoppedPage::Withdraw()
{
    if (isHidden())
        return;
    // Checked before hide(), which would move focus away from the button.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && m_covered)
        m_covered->setFocus();
}

QString StoppedPage::Address() const
{
    return lblAddress->text();
}

void StoppedPage::Follow()
{
    if (!m_covered)
        return;
    // For a child, the covered widget's own rect() at origin 0,0; for a sibling, its geometry()
    // within the shared parent.
    setGeometry(parentWidget() == m_covered ? m_covered->rect() : m_covered->geometry());
}

bool StoppedPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        Follow();
    // The filter only follows the covered widget and passes every event on to it.
    return QWidget::eventFilter(watched, event);
}
