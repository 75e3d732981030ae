#include "services/DBusNotifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <utility>

// A notification service of the test's own: it records every call, answers with ids of its own
// (or holds the answers back), and sends the person's clicks and closings as the desktop's does.
class FakeNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received
    {
        QString app;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
        uint id = 0; // the id answered
    };

    QStringList capabilities {"body", "actions"};
    bool holdNotify = false; // Notify is answered only by Release()
    bool hung = false; // nothing is ever answered
    QList<Received> notified;
    QList<uint> closed;

    // Sends the answers held back.
    void Release()
    {
        for (const QDBusMessage &reply : std::exchange(m_held, {}))
            m_bus.send(reply);
    }
    void Click(uint id, const QString &action = "default") { emit ActionInvoked(id, action); }
    void Dismiss(uint id) { emit NotificationClosed(id, 2); }

    void SetBus(const QDBusConnection &bus) { m_bus = bus; }

public slots:
    QStringList GetCapabilities()
    {
        if (hung)
            Hold(QVariant());
        return capabilities;
    }
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints,
                int timeout)
    {
        const uint id = replaces != 0 ? replaces : ++m_lastId;
        notified << Received {app, replaces, icon, summary, body, actions, hints, timeout, id};
        if (hung || holdNotify)
            Hold(id);
        return id;
    }
    void CloseNotification(uint id)
    {
        closed << id;
        // The service says so, as the desktop's does: closed by a call.
        emit NotificationClosed(id, 3);
    }
    QString GetServerInformation(QString &vendor, QString &version, QString &protocolVersion)
    {
        vendor = "QuorBrowser tests";
        version = "1";
        protocolVersion = "1.2";
        return "fake";
    }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &action);

private:
    void Hold(const QVariant &answer)
    {
        setDelayedReply(true);
        QDBusMessage reply = message().createReply();
        if (answer.isValid() && !hung)
            reply << answer;
        if (!hung)
            m_held << reply;
    }

    QDBusConnection m_bus {QString()};
    QList<QDBusMessage> m_held;
    uint m_lastId = 40;
};

// The D-Bus client of the desktop's notifications against a service of the test's own on a
// private session bus.
class tst_DBusNotifications : public QObject
{
    Q_OBJECT
private:
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<FakeNotificationService> m_service;

    // A notice with a picture of known pixels: red, with a half-transparent green last row.
    static DesktopNotifications::Notice Notice(const QString &summary, const QString &body)
    {
        DesktopNotifications::Notice notice;
        notice.summary = summary;
        notice.body = body;
        notice.image = QImage(3, 2, QImage::Format_ARGB32);
        notice.image.fill(QColor(255, 0, 0));
        notice.image.setPixelColor(0, 1, QColor(0, 255, 0, 128));
        notice.image.setPixelColor(1, 1, QColor(0, 255, 0, 128));
        notice.image.setPixelColor(2, 1, QColor(0, 255, 0, 128));
        return notice;
    }

    QDBusConnection ServiceBus() const
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("fake-service"));
    }

    // Waits until every signal the service sent before now has reached the client: a click on a
    // notice of its own, which comes after them.
    void Fence(DBusNotifications &client)
    {
        QSignalSpy clicked(&client, &DesktopNotifications::Clicked);
        const qsizetype before = m_service->notified.size();
        const quint64 key = client.Show(Notice("fence", ""));
        QTRY_COMPARE(m_service->notified.size(), before + 1);
        m_service->Click(m_service->notified.last().id);
        QTRY_VERIFY(clicked.contains(QVariantList {key}));
    }

private slots:
    void initTestCase()
    {
        // A bus of the test's own: the client finds it as the session bus.
        m_daemon.setProgram("dbus-daemon");
        m_daemon.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1",
                               "--address=unix:tmpdir=" + QDir::tempPath()});
        m_daemon.start();
        QVERIFY2(m_daemon.waitForStarted(10000), "dbus-daemon did not start (tools/install-deps)");
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(ServiceBus().isConnected());
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-service"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    void init()
    {
        m_service = std::make_unique<FakeNotificationService>();
        QDBusConnection bus = ServiceBus();
        m_service->SetBus(bus);
        QVERIFY(bus.registerObject(DBusNotifications::Path, m_service.get(),
                                   QDBusConnection::ExportAllSlots
                                       | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(DBusNotifications::Service));
    }
    void cleanup()
    {
        QDBusConnection bus = ServiceBus();
        bus.unregisterService(DBusNotifications::Service);
        bus.unregisterObject(DBusNotifications::Path);
        m_service.reset();
    }

    // What the service is told, and the body written for a service that reads markup in it
    // and for one that does not.
    void shown_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        const QString text = "127.0.0.1:8080\nx < y & <b>z</b>";
        QTest::newRow("plain body") << QStringList {"body", "actions"} << text;
        QTest::newRow("body with markup")
            << QStringList {"body", "body-markup", "actions"}
            << QString("127.0.0.1:8080\nx &lt; y &amp; &lt;b&gt;z&lt;/b&gt;");
    }
    void shown()
    {
        QFETCH(QStringList, capabilities);
        m_service->capabilities = capabilities;
        DBusNotifications client;
        QSignalSpy unshown(&client, &DesktopNotifications::Unshown);
        const quint64 key = client.Show(Notice("Title", "127.0.0.1:8080\nx < y & <b>z</b>"));
        QVERIFY(key != 0);
        QTRY_COMPARE(m_service->notified.size(), 1);
        const FakeNotificationService::Received got = m_service->notified.first();
        QCOMPARE(got.app, QString("QuorBrowser"));
        QCOMPARE(got.replaces, 0u);
        QCOMPARE(got.icon, QString("org.ombrane.QuorBrowser"));
        QCOMPARE(got.summary, QString("Title"));
        QTEST(got.body, "body");
        QVERIFY(got.actions.size() % 2 == 0);
        QVERIFY(got.actions.indexOf("default") % 2 == 0);
        QCOMPARE(got.timeout, -1);
        QCOMPARE(got.hints.value("desktop-entry").toString(), QString("org.ombrane.QuorBrowser"));

        // (iiibiiay): width, height, row stride, alpha, bits per sample, channels, RGBA rows.
        QVERIFY(got.hints.value("image-data").canConvert<QDBusArgument>());
        const QDBusArgument image = got.hints.value("image-data").value<QDBusArgument>();
        QCOMPARE(image.currentSignature(), QString("(iiibiiay)"));
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray data;
        image.beginStructure();
        image >> width >> height >> stride >> alpha >> bits >> channels >> data;
        image.endStructure();
        QCOMPARE(width, 3);
        QCOMPARE(height, 2);
        QVERIFY(stride >= 12);
        QVERIFY(alpha);
        QCOMPARE(bits, 8);
        QCOMPARE(channels, 4);
        QCOMPARE(data.size(), stride * 2);
        QCOMPARE(data.mid(0, 4), QByteArray("\xff\x00\x00\xff", 4));
        QCOMPARE(data.mid(stride + 8, 4), QByteArray("\x00\xff\x00\x80", 4));
        QCOMPARE(unshown.count(), 0);
    }

    void noPicture()
    {
        DBusNotifications client;
        DesktopNotifications::Notice notice = Notice("Plain", "text");
        notice.image = QImage();
        client.Show(notice);
        QTRY_COMPARE(m_service->notified.size(), 1);
        QVERIFY(!m_service->notified.first().hints.contains("image-data"));
    }

    // A notice shown in the place of another takes its id; a click on that id is the new one's.
    void replaced()
    {
        DBusNotifications client;
        QSignalSpy clicked(&client, &DesktopNotifications::Clicked);
        const quint64 first = client.Show(Notice("One", "a"));
        QTRY_COMPARE(m_service->notified.size(), 1);
        const uint id = m_service->notified.first().id;
        Fence(client); // the first has its id
        const quint64 second = client.Show(Notice("Two", "b"), first);
        QTRY_COMPARE(m_service->notified.size(), 3);
        QCOMPARE(m_service->notified.last().summary, QString("Two"));
        QCOMPARE(m_service->notified.last().replaces, id);
        m_service->Click(id);
        QTRY_COMPARE(clicked.count(), 2);
        QCOMPARE(clicked.last(), QVariantList {second});
        QVERIFY(m_service->closed.isEmpty());
    }

    // The earlier one's id is not known yet: the new one shows, and the earlier goes once its
    // id comes.
    void replacedBeforeAnswer()
    {
        m_service->holdNotify = true;
        DBusNotifications client;
        const quint64 first = client.Show(Notice("One", "a"));
        QTRY_COMPARE(m_service->notified.size(), 1);
        client.Show(Notice("Two", "b"), first);
        QTRY_COMPARE(m_service->notified.size(), 2);
        QCOMPARE(m_service->notified.last().replaces, 0u);
        m_service->Release();
        QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.first().id});
    }

    // The service's signals, as the client tells them: a click on the notice ("default"), an
    // action it did not offer, its closing, and another program's notice.
    void answers_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("idOffset"); // 0: the notice's own id
        QTest::addColumn<QString>("told");
        QTest::newRow("clicked") << "click default" << 0 << "Clicked";
        QTest::newRow("other action") << "click reply" << 0 << "";
        QTest::newRow("closed") << "close" << 0 << "Closed";
        QTest::newRow("another program's click") << "click default" << 7 << "";
        QTest::newRow("another program's closing") << "close" << 7 << "";
    }
    void answers()
    {
        QFETCH(QString, signal);
        QFETCH(int, idOffset);
        DBusNotifications client;
        QSignalSpy clicked(&client, &DesktopNotifications::Clicked);
        QSignalSpy closed(&client, &DesktopNotifications::Closed);
        const quint64 key = client.Show(Notice("Title", "Body"));
        QTRY_COMPARE(m_service->notified.size(), 1);
        Fence(client);
        clicked.clear();
        const uint id = m_service->notified.first().id + uint(idOffset);
        if (signal.startsWith("click"))
            m_service->Click(id, signal.section(' ', 1));
        else
            m_service->Dismiss(id);
        Fence(client);
        const auto told = [&] {
            QStringList out;
            for (const QList<QVariant> &c : std::as_const(clicked))
                if (c.first().toULongLong() == key)
                    out << "Clicked";
            for (const QList<QVariant> &c : std::as_const(closed))
                if (c.first().toULongLong() == key)
                    out << "Closed";
            return out.join(',');
        };
        QTEST(told(), "told");
        if (signal == "close" && idOffset == 0) {
            // Gone: a click that comes after is nobody's.
            m_service->Click(id);
            Fence(client);
            QCOMPARE(told(), QString("Closed"));
        }
    }

    // Closed by the program: the service is asked, and its word that the notice closed is not
    // passed back as the desktop's doing.
    void closedByProgram()
    {
        DBusNotifications client;
        QSignalSpy closed(&client, &DesktopNotifications::Closed);
        const quint64 key = client.Show(Notice("Title", "Body"));
        QTRY_COMPARE(m_service->notified.size(), 1);
        Fence(client);
        client.Close(key);
        QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.first().id});
        Fence(client);
        QCOMPARE(closed.count(), 0);
    }

    // Closed before the service gave it an id: it goes as soon as the id comes.
    void closedBeforeAnswer()
    {
        m_service->holdNotify = true;
        DBusNotifications client;
        QSignalSpy unshown(&client, &DesktopNotifications::Unshown);
        const quint64 key = client.Show(Notice("Title", "Body"));
        QTRY_COMPARE(m_service->notified.size(), 1);
        client.Close(key);
        m_service->Release();
        QTRY_COMPARE(m_service->closed, QList<uint> {m_service->notified.first().id});
        QCOMPARE(unshown.count(), 0);
    }

    // No service to show it: no session bus, nobody owning the name, or a service that never
    // answers. Show returns at once all the same, and the notice is told unshown later.
    void unshown_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("no session bus") << "no bus";
        QTest::newRow("no service on the bus") << "no service";
        QTest::newRow("service that does not answer") << "hung";
    }
    void unshown()
    {
        QFETCH(QString, desktop);
        std::function<QDBusConnection()> bus;
        if (desktop == "no bus") {
            bus = [] {
                return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("nowhere"));
            };
        }
        if (desktop == "no service")
            ServiceBus().unregisterService(DBusNotifications::Service);
        m_service->hung = desktop == "hung";
        DBusNotifications client(bus, 500);
        QSignalSpy unshown(&client, &DesktopNotifications::Unshown);
        const quint64 key = client.Show(Notice("Title", "Body"));
        QCOMPARE(unshown.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(unshown.count(), 1, 10000);
        QCOMPARE(unshown.first(), QVariantList {key});
        // The next one is asked for again: a service may have come since.
        client.Show(Notice("Again", "Body"));
        QTRY_COMPARE_WITH_TIMEOUT(unshown.count(), 2, 10000);
    }
};

QTEST_GUILESS_MAIN(tst_DBusNotifications)
#include "tst_DBusNotifications.moc"
