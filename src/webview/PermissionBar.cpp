/*
 * A bar with a wrapping plain-text label and two buttons, hidden until Ask gives it a question.
 * Either button, or Esc, emits Answered; the bar does not hide itself on answering.
 */
#include "webview/PermissionBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PermissionBar::PermissionBar(QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_allow(new QPushButton(QString::fromLatin1(AllowText), this))
    , m_block(new QPushButton(QString::fromLatin1(BlockText), this))
{
    setObjectName(QStringLiteral("PermissionBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText); // a site's name is never markup
    m_block->setDefault(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_allow);
    layout->addWidget(m_block);
    connect(m_allow, &QPushButton::clicked, this, [this] { emit Answered(true); });
    connect(m_block, &QPushButton::clicked, this, [this] { emit Answered(false); });
    // The bar starts hidden; only Ask with a non-empty question shows it.
    hide();
}

void PermissionBar::Ask(const QString &question)
{
    m_text->setText(question);
    // The accessible name follows the question, so assistive tools read the question and not just
    // "Allow" and "Block".
    setAccessibleName(question);
    setVisible(!question.isEmpty());
}

QString PermissionBar::Question() const
{
    // A hidden bar reports no question, even though the label still holds the last text.
    return isVisible() ? m_text->text() : QString();
}

bool PermissionBar::event(QEvent *event)
{
    // Esc in the bar is its answer, not the window's key for stopping the page.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the override lets Esc arrive as an ordinary key press, which keyPressEvent
        // turns into a Block.
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void PermissionBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // The bar stays shown; hiding it is left to the caller of Ask.
        emit Answered(false);
        return;
    }
    QFrame::keyPressEvent(event);
}
