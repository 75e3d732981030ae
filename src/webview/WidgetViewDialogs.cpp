/*
 * Shows the web view's questions as Qt widget dialogs. Alert, Confirm and Prompt run through
 * RunOverWindow, which disables the page's window and spins a local event loop until the dialog
 * finishes or the window goes, so closing the window cancels them. OfferStop and TakeStop add and
 * read the check box that stops more dialogs around that run. The log-in, certificate and
 * external-link questions and the file, print and page setup dialogs run modally with exec.
 * OpenExternally names the desktop's program for the scheme through HandlerName, which asks
 * xdg-mime and reads the desktop entry.
 */
#include "webview/WidgetViewDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

namespace {

// A page's dialog over its window, answered before the page goes on. It does not block the
// window's close: a page that shows dialog after dialog must not lock the person in. The window
// takes no other input meanwhile; the dialog goes once its window closes or the program ends.
int RunOverWindow(QDialog &dialog, QWidget *parent)
{
    // A QPointer, so a window destroyed while the loop runs reads as null below instead of
    // dangling.
    QPointer<QWidget> window = parent ? parent->window() : nullptr;
    // Remembered so that only a window that was enabled is enabled again; an already disabled
    // window, say under another dialog, stays disabled.
    const bool wasEnabled = window && window->isEnabled();
    if (window) {
        window->setEnabled(false);
        // Forces native windows so that windowHandle() is non-null and the transient parent can be
        // set.
        dialog.winId();
        if (dialog.windowHandle() && window->windowHandle())
            dialog.windowHandle()->setTransientParent(window->windowHandle());
        // Sized first so that rect() has its final size when the dialog is centred on the window's
        // frame.
        dialog.adjustSize();
        dialog.move(window->frameGeometry().center() - dialog.rect().center());
    }
    // A loop of its own rather than exec(), so the dialog can stay non-modal; finished ends it.
    QEventLoop loop;
    // Stays Rejected when the loop ends because the window was destroyed rather than through
    // finished.
    int result = QDialog::Rejected;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    // Closing the window answers the dialog: Cancel.
    struct CloseWatch : QObject
    {
        QDialog *dialog;
        // Returns false so the window still handles its own hide and close.
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Rejecting emits finished, which ends the loop: closing the window answers Cancel.
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
                dialog->reject();
            return false;
        }
    } watch;
    watch.dialog = &dialog;
    if (window) {
        window->installEventFilter(&watch);
        // A window destroyed outright ends the loop with the result still Rejected.
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    // Non-modal so the window's close stays usable; the disabled window still takes no other
    // input.
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec();
    if (window) {
        // Removed before watch goes out of scope; skipped when the window was destroyed and the
        // pointer is null.
        window->removeEventFilter(&watch);
        if (wasEnabled)
            window->setEnabled(true);
    }
    return result;
}

// The offer to stop the page's dialogs, when it is to be made.
void OfferStop(QMessageBox &box, bool *stopMore)
{
    // The message box takes ownership of the check box.
    if (stopMore)
        box.setCheckBox(new QCheckBox(QLatin1String(ViewDialogs::StopMoreText)));
}

void TakeStop(const QMessageBox &box, bool *stopMore)
{
    // Without a check box the answer is false.
    if (stopMore)
        *stopMore = box.checkBox() && box.checkBox()->isChecked();
}

} // namespace

void WidgetViewDialogs::Alert(QWidget *parent, const QString &title, const QString &text,
                              bool *stopMore)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
    OfferStop(box, stopMore);
    // The result is not needed: an alert has only Ok, and closing the window also ends it.
    RunOverWindow(box, parent);
    TakeStop(box, stopMore);
}

bool WidgetViewDialogs::Confirm(QWidget *parent, const QString &title, const QString &text,
                                bool *stopMore)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    OfferStop(box, stopMore);
    RunOverWindow(box, parent);
    TakeStop(box, stopMore);
    // Compares the clicked button instead of the result: a box rejected by the window's close has
    // no clicked button, so it counts as Cancel.
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

bool WidgetViewDialogs::Prompt(QWidget *parent, const QString &title, const QString &text,
                               QString *value, bool *stopMore)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto *form = new QFormLayout(&dialog);
    auto *message = new QLabel(text);
    message->setWordWrap(true);
    form->addRow(message);
    // Starts from *value, so value must not be null; it is written only on Ok.
    auto *txtValue = new QLineEdit(*value);
    form->addRow(txtValue);
    QCheckBox *stop = nullptr;
    if (stopMore) {
        stop = new QCheckBox(QLatin1String(ViewDialogs::StopMoreText));
        form->addRow(stop);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    const bool ok = RunOverWindow(dialog, parent) == QDialog::Accepted;
    if (stopMore)
        *stopMore = stop->isChecked();
    if (ok)
        *value = txtValue->text();
    return ok;
}

bool WidgetViewDialogs::Authenticate(QWidget *parent, const QString &site, const QString &realm,
                                     QString *user, QString *password)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Log in"));
    auto *form = new QFormLayout(&dialog);
    // With an empty realm the message names only the site: for site "a", "a asks for a user name
    // and password."
    auto *message = new QLabel(realm.isEmpty()
                                   ? QObject::tr("%1 asks for a user name and password.").arg(site)
                                   : QObject::tr("%1 asks for a user name and password "
                                                 "for \"%2\".")
                                         .arg(site, realm));
    message->setWordWrap(true);
    form->addRow(message);
    auto *txtUser = new QLineEdit(*user);
    auto *txtPassword = new QLineEdit(*password);
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QObject::tr("User name:"), txtUser);
    form->addRow(QObject::tr("Password:"), txtPassword);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Runs modally over parent, not through RunOverWindow; on cancel user and password are left as
    // they came.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *user = txtUser->text();
    *password = txtPassword->text();
    return true;
}

bool WidgetViewDialogs::AcceptCertificate(QWidget *parent, const QString &address,
                                          const QString &problem)
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Certificate problem"),
                    QObject::tr("The certificate of %1 cannot be trusted:\n%2\n\n"
                                "Go on to the page anyway?")
                        .arg(address, problem),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No); // refusing is the safe answer
    // Anything but Yes, closing the box included, refuses.
    return box.exec() == QMessageBox::Yes;
}

namespace {

// The name of the desktop's program for a link's scheme, as its desktop entry gives it; empty
// when the desktop names none or cannot say.
QString HandlerName(const QString &scheme)
{
    QProcess query;
    // Asks for the default handler of x-scheme-handler/<scheme>; xdg-mime prints a desktop file
    // id.
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/") + scheme});
    // Waits 2 s; on a timeout the process is killed and given 1 s more to end. A program that
    // cannot start also lands here, and the name is empty.
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    const QString id = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Only a bare id is looked up; output holding a path separator gives no name.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    QFile file(entry);
    if (entry.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    // Only the Name= line inside the [Desktop Entry] group counts, since other groups have their
    // own. Localised lines start "Name[", so they are skipped.
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(QLatin1String("Name=")))
            return line.mid(5).trimmed();
    }
    return QString();
}

} // namespace

bool WidgetViewDialogs::OpenExternally(QWidget *parent, const QString &address)
{
    const QString scheme = QUrl(address).scheme();
    const QString program = HandlerName(scheme);
    QMessageBox box(
        QMessageBox::Question, QObject::tr("Open with another program"),
        program.isEmpty()
            ? QObject::tr("Open this link with the program for \"%1:\" links?\n%2")
                  .arg(scheme, address.left(300))
            : QObject::tr("Open this link with %1?\n%2").arg(program, address.left(300)),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No); // another program is not the page's to start
    return box.exec() == QMessageBox::Yes;
}

QString WidgetViewDialogs::SaveFileName(QWidget *parent, const QString &suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save As"), suggestedPath);
}

QString WidgetViewDialogs::SavePageName(QWidget *parent, const QString &suggestedPath,
                                        const QStringList &filters, QString *chosenFilter)
{
    // QFileDialog wants the filters joined by ";;"; chosenFilter is read as the starting type and
    // written with the chosen one.
    return QFileDialog::getSaveFileName(parent, QObject::tr("Save As"), suggestedPath,
                                        filters.join(QStringLiteral(";;")), chosenFilter);
}

bool WidgetViewDialogs::PrintDialog(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    // On Accepted the dialog has written its choices into printer.
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetViewDialogs::PageSetupDialog(QWidget *parent, QPrinter *printer)
{
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
