/*
 * Shows the input aid for the focused field and keeps track of where it sits. readMode and
 * WriteHelpMode map THelpMode values to the names in caModeNames under one ini section, with a
 * second key remembering the last open place. TfraHelp builds a head with heading and float/close
 * buttons, a grid of caption/value label pairs and a remark label, and only signals float and
 * close requests. THelpPlacement receives those requests and the floating window's close event,
 * records the mode, writes it to the ini and moves the frame between the dock panel and the
 * floating window.
 */
#include "editor/help_panel.h"

#include "editor/placeholder_frames.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString csSection = QStringLiteral("Eingabehilfe");
const QString csKeyMode = QStringLiteral("Modus");
const QString csKeyOpen = QStringLiteral("ZuletztOffen"); // where a closed aid comes back
const QString csUnknown = QStringLiteral("???");

// Indexed by THelpMode, so the order must match the enum: docked, floating, closed.
const char* const caModeNames[] = {"angedockt", "schwebend", "geschlossen"};

} // namespace

namespace {

THelpMode readMode(const TVelaIniFile* ini, const QString& key)
{
    if (!ini)
        return hmDocked;
    const QString text = ini->ReadString(csSection, key, QString()).trimmed();
    // The stored name is matched case-insensitively against each mode's name; no ini, an absent
    // key or an unknown text yields hmDocked.
    for (int mode = hmDocked; mode <= hmClosed; ++mode)
        if (text.compare(QLatin1String(caModeNames[mode]), Qt::CaseInsensitive) == 0)
            return THelpMode(mode);
    return hmDocked;
}

} // namespace

THelpMode ReadHelpMode(const TVelaIniFile* ini)
{
    return readMode(ini, csKeyMode);
}

void WriteHelpMode(TVelaIniFile* ini, THelpMode mode)
{
    if (!ini)
        return;
    ini->WriteString(csSection, csKeyMode, QLatin1String(caModeNames[mode]));
    // The last-open key is written only for an open mode, so closing keeps the place the aid
    // returns to.
    if (mode != hmClosed)
        ini->WriteString(csSection, csKeyOpen, QLatin1String(caModeNames[mode]));
}

TfraHelp::TfraHelp(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraHelp"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    // A quiet background: a soft gradient from the window colour to a pale blue, so the aid
    // reads as a note beside the editor, not as a part of it.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TfraHelp { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f7fb, "
                                 "stop:1 #dde7f3); }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    auto* head = new QHBoxLayout;
    lblHeading = new QLabel(QStringLiteral("Eingabehilfe"), this);
    QFont headFont = lblHeading->font();
    headFont.setBold(true);
    headFont.setPointSizeF(headFont.pointSizeF() * 1.2);
    lblHeading->setFont(headFont);
    lblHeading->setStyleSheet(QStringLiteral("color: navy;"));
    head->addWidget(lblHeading, 1);
    btnFloat = new QToolButton(this);
    btnFloat->setObjectName(QStringLiteral("btnFloat"));
    btnFloat->setAutoRaise(true);
    head->addWidget(btnFloat);
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("✕"));
    btnClose->setToolTip(QStringLiteral("Eingabehilfe schließen"));
    btnClose->setAutoRaise(true);
    head->addWidget(btnClose);
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto value = [&](const QString& caption, const QString& name) {
        grid->addWidget(new QLabel(caption, this), row, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* label = new QLabel(csUnknown, this);
        label->setObjectName(name);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row++, 1);
        return label;
    };
    lblPanel = value(QStringLiteral("Tabelle"), QStringLiteral("lblPanel"));
    lblPanel->setWordWrap(true);
    lblFeldname = value(QStringLiteral("Feldname"), QStringLiteral("lblFeldname"));
    lblFeldtyp = value(QStringLiteral("Feldtyp"), QStringLiteral("lblFeldtyp"));
    lblFeldlaenge = value(QStringLiteral("Feldlänge"), QStringLiteral("lblFeldlaenge"));
    lblEinheit = value(QStringLiteral("Einheit"), QStringLiteral("lblEinheit"));
    lblRefListe = value(QStringLiteral("Referenzliste"), QStringLiteral("lblRefListe"));
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Bemerkung"), this));
    lblBemerkung = new QLabel(csUnknown, this);
    lblBemerkung->setObjectName(QStringLiteral("lblBemerkung"));
    QFont bold = lblBemerkung->font();
    bold.setBold(true);
    lblBemerkung->setFont(bold);
    lblBemerkung->setWordWrap(true);
    lblBemerkung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBemerkung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stretch 1 gives the remark all remaining height.
    layout->addWidget(lblBemerkung, 1);

    // Sets the float button's initial icon and tooltip for the docked state.
    SetFloating(false);
    // The request carries the opposite of the current state; the frame does not move itself,
    // THelpPlacement does.
    connect(btnFloat, &QToolButton::clicked, this, [this] { Q_EMIT FloatRequested(!bFloating); });
    connect(btnClose, &QToolButton::clicked, this, [this] { Q_EMIT CloseRequested(); });
}

TfraHelp::~TfraHelp()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfraHelp::SetFloating(bool floating)
{
    bFloating = floating;
    btnFloat->setText(floating ? QStringLiteral("⇲") : QStringLiteral("⇱"));
    btnFloat->setToolTip(floating ? QStringLiteral("Eingabehilfe im Hauptfenster andocken")
                                  : QStringLiteral("Eingabehilfe als eigenes Fenster abdocken"));
}

bool TfraHelp::ShowHelp(const QString& aPnlName, const QString& aName, const QString& aRefListe,
                        const QString& aBemerkung, const QString& aEinheit, const QString& aFeldlaenge,
                        const QString& aFeldtyp, const QString& aFeldname, const QString& aSchema)
{
    Q_UNUSED(aName);
    Q_UNUSED(aSchema);
    lblPanel->setText(aPnlName);
    lblFeldname->setText(aFeldname);
    lblFeldtyp->setText(aFeldtyp);
    lblFeldlaenge->setText(aFeldlaenge);
    lblEinheit->setText(aEinheit);
    lblRefListe->setText(aRefListe);
    lblBemerkung->setText(aBemerkung);
    return false;
}

void TfraHelp::ShowHelp(const TIsyFldHelp& help)
{
    ShowHelp(help.sPanel, QString(), help.sRefList, help.sBem, help.sUnit, help.sLength, help.sType, help.sLabel,
             help.sSchema);
}

THelpPlacement::THelpPlacement(TfraHelp* help, QWidget* dock, TfrmFloatHost* floating, QObject* parent)
    : QObject(parent), fHelp(help), fDock(dock), fFloating(floating)
{
    uMode = ReadHelpMode(Env ? Env->fIniFile.get() : nullptr);
    const THelpMode open = readMode(Env ? Env->fIniFile.get() : nullptr, csKeyOpen);
    // An open stored mode is also the return place; otherwise the last-open key is used, with a
    // closed value falling back to docked. E.g. Modus "geschlossen" and ZuletztOffen "schwebend"
    // give uMode hmClosed and uLastOpen hmFloating.
    uLastOpen = uMode != hmClosed ? uMode : open == hmClosed ? hmDocked : open;
    // The filter on the floating window catches its close event (see eventFilter).
    fFloating->installEventFilter(this);
    connect(fHelp, &TfraHelp::FloatRequested, this, [this](bool floating) { setMode(floating ? hmFloating : hmDocked); });
    connect(fHelp, &TfraHelp::CloseRequested, this, [this] { setMode(hmClosed); });
}

void THelpPlacement::Apply(bool singleWindow)
{
    bSingleWindow = singleWindow;
    // The remembered mode is left as is; only what is shown changes. With uMode hmDocked and
    // singleWindow true the frame floats, and a later Apply(false) docks it again.
    place(uMode == hmDocked && singleWindow ? hmFloating : uMode);
}

void THelpPlacement::Reopen()
{
    // A closed aid goes through setMode so the reopening is stored; an open one is placed again at
    // uShown.
    if (uMode == hmClosed)
        setMode(uLastOpen);
    else
        place(uShown);
    // A floating window is raised and activated so it comes to the front.
    if (uShown == hmFloating) {
        fFloating->raise();
        fFloating->activateWindow();
    }
}

void THelpPlacement::setMode(THelpMode mode)
{
    uMode = mode;
    if (mode != hmClosed)
        uLastOpen = mode;
    // Each change is written at once and then applied with the last single-window setting given to
    // Apply.
    WriteHelpMode(Env ? Env->fIniFile.get() : nullptr, mode);
    Prot0(QStringLiteral("Eingabehilfe: %s"), {QLatin1String(caModeNames[mode])}, esDebug);
    Apply(bSingleWindow);
}

void THelpPlacement::place(THelpMode shown)
{
    uShown = shown;
    // No way back into the main window while it has no panel for the aid.
    fHelp->btnFloat->setVisible(!bSingleWindow);
    switch (shown) {
    case hmDocked:
        DockFrame(fHelp, fDock);
        fHelp->SetFloating(false);
        fHelp->show();
        fDock->show();
        fFloating->hide();
        break;
    case hmFloating:
        fFloating->Dock(fHelp);
        fHelp->SetFloating(true);
        fHelp->show();
        fDock->hide();
        fFloating->show();
        break;
    // Closing hides both containers; the frame itself keeps its current parent.
    case hmClosed:
        fDock->hide();
        fFloating->hide();
        break;
    }
    // Emitted on every placement, including a repeated one at the same place.
    Q_EMIT Changed(shown);
}

bool THelpPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // The floating window's own close button closes the aid; the program only ever hides the
    // window (single-window mode off, the program ending), which is no closing.
    if (watched == fFloating && event->type() == QEvent::Close && uShown == hmFloating)
        setMode(hmClosed);
    return QObject::eventFilter(watched, event);
}
