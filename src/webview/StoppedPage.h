#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// What a view shows in place of its page when the page's renderer has ended before its time
// (it crashed, was killed, ran out of memory): a calm word of our own with the page's address
// and a key to load it again, laid over the empty page. It needs no renderer and leaves no
// entry in the history; a page that keeps ending its renderer is never reloaded on its own.
class StoppedPage : public QWidget
{
    Q_OBJECT
public:
    // The words a person sees, here and on the status line.
    static const char Heading[];
    static const char ReloadCaption[];

    // Lies over covered and follows its place and size; hidden until Show. It is covered's
    // sibling, not its child: the engine's view tells assistive technology of its page alone.
    explicit StoppedPage(QWidget *covered);

    // Covers the page, naming it by address as the person knows it.
    void Show(const QString &address);
    // The page is coming back: the view shows it again.
    void Withdraw();
    bool Showing() const { return !isHidden(); }
    QString Address() const;

    QLabel *lblStopped = nullptr;
    QLabel *lblAddress = nullptr;
    QPushButton *cmdReload = nullptr;

signals:
    // The person asked for the page again.
    void ReloadClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Follow();

    QPointer<QWidget> m_covered;
};
