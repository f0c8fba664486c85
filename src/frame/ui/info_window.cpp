/*
 * Builds the information dialog: icon, title, purpose text, a version line and a web link above a
 * close button. The version text is filled in on each show, and the window position is restored on
 * show and saved on hide. Clicking the link goes through the replaceable opener fUrlOpener; a
 * failure or exception there becomes an error message. Any key that is not a lone modifier closes
 * the dialog.
 */
#include "frame/ui/info_window.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

const char* const csWebAddress = "https://www.drenova.de";

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    setWindowTitle(QStringLiteral("Information"));
    // Default opener; SetUrlOpener can replace it, and OpenWebAddress reaches the browser only
    // through this member.
    fUrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(QStringLiteral("Drenova"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* purpose = new QLabel(QStringLiteral("Stammdaten von Entwässerungsnetzen im\n"
                                              "ISYBAU-Austauschformat XML 2013-02"),
                               this);

    auto* versionCaption = new QLabel(QStringLiteral("Version:"), this);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    const QString address = QString::fromLatin1(csWebAddress);
    // The address is HTML-escaped once and fills both the href and the shown text, since arg
    // replaces every %1.
    lblWeb = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setTextFormat(Qt::RichText);
    lblWeb->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label must not open the link itself: linkActivated is routed to OpenWebAddress, so the
    // replaceable opener and its error messages apply.
    lblWeb->setOpenExternalLinks(false);
    lblWeb->setCursor(Qt::PointingHandCursor);
    connect(lblWeb, &QLabel::linkActivated, this, [this] { OpenWebAddress(); });

    btnSchliessen = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("Schliessen"), this);
    // Default button, so Return closes the window through accept.
    btnSchliessen->setDefault(true);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto* version = new QHBoxLayout;
    version->addWidget(versionCaption);
    version->addWidget(lblVersion, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(purpose);
    text->addSpacing(12);
    text->addLayout(version);
    text->addWidget(lblWeb);
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSchliessen);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    setSizeGripEnabled(false);
}

TfrmInfo::~TfrmInfo()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmInfo::showEvent(QShowEvent* event)
{
    Prot0(QStringLiteral("Show Info ..."), esProg);
    // Rebuilt on every show from the version constants and the build date, joined by " vom ".
    lblVersion->setText(VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease) + QStringLiteral(" vom ") +
                        QString::fromLatin1(csBuildDate));
    // Restored here, once the layout has given the window its size to default to.
    LoadWinPos(this);
    QDialog::showEvent(event);
}

void TfrmInfo::hideEvent(QHideEvent* event)
{
    // Saved on every hide, so the next show's LoadWinPos restores where the user left the window.
    SaveWinPos(this);
    QDialog::hideEvent(event);
}

void TfrmInfo::keyPressEvent(QKeyEvent* event)
{
    // Any key closes, as on a splash screen; a lone modifier (the start of a shortcut such
    // as Alt+Tab) does not.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // Modifiers go to the base handler and the dialog stays open.
        QDialog::keyPressEvent(event);
        return;
    default:
        // Every other key, Esc included, ends the dialog as accepted rather than rejected.
        accept();
    }
}

void TfrmInfo::OpenWebAddress()
{
    const QString address = QString::fromLatin1(csWebAddress);
    // The opener may be a replaced function; anything it throws becomes a generic error message
    // instead of leaving this slot.
    try {
        // A false result means the platform would not open the address; the message names it.
        if (!fUrlOpener(QUrl(address)))
            Meldung(QStringLiteral("Die Verbindung zu \"%1\" konnte nicht geöffnet werden!\n"
                                   "Wahrscheinlich haben Sie keine Verbindung zum Internet.")
                        .arg(address),
                    mtFehler, mbOK);
    } catch (...) {
        Meldung(QStringLiteral("Fehler beim Öffnen der Internetverbindung"), mtFehler, mbOK);
    }
}
