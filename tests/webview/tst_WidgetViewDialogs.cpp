/*
 * Drives the real modal dialogs of WidgetViewDialogs from inside the running test. Before each
 * blocking call, OnNextModal arms a 10 ms timer. The timer waits for the dialog to appear, records
 * a message box's title and text, then carries out one scripted action. Once the dialog closes,
 * the call returns and its result and filled fields are compared with the test row. Rows cover
 * each kind of question, the checkbox that stops further dialogs, a parent window closing
 * mid-dialog, and the save dialog's file types.
 */
#include "webview/WidgetViewDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// The real dialogs behind the view's questions: what each returns for what the person does.
class tst_WidgetViewDialogs : public QObject
{
    Q_OBJECT

private slots:
    void Answers_data();
    void Answers();
    void StopOffer_data();
    void StopOffer();
    void ClosingTheWindowAnswers();
    void SavePageName_data();
    void SavePageName();
};

// Names the WidgetViewDialogs method that each Answers row calls.
enum class Ask {
    Alert,
    Confirm,
    Prompt,
    Authenticate,
    AcceptCertificate,
    OpenExternally,
    SaveFileName,
    Print,
    PageSetup
};
// What the scripted person does. TickStopAndEnter ticks every checkbox whose text equals
// ViewDialogs::StopMoreText, then presses Return.
enum class Do { Enter, Escape, FillAndEnter, ClickYes, TickStopAndEnter };
// Registering the enums lets them be used as test data columns.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Do)

// Runs what the person does on the next modal dialog, once it is up.
static void OnNextModal(Do action, const QString &fill, QString *shownText)
{
    // The timer has no parent and frees itself with deleteLater once it has acted on a dialog.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, fill, shownText] {
        // A page's dialogs leave the window's close free: they are active, not modal.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            modal = qobject_cast<QDialog *>(QApplication::activeWindow());
        if (!modal)
            return;
        // Stopping before acting keeps later ticks from acting again on this dialog or on one
        // opened afterwards.
        poll->deleteLater();
        poll->stop();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            *shownText = box->windowTitle() + QLatin1Char('|') + box->text();
        switch (action) {
        case Do::Enter:
            QTest::keyClick(modal, Qt::Key_Return);
            break;
        case Do::Escape:
            QTest::keyClick(modal, Qt::Key_Escape);
            break;
        case Do::FillAndEnter:
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                // A file dialog gets the whole fill string in its name field, slashes included,
                // since the string is a path.
                files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fill);
            } else {
                // Other dialogs split fill on "/" across their line edits in child order. For
                // example, "quor/secret" puts "quor" in the first field and "secret" in the
                // second. Extra values or extra fields are left alone.
                const QStringList values = fill.split(QLatin1Char('/'));
                const QList<QLineEdit *> fields = modal->findChildren<QLineEdit *>();
                for (int i = 0; i < fields.size() && i < values.size(); ++i)
                    fields.at(i)->setText(values.at(i));
            }
            QTest::keyClick(modal, Qt::Key_Return);
            break;
        case Do::ClickYes:
            // Clicks Yes directly. The matching Enter rows show that Return alone refuses.
            qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
            break;
        case Do::TickStopAndEnter:
            for (QCheckBox *stop : modal->findChildren<QCheckBox *>())
                if (stop->text() == QLatin1String(ViewDialogs::StopMoreText))
                    stop->setChecked(true);
            QTest::keyClick(modal, Qt::Key_Return);
            break;
        }
    });
    poll->start();
}

void tst_WidgetViewDialogs::Answers_data()
{
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<Do>("action");
    QTest::addColumn<QString>("fill"); // field values, "/" between fields
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("value"); // what came back in the fields; "$DIR" the temp folder

    QTest::newRow("alert") << Ask::Alert << Do::Enter << "" << true << "";
    QTest::newRow("confirm, OK") << Ask::Confirm << Do::Enter << "" << true << "";
    QTest::newRow("confirm, cancelled") << Ask::Confirm << Do::Escape << "" << false << "";
    QTest::newRow("prompt, answered")
        << Ask::Prompt << Do::FillAndEnter << "typed" << true << "typed";
    // A cancelled prompt leaves back at "default", the value it was given.
    QTest::newRow("prompt, cancelled") << Ask::Prompt << Do::Escape << "" << false << "default";
    QTest::newRow("log-in given") << Ask::Authenticate << Do::FillAndEnter << "quor/secret" << true
                                  << "quor/secret";
    // A cancelled log-in leaves user and password empty, so joining them gives "/".
    QTest::newRow("log-in cancelled") << Ask::Authenticate << Do::Escape << "" << false << "/";
    // A certificate problem is refused unless the person says yes.
    QTest::newRow("certificate, Enter refuses")
        << Ask::AcceptCertificate << Do::Enter << "" << false << "";
    QTest::newRow("certificate, yes") << Ask::AcceptCertificate << Do::ClickYes << "" << true << "";
    // Another program is started only when the person says yes.
    QTest::newRow("another program, Enter refuses")
        << Ask::OpenExternally << Do::Enter << "" << false << "";
    QTest::newRow("another program, yes")
        << Ask::OpenExternally << Do::ClickYes << "" << true << "";
    QTest::newRow("save as, named") << Ask::SaveFileName << Do::FillAndEnter << "$DIR/named.mhtml"
                                    << true << "$DIR/named.mhtml";
    QTest::newRow("save as, cancelled") << Ask::SaveFileName << Do::Escape << "" << false << "";
    QTest::newRow("print, OK") << Ask::Print << Do::Enter << "" << true << "";
    QTest::newRow("print, cancelled") << Ask::Print << Do::Escape << "" << false << "";
    QTest::newRow("page setup, OK") << Ask::PageSetup << Do::Enter << "" << true << "";
    QTest::newRow("page setup, cancelled") << Ask::PageSetup << Do::Escape << "" << false << "";
}

void tst_WidgetViewDialogs::Answers()
{
    QFETCH(Ask, ask);
    QFETCH(Do, action);
    QFETCH(QString, fill);
    QFETCH(bool, result);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The same temporary folder stands in for "$DIR" in both what is typed and what is expected.
    fill.replace(QLatin1String("$DIR"), dir.path());
    value.replace(QLatin1String("$DIR"), dir.path());

    WidgetViewDialogs dialogs;
    QString shown;
    OnNextModal(action, fill, &shown);
    // got starts true so that Alert, whose result is not taken here, matches its row's true.
    bool got = true;
    QString back;
    // Gives the print and page-setup dialogs a PDF printer that writes into the temporary folder.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    switch (ask) {
    case Ask::Alert:
        dialogs.Alert(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("Hello"));
        QCOMPARE(shown, QStringLiteral("127.0.0.1|Hello"));
        break;
    case Ask::Confirm:
        got = dialogs.Confirm(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("Sure?"));
        QCOMPARE(shown, QStringLiteral("127.0.0.1|Sure?"));
        break;
    case Ask::Prompt:
        back = QStringLiteral("default");
        got = dialogs.Prompt(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("Name?"), &back);
        break;
    case Ask::Authenticate: {
        QString user, password;
        got = dialogs.Authenticate(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("Realm"),
                                   &user, &password);
        back = user + QLatin1Char('/') + password;
        break;
    }
    case Ask::AcceptCertificate:
        got = dialogs.AcceptCertificate(nullptr, QStringLiteral("https://127.0.0.1/"),
                                        QStringLiteral("self-signed"));
        QVERIFY2(shown.contains(QLatin1String("https://127.0.0.1/"))
                     && shown.contains(QLatin1String("self-signed")),
                 qPrintable(shown));
        break;
    case Ask::OpenExternally:
        got = dialogs.OpenExternally(nullptr, QStringLiteral("x-quor-test:hello"));
        QVERIFY2(shown.contains(QLatin1String("x-quor-test:hello")), qPrintable(shown));
        break;
    case Ask::SaveFileName:
        back = dialogs.SaveFileName(nullptr, dir.filePath(QStringLiteral("suggested.mhtml")));
        // An empty name from SaveFileName means the person cancelled.
        got = !back.isEmpty();
        break;
    case Ask::Print:
        got = dialogs.PrintDialog(nullptr, &printer);
        break;
    case Ask::PageSetup:
        got = dialogs.PageSetupDialog(nullptr, &printer);
        break;
    }
    QCOMPARE(got, result);
    QCOMPARE(back, value);
    // After every answer no modal dialog may be left open.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_WidgetViewDialogs::StopOffer_data()
{
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<Do>("action");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("alert, taken") << Ask::Alert << Do::TickStopAndEnter << true;
    QTest::newRow("alert, not taken") << Ask::Alert << Do::Enter << false;
    QTest::newRow("confirm, taken") << Ask::Confirm << Do::TickStopAndEnter << true;
    QTest::newRow("prompt, taken") << Ask::Prompt << Do::TickStopAndEnter << true;
    QTest::newRow("prompt, cancelled") << Ask::Prompt << Do::Escape << false;
}

void tst_WidgetViewDialogs::StopOffer()
{
    QFETCH(Ask, ask);
    QFETCH(Do, action);
    QFETCH(bool, stopped);
    WidgetViewDialogs dialogs;
    QString shown;
    OnNextModal(action, QString(), &shown);
    // stop starts opposite to the expected value, so the compare passes only if the method wrote
    // it. When true is expected, stop starts false and only the tick can set it.
    bool stop = !stopped;
    QString value;
    switch (ask) {
    case Ask::Alert:
        dialogs.Alert(nullptr, "127.0.0.1", "again", &stop);
        break;
    case Ask::Confirm:
        dialogs.Confirm(nullptr, "127.0.0.1", "again?", &stop);
        break;
    default:
        // Reached by the Prompt rows.
        dialogs.Prompt(nullptr, "127.0.0.1", "again?", &value, &stop);
        break;
    }
    QCOMPARE(stop, stopped);
}

void tst_WidgetViewDialogs::ClosingTheWindowAnswers()
{
    // The page's window closes while its dialog is up: the dialog goes, as cancelled.
    QWidget window;
    window.resize(400, 300);
    window.show();
    QTRY_VERIFY(window.windowHandle() && window.windowHandle()->isExposed());
    auto *page = new QWidget(&window);
    // Runs once Prompt's dialog loop is spinning. It waits until the dialog has disabled the
    // window, then closes the window under it.
    QTimer::singleShot(0, &window, [&window] {
        QTRY_VERIFY(!window.isEnabled()); // no other input meanwhile
        window.close();
    });
    WidgetViewDialogs dialogs;
    QString value = QStringLiteral("kept");
    // Closing the window counts as cancel: Prompt returns false and leaves value at "kept".
    QVERIFY(!dialogs.Prompt(page, "127.0.0.1", "Name?", &value));
    QCOMPARE(value, QStringLiteral("kept"));
    // Once the dialog is gone, the window takes input again.
    QVERIFY(window.isEnabled());
}

void tst_WidgetViewDialogs::SavePageName_data()
{
    QTest::addColumn<int>("pick"); // the file type the person picks; -1 leaves the first one
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("type left") << -1 << "left"
                               << "Single (*.mhtml)";
    QTest::newRow("other type picked") << 0 << "picked"
                                       << "Complete (*.htm *.html)";
    QTest::newRow("last type picked") << 2 << "words.txt"
                                      << "Text (*.txt)";
}

// The page's save dialog offers its forms as file types, starts on the one asked and tells
// which one the person left it on.
void tst_WidgetViewDialogs::SavePageName()
{
    QFETCH(int, pick);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList filters
        = {QStringLiteral("Complete (*.htm *.html)"), QStringLiteral("Single (*.mhtml)"),
           QStringLiteral("Text (*.txt)")};
    QStringList offered;
    QString startedOn;
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The locals captured by reference are read only after SavePageName returns, which happens
    // after this lambda closes the dialog.
    connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!files)
            return;
        poll->deleteLater();
        poll->stop();
        offered = files->nameFilters();
        startedOn = files->selectedNameFilter();
        // With pick at -1 the dialog stays on the filter it started on, so the "type left" row
        // expects "Single (*.mhtml)".
        if (pick >= 0)
            files->selectNameFilter(filters.at(pick));
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
        QTest::keyClick(files, Qt::Key_Return);
    });
    poll->start();

    WidgetViewDialogs dialogs;
    // filter goes in as the type to start on and comes back as the type the person left the dialog
    // on.
    QString filter = filters.at(1);
    const QString back = dialogs.SavePageName(nullptr, dir.filePath(QStringLiteral("page.mhtml")),
                                              filters, &filter);
    QCOMPARE(offered, filters);
    QCOMPARE(startedOn, filters.at(1));
    QCOMPARE(filter, chosen);
    // The name comes back as typed, with no suffix added. For example, "left" returns as the
    // temporary folder's path plus "/left".
    QCOMPARE(back, dir.filePath(typed));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_WidgetViewDialogs)
#include "tst_WidgetViewDialogs.moc"
