// Building the window: the bars and every control, and connecting their events.

#include "browser/frmBrowser.h"

#include "forms/DesignedForm.h"

#include "browser/Pictures.h"
#include "webview/WebView.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QWindow>

namespace {

// The name of the dynamic property that holds each toolbar key's row key. addButtons writes it,
// and Button and ButtonKey read it back, so all three must use this one name.
const char *const KeyProperty = "Key";

// The window's client area as designed, in twips.
constexpr double DesignClientWidth = 9570;
constexpr double DesignClientHeight = 6315;
// The activity pictures' side, in twips.
constexpr double ActivityPictureTwips = 240;

} // namespace

// The client widget watches itself through eventFilter, so every change in its size runs
// Form_Resize once m_built is set. BuildToolbars must run before BuildAddressStrip: the strip's
// loop sets up cboAddress2, and that box is made with the toolbars. The extension-button loop
// below also needs both toolbars to exist.
void frmBrowser::BuildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    // m_env.view must not be null. Reparenting it to the client widget ties its lifetime to the
    // window from here on.
    brwWebBrowser = m_env.view;
    brwWebBrowser->setParent(client);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    BuildToolbars(client);
    BuildAddressStrip(client);

    List1 = new FavoritesList(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("Comic Sans MS"), 9));
    List1->setAccessibleName(QStringLiteral("Favorites"));
    // Every length here is in design twips, turned into pixels on this screen. Where a pixel is 15
    // twips, 3975 × 5160 twips becomes 265 × 344 pixels.
    List1->resize(PixelsX(3975), PixelsY(5160));
    List1->hide();

    txtStatus = new QLineEdit(client);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setFocusPolicy(Qt::NoFocus);
    txtStatus->setFixedHeight(PixelsY(285));
    txtStatus->setAccessibleName(QStringLiteral("Status"));
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The range starts at 1, not 0, so the handlers that set a value must keep it between 1 and
    // 100.
    ProgressBar1->setRange(1, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    ProgressBar1->resize(PixelsX(2640), PixelsY(285));
    ProgressBar1->hide();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Intervals are in milliseconds. None of the timers starts here; AddressBox_Click starts
    // timTimer, for example.
    Timer1.setInterval(100);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(500);
    Timer4.setObjectName(QStringLiteral("Timer4"));
    Timer4.setInterval(1000);
    timTimer.setObjectName(QStringLiteral("timTimer"));
    timTimer.setInterval(5);

    // The keys that show what does not fit in a narrow window.
    for (QToolBar *bar : {tbToolBar, Toolbar1})
        for (QWidget *more : bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(QStringLiteral("More keys"));
    // These are Qt's own object names for the overflow buttons, which may not exist yet. If no
    // child matches, nothing is named.
    if (auto *more = menuBar()->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("More menus"));

    // The design size covers the client area only, so the menu bar's height is added on top. Where
    // a pixel is 15 twips, 9570 × 6315 becomes 638 × 421 pixels, plus the menu bar.
    resize(PixelsX(DesignClientWidth),
           PixelsY(DesignClientHeight) + menuBar()->sizeHint().height());
}

void frmBrowser::BuildToolbars(QWidget *client)
{
    // A row with a null key becomes a separator. Its action never gets the Key property, so Button
    // can never return it.
    auto addButtons = [](QToolBar *bar, Toolbar which, int iconSize) {
        for (const ToolbarRow &row : ToolbarRows(which)) {
            if (!row.key) {
                bar->addSeparator();
                continue;
            }
            // The icon is drawn at the size given, 20 for the main toolbar and 16 for the
            // full-screen one, to match each bar's setIconSize.
            QAction *a = bar->addAction(ToolbarIcon(QLatin1String(row.picture), iconSize),
                                        QString::fromLatin1(row.caption));
            a->setProperty(KeyProperty, QString::fromLatin1(row.key));
            a->setToolTip(QString::fromLatin1(row.tooltip));
            // A key without a caption is named by its tooltip for screen readers.
            bar->widgetForAction(a)->setAccessibleName(
                QString::fromLatin1(*row.caption ? row.caption : row.tooltip));
        }
    };

    // The main toolbar: captioned keys.
    tbToolBar = new QToolBar(client);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbToolBar->setIconSize(QSize(20, 20));
    tbToolBar->setMovable(false);
    addButtons(tbToolBar, Toolbar::Main, 20);
    // The logo sits at the toolbar's right end; the keys keep clear of it.
    tbToolBar->setContentsMargins(0, 0, PixelsX(680), 0);
    Picture1 = new ClickLabel(tbToolBar);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setToolTip(QStringLiteral("Go to Ombrane Software"));
    Picture1->setAccessibleName(Picture1->toolTip());
    Picture1->setCursor(Qt::PointingHandCursor);
    Picture1->resize(PixelsX(480), PixelsY(480));
    // The logo is drawn square, at the smaller side. The width and height can differ in pixels
    // when the two axes have different twips per pixel.
    Picture1->setPixmap(DrawLogo(qMin(Picture1->width(), Picture1->height())));

    // The full-screen toolbar: small icons, no captions.
    Toolbar1 = new QToolBar(client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Compact keys, so that all of them, "Normal View" last, fit left of the address box.
    Toolbar1->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; margin: 0px; }"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    addButtons(Toolbar1, Toolbar::FullScreen, 16);
    // This margin keeps room on the right for the activity pictures, which are children of the bar
    // and not actions.
    Toolbar1->setContentsMargins(0, 0, PixelsX(440), 0);
    Toolbar1->hide();
    // Like the logo, this box is a plain child of Toolbar1 and sits at a fixed spot, 5760 twips
    // from its left.
    cboAddress2 = new AddressBox(Toolbar1);
    cboAddress2->setObjectName(QStringLiteral("cboAddress2"));
    cboAddress2->move(PixelsX(5760), 0);
    cboAddress2->resize(PixelsX(3000), PixelsY(315));
    const int pictureSize = PixelsX(ActivityPictureTwips);
    // Slot 0 is left empty so that frame numbers 1 to 4 index the array directly. The name frame +
    // 2 gives Picture3 to Picture6.
    QLabel **pictures[] = {nullptr, &Picture3, &Picture4, &Picture5, &Picture6};
    Picture2 = new ClickLabel(Toolbar1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setToolTip(QStringLiteral("Go to Ombrane Software"));
    Picture2->setAccessibleName(Picture2->toolTip());
    Picture2->setCursor(Qt::PointingHandCursor);
    Picture2->resize(pictureSize, PixelsY(ActivityPictureTwips));
    for (int frame = 1; frame <= 4; ++frame) {
        QLabel *p = new QLabel(Toolbar1);
        p->setObjectName(QStringLiteral("Picture%1").arg(frame + 2));
        p->setToolTip(QStringLiteral("Downloading..."));
        p->resize(pictureSize, PixelsY(ActivityPictureTwips));
        // The four frame labels start hidden; Picture2 shows whenever its toolbar does.
        p->hide();
        *pictures[frame] = p;
    }
}

// The activity pictures live on the full-screen toolbar: drawn when it is first shown.
void frmBrowser::DrawActivityPictures()
{
    // A pixmap on Picture2 means all five were drawn together, so the drawing happens only once.
    // Frame 0 goes to Picture2, and frames 1 to 4 to Picture3 to Picture6.
    if (!Picture2->pixmap().isNull())
        return;
    const int pictureSize = PixelsX(ActivityPictureTwips);
    QLabel *const pictures[] = {Picture2, Picture3, Picture4, Picture5, Picture6};
    for (int frame = 0; frame <= 4; ++frame)
        pictures[frame]->setPixmap(DrawActivityPicture(frame, pictureSize));
}

void frmBrowser::BuildAddressStrip(QWidget *client)
{
    picAddress = new QWidget(client);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    lbladd = new ClickLabel(QStringLiteral("Favorites"), picAddress);
    lbladd->setObjectName(QStringLiteral("lbladd"));
    lbladd->setToolTip(QStringLiteral("Click to see favorites"));
    lbladd->setCursor(Qt::PointingHandCursor);
    QFont linkFont = lbladd->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    lbladd->setFont(linkFont);
    QPalette linkPalette = lbladd->palette();
    // The link colour is the palette's highlight colour, so it follows the platform's theme.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Highlight));
    lbladd->setPalette(linkPalette);
    lbladd->setGeometry(PixelsX(120), PixelsY(45), PixelsX(990), PixelsY(240));
    cboAddress = new AddressBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setGeometry(PixelsX(1200), 0, PixelsX(5980), PixelsY(315));
    lblCanceled = new QLabel(picAddress);
    lblCanceled->setObjectName(QStringLiteral("lblCanceled"));
    // The label runs from 7000 twips while the address box ends at 7180, so the two overlap by 180
    // twips. lower() below puts the box on top of that part.
    lblCanceled->setGeometry(PixelsX(7000), PixelsY(75), PixelsX(2295), PixelsY(255));
    // The label's left end lies under the address box's; its text starts clear of it, in a
    // size that fits the notice whole.
    lblCanceled->setContentsMargins(PixelsX(120), 0, 0, 0);
    // Sizes above 6 points only: the last tried lies in (6, 6.5].
    const QFont notice = lblCanceled->font();
    // The test adds the 120-twip left margin to the text's width, because that margin takes room
    // inside the label's 2295-twip width.
    lblCanceled->setFont(FitFontSize(notice, notice.pointSizeF(), 6.5, 0.5, [this](const QFont &f) {
        return QFontMetrics(f).horizontalAdvance(QLatin1String(PopupNotice)) + PixelsX(120)
            <= lblCanceled->width();
    }));
    lblFav = new QLabel(QStringLiteral("Favorites:"), picAddress);
    lblFav->setObjectName(QStringLiteral("lblFav"));
    lblFav->setGeometry(PixelsX(120), PixelsY(400), PixelsX(1095), PixelsY(255));
    cboBookMarks = new QComboBox(picAddress);
    cboBookMarks->setObjectName(QStringLiteral("cboBookMarks"));
    cboBookMarks->setAccessibleName(QStringLiteral("Favorite addresses"));
    cboBookMarks->setGeometry(PixelsX(1200), PixelsY(360), PixelsX(5980), PixelsY(315));
    // The label is stacked beneath its siblings, so the address box draws over the overlap.
    lblCanceled->lower();
    // A link only while the notice offers a refused window: clicks are watched, not taken.
    lblCanceled->installEventFilter(this);
    // At 345 twips only the first row shows. lblFav and cboBookMarks start at 360 and 400 twips,
    // below the strip's bottom edge, so they lie outside it at this height.
    picAddress->setFixedHeight(PixelsY(345));

    for (QComboBox *box : {cboAddress, cboAddress2}) {
        box->setAccessibleName(QStringLiteral("Address"));
        // Some screen readers read an editable box's text as its name; its text field is named
        // too, so the box can be found by name whatever it shows.
        box->lineEdit()->setAccessibleName(QStringLiteral("Address"));
        box->setMaxVisibleItems(20);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        // The filter turns FocusIn on either box into its GotFocus handler, since QComboBox has no
        // signal for it.
        box->installEventFilter(this);
    }
}

void frmBrowser::ConnectEvents()
{
    connect(tbToolBar, &QToolBar::actionTriggered, this, &frmBrowser::tbToolBar_ButtonClick);
    connect(Toolbar1, &QToolBar::actionTriggered, this, &frmBrowser::Toolbar1_ButtonClick);
    connect(Picture1, &ClickLabel::clicked, this, &frmBrowser::Picture1_Click);
    connect(Picture2, &ClickLabel::clicked, this, &frmBrowser::Picture2_Click);
    connect(lbladd, &ClickLabel::clicked, this, &frmBrowser::lbladd_Click);
    // A box frame shows while the label is held down and goes on release, the only sign of a
    // press.
    connect(lbladd, &ClickLabel::pressed, this, [this] { lbladd->setFrameStyle(QFrame::Box); });
    connect(lbladd, &ClickLabel::released, this,
            [this] { lbladd->setFrameStyle(QFrame::NoFrame); });
    connect(List1, &FavoritesList::Choose, this, &frmBrowser::List1_Choose);
    // When the pop-up list loses focus, it hides itself.
    connect(List1, &FavoritesList::LostFocus, this, &frmBrowser::HideFavorites);

    connect(cboAddress, &AddressBox::Click, this, &frmBrowser::cboAddress_Click);
    connect(cboAddress2, &AddressBox::Click, this, &frmBrowser::cboAddress2_Click);
    connect(cboAddress, &AddressBox::KeyPress, this, &frmBrowser::cboAddress_KeyPress);
    connect(cboAddress2, &AddressBox::KeyPress, this, &frmBrowser::cboAddress2_KeyPress);
    // editTextChanged also fires when ShowPageAddress calls setEditText. The Change handlers tell
    // that case apart from typing by the UpdatingAddressLists flag.
    connect(cboAddress, &QComboBox::editTextChanged, this, &frmBrowser::cboAddress_Change);
    connect(cboAddress2, &QComboBox::editTextChanged, this, &frmBrowser::cboAddress2_Change);

    connect(brwWebBrowser, &WebView::StatusTextChange, this,
            &frmBrowser::brwWebBrowser_StatusTextChange);
    connect(brwWebBrowser, &WebView::CommandStateChange, this,
            &frmBrowser::brwWebBrowser_CommandStateChange);
    connect(brwWebBrowser, &WebView::DownloadBegin, this, &frmBrowser::brwWebBrowser_DownloadBegin);
    connect(brwWebBrowser, &WebView::DownloadComplete, this,
            &frmBrowser::brwWebBrowser_DownloadComplete);
    connect(brwWebBrowser, &WebView::NavigateComplete2, this,
            &frmBrowser::brwWebBrowser_NavigateComplete2);
    connect(brwWebBrowser, &WebView::NewWindow2, this, &frmBrowser::brwWebBrowser_NewWindow2);
    connect(brwWebBrowser, &WebView::TitleChange, this, &frmBrowser::brwWebBrowser_TitleChange);
    connect(brwWebBrowser, &WebView::CloseAgreed, this, &frmBrowser::brwWebBrowser_CloseAgreed);
    connect(brwWebBrowser, &WebView::CloseRefused, this, &frmBrowser::brwWebBrowser_CloseRefused);

    connect(&Timer1, &QTimer::timeout, this, &frmBrowser::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &frmBrowser::Timer2_Timer);
    connect(&Timer4, &QTimer::timeout, this, &frmBrowser::Timer4_Timer);
    connect(&timTimer, &QTimer::timeout, this, &frmBrowser::timTimer_Timer);
}

// Events of controls that have no signal for them.
bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Until every control exists, events pass straight through. Without this, a resize during
    // construction would run Form_Resize over null controls.
    if (!m_built)
        return QMainWindow::eventFilter(watched, event);
    // Expose on the native window can mean it was taken off the screen. The event is checked and
    // then still passed on, as false is returned.
    if (watched == static_cast<QObject *>(windowHandle()) && event->type() == QEvent::Expose) {
        NativeWindowMayBeGone();
        return false;
    }
    // The client area changes size with the window, and also when the menu bar comes or goes.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        Form_Resize();
        return false;
    }
    if (watched == lblCanceled && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A click counts only when the left button is released inside the label, as with a button.
        // The event is not consumed, so the label still gets it.
        if (mouse->button() == Qt::LeftButton
            && lblCanceled->rect().contains(mouse->position().toPoint()))
            lblCanceled_Click();
        return false;
    }
    // Focus-in is only observed here; it falls through to the base filter and still reaches the
    // box.
    if (event->type() == QEvent::FocusIn) {
        if (watched == cboAddress)
            cboAddress_GotFocus();
        else if (watched == cboAddress2)
            cboAddress2_GotFocus();
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction *frmBrowser::Button(QToolBar *bar, const QString &key)
{
    // The search is linear and returns the first match. An empty key matches nothing, even though
    // separators also read as empty.
    for (QAction *a : bar->actions())
        if (!key.isEmpty() && ButtonKey(a) == key)
            return a;
    return nullptr;
}

QString frmBrowser::ButtonKey(const QAction *button)
{
    // A null button gives an empty key, which matches no entry in the toolbar tables.
    return button ? button->property(KeyProperty).toString() : QString();
}
