/*
 * Builds the program's main window and drives the project work flow. The constructor assembles a
 * toolbar, menus, a status bar and three project tabs: the start page, the project data, and the
 * editing page with the object tree beside the header and object pages. It then creates the
 * frames, docks each on its page, and wires their signals and function hooks to one another and to
 * the project module dmProjekt. A 250 ms timer keeps the project buttons in step with whether a
 * project is open and whether the tree is editing, and it starts the update checks. An
 * application-wide event filter rewrites the numeric pad's decimal key and sends wheel turns over
 * the object editor to its scroll area. Opening, creating, saving and closing a project go through
 * dmProjekt and the document dmXML; a save completes the header, writes the project file, then the
 * ISYBAU file, then checks that file against the schema.
 */
#include "editor/main_window.h"

#include "checks/plausi.h"
#include "checks/ui/plausi_window.h"
#include "editor/ata_frame.h"
#include "editor/help_panel.h"
#include "editor/identifikation_frame.h"
#include "editor/kollektiv_frame.h"
#include "editor/kollektive_frame.h"
#include "editor/meta_frame.h"
#include "editor/object_tree.h"
#include "editor/placeholder_frames.h"
#include "editor/schema_problems.h"
#include "frame/backup.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/info_window.h"
#include "frame/ui/release_notes.h"
#include "frame/ui/vela_gauge.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_scroll_box.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "graphics/ui/plan_view.h"
#include "model/xml_document.h"
#include "model/xml_export.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

// Set by the constructor and reset by the destructor only while it still points at that window, so
// destroying an earlier window does not clear a later one.
TfrmMain* frmMain = nullptr;

namespace {

// The window title without a project; setProjektCaption adds the project path in brackets.
const QString csCaption = QStringLiteral("VORNA Drenova");
// The message runHook and showPara give when no code is attached for a command.
const QString csNotSupported = QStringLiteral("Diese Funktion wird derzeit nicht unterstützt");
// Both spellings of the extension are listed, so a case-sensitive dialog finds upper- and
// lower-case names.
const QString csProjektFilter = QStringLiteral("XML-Projektdatei (*.xmlprj *.XMLPRJ);;Alle Dateien (*)");
const QString csXMLFilter = QStringLiteral("XML-Datei (*.xml *.XML);;Alle Dateien (*)");
// The ini keys of the window's layout, in the section with the empty name.
const QString csLayoutSection = QString();
// Written in closeEvent. pcXML is read back in the constructor, and the two panel sizes in
// applyWindowMode.
const QString csKeyPcXML = QStringLiteral("pcXML");
const QString csKeyPnlRight = QStringLiteral("pnlRight");
const QString csKeyPnlHelp = QStringLiteral("pnlHelp");
// A stored right width above half the window's width falls back to this default, and a stored help
// height above half the window's height falls back to the next one.
constexpr int ciDefaultRightWidth = 300;
constexpr int ciDefaultHelpHeight = 253;
constexpr int ciMinRightWidth = 120;
constexpr int ciMinTreeWidth = 321;
constexpr int ciTimerInterval = 250;
constexpr int ciStatus0Width = 150;
// Colours of the editing controls: light grey while browsing, light blue while editing.
constexpr quint32 ccControlBrowse = 15724527;
constexpr quint32 ccControlEdit = 15192469;

// One entry of the Bauwerk drop-down: its caption and the type passed to NewObject as bauwerksTyp.
struct TBauwerkEntry
{
    const char* sCaption;
    int iTyp;
};
// Each entry becomes one action of popBauwerk, in this order, with types running from 1 to 13.
const TBauwerkEntry caBauwerke[] = {
    {"Pumpwerk", 1},     {"Becken", 2},  {"Behandlungsanlage", 3}, {"Kläranlage", 4},
    {"Auslaufbauwerk", 5}, {"Pumpe", 6}, {"Wehr/Überlauf", 7},     {"Drossel", 8},
    {"Schieber", 9},     {"Rechen", 10}, {"Sieb", 11},             {"Versickerungsanlage", 12},
    {"Zisterne", 13},
};

// The file name with the extension of its last part replaced ("Kanal.xmlprj" -> "Kanal.XML").
QString ChangeExtension(const QString& fileName, const QString& extension)
{
    // A dot at position 0 counts as no extension, and only the last dot counts: ".xml" becomes
    // ".xml.XML", "Kanal" becomes "Kanal.XML", "a.b.xmlprj" becomes "a.b.XML".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? fileName.left(dot) : fileName) + extension;
}

bool SameFile(const QString& a, const QString& b)
{
    // When either side is blank the trimmed texts decide, so two blanks match and a blank never
    // matches a path.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return a.trimmed() == b.trimmed();
    // Otherwise both are made absolute and cleaned, so "x/../Kanal.XML" and "Kanal.XML" match in
    // the same working folder. The comparison is on the text, with case counting.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool IsFile(const QString& path)
{
    // A blank path is never taken for a file, and a folder does not count as one.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

// The program's sign for the start tab: a manhole cover beside the program name.
QPixmap MakeLogo()
{
    // Drawn at run time into a transparent 260 by 72 pixmap: a 60 pixel circle with four bars 10
    // pixels apart, the name to its right, and a smaller grey line below it.
    QPixmap pixmap(260, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(38, 36, 210);
    p.setPen(QPen(blue, 4));
    p.setBrush(QColor(220, 224, 250));
    p.drawEllipse(QRectF(6, 6, 60, 60));
    p.setPen(QPen(blue, 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(18, 20 + i * 10), QPointF(54, 20 + i * 10));
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(blue);
    p.drawText(QRectF(78, 4, 180, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Drenova"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(80, 40, 180, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ISYBAU XML 2013-02"));
    return pixmap;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                            const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    // A button without a caption shows only its icon; with one, the text sits beside the icon.
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setMinimumHeight(36);
    return b;
}

void SetControlColor(QWidget* w, const QColor& color)
{
    QPalette palette = w->palette();
    // Base colours the writing area of line edits, text boxes and combo boxes. Combo boxes also
    // take Button, and check boxes take Window with autoFillBackground so that they fill
    // themselves with it.
    palette.setColor(QPalette::Base, color);
    if (qobject_cast<QComboBox*>(w))
        palette.setColor(QPalette::Button, color);
    if (qobject_cast<QCheckBox*>(w)) {
        palette.setColor(QPalette::Window, color);
        w->setAutoFillBackground(true);
    }
    w->setPalette(palette);
}

bool IsInputControl(const QWidget* w)
{
    // The kinds of control EnableControls colours; labels, buttons and panels keep their colour.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    // The build order matters. pcProjekt exists before the tab builders add their tabs, the
    // editing tab and right panel give the pages and panels that createFrames docks into, and the
    // status bar exists before lblProgInfo is written.
    setObjectName(QStringLiteral("frmMain"));
    frmMain = this;
    const QString version = VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease);
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    Prot0(QStringLiteral("%1 %2 vom %3").arg(QCoreApplication::applicationName(), version, QLatin1String(csBuildDate)),
          esProg);

    // Held as a function member, so the help documents and the web page of OpenArbeitshilfe open
    // through one replaceable call; the default returns whether the desktop opened the address.
    fUrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    resize(1200, 800);
    setAcceptDrops(true);

    buildToolBar();
    buildMenu();
    pcProjekt = new QTabWidget;
    pcProjekt->setObjectName(QStringLiteral("pcProjekt"));
    buildStartTab();
    buildProjektTab();
    buildEditingTab();
    buildRightPanel();
    // The tab area takes all extra width, and neither side can be collapsed to nothing.
    spRight = new QSplitter(Qt::Horizontal);
    spRight->setObjectName(QStringLiteral("spRight"));
    spRight->addWidget(pcProjekt);
    spRight->addWidget(pnlRight);
    spRight->setStretchFactor(0, 1);
    spRight->setStretchFactor(1, 0);
    spRight->setCollapsible(0, false);
    spRight->setCollapsible(1, false);
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(pnlTop);
    // The toolbar strip sits above the splitter, which takes all spare height.
    centralLayout->addWidget(spRight, 1);
    setCentralWidget(central);
    buildStatusBar();

    // Caption, position, start tab, times.
    setWindowTitle(csCaption);
    LoadWinPos(this);
    ShowNullProjekt();
    dStartTime = fClock();
    // Set a day before the start, so the six-minute spacing in TimerTick is met at once and the
    // first check waits only for the two minutes after the start.
    dLastUpdateCheck = dStartTime.addDays(-1);
    // Hidden until ShowUpdateResult reports an offered update.
    menuUpdate->setVisible(false);

    // The frames, each initialised right after it is docked.
    createFrames();

    // Version in the environment, the gauge, the version text.
    if (Env)
        Env->SetVersion(ciVersionMain, ciVersionSub, ciVersionRelease);
    lblProgInfo->setText(QStringLiteral(" Drenova · V%1 · %2").arg(version, QLatin1String(csBuildDate)));

    // The editing page of the last run; the duplicate switch; no tab headers on pcXML.
    int page = Env && Env->fIniFile ? Env->fIniFile->ReadInteger(csLayoutSection, csKeyPcXML, 0) : 0;
    if (page < 0 || page >= pcXML->count())
        page = 0;
    pcXML->setCurrentIndex(page);
    // Without settings the switch is on.
    chbMakeDuplicate->setChecked(Para ? Para->bCopyLast : true);
    // With the tab bar hidden, pages change only through calls such as the tree's PageRequested.
    pcXML->tabBar()->hide();

    // Keys and the mouse wheel pass this window first (the decimal key of the numeric pad;
    // the wheel over the object editor).
    qApp->installEventFilter(this);
    // Lets FirstShow do its start work once.
    bFirstRun = true;
    fraXML->SetWorkState(wsBrowse);

    // Installed after createFrames, because the hooks call into fraXML, fraATA and fraPlan.
    installProjektHooks();

    // Started last, so the first tick finds every widget it touches already built.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ciTimerInterval);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::TimerTick);
    Timer1->start();
}

TfrmMain::~TfrmMain()
{
    // bInDestroy makes TimerTick return at once. The filter and the hooks are removed so that
    // nothing calls into the window while its members are destroyed.
    bInDestroy = true;
    Timer1->stop();
    qApp->removeEventFilter(this);
    removeProjektHooks();
    // The project open at the end is the one to reopen next time.
    if (Para)
        Para->SaveEnd();
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::buildToolBar()
{
    pnlTop = new QWidget;
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* layout = new QHBoxLayout(pnlTop);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    QStyle* s = style();
    btnExit = MakeToolButton(pnlTop, "btnExit", QString(), QStringLiteral("Programm beenden"),
                             s->standardIcon(QStyle::SP_DialogCloseButton));
    btnInfo = MakeToolButton(pnlTop, "btnInfo", QString(), QStringLiteral("Info zum Programmhersteller"),
                             s->standardIcon(QStyle::SP_MessageBoxInformation));
    btnPara = MakeToolButton(pnlTop, "btnPara", QString(), QStringLiteral("Programmeinstellungen ändern"),
                             s->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnXML = MakeToolButton(pnlTop, "btnXML", QStringLiteral("XML"), QStringLiteral("XML-Formular öffnen"),
                            s->standardIcon(QStyle::SP_FileIcon));
    btnProjektSpeichern = MakeToolButton(pnlTop, "btnProjektSpeichern", QStringLiteral("Projekt speichern"),
                                         QStringLiteral("ISYBAU-Projekt speichern"),
                                         s->standardIcon(QStyle::SP_DialogSaveButton));
    btnKoord = MakeToolButton(pnlTop, "btnKoord", QStringLiteral("Koordinaten"),
                              QStringLiteral("Koordinatenfenster anzeigen"),
                              s->standardIcon(QStyle::SP_FileDialogListView));
    btnProject = MakeToolButton(pnlTop, "btnProject", QStringLiteral("Projektverwaltung"), QString(),
                                s->standardIcon(QStyle::SP_DirIcon));
    // The project manager window holds nothing but labels; its button stays hidden.
    btnProject->setVisible(false);
    // Exit, info and settings go on the left, then a 12 pixel gap, the project buttons, and a
    // stretch that keeps them all at the left edge.
    for (QToolButton* b : {btnExit, btnInfo, btnPara})
        layout->addWidget(b);
    layout->addSpacing(12);
    for (QToolButton* b : {btnXML, btnProjektSpeichern, btnKoord, btnProject})
        layout->addWidget(b);
    layout->addStretch(1);

    connect(btnExit, &QToolButton::clicked, this, &QWidget::close);
    connect(btnInfo, &QToolButton::clicked, this, &TfrmMain::showInfo);
    connect(btnPara, &QToolButton::clicked, this, &TfrmMain::showPara);
    // runHook shows the not-supported message when no export is attached.
    connect(btnXML, &QToolButton::clicked, this,
            [this] { runHook(uHooks.ShowXMLExport, QStringLiteral("XML-Export")); });
    connect(btnProjektSpeichern, &QToolButton::clicked, this, &TfrmMain::ProjektSpeichern);
    // The toolbar asks showKoord to reload the coordinates; the menu entry does not.
    connect(btnKoord, &QToolButton::clicked, this, [this] { showKoord(true); });
}

void TfrmMain::buildStartTab()
{
    tsProjektverwaltung = new QWidget;
    tsProjektverwaltung->setObjectName(QStringLiteral("tsProjektverwaltung"));
    auto* grid = new QGridLayout(tsProjektverwaltung);
    grid->setContentsMargins(24, 24, 15, 15);
    auto* heading = new QLabel(QStringLiteral("Projektverwaltung"), tsProjektverwaltung);
    QFont f = heading->font();
    // The heading is 1.6 times the label's default size.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    heading->setFont(f);
    auto* text = new QLabel(QStringLiteral("Bitte öffnen Sie die Projektverwaltung und wählen Sie ein Projekt "
                                           "aus bzw. legen Sie ein neues Projekt an:"),
                            tsProjektverwaltung);
    text->setWordWrap(true);
    btnProjektNeu1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                     QStringLiteral("Projekt anlegen"), tsProjektverwaltung);
    btnProjektNeu1->setObjectName(QStringLiteral("btnProjektNeu1"));
    btnProjektNeu1->setToolTip(QStringLiteral("Neues ISYBAU-Projekt anlegen"));
    btnProjektOeffnen1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                         QStringLiteral("Projekt öffnen"), tsProjektverwaltung);
    btnProjektOeffnen1->setObjectName(QStringLiteral("btnProjektOeffnen1"));
    btnProjektOeffnen1->setToolTip(QStringLiteral("Vorhandenes ISYBAU-Projekt von Festplatte laden"));
    for (QPushButton* b : {btnProjektNeu1, btnProjektOeffnen1}) {
        b->setMinimumSize(180, 40);
        b->setIconSize(QSize(24, 24));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnProjektNeu1);
    buttons->addWidget(btnProjektOeffnen1);
    buttons->addStretch(1);
    imgLogo = new QLabel(tsProjektverwaltung);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(MakeLogo());
    grid->addWidget(heading, 0, 0);
    grid->addWidget(text, 1, 0);
    grid->addLayout(buttons, 2, 0);
    // Row 3 takes all spare height, pushing the logo's row to the bottom.
    grid->setRowStretch(3, 1);
    // The layout keeps the logo 15 pixels from the lower right corner at every size.
    grid->addWidget(imgLogo, 4, 0, Qt::AlignRight | Qt::AlignBottom);
    grid->setRowMinimumHeight(1, 40);
    pcProjekt->addTab(tsProjektverwaltung, QStringLiteral("Projektverwaltung"));

    connect(btnProjektNeu1, &QPushButton::clicked, this, &TfrmMain::ProjektNeu);
    connect(btnProjektOeffnen1, &QPushButton::clicked, this, &TfrmMain::ProjektOeffnen);
}

void TfrmMain::buildProjektTab()
{
    tsProjektdaten = new QWidget;
    tsProjektdaten->setObjectName(QStringLiteral("tsProjektdaten"));
    auto* grid = new QGridLayout(tsProjektdaten);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    // The project data line edits share a width between 280 and 600 pixels.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(tsProjektdaten);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(280);
        e->setMaximumWidth(600);
        return e;
    };
    edPROJEKT = edit("edPROJEKT");
    edORT = edit("edORT");
    edKUNDE = edit("edKUNDE");
    edBEARBEITER = edit("edBEARBEITER");
    memoBem1 = new QPlainTextEdit(tsProjektdaten);
    memoBem1->setObjectName(QStringLiteral("memoBem1"));
    memoBem1->setMinimumWidth(280);
    memoBem1->setMaximumWidth(600);
    memoBem1->setMaximumHeight(120);
    edXMLFILE = edit("edXMLFILE");
    // The ISYBAU file is exchanged with the button beside it, which reloads the project; a
    // path typed here would only be written into the project file.
    edXMLFILE->setReadOnly(true);
    btnOpenXMLFile = new QToolButton(tsProjektdaten);
    btnOpenXMLFile->setObjectName(QStringLiteral("btnOpenXMLFile"));
    btnOpenXMLFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    btnOpenXMLFile->setToolTip(QStringLiteral("XML-Datei austauschen"));
    lblXMLFielErr = new QLabel(QStringLiteral("!"), tsProjektdaten);
    lblXMLFielErr->setObjectName(QStringLiteral("lblXMLFielErr"));
    lblXMLFielErr->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt;"));
    lblXMLFielErr->setToolTip(QStringLiteral("Die XML-Datei existiert nicht."));
    lblXMLFielErr->setVisible(false);
    lblPROJEKTFilePath = new QLabel(tsProjektdaten);
    lblPROJEKTFilePath->setObjectName(QStringLiteral("lblPROJEKTFilePath"));
    lblPROJEKTFilePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPROJEKTFilePath->setStyleSheet(QStringLiteral("color: #404040;"));
    btnProjektClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                      QStringLiteral("Projekt schliessen"), tsProjektdaten);
    btnProjektClose->setObjectName(QStringLiteral("btnProjektClose"));
    btnProjektClose->setToolTip(QStringLiteral("ISYBAU-Projekt schliessen"));

    int row = 0;
    // Row 0 holds the project file path across four columns; after it comes one label and control
    // per row.
    grid->addWidget(lblPROJEKTFilePath, row++, 0, 1, 4);
    auto add = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, tsProjektdaten);
        l->setBuddy(w);
        // The notes' label aligns to the top of the multi-line box, and the others to the middle
        // of their line.
        grid->addWidget(l, row, 0, Qt::AlignLeft | (qobject_cast<QPlainTextEdit*>(w) ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(w, row, 1);
        ++row;
    };
    add(QStringLiteral("Projekt"), edPROJEKT);
    add(QStringLiteral("Ort"), edORT);
    add(QStringLiteral("Kunde"), edKUNDE);
    add(QStringLiteral("Bearbeiter"), edBEARBEITER);
    add(QStringLiteral("Anmerkungen"), memoBem1);
    // The row is taken before add advances it, so the exchange button and the missing-file marker
    // land on the XML file's row.
    const int xmlRow = row;
    add(QStringLiteral("XML-Datei"), edXMLFILE);
    grid->addWidget(btnOpenXMLFile, xmlRow, 2);
    grid->addWidget(lblXMLFielErr, xmlRow, 3);
    grid->addWidget(btnProjektClose, row++, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 3);
    // Spare width is shared 3 to 1 between the edit column and an empty column 4 at the right.
    grid->setColumnStretch(4, 1);
    // The row after the last one takes the spare height, keeping the form at the top.
    grid->setRowStretch(row, 1);
    pcProjekt->addTab(tsProjektdaten, QStringLiteral("Projektdaten"));

    // Leaving the project name creates a project from it while no project file exists yet (see
    // ProjektNameExit).
    connect(edPROJEKT, &QLineEdit::editingFinished, this, &TfrmMain::ProjektNameExit);
    connect(btnOpenXMLFile, &QToolButton::clicked, this, &TfrmMain::OpenXMLFile);
    connect(btnProjektClose, &QPushButton::clicked, this, &TfrmMain::ProjektSchliessen);
}

void TfrmMain::buildEditingTab()
{
    tsProjektXML = new QWidget;
    tsProjektXML->setObjectName(QStringLiteral("tsProjektXML"));
    auto* layout = new QVBoxLayout(tsProjektXML);
    layout->setContentsMargins(0, 0, 0, 0);

    Splitter1 = new QSplitter(Qt::Horizontal, tsProjektXML);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(Splitter1);

    pnlTree = new QWidget;
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    // The tree stays wider than 320 pixels.
    pnlTree->setMinimumWidth(ciMinTreeWidth);
    auto* treeLayout = new QVBoxLayout(pnlTree);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    treeLayout->setSpacing(2);

    pnlTreeHeader = new QWidget(pnlTree);
    pnlTreeHeader->setObjectName(QStringLiteral("pnlTreeHeader"));
    auto* header = new QHBoxLayout(pnlTreeHeader);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(1);
    // The icon is TreeImage of the given index at size 32, drawn 26 pixels large.
    auto newButton = [this](const char* name, int image, const QString& hint) {
        auto* b = new QToolButton(pnlTreeHeader);
        b->setObjectName(QLatin1String(name));
        b->setIcon(TreeImage(image, 32));
        b->setIconSize(QSize(26, 26));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        return b;
    };
    btnNewSchacht = newButton("btnNewSchacht", 0, QStringLiteral("Neuen Schacht anlegen"));
    btnNewAP = newButton("btnNewAP", 1, QStringLiteral("Neuen Anschlusspunkt anlegen"));
    btnNewBauwerk = newButton("btnNewBauwerk", 2, QStringLiteral("Neues Bauwerk anlegen"));
    btnNewHaltung = newButton("btnNewHaltung", 3, QStringLiteral("Neue Haltung anlegen"));
    btnNewLeitung = newButton("btnNewLeitung", 4, QStringLiteral("Neue Leitung anlegen"));
    btnNewRinne = newButton("btnNewRinne", 5, QStringLiteral("Neue Rinne anlegen"));
    btnNewGerinne = newButton("btnNewGerinne", 6, QStringLiteral("Neues Gerinne anlegen"));
    popBauwerk = new QMenu(btnNewBauwerk);
    popBauwerk->setObjectName(QStringLiteral("popBauwerk"));
    for (const TBauwerkEntry& e : caBauwerke) {
        const int typ = e.iTyp;
        // Each drop-down entry asks for object kind 2 with edge type -1, the entry's type and node
        // type 2.
        popBauwerk->addAction(QString::fromUtf8(e.sCaption), this, [this, typ] { NewObject(2, -1, typ, 2); });
    }
    btnNewBauwerk->setMenu(popBauwerk);
    // A click on the button itself only opens the drop-down.
    btnNewBauwerk->setPopupMode(QToolButton::InstantPopup);
    chbMakeDuplicate = new QCheckBox(QStringLiteral("Duplizieren"), pnlTreeHeader);
    chbMakeDuplicate->setObjectName(QStringLiteral("chbMakeDuplicate"));
    for (QToolButton* b : {btnNewSchacht, btnNewAP, btnNewBauwerk, btnNewHaltung, btnNewLeitung, btnNewRinne,
                           btnNewGerinne})
        header->addWidget(b);
    header->addSpacing(6);
    header->addWidget(chbMakeDuplicate);
    header->addStretch(1);
    treeLayout->addWidget(pnlTreeHeader);

    // Nodes use object kind 2 with node types 0 (Schacht) and 1 (Anschlusspunkt). Edges use kind 1
    // with edge types 0 to 3 for Haltung, Leitung, Rinne and Gerinne.
    connect(btnNewSchacht, &QToolButton::clicked, this, [this] { NewObject(2, -1, -1, 0); });
    connect(btnNewAP, &QToolButton::clicked, this, [this] { NewObject(2, -1, -1, 1); });
    connect(btnNewHaltung, &QToolButton::clicked, this, [this] { NewObject(1, 0, -1, -1); });
    connect(btnNewLeitung, &QToolButton::clicked, this, [this] { NewObject(1, 1, -1, -1); });
    connect(btnNewRinne, &QToolButton::clicked, this, [this] { NewObject(1, 2, -1, -1); });
    connect(btnNewGerinne, &QToolButton::clicked, this, [this] { NewObject(1, 3, -1, -1); });

    pcXML = new QTabWidget;
    pcXML->setObjectName(QStringLiteral("pcXML"));
    pcXML->setDocumentMode(true);
    // The order of these calls fixes each page's index in pcXML, which the stored page,
    // PageRequested and the page cases of EnableControls refer to.
    auto page = [this](QWidget*& field, const char* name, const QString& caption) {
        field = new QWidget;
        field->setObjectName(QLatin1String(name));
        pcXML->addTab(field, caption);
    };
    page(tsIdentifikation, "tsIdentifikation", QStringLiteral("Identifikation"));
    page(tsMeta, "tsMeta", QStringLiteral("Admin-Metadaten"));
    page(tsDatenKollektive, "tsDatenKollektive", QStringLiteral("Datenkollektive"));
    page(tsKollektiv, "tsKollektiv", QStringLiteral("Kollektiv"));
    page(tsATA, "tsATA", QStringLiteral("ATA"));
    page(tsErsatz, "tsErsatz", QStringLiteral("Ersatz"));
    page(tsAuftrag, "tsAuftrag", QStringLiteral("Auftrag"));
    page(tsUmfeld, "tsUmfeld", QStringLiteral("Umfelder"));

    Splitter1->addWidget(pnlTree);
    Splitter1->addWidget(pcXML);
    Splitter1->setCollapsible(0, false);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // Starting widths. The tree does not go below 321 pixels and keeps its width when the window
    // grows, while the pages take the change.
    Splitter1->setSizes({360, 600});
    pcProjekt->addTab(tsProjektXML, QStringLiteral("ISYBAU-XML-Daten"));
}

void TfrmMain::buildRightPanel()
{
    pnlRight = new QWidget;
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    // The right panel stays at least 120 pixels wide.
    pnlRight->setMinimumWidth(ciMinRightWidth);
    auto* layout = new QVBoxLayout(pnlRight);
    layout->setContentsMargins(0, 0, 0, 0);
    // The plan sits above and the input aid below; when the panel's height changes, the plan takes
    // the change and the aid keeps its height.
    spHelp = new QSplitter(Qt::Vertical, pnlRight);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    pnlGraph = new QWidget;
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    pnlHelp = new QWidget;
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    spHelp->addWidget(pnlGraph);
    spHelp->addWidget(pnlHelp);
    spHelp->setStretchFactor(0, 1);
    spHelp->setStretchFactor(1, 0);
    layout->addWidget(spHelp);

    // Separate windows that take the plan and the input aid when the settings ask for single
    // windows (applyWindowMode).
    frmGraph = new TfrmFloatHost(QStringLiteral("frmGraph"), QStringLiteral("Grafik"), this);
    frmHelferlein = new TfrmFloatHost(QStringLiteral("frmHelferlein"), QStringLiteral("Hilfe"), this);
}

void TfrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    lblStatus0 = new QLabel(bar);
    lblStatus0->setObjectName(QStringLiteral("lblStatus0"));
    lblStatus0->setFixedWidth(ciStatus0Width);
    bar->addWidget(lblStatus0);
    // Panel 1 takes the rest of the bar and holds the shared progress gauge.
    fGauge = new TVelaGauge(bar);
    fGauge->setObjectName(QStringLiteral("fGauge"));
    // The gauge shows no text; its bar alone marks progress.
    fGauge->SetShowText(false);
    fGauge->SetForeColor(QColor(0, 0, 128));
    fGauge->setFixedHeight(14);
    fGauge->setMinimumWidth(100);
    bar->addWidget(fGauge, 1);
    lblProgInfo = new QLabel(bar);
    lblProgInfo->setObjectName(QStringLiteral("lblProgInfo"));
    // The version label is permanent, so status messages do not hide it.
    bar->addPermanentWidget(lblProgInfo);
}

void TfrmMain::buildMenu()
{
    QMenuBar* bar = menuBar();
    menuDatei = bar->addMenu(QStringLiteral("&Datei"));
    menuBeenden = menuDatei->addAction(QStringLiteral("&Beenden"), this, &QWidget::close);

    menuProjekt = bar->addMenu(QStringLiteral("&Projekt"));
    menuProjektOeffnen = menuProjekt->addAction(QStringLiteral("Projekt öffnen …"), this, &TfrmMain::ProjektOeffnen);
    menuISYBAUOeffnen =
        menuProjekt->addAction(QStringLiteral("ISYBAU-Datei öffnen …"), this, &TfrmMain::ISYBAUDateiOeffnen);
    menuProjekt->addSeparator();
    menuProjektspeichern = menuProjekt->addAction(QStringLiteral("Projekt speichern"), this,
                                                  &TfrmMain::ProjektSpeichern);
    menuProjektspeichernUnter = menuProjekt->addAction(QStringLiteral("Projekt speichern unter"));
    menuProjektspeichernUnter->setVisible(false);
    menuProjekt->addSeparator();
    // The menu entry opens the coordinates without reloading them.
    menuKoord = menuProjekt->addAction(QStringLiteral("&Koordinaten"), this, [this] { showKoord(false); });
    menuXML = menuProjekt->addAction(QStringLiteral("XML-Datei erzeugen"), this,
                                     [this] { runHook(uHooks.ShowXMLExport, QStringLiteral("XML-Export")); });
    menuXMLImport = menuProjekt->addAction(QStringLiteral("XML-Datei importieren"), this,
                                           [this] { runHook(uHooks.ShowXMLImport, QStringLiteral("XML-Import")); });
    menuProjekt->addSeparator();
    menuKLKSTImport =
        menuProjekt->addAction(QStringLiteral("ISYBAU K-LK-ST importieren"), this,
                               [this] { runHook(uHooks.ShowKLKSTImport, QStringLiteral("K-LK-ST-Import")); });
    menuQGISImport = menuProjekt->addAction(QStringLiteral("QGIS Import"), this,
                                            [this] { runHook(uHooks.ShowQGisImport, QStringLiteral("QGIS-Import")); });
    menuProjekt->addSeparator();
    menuPlausi = menuProjekt->addAction(QStringLiteral("Plausibilitätsprüfung"), this, [this] {
        // Showing checks; a window already open checks again.
        if (frmPlausi->isVisible())
            frmPlausi->Pruefen();
        frmPlausi->show();
        frmPlausi->raise();
        frmPlausi->activateWindow();
    });

    // Settings sit on the menu bar as an action of their own, with no menu.
    menuEinstellungen = bar->addAction(QStringLiteral("&Einstellungen"), this, &TfrmMain::showPara);

    menuFenster = bar->addMenu(QStringLiteral("Fenster"));
    menuGrafik = menuFenster->addAction(QStringLiteral("Grafik"), this, [this] {
        frmGraph->show();
        frmGraph->raise();
    });
    menuEingabehilfe = menuFenster->addAction(QStringLiteral("Eingabehilfe"), this, [this] { uHelpPlacement->Reopen(); });
    // Shown only in single-window mode (applyWindowMode).
    menuFenster->menuAction()->setVisible(false);

    menuUpdate = bar->addAction(QStringLiteral("Update"), this,
                                [this] { runHook(uHooks.StartUpdate, QStringLiteral("Update")); });

    menuHilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    // OpenHelpDocument looks the manual up in the program's DOC folder.
    menuHilfeHandbuch = menuHilfe->addAction(QStringLiteral("&Hilfe"), this,
                                             [this] { OpenHelpDocument(QStringLiteral("Drenova-Handbuch.pdf")); });
    menuArbeitshilfe =
        menuHilfe->addAction(QStringLiteral("Arbeitshilfe Abwasser"), this, &TfrmMain::OpenArbeitshilfe);
    // A closed input aid comes back from here in either window mode.
    menuHilfe->addAction(QStringLiteral("&Eingabehilfe"), this, [this] { uHelpPlacement->Reopen(); });
    menuHilfe->addSeparator();
    menuZeigeLogfile = menuHilfe->addAction(QStringLiteral("&Zeige Logfile"), this,
                                            [this] { runHook(uHooks.ShowLogViewer, QStringLiteral("Log-Anzeige")); });
    menuVersionshinweise =
        menuHilfe->addAction(QStringLiteral("&Versionshinweise"), this, &TfrmMain::showVersionsHinweise);
    menuInfo = menuHilfe->addAction(QStringLiteral("&Info"), this, &TfrmMain::showInfo);
}

void TfrmMain::createFrames()
{
    // The input aid and the plan view.
    auto* help = new TfraHelp;
    // uHelpPlacement moves the input aid between pnlHelp and its own window frmHelferlein.
    fraHelp = help;
    DockFrame(fraHelp, pnlHelp);
    uHelpPlacement = new THelpPlacement(help, pnlHelp, frmHelferlein, this);
    fraPlan = new TfraGraph;
    // The plan frame is held in both fraPlan and fraGraph; the window-mode code docks it through
    // fraGraph.
    fraGraph = fraPlan;
    DockFrame(fraGraph, pnlGraph);

    fraXML = new TfraXML;
    DockFrame(fraXML, pnlTree);
    // The tree comes before the header frames, which receive it through SetTree.
    fraXML->Init();

    // The header sections and the collective, each on its page, selected and coloured once.
    auto dock = [this](TfraHeader* frame, QWidget* page) {
        DockFrame(frame, page);
        frame->SetTree(fraXML);
        pcXML->setCurrentWidget(page);
        EnableControls(frame, wsBrowse);
    };
    fraIdentifikation = new TfraIdentifikation;
    dock(fraIdentifikation, tsIdentifikation);
    fraIdentifikation->Init();
    fraMeta = new TfraMeta;
    // Meta reads the project name from the project data tab each time it asks.
    fraMeta->fProjektName = [this] { return edPROJEKT->text(); };
    dock(fraMeta, tsMeta);
    fraMeta->Init();
    fraKollektive = new TfraKollektive;
    dock(fraKollektive, tsDatenKollektive);
    fraKollektive->Init();
    fraKollektiv = new TfraKollektiv;
    dock(fraKollektiv, tsKollektiv);
    fraKollektiv->Init();

    // The object editor.
    fraATA = new TfraATA;
    DockFrame(fraATA, tsATA);
    // The wheel over the object editor is sent to this scroll area (see wheelFilter).
    SetEditorScrollBox(fraATA->sbATA);
    // The editor's page and colour requests are served the same way as the tree's.
    connect(fraATA, &TfraATA::PageRequested, this, [this](int page) { pcXML->setCurrentIndex(page); });
    connect(fraATA, &TfraATA::EnableControlsRequested, this, [this](int state) { EnableControls(fraATA, state); });
    // Through these calls the object editor asks whether its page is showing and whether the
    // duplicate switch is on, and it has the Identifikation written.
    fraATA->fIsActivePage = [this] { return pcXML->currentWidget() == tsATA; };
    fraATA->fDuplicateChecked = [this] { return chbMakeDuplicate && chbMakeDuplicate->isChecked(); };
    fraATA->fWriteIdentifikation = [this] { fraIdentifikation->WriteIdentifikation(); };
    fraATA->SetTree(fraXML);
    fraATA->Init();

    // The plan: the editor's object is highlighted and a store draws it again; a double click
    // selects the nearest object in the tree, unless the tree is in the middle of an edit.
    fraPlan->fActive = [this] { return TPlanObject{fraATA->sActNr, fraATA->iActObjektArt}; };
    fraPlan->fSelectObject = [this](const TPlanObject& object) {
        // A double click during an insert or an edit is ignored, so the object being edited is not
        // left.
        if (fraXML->GetWorkState() != wsBrowse)
            return;
        pcProjekt->setCurrentWidget(tsProjektXML);
        fraXML->SeekNode(object.sObjektbezeichnung, object.iObjektart);
    };
    connect(fraATA, &TfraATA::PaintPlanRequested, fraPlan, &TfraGraph::RequestPaintGeometriedaten);
    // Clearing the plan also forgets the objects marked by the last check.
    uHooks.ClearPlan = [this] {
        fPlausiFehler.clear();
        fraPlan->Clear();
    };
    // The content checks: a double click selects the object as the plan's does; objects with a
    // Fehler are drawn in the error colour until the next check or the end of the project.
    frmPlausi = new TfrmPlausi(this);
    frmPlausi->fSelectObject = [this](const QString& nummer, int objektart) {
        // Selecting from the check results goes through the plan's selection, with the same guard.
        fraPlan->fSelectObject(TPlanObject{nummer, objektart});
    };
    frmPlausi->fChecked = [this](const QList<TPlausiFund>& funde) {
        fPlausiFehler.clear();
        // Each error object is stored as a pair of trimmed number and kind, and the plan is
        // repainted to show them.
        for (const auto& [nummer, objektart] : PlausiFehlerObjekte(funde))
            fPlausiFehler.insert({nummer.trimmed(), objektart});
        fraPlan->Paint();
    };
    fraPlan->fSettings = [this] {
        // Without settings the plan's defaults apply; the current error set is added either way.
        TPlanSettings s = Para ? TPlanSettings::FromPara(*Para) : TPlanSettings();
        s.setFehler = fPlausiFehler;
        return s;
    };
    fraPlan->Init();

    // The reserved pages; each selects its own page and colours it once.
    fraAuftrag = new TfraAuftrag;
    DockFrame(fraAuftrag, tsAuftrag);
    fraAuftrag->Init();
    pcXML->setCurrentWidget(tsAuftrag);
    EnableControls(fraAuftrag, wsBrowse);
    fraUmfeld = new TfraUmfeld;
    DockFrame(fraUmfeld, tsUmfeld);
    fraUmfeld->Init();
    pcXML->setCurrentWidget(tsUmfeld);
    EnableControls(fraUmfeld, wsBrowse);
    fraErsatz = new TfraErsatz;
    DockFrame(fraErsatz, tsErsatz);
    fraErsatz->Init();
    pcXML->setCurrentWidget(tsErsatz);
    EnableControls(fraErsatz, wsBrowse);

    connect(fraXML, &TfraXML::PageRequested, this, [this](int page) { pcXML->setCurrentIndex(page); });
    connect(fraXML, &TfraXML::WorkStateChanged, this, &TfrmMain::onWorkStateChanged);
    connect(fraXML, &TfraXML::EnableControlsRequested, this,
            [this](int state) { EnableControls(fraXML, state); });
    // The tree drives loading: opening a node loads the object editor or one of the header
    // sections through these signals.
    connect(fraXML, &TfraXML::LoadATA, fraATA, &TfraATA::LoadXMLToFlds);
    // Resets the catalogue's changed flag, which the collective frame's timer polls.
    connect(fraXML, &TfraXML::ClearFldChanged, this, [this] {
        if (IsyFlds)
            IsyFlds->SetFldChanged(false);
    });
    connect(fraXML, &TfraXML::LoadIdentifikation, fraIdentifikation, &TfraIdentifikation::LoadXMLToFlds);
    connect(fraXML, &TfraXML::LoadMeta, fraMeta, &TfraMeta::LoadXMLToFlds);
    connect(fraXML, &TfraXML::LoadDatenKollektive, fraKollektive, &TfraKollektive::LoadXMLToFlds);
    connect(fraXML, &TfraXML::LoadKollektiv, fraKollektiv, &TfraKollektiv::LoadXMLToFlds);
}

void TfrmMain::installProjektHooks()
{
    // Without a project module no hooks are installed.
    if (!dmProjekt)
        return;
    TProjektHooks& h = dmProjekt->uHooks;
    h.ReadForm = [this] { readForm(); };
    h.ShowForm = [this] { showForm(); };
    // After the project tabs are shown, the project data tab is brought to the front.
    h.ShowProjektTabs = [this] {
        ShowProjektTabs();
        pcProjekt->setCurrentWidget(tsProjektdaten);
    };
    h.FocusProjektName = [this] {
        // Focus is asked for only while the name box can take it.
        if (edPROJEKT->isVisible() && edPROJEKT->isEnabled())
            edPROJEKT->setFocus(Qt::OtherFocusReason);
    };
    h.InitTree = [this] { fraXML->Init(); };
    h.SetTreeBrowse = [this] { fraXML->SetWorkState(wsBrowse); };
    h.SelectAdminNode = [this] { fraXML->SelectAdminNode(); };
    h.LoadHeader = [this] { LoadHeader(); };
    h.FillNewHeader = [this](const TNewProjektHeader& header) { fillNewHeader(header); };
    h.LoadATAList = [this] { fraATA->LoadATAList(); };
    h.PaintPlan = [this] { fraPlan->Paint(); };
    // The coordinate window and the field catalogue add their hooks (LoadKoordToGrid,
    // RelLoadRefItms) where they are created.
}

void TfrmMain::removeProjektHooks()
{
    // Each hook set by installProjektHooks is reset, so dmProjekt no longer calls into this
    // window.
    if (!dmProjekt)
        return;
    TProjektHooks& h = dmProjekt->uHooks;
    h.ReadForm = nullptr;
    h.ShowForm = nullptr;
    h.ShowProjektTabs = nullptr;
    h.FocusProjektName = nullptr;
    h.InitTree = nullptr;
    h.SetTreeBrowse = nullptr;
    h.SelectAdminNode = nullptr;
    h.LoadHeader = nullptr;
    h.FillNewHeader = nullptr;
    h.LoadATAList = nullptr;
    h.PaintPlan = nullptr;
}

// After an import the tree, the object list and the plan are rebuilt from the document.
void TfrmMain::ObjectsImported()
{
    fraXML->Init();
    fraATA->LoadATAList();
    if (fraPlan)
        fraPlan->RequestPaintGeometriedaten();
}

void TfrmMain::LoadHeader()
{
    fraIdentifikation->LoadXMLToFlds();
    fraMeta->LoadXMLToFlds();
    fraKollektive->LoadXMLToFlds();
    // The collective is loaded when its node is opened: loading the master-data collective
    // creates it, which a project that is merely opened must not do.
    fraKollektiv->EmptyFields();
}

void TfrmMain::EmptyHeader()
{
    // Empties all four header sections, the collective included.
    fraIdentifikation->EmptyFlds();
    fraMeta->EmptyFlds();
    fraKollektive->EmptyFields();
    fraKollektiv->EmptyFields();
}

void TfrmMain::fillNewHeader(const TNewProjektHeader& header)
{
    // A new document: its header is what a new project writes, nothing of a project before.
    fraMeta->EmptyFlds();
    // Only the two Meta values and the status and date of Datenkollektive come from the header;
    // Post is then called on each frame.
    fraMeta->SetValue(u"Kommentar", header.sKommentar);
    fraMeta->SetValue(u"Liegenschaftsbezeichnung", header.sLiegenschaftsbezeichnung);
    fraMeta->Post();
    fraKollektive->EmptyFields();
    fraKollektive->edDatenstatus->setText(header.sDatenstatus);
    fraKollektive->edErstellungsdatum->setText(header.sErstellungsdatum);
    fraKollektive->Post();
}

bool TfrmMain::CheckXML()
{
    // Nothing is checked for a missing, unreadable, read-only or empty document.
    if (!dmXML || dmXML->LoadFailed() || dmXML->ReadOnly() || dmXML->XMLDoc.isEmpty())
        return false;
    bool changed = false;
    // CheckKollektiv may ask whether to prefill and may add header values; changed tells whether
    // it added any.
    fraKollektiv->CheckKollektiv(&changed);
    bool result = false;
    // The Identifikation is written and the result taken only when namespace writing is on or
    // there are no settings; otherwise the result stays false.
    if (!Para || Para->bWriteXMLNS) {
        fraIdentifikation->WriteIdentifikation();
        // Taken after CheckKollektiv, so a prefill the user agreed to counts.
        result = HasKollektiv(dmXML->XMLDoc);
        // Children written without namespace fall into the root's namespace.
        if (!Para || Para->bDeleteXMLNSEmpty)
            RemoveEmptyNamespaceDeclarations(dmXML->XMLDoc);
    }
    if (changed) {
        // Show the added values where they are shown.
        LoadHeader();
        // LoadHeader only empties the collective fields, so the page showing them is reloaded for
        // its current kind.
        if (pcXML->currentWidget() == tsKollektiv)
            fraKollektiv->LoadXMLToFlds(fraKollektiv->ActKollektivArt());
    }
    return result;
}

// ---- showing ----------------------------------------------------------------------------------

void TfrmMain::ShowNullProjekt()
{
    // With no project, only the start tab is visible and current.
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektverwaltung), true);
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektdaten), false);
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektXML), false);
    pcProjekt->setCurrentWidget(tsProjektverwaltung);
}

void TfrmMain::ShowProjektTabs()
{
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektdaten), true);
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektXML), true);
    pcProjekt->setTabVisible(pcProjekt->indexOf(tsProjektverwaltung), false);
    // Enables the project commands; TimerTick goes on adjusting save, close, export and
    // coordinates afterwards.
    for (QToolButton* b : {btnProjektSpeichern, btnXML, btnKoord})
        b->setEnabled(true);
    for (QAction* a :
         {menuProjektspeichern, menuKoord, menuXML, menuXMLImport, menuKLKSTImport, menuQGISImport, menuPlausi})
        a->setEnabled(true);
}

TWorkState TfrmMain::WorkState() const
{
    // Without a tree the window counts as browsing.
    return fraXML ? fraXML->GetWorkState() : wsBrowse;
}

void TfrmMain::EnableControls(QWidget* aFrame, int aWorkState)
{
    // Colours by the current page of pcXML, whatever frame is passed, and does nothing unless
    // colour mode is on.
    Q_UNUSED(aFrame)
    if (!Para || !Para->bColorMode || !pcXML)
        return;
    const QColor color = ColorToQColor(aWorkState == wsBrowse ? ccControlBrowse : ccControlEdit);
    QWidget* page = pcXML->currentWidget();
    if (!page)
        return;
    QList<QWidget*> containers;
    // On panel pages the direct children of each TVelaPanel are coloured, and on Meta and
    // Datenkollektive those of each scroll area's content widget. Any other page is left as it is.
    switch (pcXML->currentIndex()) {
    case pgIdentifikation:
    case pgKollektiv:
    case pgATA: {
        const QList<TVelaPanel*> panels = page->findChildren<TVelaPanel*>();
        for (TVelaPanel* p : panels)
            containers.append(p);
        break;
    }
    case pgMeta:
    case pgDatenKollektive: {
        const QList<QScrollArea*> boxes = page->findChildren<QScrollArea*>();
        for (QScrollArea* box : boxes)
            if (box->widget())
                containers.append(box->widget());
        break;
    }
    default:
        return;
    }
    for (QWidget* container : std::as_const(containers)) {
        // Only direct children are coloured, so a line edit inside a further container widget
        // keeps its colour.
        const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children)
            if (IsInputControl(w))
                SetControlColor(w, color);
    }
}

void TfrmMain::onWorkStateChanged(int state)
{
    // While an object is inserted or edited, nothing may leave it: no other node, no other
    // tab, none of the project commands.
    const bool browse = state == wsBrowse;
    // While not browsing, the tree, the window-level buttons, the close button and every tab
    // except the current one are disabled; they are enabled again on the return to browsing.
    pnlTree->setEnabled(browse);
    for (QToolButton* b : {btnExit, btnProjektSpeichern, btnKoord, btnXML, btnPara, btnInfo})
        b->setEnabled(browse);
    btnProjektClose->setEnabled(browse);
    const int current = pcProjekt->currentIndex();
    for (int i = 0; i < pcProjekt->count(); ++i)
        if (i != current)
            pcProjekt->setTabEnabled(i, browse);
}

// ---- timer ------------------------------------------------------------------------------------

void TfrmMain::TimerTick()
{
    if (bInDestroy)
        return;
    // A visible start tab means no project is open.
    const bool noProjekt = pcProjekt->isTabVisible(pcProjekt->indexOf(tsProjektverwaltung));
    if (noProjekt) {
        // The list is typed as QWidget because it mixes tool buttons with the push button
        // btnProjektClose.
        for (QWidget* w : std::initializer_list<QWidget*>{btnProjektSpeichern, btnProjektClose, btnXML, btnKoord})
            w->setEnabled(false);
        for (QAction* a : {menuProjektspeichern, menuKoord, menuXML, menuXMLImport, menuKLKSTImport,
                           menuQGISImport, menuPlausi})
            a->setEnabled(false);
    } else {
        // While editing, save and close keep the state onWorkStateChanged gave them.
        if (WorkState() == wsBrowse) {
            // Saving needs a project name: a blank or spaces-only name disables the button.
            btnProjektSpeichern->setEnabled(!edPROJEKT->text().trimmed().isEmpty());
            btnProjektClose->setEnabled(true);
        }
        btnXML->setEnabled(true);
        btnKoord->setEnabled(true);
    }

    const QDateTime now = fClock();
    // A check runs once 2 minutes have passed since the start and 6 since the last check. Started
    // at t = 0 s, the first runs at 120 s and the next at 480 s, each within one 250 ms tick.
    if (Env && Env->fAutoUpdate && dStartTime.secsTo(now) >= 2 * 60 && dLastUpdateCheck.secsTo(now) >= 6 * 60)
        UpdateCheckNow();

    // The red marker shows while the XML path is blank or names no file.
    lblXMLFielErr->setVisible(!IsFile(edXMLFILE->text()));
}

void TfrmMain::UpdateCheckNow()
{
    // The check runs in the background and answers through ShowUpdateResult; one still
    // running is not started again.
    dLastUpdateCheck = fClock();
    // The time is taken before the call, so even with no hook the next try waits six minutes.
    if (uHooks.CheckForUpdate)
        uHooks.CheckForUpdate();
}

void TfrmMain::ShowUpdateResult(const QString& offered)
{
    // An empty offer hides the menu entry and clears its hints.
    menuUpdate->setVisible(!offered.isEmpty());
    const QString hint =
        offered.isEmpty() ? QString() : QStringLiteral("Programmupdate \"%1\" verfügbar").arg(offered);
    menuUpdate->setToolTip(hint);
    menuUpdate->setStatusTip(hint);
}

// ---- first show, closing ------------------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // bFirstShowQueued keeps a second show before FirstShow runs from queueing it again.
    if (bFirstRun && !bFirstShowQueued) {
        bFirstShowQueued = true;
        // The window is on screen first; then the settings, the panels and the last project.
        QTimer::singleShot(0, this, &TfrmMain::FirstShow);
    }
}

void TfrmMain::FirstShow()
{
    if (!bFirstRun)
        return;
    Prot0(QStringLiteral("frmMain.FormShow FirstRun"), esDebug);
    // Settings are loaded before applyWindowMode, which reads the single-window switch.
    if (Para)
        Para->LoadParams();
    applyWindowMode();

    if (!sStartFile.isEmpty()) {
        // A file named on the command line wins over the last project.
        OpenFile(std::exchange(sStartFile, QString()));
    } else if (Para && dmProjekt && Para->bOpenLastProjekt && IsFile(Para->sLastProjekt)) {
        // The last project becomes the current one before it is reloaded: its folder, file name,
        // and name without extension.
        const QFileInfo last(Para->sLastProjekt);
        Para->sActProjektPath = last.absolutePath();
        Para->sActProjektFile = last.fileName();
        Para->sActProjektName = last.completeBaseName();
        dmProjekt->ReLoadProjekt(Para->GetActProjekt());
    }
    // A project loaded at the start counts as saved.
    if (dmProjekt)
        dmProjekt->SetSaved(true);
    // Reset last, so a repeated call returns at once.
    bFirstRun = false;
    Prot0(QStringLiteral("frmMain.FormShow End FirstRun"), esDebug);
}

void TfrmMain::applyWindowMode()
{
    // In single-window mode the plan moves to its own window, the right panel is hidden and the
    // Fenster menu appears.
    if (Para && Para->bSnglWindows) {
        uHelpPlacement->Apply(true);
        frmGraph->Dock(fraGraph);
        frmGraph->show();
        pnlRight->hide();
        menuFenster->menuAction()->setVisible(true);
        return;
    }
    // In docked mode the aid and the plan go back into the right panel, which is shown.
    uHelpPlacement->Apply(false);
    DockFrame(fraGraph, pnlGraph);
    frmGraph->hide();
    menuFenster->menuAction()->setVisible(false);
    pnlRight->show();

    const TVelaIniFile* ini = Env ? Env->fIniFile.get() : nullptr;
    // Stored sizes larger than half the window give way to the defaults: in a window 1200 pixels
    // wide, a stored 700 becomes 300.
    int right = ini ? ini->ReadInteger(csLayoutSection, csKeyPnlRight, ciDefaultRightWidth) : ciDefaultRightWidth;
    if (right > width() / 2)
        right = ciDefaultRightWidth;
    int help = ini ? ini->ReadInteger(csLayoutSection, csKeyPnlHelp, ciDefaultHelpHeight) : ciDefaultHelpHeight;
    if (help > height() / 2)
        help = ciDefaultHelpHeight;
    // The left side takes what is left, but at least 1 pixel: a splitter 1200 wide with a 5 pixel
    // handle and a right width of 300 gives {895, 300}.
    const int across = std::max(spRight->width() - spRight->handleWidth(), right + 1);
    spRight->setSizes({across - right, right});
    const int down = std::max(spHelp->height() - spHelp->handleWidth(), help + 1);
    spHelp->setSizes({down - help, help});
}

bool TfrmMain::confirmClose()
{
    // An open insert or edit in the tree blocks closing outright, with no offer to give it up.
    if (WorkState() != wsBrowse) {
        Meldung(QStringLiteral("Die Daten wurden noch nicht gespeichert. Die Software kann nicht ohne zu "
                               "speichern geschlossen werden!"),
                mtFehler, mbOK);
        return false;
    }
    // Unsaved catalogue fields or an unsaved project ask before closing; without the hook only the
    // project's flag counts.
    const bool fieldsChanged = uHooks.IsFldChanged && uHooks.IsFldChanged();
    if (fieldsChanged || (dmProjekt && !dmProjekt->bSaved)) {
        const int answer = Meldung(QStringLiteral("Die Daten wurden noch nicht gespeichert. Soll die Software ohne "
                                                  "die Änderungen zu speichern beendet werden?\n\n"
                                                  "Alle gemachten Änderungen gehen damit verloren!"),
                                   mtFrage, mbYesNo);
        if (answer != mrYes)
            return false;
    }
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // The layout is stored only for an accepted close.
    if (Env && Env->fIniFile) {
        TVelaIniFile& ini = *Env->fIniFile;
        ini.WriteInteger(csLayoutSection, csKeyPcXML, pcXML->currentIndex());
        // The right panel's width and the help panel's height are what applyWindowMode reads at
        // the next start.
        ini.WriteInteger(csLayoutSection, csKeyPnlRight, pnlRight->width());
        ini.WriteInteger(csLayoutSection, csKeyPnlHelp, pnlHelp->height());
    }
    if (Para)
        Para->SaveParams();
    SaveWinPos(this);
    frmGraph->hide();
    // The floating windows are hidden along with the main window.
    frmHelferlein->hide();
    event->accept();
}

// ---- keys and wheel ---------------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Every other event passes on untouched.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyFilter(watched, event);
    case QEvent::Wheel:
        return wheelFilter(watched, event);
    default:
        return false;
    }
}

bool TfrmMain::keyFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of other windows, dialogs included, are left alone.
    if (!w || w->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) {
        // A release ends the key's translation, and the release itself passes on.
        bKommaKey = false;
        return false;
    }
    // The decimal key of the numeric pad types the decimal separator the numbers use here,
    // whatever the keyboard layout puts on it.
    bKommaKey = (key->modifiers() & Qt::KeypadModifier) &&
                (key->key() == Qt::Key_Comma || key->key() == Qt::Key_Period) &&
                FormatSettings().DecimalSeparator == QLatin1Char('.');
    // Only a press that would type "," is replaced: a period press goes to the same widget and the
    // original is swallowed. With a layout that puts "," on the pad's decimal key and numbers
    // written with ".", that key then types ".".
    if (bKommaKey && key->text() == QLatin1String(",")) {
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QStringLiteral("."), key->isAutoRepeat(),
                        ushort(key->count()));
        QCoreApplication::sendEvent(watched, &point);
        return true;
    }
    return false;
}

void TfrmMain::SetEditorScrollBox(QAbstractScrollArea* scrollBox)
{
    fEditorScrollBox = scrollBox;
}

bool TfrmMain::wheelFilter(QObject* watched, QEvent* event)
{
    // The wheel over any control of the object editor scrolls the editor, so a turn over a
    // drop-down never changes its value by accident. A text box that has the focus keeps
    // scrolling its own text.
    if (!fEditorScrollBox)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* viewport = fEditorScrollBox->viewport();
    // Only widgets inside the editor's viewport are handled; the viewport itself scrolls on its
    // own.
    if (!w || w == viewport || !viewport->isAncestorOf(w))
        return false;
    const QWidget* focus = QApplication::focusWidget();
    // Walking up to the viewport, a scroll area that has or contains the focus, such as a focused
    // text box, keeps the event.
    for (QWidget* p = w; p && p != viewport; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p) && focus && (focus == p || p->isAncestorOf(focus)))
            return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // The copy carries the position mapped into the viewport and every other property of the turn.
    QWheelEvent redirected(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
    // Sent at once; returning true keeps the original from reaching the control under the mouse.
    QCoreApplication::sendEvent(viewport, &redirected);
    return true;
}

// ---- commands ---------------------------------------------------------------------------------

void TfrmMain::runHook(const std::function<void()>& hook, const QString& what)
{
    // A missing hook is logged with the command's name, and the user is told it is not supported.
    if (hook) {
        hook();
        return;
    }
    Prot0(QStringLiteral("%s: nicht verfügbar"), {what}, esProg);
    Meldung(csNotSupported, mtInformation);
}

void TfrmMain::showInfo()
{
    // When frmInfo is not set, the dialog is created once, owned by fOwnInfo and reused by later
    // calls.
    if (!frmInfo) {
        fOwnInfo = std::make_unique<TfrmInfo>(this);
        frmInfo = fOwnInfo.get();
    }
    frmInfo->exec();
}

void TfrmMain::showPara()
{
    if (frmPara) {
        frmPara->exec(); // its closing repaints (ParaSaved, ParaCancelled)
    } else {
        Meldung(csNotSupported, mtInformation);
    }
}

void TfrmMain::ParaSaved()
{
    // Colours and labels of the plan may have changed.
    fraPlan->Init();
    fraPlan->Paint();
    update();
}

void TfrmMain::ParaCancelled()
{
    update();
}

void TfrmMain::showVersionsHinweise()
{
    ShowVersionsInfo(this, BuiltInReleaseNotes());
}

void TfrmMain::showKoord(bool reload)
{
    // runHook with no hook reports the coordinate window as not available.
    if (uHooks.ShowKoord) {
        uHooks.ShowKoord(reload);
        return;
    }
    runHook(nullptr, QStringLiteral("Koordinatenfenster"));
}

void TfrmMain::NewObject(int objektArt, int kantenTyp, int bauwerksTyp, int knotenTyp)
{
    // Like showKoord: without NewATA the user is told the command is not supported.
    if (uHooks.NewATA) {
        uHooks.NewATA(objektArt, kantenTyp, bauwerksTyp, knotenTyp);
        return;
    }
    runHook(nullptr, QStringLiteral("Neues Objekt"));
}

QString TfrmMain::HelpDocumentPath(const QString& fileName) const
{
    // The documents lie in the folder DOC below the program folder (an installation made
    // on a case-sensitive file system may call it Doc or doc).
    const QString programPath = Env ? Env->fProgramPath : QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The first spelling whose folder holds the file wins. When none does, the DOC path is
    // returned anyway, so the caller's file test fails and its message names that path.
    for (const char* folder : {"DOC", "Doc", "doc"}) {
        const QString candidate = AppendPath(programPath + QLatin1String(folder), fileName);
        if (IsFile(candidate))
            return candidate;
    }
    return AppendPath(programPath + QStringLiteral("DOC"), fileName);
}

void TfrmMain::OpenArbeitshilfe()
{
    const QString fileName = QStringLiteral("141031arbeitshilfen_abwasser.pdf");
    const QString path = HelpDocumentPath(fileName);
    // OpenHelpDocument searches the same folders again and opens the file.
    if (IsFile(path)) {
        OpenHelpDocument(fileName);
        return;
    }
    const QString address = QStringLiteral("https://www.arbeitshilfen-abwasser.de/");
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // A missing guide is logged, and the user is offered the web page along with the folder where
    // a downloaded copy would be found.
    Prot0(QStringLiteral("Arbeitshilfe Abwasser nicht vorhanden: ") + path, esProg);
    const int answer =
        Meldung(QStringLiteral("Die Arbeitshilfe Abwasser (%1) wird nicht mit Drenova ausgeliefert.\n"
                               "Sie steht kostenlos auf der Seite der Arbeitshilfen Abwasser bereit:\n%2\n"
                               "Legen Sie die heruntergeladene Datei in den Ordner %3, dann öffnet dieser "
                               "Menüpunkt sie direkt.\n\nSoll die Seite jetzt im Browser geöffnet werden?")
                    .arg(fileName, address, folder),
                mtFrage, mbYesNo);
    if (answer != mrYes)
        return;
    // The page is opened only after a yes; if the start fails, the user is told to open the page
    // by hand.
    if (!fUrlOpener(QUrl(address)))
        Meldung(QStringLiteral("Der Browser konnte nicht gestartet werden. Bitte öffnen Sie die Seite %1 von Hand.")
                    .arg(address),
                mtFehler);
}

void TfrmMain::OpenHelpDocument(const QString& fileName)
{
    const QString path = HelpDocumentPath(fileName);
    const QString shown = QDir::toNativeSeparators(path);
    if (!IsFile(path)) {
        Meldung(QStringLiteral("Die Hilfedatei %1 wurde nicht gefunden").arg(shown), mtFehler);
        return;
    }
    // An opener that throws is only logged; a false return is reported to the user.
    try {
        if (!fUrlOpener(QUrl::fromLocalFile(path)))
            Meldung(QStringLiteral("Die Hilfedatei \"%1\" konnte nicht geöffnet werden!\nWahrscheinlich haben Sie "
                                   "keinen Adobe Reader auf Ihren Rechner installiert.")
                        .arg(shown),
                    mtFehler);
    } catch (...) {
        Prot0(QStringLiteral("Fehler beim Öffnen der Datei ") + path, esErr);
    }
}

QString TfrmMain::fileDialog(const TFileDialogRequest& request)
{
    // A set fFileDialog takes the place of the dialog and receives the same request.
    if (fFileDialog)
        return fFileDialog(request);
    QFileDialog dialog(this, request.sTitle, request.sDir, request.sFilter);
    // Saving lets the user name a new file; opening accepts only an existing one.
    dialog.setAcceptMode(request.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.sDefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.sDefaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Cancelling, or selecting nothing, yields an empty string, which callers take as cancelled.
    return dialog.selectedFiles().value(0);
}

// ---- project flows ----------------------------------------------------------------------------

void TfrmMain::readForm()
{
    // Copies the project data tab into dmProjekt's form record; showForm copies it back.
    if (!dmProjekt)
        return;
    TProjektForm& form = dmProjekt->uForm;
    form.edPROJEKT = edPROJEKT->text();
    form.edBEARBEITER = edBEARBEITER->text();
    form.edORT = edORT->text();
    form.edKUNDE = edKUNDE->text();
    form.edXMLFILE = edXMLFILE->text();
    form.memoBem1 = memoBem1->toPlainText();
    form.lblPROJEKTFilePath = lblPROJEKTFilePath->text();
    // The window title travels with the form.
    form.sCaption = windowTitle();
}

void TfrmMain::showForm()
{
    if (!dmProjekt)
        return;
    const TProjektForm& form = dmProjekt->uForm;
    edPROJEKT->setText(form.edPROJEKT);
    edBEARBEITER->setText(form.edBEARBEITER);
    edORT->setText(form.edORT);
    edKUNDE->setText(form.edKUNDE);
    edXMLFILE->setText(form.edXMLFILE);
    memoBem1->setPlainText(form.memoBem1);
    lblPROJEKTFilePath->setText(form.lblPROJEKTFilePath);
    // An empty stored caption keeps the current title.
    if (!form.sCaption.isEmpty())
        setWindowTitle(form.sCaption);
}

void TfrmMain::clearProjektEdits()
{
    for (QLineEdit* e : {edPROJEKT, edORT, edKUNDE, edBEARBEITER, edXMLFILE})
        e->clear();
    memoBem1->clear();
    lblPROJEKTFilePath->clear();
}

void TfrmMain::setProjektCaption(const QString& projektFile)
{
    // A project path is added in brackets after the base title; an empty one restores the base
    // title.
    setWindowTitle(projektFile.isEmpty() ? csCaption : QStringLiteral("%1 [%2]").arg(csCaption, projektFile));
}

void TfrmMain::ProjektNeu()
{
    if (!Para || !dmProjekt)
        return;
    // A new project starts with an empty header: nothing of a project shown before stays.
    clearProjektEdits();
    EmptyHeader();
    // The current project file is forgotten before the dialog, so cancelling leaves no project
    // file, just the cleared form with user name and path.
    Para->sActProjektFile.clear();
    edBEARBEITER->setText(GetWinUser());
    lblPROJEKTFilePath->setText(Para->sActProjektPath);

    TFileDialogRequest request;
    request.sTitle = QStringLiteral("Projekt neu anlegen");
    request.sDir = Para->sProjektPath;
    request.sFilter = csProjektFilter;
    request.sDefaultSuffix = QStringLiteral("xmlprj");
    request.bSave = true;
    const QString chosen = fileDialog(request);
    if (chosen.isEmpty())
        return;

    const QFileInfo info(chosen);
    Para->sActProjektPath = info.absolutePath();
    Para->sActProjektFile = info.fileName();
    Para->sActProjektName = info.completeBaseName();
    edPROJEKT->setText(info.fileName());
    // The ISYBAU file lies beside the project with the same base name: "/p/Kanal.xmlprj" gives
    // "/p/Kanal.XML".
    const QString xmlFile = AppendPath(info.absolutePath(), ChangeExtension(info.fileName(), QStringLiteral(".XML")));
    dmProjekt->SetNewXMLFile(xmlFile);
    lblPROJEKTFilePath->setText(Para->GetActProjekt());
    edXMLFILE->setText(xmlFile);
    setProjektCaption(Para->GetActProjekt());
    Prot0(QStringLiteral("Neues Projekt %s"), {Para->GetActProjekt()}, esProg);
    // The reload may settle on another XML file, so the edit is set again from dmProjekt
    // afterwards.
    dmProjekt->ReLoadProjekt(Para->GetActProjekt());
    edXMLFILE->setText(dmProjekt->sXMLFile);
}

void TfrmMain::ProjektOeffnen()
{
    if (!Para || !dmProjekt)
        return;
    const QString chosen = chooseToOpen(QStringLiteral("Projekt laden"), csProjektFilter);
    if (!chosen.isEmpty())
        OpenFile(chosen);
}

void TfrmMain::ISYBAUDateiOeffnen()
{
    if (!Para || !dmProjekt)
        return;
    const QString chosen = chooseToOpen(QStringLiteral("ISYBAU-Datei öffnen"), csXMLFilter);
    if (!chosen.isEmpty())
        OpenFile(chosen);
}

QString TfrmMain::chooseToOpen(const QString& title, const QString& filter)
{
    TFileDialogRequest request;
    request.sTitle = title;
    request.sDir = dialogDir();
    request.sFilter = filter;
    return fileDialog(request);
}

bool TfrmMain::OpenFile(const QString& path)
{
    if (!Para || !dmProjekt)
        return false;
    const QFileInfo info(path);
    // A missing file is reported and logged first, so no save question is asked for it.
    if (!info.isFile()) {
        Meldung(QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(QDir::toNativeSeparators(path)), mtFehler);
        Prot0(QStringLiteral("Datei öffnen: nicht vorhanden %s"), {path}, esErr);
        return false;
    }
    // Cancelling the save question cancels the opening.
    if (!askSaveBefore(QStringLiteral("vor dem Öffnen")))
        return false;
    // Any file not ending in xmlprj, in any case, is taken as an ISYBAU file whose project lies
    // beside it: "/d/Netz.xml" goes with "/d/Netz.xmlprj".
    const bool projektFile = info.suffix().compare(QStringLiteral("xmlprj"), Qt::CaseInsensitive) == 0;
    const QString projekt = projektFile ? info.absoluteFilePath()
                                        : AppendPath(info.absolutePath(), info.completeBaseName() + QStringLiteral(".xmlprj"));
    const QFileInfo projektInfo(projekt);
    // The project becomes the current one before it is loaded.
    Para->sActProjektPath = projektInfo.absolutePath();
    Para->sActProjektFile = projektInfo.fileName();
    Para->sActProjektName = projektInfo.completeBaseName();
    if (projektFile) {
        Prot0(QStringLiteral("Projekt öffnen %s"), {projekt}, esProg);
        return dmProjekt->ReLoadProjekt(projekt);
    }
    // An ISYBAU file: its project beside it takes it as its document; only the project file
    // is written. A project of that name that names another ISYBAU file is not turned to this
    // one without asking.
    const QString xmlFile = info.absoluteFilePath();
    Prot0(QStringLiteral("ISYBAU-Datei öffnen %s (Projekt %s)"), {xmlFile, projekt}, esProg);
    if (projektInfo.isFile()) {
        if (!dmProjekt->ReLoadProjekt(projekt))
            return false;
        // The project already uses this file, so nothing more is done and nothing is written.
        if (SameFile(dmProjekt->sXMLFile, xmlFile))
            return true;
        if (Meldung(QStringLiteral("Das Projekt \"%1\" gehört zur ISYBAU-Datei \"%2\". Soll es stattdessen \"%3\" "
                                   "verwenden?")
                        .arg(QDir::toNativeSeparators(projekt), QDir::toNativeSeparators(dmProjekt->sXMLFile),
                             QDir::toNativeSeparators(xmlFile)),
                    mtFrage, mbYesNo) != mrYes)
            return true; // the project stays open with its own file
    }
    // The project is loaded with xmlFile as its document.
    if (!dmProjekt->ReLoadProjekt(projekt, xmlFile))
        return false;
    if (dmXML && dmXML->LoadFailed()) {
        // The user was told why the file could not be read. No project is made for it, and a
        // project beside it keeps the file it names.
        Prot0(QStringLiteral("ISYBAU-Datei nicht lesbar, kein Projekt gespeichert: %s"), {xmlFile}, esProg);
        leaveProjekt();
        return false;
    }
    // Only the project file is saved here, recording the ISYBAU file it now names.
    return dmProjekt->SaveProjekt();
}

bool TfrmMain::askSaveBefore(const QString& before)
{
    // With no project file open, or nothing changed, there is nothing to ask.
    if (!dmProjekt || !Para || Para->sActProjektFile.trimmed().isEmpty())
        return true;
    const bool fieldsChanged = uHooks.IsFldChanged && uHooks.IsFldChanged();
    if (!fieldsChanged && dmProjekt->bSaved)
        return true;
    const int answer = Meldung(
        QStringLiteral("Die Daten wurden noch nicht gespeichert. Sollen die Änderungen %1 gespeichert werden?").arg(before),
        mtFrage, mbYesNoCancel);
    // Cancel stops the caller; No gives the changes up and goes on; Yes goes on only when
    // SaveProjekt succeeds.
    if (answer == mrCancel)
        return false;
    return answer != mrYes || SaveProjekt();
}

QString TfrmMain::dialogDir() const
{
    if (!Para)
        return QString();
    // Dialogs start in the project folder setting when no project is open, and otherwise in the
    // current project's folder.
    return Para->sActProjektFile.trimmed().isEmpty() ? Para->sProjektPath : Para->sActProjektPath;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drop of exactly one local file is accepted.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Opening asks questions; the drop is finished first.
    const QString file = urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, file] { OpenFile(file); });
}

void TfrmMain::ProjektNameExit()
{
    if (!Para || !dmProjekt)
        return;
    const QString name = edPROJEKT->text().trimmed();
    // Acts only when a name was typed and no project file exists yet; a project already open keeps
    // its file.
    if (name.isEmpty() || !Para->sActProjektFile.trimmed().isEmpty())
        return;
    Para->sActProjektPath = Para->sProjektPath;
    // The project file is made from the typed name in the project folder: "Netz" gives
    // "Netz.XMLPRJ" as returned by MakeValidFileName, and the XML file takes the same base name
    // with ".XML".
    Para->sActProjektFile = MakeValidFileName(name + QStringLiteral(".XMLPRJ"));
    Para->sActProjektName = name;
    const QString xmlFile =
        AppendPath(Para->sActProjektPath, ChangeExtension(Para->sActProjektFile, QStringLiteral(".XML")));
    dmProjekt->SetNewXMLFile(xmlFile);
    lblPROJEKTFilePath->setText(Para->GetActProjekt());
    edXMLFILE->setText(xmlFile);
    setProjektCaption(Para->GetActProjekt());
    Prot0(QStringLiteral("Neues Projekt %s"), {Para->GetActProjekt()}, esProg);
    dmProjekt->ReLoadProjekt(Para->GetActProjekt());
}

void TfrmMain::ProjektSpeichern()
{
    // A name that was only typed gets its project file before saving.
    ProjektNameExit();
    SaveProjekt();
}

bool TfrmMain::SaveProjekt()
{
    if (!dmProjekt)
        return false;
    // CheckXML completes the header first; its result is not needed here.
    CheckXML();
    const bool projekt = dmProjekt->SaveProjekt();
    // The ISYBAU file is written even when the project file could not be: it holds the
    // objects, the part of the work that cannot be typed in again.
    const bool xml = SaveXMLFile();
    // A failed XML write marks the project unsaved, so the close check asks again.
    if (!xml)
        dmProjekt->SetSaved(false);
    // True only when both files were written.
    return projekt && xml;
}

bool TfrmMain::SaveXMLFile()
{
    if (!dmXML || !dmProjekt)
        return false;
    const QString file = dmProjekt->sXMLFile;
    const QString shown = QDir::toNativeSeparators(file);
    if (dmXML->LoadFailed()) {
        // The document is empty because the file could not be read; writing it would
        // destroy the file's objects.
        Meldung(QStringLiteral("Die XML-Datei \"%1\" konnte beim Öffnen des Projekts nicht gelesen werden und wird "
                               "deshalb nicht gespeichert; die Datei bleibt unverändert.")
                    .arg(shown),
                mtWarnung);
        Prot0(QStringLiteral("XML-Datei nicht gespeichert (nicht lesbar): %s"), {file}, esProg);
        // Counts as success, so saving and closing go on.
        return true;
    }
    if (dmXML->ReadOnly()) {
        // Another format: our header and our namespace would damage it.
        Meldung(QStringLiteral("%1 Die XML-Datei wurde nicht gespeichert.").arg(dmXML->ReadOnlyReason()), mtWarnung);
        Prot0(QStringLiteral("XML-Datei nicht gespeichert (fremdes Format): %s"), {file}, esProg);
        return true;
    }
    if (!HasXMLFile()) {
        // Nothing to write to: the project has no ISYBAU file.
        Prot0(QStringLiteral("XML-Projekt-Datei ist leer"), esErr);
        Meldung(QStringLiteral("Für das Projekt ist keine XML-Datei festgelegt; die ISYBAU-Daten wurden nicht "
                               "gespeichert."),
                mtFehler);
        return false;
    }
    if (dmXML->XMLDoc.isEmpty()) {
        Prot0(QStringLiteral("XML-Dokument ist leer, nicht gespeichert: %s"), {file}, esErr);
        // An empty document is not written over the file.
        return false;
    }
    TWaitCursor cursor;
    // With backups on, the file as it was is copied first, under a name made from the file and the
    // current time.
    if (Para && Para->bBackUp && IsFile(file))
        CopyToBackup(file, XMLBackupFile(file, fClock()), QStringLiteral("Fehler beim Erzeugen der BackUp-Datei"));
    QString error;
    if (!dmXML->XMLDoc.saveToFile(file, &error)) {
        QString reason = error.trimmed();
        // The reason gets a final period before the next sentence: "disk full" becomes "disk
        // full.".
        if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
        Meldung(QStringLiteral("Die XML-Datei \"%1\" konnte nicht gespeichert werden. %2 Die bisherige Datei bleibt "
                               "erhalten.")
                    .arg(shown, reason),
                mtFehler);
        return false;
    }
    Prot0(QStringLiteral("XML-Datei gespeichert: %s"), {file}, esProg);
    // The schema check runs only after a successful write, on the file just written.
    CheckSchema(file);
    return true;
}

void TfrmMain::CheckSchema(const QString& file)
{
    const QString dir = Para ? Para->sSchemaPath : QString();
    const QString schema = SchemaEntryFile(dir);
    if (schema.isEmpty()) {
        // Said once a session: the user may have chosen to work without the check.
        if (!bSchemaNoticeShown) {
            bSchemaNoticeShown = true;
            MeldeProt0(QStringLiteral("%s"), {SchemaMissingNotice(dir)});
        }
        return;
    }
    QList<TSchemaProblem> problems;
    try {
        // A check that cannot run is logged and not shown to the user.
        problems = ::CheckSchema(file, schema);
    } catch (const EXMLError& e) {
        Prot0(QStringLiteral("Schemaprüfung nicht möglich: %s"), {e.text()}, esErr);
        return;
    }
    if (problems.isEmpty()) {
        Prot0(QStringLiteral("Schemaprüfung ohne Befund: %s"), {file}, esProg);
        return;
    }
    Prot0(QStringLiteral("Schemaprüfung: %d Probleme in %s"), {int(problems.size()), file}, esProg);
    for (const TSchemaProblem& p : std::as_const(problems))
        Prot0(p.text(), esProg);
    // Each problem is logged; fShowSchemaProblems, when set, takes the place of the problems
    // window.
    if (fShowSchemaProblems)
        fShowSchemaProblems(file, problems);
    else
        ShowSchemaProblems(this, file, problems);
}

void TfrmMain::ProjektSchliessen()
{
    if (!Para || !dmProjekt)
        return;
    if (uHooks.CloseKoord) {
        try {
            uHooks.CloseKoord();
        } catch (...) {
            // The coordinate window may already be gone; closing the project goes on.
        }
    }
    // A project without an ISYBAU file has no objects the user could lose: only its project
    // file is written, and closing goes on.
    const bool withXMLFile = HasXMLFile();
    if (!withXMLFile)
        Prot0(QStringLiteral("XML-Projekt-Datei ist leer"), esErr);
    if (!(withXMLFile ? SaveProjekt() : dmProjekt->SaveProjekt())) {
        // The user was told what failed; the project stays open so that nothing is lost.
        Prot0(QStringLiteral("Projekt schliessen abgebrochen: Speichern fehlgeschlagen"), esProg);
        return;
    }
    Prot0(QStringLiteral("Projekt geschlossen %s"), {Para->GetActProjekt()}, esProg);
    leaveProjekt();
}

bool TfrmMain::HasXMLFile() const
{
    // The file-name part decides: a blank path, or one ending in a slash, counts as no file.
    return dmProjekt && !QFileInfo(dmProjekt->sXMLFile.trimmed()).fileName().isEmpty();
}

// Leaves the project on screen and in the settings: the plan is cleared, names are reset, the form
// and header are emptied and the start tab is shown. Para must be set; the callers check it.
void TfrmMain::leaveProjekt()
{
    if (uHooks.ClearPlan)
        uHooks.ClearPlan();
    Para->sActProjektName.clear();
    Para->sActProjektFile.clear();
    Para->sLastProjekt.clear();
    clearProjektEdits();
    EmptyHeader();
    setProjektCaption(QString());
    ShowNullProjekt();
}

void TfrmMain::OpenXMLFile()
{
    if (!Para || !dmProjekt)
        return;
    const QString chosen = chooseToOpen(QStringLiteral("Projekt laden"), csXMLFilter);
    // Choosing the file already named, as SameFile compares them, changes nothing.
    if (chosen.isEmpty() || SameFile(chosen, edXMLFILE->text()))
        return;
    // Replacing an existing file is confirmed first; a missing one is replaced without asking.
    if (IsFile(edXMLFILE->text()) &&
        Meldung(QStringLiteral("Soll die XML-Datei wirklich ausgetauscht werden?"), mtFrage, mbYesNo) != mrYes)
        return;
    // Reloading replaces the document: unsaved changes are saved first or given up knowingly.
    if (!askSaveBefore(QStringLiteral("vor dem Austausch der XML-Datei")))
        return;
    Prot0(QStringLiteral("XML-Datei austauschen %s"), {chosen}, esProg);
    // The project is reloaded with the chosen file as its document.
    dmProjekt->ReLoadProjekt(Para->GetActProjekt(), chosen);
}
