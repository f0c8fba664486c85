/*
 * Reads the download page in the background and shows its answer beside the running version.
 * CheckHMTLUpdate stores the running version and the address, then calls startCheck, which starts
 * fCheck. fCheck's Finished signal leads to checkDone, which fills the labels and the page text,
 * sets the status and emits CheckFinished when the answer is clear. bUserCheck is set by
 * startCheck and ShowHTTPUpdate and cleared by checkDone; it decides whether a failure is also
 * shown to the user as a message. The page text sits in a hidden log panel, which a double click
 * on the heading opens through the window's event filter.
 */
#include "update/ui/update_available.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmUpdateHTTP::TfrmUpdateHTTP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdateHTTP"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    setWindowTitle(QStringLiteral("Update verfügbar"));
    setModal(true);
    // By default the address goes to the desktop's handler. SetUrlOpener replaces this opener, and
    // ZurWebSite only ever calls it with http or https addresses.
    fUrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    // Each value label can be selected with the mouse, so its text can be copied.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblVersion = label("lblVersion");
    lblVersionDate = label("lblVersionDate");
    lblOnlineVersion = label("lblOnlineVersion");
    lblOnlineVersionDate = label("lblOnlineVersionDate");
    lblStatus = label("lblStatus");
    lblStatus->setWordWrap(true);
    lblVerfuegbar = new QLabel(QStringLiteral("Verfügbare Updates"), this);
    lblVerfuegbar->setObjectName(QStringLiteral("lblVerfuegbar"));
    QFont bold = lblVerfuegbar->font();
    bold.setBold(true);
    lblVerfuegbar->setFont(bold);
    // Double clicks on the heading go to eventFilter, which opens the log panel.
    lblVerfuegbar->installEventFilter(this);

    auto* grid = new QFormLayout;
    grid->addRow(QStringLiteral("Installierte Version:"), lblVersion);
    grid->addRow(QStringLiteral("vom"), lblVersionDate);
    grid->addRow(QStringLiteral("Verfügbare Version:"), lblOnlineVersion);
    grid->addRow(QStringLiteral("vom"), lblOnlineVersionDate);

    btnPruefen = new QPushButton(QStringLiteral("Prüfen"), this);
    btnPruefen->setObjectName(QStringLiteral("btnPruefen"));
    btnWebSite = new QPushButton(QStringLiteral("Zur WebSite"), this);
    btnWebSite->setObjectName(QStringLiteral("btnWebSite"));
    btnSchliessen = new QPushButton(QStringLiteral("Schliessen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    // Enter closes the window; it does not start a check.
    btnSchliessen->setDefault(true);
    connect(btnPruefen, &QPushButton::clicked, this, &TfrmUpdateHTTP::Pruefen);
    connect(btnWebSite, &QPushButton::clicked, this, &TfrmUpdateHTTP::ZurWebSite);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPruefen);
    buttons->addWidget(btnWebSite);
    buttons->addStretch(1);
    buttons->addWidget(btnSchliessen);

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QVBoxLayout(pnlTop);
    top->addWidget(lblVerfuegbar);
    top->addLayout(grid);
    top->addWidget(lblStatus);
    top->addLayout(buttons);

    pnlLog = new QWidget(this);
    pnlLog->setObjectName(QStringLiteral("pnlLog"));
    auto* logLayout = new QVBoxLayout(pnlLog);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(new QLabel(QStringLiteral("Logfile"), pnlLog));
    memoLog = new QPlainTextEdit(pnlLog);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    logLayout->addWidget(memoLog);
    // The panel stays hidden until the user asks for it. fitHeight and ShowLogPanel both decide
    // what to do from this visibility.
    pnlLog->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(pnlTop);
    main->addWidget(pnlLog, 1);
    // The window starts 420 pixels wide and only as high as the top panel needs.
    resize(420, sizeHint().height());

    // Each check that startCheck starts ends in checkDone through this connection.
    connect(&fCheck, &TUpdateCheck::Finished, this, &TfrmUpdateHTTP::checkDone);

    LoadWinPos(this);
}

TfrmUpdateHTTP::~TfrmUpdateHTTP()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

bool TfrmUpdateHTTP::CheckHMTLUpdate(const QString& aProgname, const QString& aURL, const QString& aID,
                                     int aVersionMain, int aVersionSub, int aVersionSubSub,
                                     const QString& aVersionDate)
{
    // While a check runs, nothing is stored. The running check keeps the parameters it started
    // with, and its answer is shown against them.
    if (fCheck.Running())
        return false;
    sProgname = aProgname;
    sURL = aURL;
    sID = aID;
    sVersionMain = aVersionMain;
    sVersionSub = aVersionSub;
    sVersionSubSub = aVersionSubSub;
    sVersionDate = aVersionDate;
    // Each new check folds the log panel away and shrinks the window back to the top panel.
    pnlLog->hide();
    fitHeight();
    return startCheck(false);
}

void TfrmUpdateHTTP::ShowHTTPUpdate(const QString& aProgname, const QString& aURL, const QString& aID,
                                    int aVersionMain, int aVersionSub, int aVersionSubSub,
                                    const QString& aVersionDate)
{
    // A background check still running answers this one too; the user hears of its outcome.
    if (!CheckHMTLUpdate(aProgname, aURL, aID, aVersionMain, aVersionSub, aVersionSubSub, aVersionDate))
        lblStatus->setText(QStringLiteral("Die Prüfung läuft ..."));
    // Set after CheckHMTLUpdate, because its startCheck(false) clears the flag. A failure of this
    // check, or of a background check that is still running, is therefore told to the user.
    bUserCheck = true;
    show();
    raise();
    activateWindow();
}

void TfrmUpdateHTTP::Pruefen()
{
    // The return value is ignored here. While a check runs the button is disabled, and a refused
    // start leaves the status and the flag unchanged.
    startCheck(true);
}

bool TfrmUpdateHTTP::startCheck(bool userCheck)
{
    // If fCheck refuses to start, nothing in the window changes and bUserCheck keeps its value.
    if (!fCheck.Start(sURL, sID, sVersionMain, sVersionSub, sVersionSubSub))
        return false;
    bUserCheck = userCheck;
    btnPruefen->setEnabled(false);
    lblStatus->setStyleSheet(QString());
    lblStatus->setText(QStringLiteral("Die Prüfung läuft ..."));
    Prot0(QStringLiteral("Update-Prüfung %s: %s"), {sProgname, ShownURL(sURL)}, esProg);
    return true;
}

void TfrmUpdateHTTP::checkDone(const TUpdateCheckResult& result)
{
    btnPruefen->setEnabled(true);
    // The page as read goes into the log panel even when the check failed.
    memoLog->setPlainText(result.sPageText);
    showVersions();

    // The flag is copied and then cleared, so the next background check stays silent unless a user
    // check sets it again.
    const bool user = bUserCheck;
    bUserCheck = false;
    // A state other than these four leaves the status text as it was.
    switch (result.iState) {
    case usUpdate:
        lblStatus->setStyleSheet(QStringLiteral("color: #006400;"));
        lblStatus->setText(QStringLiteral("Eine neuere Version ist verfügbar."));
        break;
    case usCurrent:
        lblStatus->setStyleSheet(QString());
        lblStatus->setText(QStringLiteral("Sie verwenden die aktuelle Version."));
        break;
    case usNoInfo:
    case usFailed:
        lblStatus->setStyleSheet(QStringLiteral("color: #B00000;"));
        lblStatus->setText(result.sMessage);
        // The timer's check stays silent; the log has the reason.
        if (user)
            Meldung(QStringLiteral("Die Prüfung auf Updates ist fehlgeschlagen:\n%1").arg(result.sMessage),
                    mtWarnung);
        break;
    }
    // Only usUpdate and usCurrent reach CheckFinished. The offered text is the online version's
    // Text() and its date joined by " vom ".
    if (result.iState == usUpdate || result.iState == usCurrent)
        Q_EMIT CheckFinished(result.iState == usUpdate,
                             QStringLiteral("%1 vom %2").arg(result.online.Text(), result.online.sDate));
}

void TfrmUpdateHTTP::ZurWebSite()
{
    // The same message is used for an invalid address, a scheme that is not for the web, and an
    // opener that refuses.
    const QString message = QStringLiteral("Die Verbindung zu \"%1\" konnte nicht geöffnet werden!\n"
                                           "Wahrscheinlich haben Sie keine Verbindung zum Internet.")
                                .arg(ShownURL(sURL));
    const QUrl url(sURL, QUrl::StrictMode);
    // The scheme is lower-cased, so an address written with "HTTPS" also passes.
    const QString scheme = url.scheme().toLower();
    // Only a web address goes to the desktop: the setting could name anything.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        MeldeProt0(message);
        return;
    }
    bool opened = false;
    try {
        // With no opener set, opened stays false and the message is shown.
        opened = fUrlOpener && fUrlOpener(url);
    } catch (...) {
        // An exception from the opener gets its own message, and the general message is not shown
        // as well.
        MeldeProt0(QStringLiteral("Fehler beim Öffnen der Internetverbindung"));
        return;
    }
    if (!opened)
        MeldeProt0(message);
}

void TfrmUpdateHTTP::ShowLogPanel()
{
    // If the panel is already visible, this returns at once, so repeated double clicks do not keep
    // growing the window.
    if (pnlLog->isVisible())
        return;
    // The window grows by the panel's size hint, but by at least 200 pixels: a hint of 150 adds
    // 200, and a hint of 260 adds 260. The value is taken before show, so it adds to the window's
    // current height.
    const int grow = std::max(pnlLog->sizeHint().height(), 200);
    pnlLog->show();
    resize(width(), height() + grow);
}

void TfrmUpdateHTTP::showVersions()
{
    setWindowTitle(QStringLiteral("Update ") + sProgname);
    // The running version is built from the three stored numbers: 11, 0 and 72 give "11.0.72".
    lblVersion->setText(QStringLiteral("%1.%2.%3").arg(sVersionMain).arg(sVersionSub).arg(sVersionSubSub));
    lblVersionDate->setText(sVersionDate);
    // Each check overwrites the offered version; without an answer it is 0.0.0.
    lblOnlineVersion->setText(LastResult().online.Text());
    lblOnlineVersionDate->setText(LastResult().online.sDate);
}

// Keeps the window at least as wide as its size hint. While the log panel shows, the height is
// left alone.
void TfrmUpdateHTTP::fitHeight()
{
    // Without the log panel the window is as high as its top panel.
    if (pnlLog->isHidden())
        resize(std::max(width(), sizeHint().width()), sizeHint().height());
}

void TfrmUpdateHTTP::showEvent(QShowEvent* event)
{
    // Each show refreshes the labels and the height, because a new check may have changed the
    // parameters while the window was hidden.
    showVersions();
    fitHeight();
    QDialog::showEvent(event);
}

bool TfrmUpdateHTTP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblVerfuegbar && event->type() == QEvent::MouseButtonDblClick) {
        ShowLogPanel();
        // The double click is consumed here; every other event goes on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
