/*
 * Tests the sentence PermissionQuestion builds, the PermissionQuestions queue together with its
 * PermissionMemory, and the PermissionBar widget. questionNamesSiteAndWish compares the sentence
 * for each kind. steps plays a short script of asks, answers, page drops and forgets against one
 * queue, then compares the replies the callbacks gave and what the changed hook last reported.
 * barAnswers shows a bar in a window and checks that each way of answering emits Answered once,
 * with the right value.
 */
#include "webview/PermissionBar.h"
#include "webview/Permissions.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// A window's questions of pages that want to use something: one at a time, each answer held for
// the site and kind for the run, nothing left waiting for a page that is gone.
class tst_Permissions : public QObject
{
    Q_OBJECT
private slots:
    void questionNamesSiteAndWish_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        const QString site = QStringLiteral("https://example.org:8443");
        QTest::newRow("location") << int(PermissionKind::Location)
                                  << "https://example.org:8443 wants to use your location.";
        QTest::newRow("notifications") << int(PermissionKind::Notifications)
                                       << "https://example.org:8443 wants to show notifications.";
        QTest::newRow("camera") << int(PermissionKind::Camera)
                                << "https://example.org:8443 wants to use your camera.";
        QTest::newRow("microphone") << int(PermissionKind::Microphone)
                                    << "https://example.org:8443 wants to use your microphone.";
        QTest::newRow("both")
            << int(PermissionKind::CameraAndMicrophone)
            << "https://example.org:8443 wants to use your camera and microphone.";
        QTest::newRow("clipboard") << int(PermissionKind::ClipboardRead)
                                   << "https://example.org:8443 wants to read the clipboard.";
        QTest::newRow("screen") << int(PermissionKind::Screen)
                                << "https://example.org:8443 wants to share your screen.";
    }
    void questionNamesSiteAndWish()
    {
        QFETCH(int, kind);
        QFETCH(QString, question);
        QCOMPARE(
            PermissionQuestion(QStringLiteral("https://example.org:8443"), PermissionKind(kind)),
            question);
    }

    // Steps: "ask PAGE SITE KIND" (K: L location, C camera), "allow", "block", "drop PAGE",
    // "forget SITE". After them: the replies in order ("PAGE SITE KIND=yes|no") and the question
    // showing.
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("showing");

        QTest::newRow("asked, allowed")
            << QStringList {"ask 1 a L", "allow"} << QStringList {"1 a L=yes"} << "";
        QTest::newRow("asked, blocked")
            << QStringList {"ask 1 a L", "block"} << QStringList {"1 a L=no"} << "";
        QTest::newRow("unanswered waits") << QStringList {"ask 1 a L"} << QStringList {} << "a L";
        // The second ask is answered from memory at once, without showing a question.
        QTest::newRow("remembered for the site and kind")
            << QStringList {"ask 1 a L", "allow", "ask 2 a L"}
            << QStringList {"1 a L=yes", "2 a L=yes"} << "";
        QTest::newRow("a block is remembered too")
            << QStringList {"ask 1 a L", "block", "ask 1 a L"}
            << QStringList {"1 a L=no", "1 a L=no"} << "";
        QTest::newRow("another kind is asked") << QStringList {"ask 1 a L", "allow", "ask 1 a C"}
                                               << QStringList {"1 a L=yes"} << "a C";
        QTest::newRow("another site is asked") << QStringList {"ask 1 a L", "allow", "ask 1 b L"}
                                               << QStringList {"1 a L=yes"} << "b L";
        QTest::newRow("one at a time, in turn") << QStringList {"ask 1 a L", "ask 1 a C", "allow"}
                                                << QStringList {"1 a L=yes"} << "a C";
        // The second ask for site a and L waits behind the first and gets its answer without a
        // turn of its own, so "a C" is left showing.
        QTest::newRow("same site and kind wait for the one answer")
            << QStringList {"ask 1 a L", "ask 1 a C", "ask 2 a L", "block"}
            << QStringList {"1 a L=no", "2 a L=no"} << "a C";
        QTest::newRow("a page left drops its questions")
            << QStringList {"ask 1 a L", "ask 2 b C", "drop 1"} << QStringList {} << "b C";
        // Dropping page 1 keeps page 2's identical question, so "allow" answers only page 2.
        QTest::newRow("an answer after the drop goes to the page still there")
            << QStringList {"ask 1 a L", "ask 2 a L", "drop 1", "allow"}
            << QStringList {"2 a L=yes"} << "";
        QTest::newRow("forgotten: asked again")
            << QStringList {"ask 1 a L", "allow", "forget a", "ask 1 a L"}
            << QStringList {"1 a L=yes"} << "a L";
        QTest::newRow("forgetting one site keeps another")
            << QStringList {"ask 1 a L", "allow", "ask 1 b L", "block", "forget a", "ask 1 b L"}
            << QStringList {"1 a L=yes", "1 b L=no", "1 b L=no"} << "";
        // An answer with nothing asked gives no reply and is not remembered, so the later ask
        // still shows.
        QTest::newRow("an answer with nothing asked does nothing")
            << QStringList {"allow", "ask 1 a L"} << QStringList {} << "a L";
    }
    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, replies);
        QFETCH(QString, showing);
        // Only L and C appear in the rows; any other letter would map to Camera.
        const auto kindOf = [](const QString &k) {
            return k == QLatin1String("L") ? PermissionKind::Location : PermissionKind::Camera;
        };
        const auto letterOf = [](PermissionKind k) {
            return k == PermissionKind::Location ? QStringLiteral("L") : QStringLiteral("C");
        };
        PermissionMemory memory;
        PermissionQuestions questions(&memory);
        QStringList shownInTurn; // what the bar was told, in order
        // Each time changed fires, records the site and kind letter of the question now showing,
        // or an empty string when none is.
        questions.changed = [&] {
            const auto q = questions.Showing();
            shownInTurn << (q ? q->site + u' ' + letterOf(q->kind) : QString());
        };
        QStringList got;
        // The addresses of these ints serve as three distinct pages, so a page number must be 0, 1
        // or 2.
        int pages[3] = {0, 1, 2};
        for (const QString &step : steps) {
            const QStringList w = step.split(u' ');
            if (w[0] == QLatin1String("ask")) {
                // what is copied into the callback so each reply says which ask it answers; got is
                // captured by reference and outlives the queue's use in this test.
                const QString what = w[1] + u' ' + w[2] + u' ' + w[3];
                questions.Ask(&pages[w[1].toInt()], w[2], kindOf(w[3]), [&got, what](bool allow) {
                    got << what + (allow ? QStringLiteral("=yes") : QStringLiteral("=no"));
                });
            } else if (w[0] == QLatin1String("allow") || w[0] == QLatin1String("block")) {
                questions.Answer(w[0] == QLatin1String("allow"));
            } else if (w[0] == QLatin1String("drop")) {
                questions.DropPage(&pages[w[1].toInt()]);
            } else if (w[0] == QLatin1String("forget")) {
                memory.Forget(w[1]);
            }
        }
        QCOMPARE(got, replies);
        const auto shown = questions.Showing();
        QCOMPARE(shown ? shown->site + u' ' + letterOf(shown->kind) : QString(), showing);
        // The bar was told of every change, and last of what shows now.
        if (!shownInTurn.isEmpty())
            QCOMPARE(shownInTurn.last(), showing);
        else
            QVERIFY(showing.isEmpty());
    }

    // The bar asks without taking anything from the page: Block is its default, and Esc in it
    // blocks.
    void barAnswers_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("allow");
        QTest::newRow("Allow clicked") << "Allow" << true;
        QTest::newRow("Block clicked") << "Block" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Enter on the default") << "Enter" << false;
    }
    void barAnswers()
    {
        QFETCH(QString, press);
        QFETCH(bool, allow);
        QWidget window;
        auto *bar = new PermissionBar(&window);
        window.resize(600, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bar is hidden until it is asked something.
        QVERIFY(!bar->isVisible());
        bar->Ask(QStringLiteral("http://127.0.0.1:1 wants to use your camera."));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->Question(), QStringLiteral("http://127.0.0.1:1 wants to use your camera."));
        QSignalSpy answered(bar, &PermissionBar::Answered);
        QPushButton *block = nullptr;
        // Clicks the button whose text equals press. For "Esc" and "Enter" no button matches, and
        // the Block button is kept for the key presses below.
        for (QPushButton *b : bar->findChildren<QPushButton *>()) {
            if (b->text() == press)
                QTest::mouseClick(b, Qt::LeftButton);
            if (b->text() == QLatin1String(PermissionBar::BlockText))
                block = b;
        }
        QVERIFY(block);
        // With focus on Block, Esc answers no, and Enter presses Block because it is the default,
        // so both give false.
        if (press == QLatin1String("Esc") || press == QLatin1String("Enter")) {
            block->setFocus();
            QTest::keyClick(block, press == QLatin1String("Esc") ? Qt::Key_Escape : Qt::Key_Return);
        }
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.first().first().toBool(), allow);
        // An empty question hides the bar again.
        bar->Ask(QString());
        QVERIFY(!bar->isVisible());
    }
};

QTEST_MAIN(tst_Permissions)
#include "tst_Permissions.moc"
