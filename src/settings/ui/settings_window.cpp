/*
 * Builds and runs the modal settings dialog TfrmPara. It edits the global TPara settings together
 * with values kept elsewhere: the auto-update flag, the update page, the mail account, the check
 * tolerances and the window style. The constructor builds five tab pages and keeps their widgets
 * in members, and each show the program asks for refills them through LoadControls from Para, Env
 * and the ini file. Speichern first lets StoreControls check the separator pairs and copy the
 * controls into Para, then writes the other values, calls Para->SaveParams, emits ParamsSaved and
 * closes with accept. The colour fields and label switches are paired with TPara::ColorKeys() and
 * TPara::LabelSwitchKeys() by list index, and the page "Felder" shows only the panels handed in
 * through AddFieldPanel.
 */
#include "settings/ui/settings_window.h"

#include "checks/plausi.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/named_button.h"
#include "frame/ui/win_pos.h"
#include "model/field_catalogue.h"
#include "model/xml_export.h"
#include "settings/desktop_shortcut.h"
#include "settings/para.h"
#include "support/smtp_mail.h"
#include "update/update_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// Points to the dialog while it lives: the constructor sets it, and the destructor clears it only
// if it still points to that instance, so with two instances the one created last stays
// registered.
TfrmPara* frmPara = nullptr;

namespace {

// The colour fields shown on the page "Grafik": the first colour keys of TPara::ColorKeys()
// (the two keys of unknown objects have no field).
constexpr int ciShownColors = 20;

// Labels of the single colours and of the object/label pairs, in key order.
const char* const caSingleColorLabels[] = {"Hintergrund", "Rahmen", "Aktives Objekt",
                                           "Fehler (z.B. Gegengefälle)"};
// Each entry here gets two colour fields, one for the object and one for its label, so 4 single
// colours plus 8 pairs give 20 fields, which is the count buildGrafikPage asserts against
// ciShownColors.
const char* const caPairColorLabels[] = {"Koordinaten", "Schacht", "Anschlusspunkt", "Haltung",
                                         "Leitung",     "Rinne",   "Gerinne",        "Bauwerk"};

// Captions of the label switches, in the order of TPara::LabelSwitchKeys().
const char* const caLabelSwitchCaptions[] = {
    "Nummer",
    "Länge 3D, wahre Länge unter Berücksichtigung des Gefälles",
    "Länge 2D, waagrechte Länge",
    "Gefälle in Prozent",
    "Gefälle in Promille",
    "Material",
    "Dimension Profil (Höhe / Breite)",
};

// Makes a check box owned by `parent` and gives it an object name; the caller still has to place
// it in a layout.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* cb = new QCheckBox(caption, parent);
    cb->setObjectName(QLatin1String(name));
    return cb;
}

// Makes an empty line edit owned by `parent` and gives it an object name; placing it in a layout
// is left to the caller.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* ed = new QLineEdit(parent);
    ed->setObjectName(QLatin1String(name));
    return ed;
}

// A separator box: "." and "," for a decimal separator; blank, "." and "," for a thousands
// separator.
QComboBox* separatorBox(QWidget* parent, const char* name, bool thousands)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // The blank comes first, so in a thousands box index 0 means "no thousands separator".
    if (thousands)
        box->addItem(QStringLiteral(" "));
    box->addItem(QStringLiteral("."));
    box->addItem(QStringLiteral(","));
    box->setMinimumWidth(60);
    return box;
}

// Selects the item that shows exactly this character (case-sensitive match); e.g. a ';' read from
// the ini file is not offered, so it is added as a fourth item of a thousands box and selected.
void setSeparator(QComboBox* box, QChar separator)
{
    int index = box->findText(QString(separator));
    if (index < 0) {
        // A separator the ini file holds but the box does not offer stays as it is.
        box->addItem(QString(separator));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// Goes through the same rule TPara uses when loading, so an empty box text gives '.'.
QChar decimalSeparatorOf(const QComboBox* box)
{
    return TPara::DecimalSeparatorFromText(box->currentText());
}

// The blank item " " gives a blank thousands separator under the TPara rule, not an empty
// character.
QChar thousandSeparatorOf(const QComboBox* box)
{
    return TPara::ThousandSeparatorFromText(box->currentText());
}

// A radius box: a number with the working or the point separator; anything else gives 1.
double radiusOf(const QLineEdit* edit, const char* what)
{
    // A NaN default is used because no parsed number can be NaN, so it marks text that
    // StringToFloat could not read; e.g. "2,5" or "2.5" gives 2.5, while "abc" is logged and gives
    // 1.0.
    const double value = StringToFloat(edit->text(), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value)) {
        Prot0(QStringLiteral("%s: '%s' ist keine Zahl, 1 m wird gespeichert"),
              {QString::fromLatin1(what), edit->text()}, esProg);
        return 1.0;
    }
    return value;
}

// Blank or whitespace-only text gives the fallback; any other text is returned trimmed but
// otherwise as typed, native separators included.
QString directoryOf(const QLineEdit* edit, const QString& fallback)
{
    const QString dir = edit->text().trimmed();
    return dir.isEmpty() ? fallback : dir;
}

} // namespace

// ---- TColorField -----------------------------------------------------------------------

TColorField::TColorField(QWidget* parent) : QPushButton(parent)
{
    // Without this, the colour field would become the dialog's default button while it has the
    // focus, and Enter would open the colour picker instead of doing nothing.
    setAutoDefault(false);
    setFixedSize(48, 22);
    setCursor(Qt::PointingHandCursor);
}

void TColorField::SetColor(const QColor& color)
{
    fColor = color;
    update();
}

// Draws the whole button itself; the usual push-button look is never painted, so the focus shows
// only as the Highlight colour of the frame.
void TColorField::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // drawRect draws the frame one pixel past the right and bottom edges of its rectangle; for the
    // 48×22 field the inset gives a 45×19 rectangle at (1,1), whose frame still ends inside the
    // widget.
    const QRect r = rect().adjusted(1, 1, -2, -2);
    painter.fillRect(r, fColor);
    painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::gray));
    painter.drawRect(r);
}

// ---- TfrmPara --------------------------------------------------------------------------

TfrmPara::TfrmPara(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPara"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    // Registers the new dialog before the pages are built, so the global pointer already refers to
    // it while the constructor is still running.
    frmPara = this;
    setWindowTitle(QStringLiteral("VORNA ISYBAU Einstellungen"));
    setModal(true);
    resize(760, 620);

    // PickColor reaches a colour dialog only through this member; a cancelled dialog returns an
    // invalid colour, which PickColor ignores.
    fColorPicker = [](const QColor& initial, QWidget* owner) {
        return QColorDialog::getColor(initial, owner, QStringLiteral("Farbe wählen"));
    };

    pcPara = new QTabWidget(this);
    pcPara->setObjectName(QStringLiteral("pcPara"));
    // The tab order is relied on: StoreControls switches to index 0 for a clash of the XML
    // separators and to index 1 for a clash of the coordinate separators, so "ISYBAU" must stay
    // first and "Verzeichnisse" second.
    pcPara->addTab(buildIsybauPage(), QStringLiteral("&ISYBAU"));
    pcPara->addTab(buildVerzeichnissePage(), QStringLiteral("&Verzeichnisse"));
    pcPara->addTab(buildGrafikPage(), QStringLiteral("Grafik"));
    pcPara->addTab(buildFelderPage(), QStringLiteral("Felder"));
    pcPara->addTab(buildDiversesPage(), QStringLiteral("&Diverses"));
    pcPara->setCurrentIndex(0);

    btnSpeichern = NamedButton(this, "btnSpeichern", QStringLiteral("Speichern"),
                               QStringLiteral("Sollen die Änderungen gespeichert werden?"));
    btnAbbrechen = NamedButton(this, "btnAbbrechen", QStringLiteral("Abbrechen"),
                               QStringLiteral("Änderungen verwerfen"));
    // Saving is bound to Speichern, which closes the dialog only when every check has passed.
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmPara::Speichern);
    // Goes through the overridden reject, so pressing Abbrechen emits Cancelled.
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmPara::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSpeichern);
    buttons->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcPara, 1);
    layout->addLayout(buttons);

    // Without Env (e.g. in a test) the message style and the window style are left as they are;
    // otherwise the stored style, or "Windows", is applied to the whole application as soon as the
    // dialog is created.
    if (Env) {
        Env->fMeldungsStil = msDrenova;
        const QString style =
            Env->fIniFile
                ? Env->fIniFile->ReadString(QString::fromLatin1(csParaMain), QStringLiteral("ColorStyle"),
                                            QString::fromLatin1(csDefaultColorStyle))
                : QString::fromLatin1(csDefaultColorStyle);
        // Trimmed because ApplyColorStyle matches style names ignoring case but not blanks.
        ApplyColorStyle(style.trimmed());
    }
    // Runs after the layout is built and the default size is set, so a stored position and size
    // override the resize above.
    LoadWinPos(this);
}

TfrmPara::~TfrmPara()
{
    // The field catalogue's check boxes are children of this window: it goes first.
    Q_EMIT ReleaseFields();
    // Runs after ReleaseFields has been emitted, so the field panels are already gone when the
    // geometry is saved.
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
    // A newer dialog may have taken over the global pointer; only this instance's own registration
    // is cleared.
    if (frmPara == this)
        frmPara = nullptr;
}

QWidget* TfrmPara::buildIsybauPage()
{
    // The page has no parent until addTab in the constructor reparents it into the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsISYBAU"));
    auto* layout = new QVBoxLayout(page);

    cbCopyLast =
        checkBox(page, "cbCopyLast",
                 QStringLiteral("Sollen die Werte vom letzten Objekt (Schacht, Haltung, etc.)  als Vorgabe "
                                "bei der Neuanlage eingeblendet werden?"));
    cbColorMode = checkBox(page, "cbColorMode",
                           QStringLiteral("Farbe der Eingabefelder  mit dem Bearbeitungszustand wechseln?"));
    layout->addWidget(cbCopyLast);
    layout->addWidget(cbColorMode);

    auto* fang = new QGridLayout;
    cbSchachtSohleFang = checkBox(page, "cbSchachtSohleFang", QStringLiteral("Schachtpunkte einfangen?"));
    edSchachtFangRadius = lineEdit(page, "edSchachtFangRadius");
    cbBauwerkFang = checkBox(page, "cbBauwerkFang", QStringLiteral("Bauwerkspunkte einfangen?"));
    edBauwerkFangRadius = lineEdit(page, "edBauwerkFangRadius");
    // Both radius edits are narrow and right-aligned; their text is read back by radiusOf.
    for (QLineEdit* ed : {edSchachtFangRadius, edBauwerkFangRadius}) {
        ed->setMaximumWidth(80);
        ed->setAlignment(Qt::AlignRight);
    }
    fang->addWidget(cbSchachtSohleFang, 0, 0);
    fang->addWidget(new QLabel(QStringLiteral("Radius"), page), 0, 1);
    fang->addWidget(edSchachtFangRadius, 0, 2);
    fang->addWidget(new QLabel(QStringLiteral("m"), page), 0, 3);
    fang->addWidget(cbBauwerkFang, 1, 0);
    fang->addWidget(new QLabel(QStringLiteral("Radius"), page), 1, 1);
    fang->addWidget(edBauwerkFangRadius, 1, 2);
    fang->addWidget(new QLabel(QStringLiteral("m"), page), 1, 3);
    fang->setColumnStretch(4, 1);
    layout->addLayout(fang);

    // The tolerances of the content checks ("Plausibilitätsprüfung"), in the order of PlausiKeys.
    auto* plausi = new QGroupBox(QStringLiteral("Plausibilitätsprüfung: Toleranzen"), page);
    plausi->setObjectName(QStringLiteral("gbPlausi"));
    auto* plausiGrid = new QGridLayout(plausi);
    // The edits are appended to edPlausi in key order, and LoadControls and Speichern pair
    // edPlausi[i] with keys[i], so this order must not change independently of theirs.
    const auto keys = PlausiKeys();
    for (int i = 0; i < int(keys.size()); ++i) {
        const TPlausiKey& k = keys[std::size_t(i)];
        // The generic name is replaced on the next line by "edPlausi" plus the key, which gives
        // every tolerance edit its own name.
        QLineEdit* ed = lineEdit(plausi, "edPlausi");
        ed->setObjectName(QStringLiteral("edPlausi%1").arg(QLatin1String(k.sKey)));
        ed->setMinimumWidth(64);
        ed->setMaximumWidth(80);
        ed->setAlignment(Qt::AlignRight);
        // Two columns, so that the page stays as high as it was.
        const int row = i / 2;
        // Each entry uses label, edit and unit columns; e.g. i = 3 goes to row 1 in columns 4–6.
        // Column 3 is the 16-pixel gap between the two halves, and column 7 takes the extra width.
        const int col = (i % 2) * 4;
        plausiGrid->addWidget(new QLabel(QString::fromUtf8(k.sLabel), plausi), row, col);
        plausiGrid->addWidget(ed, row, col + 1);
        plausiGrid->addWidget(new QLabel(QString::fromUtf8(k.sUnit), plausi), row, col + 2);
        edPlausi.append(ed);
    }
    plausiGrid->setColumnMinimumWidth(3, 16);
    plausiGrid->setColumnStretch(7, 1);
    plausiGrid->setVerticalSpacing(2);
    layout->addWidget(plausi);

    cbBackUp = checkBox(page, "cbBackUp", QStringLiteral("BackUp der Projekt- und XML-Daten anlegen"));
    cbKantenGeoDatenAuto =
        checkBox(page, "cbKantenGeoDatenAuto",
                 QStringLiteral("GeoDaten der Kanten anhand der Schachtdaten automatisch anlegen"));
    layout->addWidget(cbBackUp);
    layout->addWidget(cbKantenGeoDatenAuto);

    auto* codes = new QGroupBox(QStringLiteral("Punktcodes"), page);
    codes->setObjectName(QStringLiteral("gbPunktcodes"));
    auto* codesLayout = new QGridLayout(codes);
    // Each row ties a caption and an object name to the member that receives the edit, so the loop
    // below can create all eight code edits.
    const struct
    {
        const char* sCaption;
        const char* sName;
        QLineEdit* TfrmPara::*pEdit;
    } codeEdits[] = {
        {"Schachtdeckel", "edSchachtDeckelCodes", &TfrmPara::edSchachtDeckelCodes},
        {"Schachtsohle", "edSchachtSohleCodes", &TfrmPara::edSchachtSohleCodes},
        {"Haltung", "edHaltungCodes", &TfrmPara::edHaltungCodes},
        {"Leitung", "edLeitungCodes", &TfrmPara::edLeitungCodes},
        {"Rinne", "edRinneCodes", &TfrmPara::edRinneCodes},
        {"Gerinne", "edGerinneCodes", &TfrmPara::edGerinneCodes},
        {"Bauwerk", "edBauwerkCodes", &TfrmPara::edBauwerkCodes},
        {"AP", "edAPCodes", &TfrmPara::edAPCodes},
    };
    int row = 0;
    for (const auto& c : codeEdits) {
        QLineEdit* ed = lineEdit(codes, c.sName);
        // Stores the new edit in the member named by the table, e.g. edAPCodes for the last row.
        this->*c.pEdit = ed;
        // Two codes per grid row: entry n goes to row n/2 and column pair (n%2)*2; e.g. "AP", the
        // eighth entry (n = 7), lands in row 3, columns 2–3.
        codesLayout->addWidget(new QLabel(QString::fromUtf8(c.sCaption), codes), row / 2, (row % 2) * 2);
        codesLayout->addWidget(ed, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    auto* codesNote = new QLabel(QStringLiteral("Mehrere Punktcodes können per ; getrennt werden"), codes);
    codesNote->setObjectName(QStringLiteral("lblPunktcodesHinweis"));
    // After 8 entries row is 8, so the note goes to row (8+1)/2 = 4, below the last pair and
    // across all four columns; with an odd count the same formula still gives the row after the
    // half-filled one.
    codesLayout->addWidget(codesNote, (row + 1) / 2, 0, 1, 4);
    layout->addWidget(codes);

    auto* bottom = new QHBoxLayout;
    auto* seps = new QGroupBox(QStringLiteral("ISYBAU-XML"), page);
    seps->setObjectName(QStringLiteral("gbXMLSep"));
    auto* sepsLayout = new QGridLayout(seps);
    // The decimal box offers no blank; only the thousands box may be empty.
    cbXMLSep = separatorBox(seps, "cbXMLSep", false);
    cbXMLThSep = separatorBox(seps, "cbXMLThSep", true);
    sepsLayout->addWidget(new QLabel(QStringLiteral("Dezimalseparator"), seps), 0, 0);
    sepsLayout->addWidget(cbXMLSep, 0, 1);
    sepsLayout->addWidget(new QLabel(QStringLiteral("Tausenderseparator"), seps), 1, 0);
    sepsLayout->addWidget(cbXMLThSep, 1, 1);
    sepsLayout->setRowStretch(2, 1);
    bottom->addWidget(seps);

    auto* ident = new QGroupBox(QStringLiteral("Identifikation"), page);
    ident->setObjectName(QStringLiteral("gbIdentifikation"));
    auto* identLayout = new QGridLayout(ident);
    cbWriteXMLNS =
        checkBox(ident, "cbWriteXMLNS",
                 QStringLiteral("xmlns-Identifikation in die XML-Datei schreiben (!!! empfohlen !!!)"));
    edXMLPrefix = lineEdit(ident, "edXMLPrefix");
    edXMLPrefix->setMaximumWidth(120);
    edXMLNamespaceURI = lineEdit(ident, "edXMLNamespaceURI");
    cbDeleteXMLNSEmpty = checkBox(ident, "cbDeleteXMLNSEmpty", QStringLiteral("xmlns='' entfernen"));
    QPushButton* btnStandard = NamedButton(ident, "btnXMLNSStandard", QStringLiteral("Standard"));
    // The Standard button changes only the controls; nothing reaches Para before Speichern.
    connect(btnStandard, &QPushButton::clicked, this, &TfrmPara::XMLNSStandard);
    identLayout->addWidget(cbWriteXMLNS, 0, 0, 1, 3);
    identLayout->addWidget(new QLabel(QStringLiteral("Prefix"), ident), 1, 0);
    identLayout->addWidget(edXMLPrefix, 1, 1);
    identLayout->addWidget(new QLabel(QStringLiteral("URI"), ident), 2, 0);
    identLayout->addWidget(edXMLNamespaceURI, 2, 1, 1, 2);
    identLayout->addWidget(cbDeleteXMLNSEmpty, 3, 0, 1, 2);
    identLayout->addWidget(btnStandard, 3, 2, Qt::AlignRight);
    identLayout->setColumnStretch(2, 1);
    bottom->addWidget(ident, 1);
    layout->addLayout(bottom);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPara::buildVerzeichnissePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsVerzeichnisse"));
    auto* layout = new QVBoxLayout(page);

    // Adds a caption, an edit, a browse button and a Standard button for one directory and returns
    // the edit; `standard` is called on each click of Standard, not when the row is built.
    auto addDirectory = [&](const QString& caption, const char* editName, const char* browseName,
                            const char* standardName, const std::function<QString()>& standard) {
        layout->addWidget(new QLabel(caption, page));
        auto* row = new QHBoxLayout;
        QLineEdit* ed = lineEdit(page, editName);
        auto* browse = new QToolButton(page);
        browse->setObjectName(QLatin1String(browseName));
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(QStringLiteral("Verzeichnis auswählen"));
        QPushButton* btnStandard = NamedButton(page, standardName, QStringLiteral("Standard"));
        // The browse dialog starts in the folder the edit names at the moment of the click.
        connect(browse, &QToolButton::clicked, this, [this, ed] { PickDirectory(ed); });
        // The default directory is shown with the platform's separators, like a folder picked with
        // PickDirectory.
        connect(btnStandard, &QPushButton::clicked, this,
                [ed, standard] { ed->setText(QDir::toNativeSeparators(standard())); });
        row->addWidget(ed, 1);
        row->addWidget(browse);
        row->addWidget(btnStandard);
        layout->addLayout(row);
        return ed;
    };
    // Returns a function rather than a path, so the documents folder is looked up on each click:
    // Para's folder when Para exists, otherwise the platform's documents location.
    auto inDocuments = [](const QString& folder) {
        return [folder] {
            const QString documents =
                Para ? Para->DocumentsDir() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return AppendPath(documents, folder);
        };
    };
    edProjektPath = addDirectory(QStringLiteral("Projektverzeichnis (Typ XMLPro)"), "edProjektPath",
                                 "btnProjektPathBrowse", "btnProjektPathStandard", inDocuments(QStringLiteral("Drenova")));
    edKoordPath = addDirectory(QStringLiteral("Koordinatenverzeichnis"), "edKoordPath", "btnKoordPathBrowse",
                               "btnKoordPathStandard", inDocuments(QStringLiteral("Isybau")));
    // The default here is the folder "Schema" beside the program, as given by
    // TPara::DefaultSchemaPath.
    edSchemaPath = addDirectory(QStringLiteral("ISYBAU-Schema 2013-02 (Prüfung nach dem Speichern)"), "edSchemaPath",
                                "btnSchemaPathBrowse", "btnSchemaPathStandard", &TPara::DefaultSchemaPath);
    // Beside the folder: whether the check will run with it.
    auto* schemaNotice = new QLabel(page);
    schemaNotice->setObjectName(QStringLiteral("lblSchemaNotice"));
    schemaNotice->setWordWrap(true);
    schemaNotice->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(schemaNotice);
    // SchemaMissingNotice gets the trimmed path with '/' separators; an empty notice hides the
    // label, any other text shows it in red.
    const auto showSchemaNotice = [schemaNotice](const QString& dir) {
        const QString notice = SchemaMissingNotice(QDir::fromNativeSeparators(dir.trimmed()));
        schemaNotice->setText(notice);
        schemaNotice->setVisible(!notice.isEmpty());
    };
    // Every text change updates the notice, including the setText calls in LoadControls and the
    // Standard and browse buttons.
    connect(edSchemaPath, &QLineEdit::textChanged, schemaNotice, showSchemaNotice);
    // The edit is still empty at this point; LoadControls fills it later and the connection above
    // then updates the notice.
    showSchemaNotice(edSchemaPath->text());

    auto* seps = new QGroupBox(QStringLiteral("Koordinatendateien"), page);
    seps->setObjectName(QStringLiteral("gbKoordSep"));
    auto* sepsLayout = new QGridLayout(seps);
    // The coordinate boxes follow the same item order as the XML boxes, so setSeparator and the
    // separator rules treat both pairs alike.
    cbKoordSep = separatorBox(seps, "cbKoordSep", false);
    cbKoordThSep = separatorBox(seps, "cbKoordThSep", true);
    sepsLayout->addWidget(new QLabel(QStringLiteral("Dezimalseparator"), seps), 0, 0);
    sepsLayout->addWidget(cbKoordSep, 0, 1);
    sepsLayout->addWidget(
        new QLabel(QStringLiteral("Es empfiehlt sich hier das auf \"Punkt\" zu lassen"), seps), 0, 2);
    sepsLayout->addWidget(new QLabel(QStringLiteral("Tausenderseparator"), seps), 1, 0);
    sepsLayout->addWidget(cbKoordThSep, 1, 1);
    sepsLayout->addWidget(
        new QLabel(QStringLiteral("Es empfiehlt sich hier das auf \"leer\" zu lassen"), seps), 1, 2);
    sepsLayout->setColumnStretch(3, 1);
    layout->addWidget(seps);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmPara::buildGrafikPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsGrafik"));
    auto* layout = new QHBoxLayout(page);

    auto* colors = new QGroupBox(QStringLiteral("Farben"), page);
    colors->setObjectName(QStringLiteral("gbFarben"));
    auto* grid = new QGridLayout(colors);
    const QList<TParaColorKey>& keys = TPara::ColorKeys();
    // Each field is named "clr" plus its key and appended to fColorFields. Since makeField is
    // called with indices 0, 1, 2 … in the order of the calls, fColorFields[i] always belongs to
    // keys[i].
    auto makeField = [&](int index) {
        auto* field = new TColorField(colors);
        field->setObjectName(QStringLiteral("clr") + QLatin1String(keys[index].sKey));
        connect(field, &QPushButton::clicked, this, [this, field] { PickColor(field); });
        fColorFields.append(field);
        return field;
    };
    int row = 0;
    for (const char* label : caSingleColorLabels) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), colors), row, 0);
        // The single colours start at row 0, so the row number is also their key index (0–3).
        grid->addWidget(makeField(row), row, 1);
        ++row;
    }
    // Header row of the object/label columns; it takes one grid row but no key index.
    grid->addWidget(new QLabel(QStringLiteral("Objekt"), colors), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Beschriftung"), colors), row, 2);
    ++row;
    // Pair colours start at key 4; e.g. "Schacht", the second pair, gets keys 6 and 7.
    int index = int(std::size(caSingleColorLabels));
    for (const char* label : caPairColorLabels) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), colors), row, 0);
        grid->addWidget(makeField(index), row, 1);
        grid->addWidget(makeField(index + 1), row, 2);
        index += 2;
        ++row;
    }
    Q_ASSERT(fColorFields.size() == ciShownColors);
    QPushButton* colorsDefault = NamedButton(colors, "btnColorsDefault", QStringLiteral("Vorgabe laden"));
    connect(colorsDefault, &QPushButton::clicked, this, &TfrmPara::ColorsDefault);
    grid->addWidget(colorsDefault, row, 0, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(row + 1, 1);
    layout->addWidget(colors);

    auto* right = new QVBoxLayout;
    auto* labels = new QGroupBox(QStringLiteral("Beschriftung der Haltungen"), page);
    labels->setObjectName(QStringLiteral("gbBeschriftung"));
    auto* labelsLayout = new QVBoxLayout(labels);
    const QList<TParaSwitchKey>& switches = TPara::LabelSwitchKeys();
    // The captions array is indexed by the switch index, so it needs one caption for each entry of
    // LabelSwitchKeys; there are seven of both.
    for (int i = 0; i < switches.size(); ++i) {
        // The empty object name is replaced on the next line by "cb" plus the switch key.
        QCheckBox* cb = checkBox(labels, "", QString::fromUtf8(caLabelSwitchCaptions[i]));
        cb->setObjectName(QStringLiteral("cb") + QLatin1String(switches[i].sKey));
        fLabelSwitches.append(cb);
        labelsLayout->addWidget(cb);
    }
    QPushButton* labelsDefault = NamedButton(labels, "btnLabelsDefault", QStringLiteral("Vorgabe laden"));
    connect(labelsDefault, &QPushButton::clicked, this, &TfrmPara::LabelSwitchesDefault);
    labelsLayout->addWidget(labelsDefault, 0, Qt::AlignLeft);
    right->addWidget(labels);

    auto* styles = new QGroupBox(QStringLiteral("Farbstil festlegen"), page);
    styles->setObjectName(QStringLiteral("gbFarbstil"));
    auto* stylesLayout = new QVBoxLayout(styles);
    lbStyles = new QListWidget(styles);
    lbStyles->setObjectName(QStringLiteral("lbStyles"));
    // Lists the styles Qt can create on this platform; LoadControls later selects the stored one.
    lbStyles->addItems(ColorStyles());
    QPushButton* setStyle = NamedButton(styles, "btnSetStyle", QStringLiteral("Setzen"));
    connect(setStyle, &QPushButton::clicked, this, &TfrmPara::SetStyleClick);
    stylesLayout->addWidget(lbStyles);
    stylesLayout->addWidget(setStyle, 0, Qt::AlignLeft);
    right->addWidget(styles, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TfrmPara::buildFelderPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFelder"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    QPushButton* onlyMandatory =
        NamedButton(page, "btnNurPflichtfelder", QStringLiteral("Nur Pflichtfelder"));
    QPushButton* all = NamedButton(page, "btnAlleFelder", QStringLiteral("Alle Felder"));
    connect(onlyMandatory, &QPushButton::clicked, this, &TfrmPara::NurPflichtfelder);
    connect(all, &QPushButton::clicked, this, &TfrmPara::AlleFelder);
    auto* note = new QLabel(
        QStringLiteral("Nach dem An- oder Abhaken von Felder muss die Software neu gestartet werden!"), page);
    note->setObjectName(QStringLiteral("lblFelderHinweis"));
    top->addWidget(onlyMandatory);
    top->addWidget(all);
    top->addWidget(note, 1);
    layout->addLayout(top);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("sbFelder"));
    scroll->setWidgetResizable(true);
    // Stays empty here; AddFieldPanel fills it from outside, and NurPflichtfelder and AlleFelder
    // search it for check boxes.
    pnlFelder = new QWidget;
    pnlFelder->setObjectName(QStringLiteral("pnlFelder"));
    fFelderLayout = new QVBoxLayout(pnlFelder);
    fFelderLayout->setContentsMargins(0, 0, 0, 0);
    fFelderLayout->setSpacing(0);
    fFelderLayout->addStretch(1); // the panels stack from the top
    scroll->setWidget(pnlFelder);
    layout->addWidget(scroll, 1);
    return page;
}

QWidget* TfrmPara::buildDiversesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDiverses"));
    auto* layout = new QVBoxLayout(page);

    cbOpenLastProjekt =
        checkBox(page, "cbOpenLastProjekt", QStringLiteral("Letztes Projekt automatisch öffnen"));
    cbSnglWindows = checkBox(
        page, "cbSnglWindows",
        QStringLiteral(
            "Grafik und Hilfe separieren in einzelne Fenster (sinnvoll bei 2 Monitoren am Arbeitsplatz)"));
    layout->addWidget(cbOpenLastProjekt);
    layout->addWidget(cbSnglWindows);

    auto* update = new QHBoxLayout;
    cbAutoUpdate = checkBox(page, "cbAutoUpdate", QStringLiteral("automatisch auf Software-Updates prüfen"));
    QPushButton* check = NamedButton(page, "btnJetztPruefen", QStringLiteral("Jetzt prüfen"));
    connect(check, &QPushButton::clicked, this, &TfrmPara::JetztPruefen);
    update->addWidget(cbAutoUpdate);
    update->addWidget(check);
    update->addStretch(1);
    layout->addLayout(update);
    auto* updateUrl = new QHBoxLayout;
    edUpdateURL = lineEdit(page, "edUpdateURL");
    updateUrl->addWidget(new QLabel(QStringLiteral("Update-Seite"), page));
    updateUrl->addWidget(edUpdateURL, 1);
    layout->addLayout(updateUrl);

    // The account the log is mailed through; nothing of it is built into the program.
    auto* mail = new QGroupBox(QStringLiteral("Logfile per Mail (SMTP)"), page);
    mail->setObjectName(QStringLiteral("gbMail"));
    auto* mailLayout = new QGridLayout(mail);
    edMailHost = lineEdit(mail, "edMailHost");
    spMailPort = new QSpinBox(mail);
    spMailPort->setObjectName(QStringLiteral("spMailPort"));
    // Any valid TCP port can be typed, not only the usual ones the security box switches between.
    spMailPort->setRange(1, 65535);
    cbMailSecurity = new QComboBox(mail);
    cbMailSecurity->setObjectName(QStringLiteral("cbMailSecurity"));
    // The item order must match the TMailSecurity values: LoadControls selects the index
    // int(iSecurity), Speichern turns the index back into the enum, and msTLS and msNone are
    // compared with indices below.
    cbMailSecurity->addItems({QStringLiteral("STARTTLS"), QStringLiteral("TLS"),
                              QStringLiteral("Keine (unverschlüsselt)")});
    // The usual port goes with the kind of connection; a port of the user's own stays.
    connect(cbMailSecurity, &QComboBox::activated, this, [this](int index) {
        const int port = spMailPort->value();
        // Only one of the three standard ports is replaced: e.g. 587 with "TLS" chosen becomes
        // 465, with "Keine" becomes 25; a custom port such as 2525 stays.
        if (port == 587 || port == 465 || port == 25)
            spMailPort->setValue(index == msTLS ? 465 : index == msNone ? 25 : 587);
    });
    edMailUser = lineEdit(mail, "edMailUser");
    edMailPassword = lineEdit(mail, "edMailPassword");
    // Masked on screen only; Speichern passes the text to WriteMailServer untrimmed, unlike the
    // other mail fields.
    edMailPassword->setEchoMode(QLineEdit::Password);
    edMailSender = lineEdit(mail, "edMailSender");
    edMailRecipient = lineEdit(mail, "edMailRecipient");
    mailLayout->addWidget(new QLabel(QStringLiteral("Mailserver"), mail), 0, 0);
    mailLayout->addWidget(edMailHost, 0, 1);
    mailLayout->addWidget(new QLabel(QStringLiteral("Port"), mail), 0, 2);
    mailLayout->addWidget(spMailPort, 0, 3);
    mailLayout->addWidget(new QLabel(QStringLiteral("Verschlüsselung"), mail), 1, 0);
    mailLayout->addWidget(cbMailSecurity, 1, 1);
    mailLayout->addWidget(new QLabel(QStringLiteral("Benutzer"), mail), 2, 0);
    mailLayout->addWidget(edMailUser, 2, 1);
    mailLayout->addWidget(new QLabel(QStringLiteral("Passwort"), mail), 2, 2);
    mailLayout->addWidget(edMailPassword, 2, 3);
    mailLayout->addWidget(new QLabel(QStringLiteral("Absender"), mail), 3, 0);
    mailLayout->addWidget(edMailSender, 3, 1);
    mailLayout->addWidget(new QLabel(QStringLiteral("Empfänger"), mail), 3, 2);
    mailLayout->addWidget(edMailRecipient, 3, 3);
    mailLayout->setColumnStretch(1, 2);
    mailLayout->setColumnStretch(3, 1);
    layout->addWidget(mail);

    auto* shortcut = new QGroupBox(QStringLiteral("Verknüpfung"), page);
    shortcut->setObjectName(QStringLiteral("gbVerknuepfung"));
    auto* shortcutLayout = new QHBoxLayout(shortcut);
    cbShortcutDesktop = checkBox(shortcut, "cbShortcutDesktop", QStringLiteral("auf dem Desktop"));
    cbShortcutStartMenu = checkBox(shortcut, "cbShortcutStartMenu", QStringLiteral("im Startmenü"));
    // Both places start checked, so Anlegen creates both shortcuts unless the user unchecks one.
    cbShortcutDesktop->setChecked(true);
    cbShortcutStartMenu->setChecked(true);
    QPushButton* create = NamedButton(shortcut, "btnAnlegen", QStringLiteral("Anlegen"));
    connect(create, &QPushButton::clicked, this, &TfrmPara::CreateShortcuts);
    shortcutLayout->addWidget(cbShortcutDesktop);
    shortcutLayout->addWidget(cbShortcutStartMenu);
    shortcutLayout->addWidget(create);
    shortcutLayout->addStretch(1);
    layout->addWidget(shortcut);
    layout->addStretch(1);
    return page;
}

const QList<TParaFieldPanel>& TfrmPara::FieldPanels()
{
    // Built once, on the first call, and shared by every later call; each entry pairs a panel's
    // object name with its caption.
    static const QList<TParaFieldPanel> panels = [] {
        const char* const table[][2] = {
            {"pnlPA77", "A-7-7  Kollektiv"},
            {"pnlPA78", "A-7-8 Eigenschaften Stammdatenkollektiv"},
            {"pnlPA79", "A-7-9 Eigenschaften Zustandsdatenkollektiv"},
            {"pnlPA710", "A-7-10 Eigenschaften Hydraulikdatenkollektiv"},
            {"pnlPA711", "A-7-11 Eigenschaften Betriebsdatenkollektiv"},
            {"pnlPA714", "A-7-14 Abwassertechnische Anlage"},
            {"pnlPA760", "A-7-60 Geometrie"},
            {"pnlPA761", "A-7-61 Geometriedaten"},
            {"pnlPA715", "A-7-15 Kante"},
            {"pnlPA716", "A-7-16 Profildaten"},
            {"pnlPA723", "A-7-23 Knoten"},
            {"pnlPA724", "A-7-24 Schacht"},
            {"pnlPA725", "A-7-25 Abdeckung Schacht"},
            {"pnlPA726", "A-7-26 Aufbau Schacht"},
            {"pnlPA727", "A-7-27 Untere Schachtzone (Schacht)"},
            {"pnlPA728", "A-7-28 Unterteil (Schacht)"},
            {"pnlPA729", "A-7-29 Anschlusspunkt"},
            {"pnlPA730", "A-7-30 Bauwerk"},
            {"pnlPA731", "A-7-31 Pumpwerk"},
            {"pnlPA732", "A-7-32 Becken"},
            {"pnlPA733", "A-7-33 Behandlungsanlage"},
            {"pnlPA734", "A-7-34 Anlage"},
            {"pnlPA735", "A-7-35 Schlammfang"},
            {"pnlPA736", "A-7-36 Leichtflüssigkeitsabscheider"},
            {"pnlPA737", "A-7-37 Fettabscheider"},
            {"pnlPA738", "A-7-38 Stärkeabsccheider"},
            {"pnlPA739", "A-7-39 Stapelbecken"},
            {"pnlPA740", "A-7-40 Emulsionspaltanlage"},
            {"pnlPA741", "A-7-41 Neutralisationsanlage"},
            {"pnlPA742", "A-7-42 Kläranlage"},
            {"pnlPA743", "A-7-43 Auslaufwerk"},
            {"pnlPA744", "A-7-44 Pumpe"},
            {"pnlPA745", "A-7-45 Wehr oder Überlauf"},
            {"pnlPA746", "A-7-46 Drossel"},
            {"pnlPA747", "A-7-47 Schieber"},
            {"pnlPA748", "A-7-48 Rechen"},
            {"pnlPA749", "A-7-49 Siebe"},
            {"pnlPA750", "A-7-50 Übergeordnetes Bauwerk"},
            {"pnlPA751", "A-7-41 Versickerungsanlage"},
            {"pnlPA752", "A-7-52 Mulde/Teich"},
            {"pnlPA753", "A-7-53 Rohrrigole"},
            {"pnlPA754", "A-7-54 Versickerungsschacht"},
            {"pnlPA755", "A-7-55 Versickerungsfläche"},
            {"pnlPA756", "A-7-56 Zisterne"},
            {"pnlPA757", "A-7-57 Deckel"},
            {"pnlPA718", "A 7-18 Haltung"},
            {"pnlPA719", "A 7-19 Leitung"},
            {"pnlPA720", "A 7-20 Rinne"},
            {"pnlPA721", "A 7-21 Gerinne"},
            {"pnlPA722", "A 7-22 Anschlussdaten"},
            {"pnlPA758", "A-7-58 Lage"},
            {"pnlPA759", "A-7-59 Umweltparameter"},
        };
        QList<TParaFieldPanel> list;
        // The names are Latin-1, and the captions are read as UTF-8 because they contain umlauts.
        for (const auto& entry : table)
            list.append({QString::fromLatin1(entry[0]), QString::fromUtf8(entry[1])});
        return list;
    }();
    return panels;
}

// A null panel is ignored. Any other panel is moved into the scroll area, and the window then owns
// it.
void TfrmPara::AddFieldPanel(QWidget* panel)
{
    if (!panel)
        return;
    panel->setParent(pnlFelder);
    // Inserts before the trailing stretch (the last layout item), so panels stack from the top in
    // the order they are added.
    fFelderLayout->insertWidget(fFelderLayout->count() - 1, panel);
}

QStringList TfrmPara::ColorStyles()
{
    return QStyleFactory::keys();
}

// The name is matched against the offered styles ignoring case, and the offered spelling is handed
// to Qt. If no style matches, or Qt cannot create the matched one, the failure is logged and false
// is returned.
bool TfrmPara::ApplyColorStyle(const QString& name)
{
    const QStringList offered = ColorStyles();
    for (const QString& style : offered) {
        if (style.compare(name, Qt::CaseInsensitive) == 0) {
            if (QApplication::setStyle(style))
                return true;
            // Style keys are unique, so a failed setStyle ends the search.
            break;
        }
    }
    Prot0(QStringLiteral("Farbstil %s nicht verfügbar"), {name}, esDebug);
    return false;
}

void TfrmPara::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system (e.g. restoring a minimised window); reloading
    // then would throw away edits the user has not saved yet.
    if (!event->spontaneous())
        LoadControls();
    QDialog::showEvent(event);
}

// Without Para, the pages backed by Para keep their current contents, but the update and mail
// controls and the style list are still filled.
void TfrmPara::LoadControls()
{
    if (Para) {
        const TPara& p = *Para;
        cbCopyLast->setChecked(p.bCopyLast);
        cbColorMode->setChecked(p.bColorMode);
        cbSchachtSohleFang->setChecked(p.bSchachtSohleFang);
        // The radius is shown with two decimals; radiusOf reads it back when the dialog is saved.
        edSchachtFangRadius->setText(FloatToString(2, p.dSchachtFangRadius));
        cbBauwerkFang->setChecked(p.bBauwerkFang);
        edBauwerkFangRadius->setText(FloatToString(2, p.dBauwerkFangRadius));
        cbBackUp->setChecked(p.bBackUp);
        cbKantenGeoDatenAuto->setChecked(p.bKantenGeoDatenAuto);
        // The tolerances come from the environment, not from Para, and are shown with three
        // decimals; the loop stops at the shorter of the edit list and the key list.
        const TPlausiTol tol = PlausiTolFromEnv();
        const auto keys = PlausiKeys();
        for (int i = 0; i < edPlausi.size() && i < int(keys.size()); ++i)
            edPlausi[i]->setText(FloatToString(3, tol.*keys[std::size_t(i)].pField));
        edSchachtDeckelCodes->setText(p.sSchachtDeckelCodes);
        edSchachtSohleCodes->setText(p.sSchachtSohleCodes);
        edHaltungCodes->setText(p.sHaltungCodes);
        edLeitungCodes->setText(p.sLeitungCodes);
        edRinneCodes->setText(p.sRinneCodes);
        edGerinneCodes->setText(p.sGerinneCodes);
        edBauwerkCodes->setText(p.sBauwerkCodes);
        edAPCodes->setText(p.sAPCodes);
        // setSeparator adds a stored separator the box does not offer, so loading never loses it.
        setSeparator(cbXMLSep, p.cXMLDecSeparator);
        setSeparator(cbXMLThSep, p.cXMLThSeparator);
        cbWriteXMLNS->setChecked(p.bWriteXMLNS);
        edXMLPrefix->setText(p.sXMLPrefix);
        edXMLNamespaceURI->setText(p.sXMLNamespaceURI);
        cbDeleteXMLNSEmpty->setChecked(p.bDeleteXMLNSEmpty);

        edProjektPath->setText(p.sProjektPath);
        edKoordPath->setText(p.sKoordPath);
        edSchemaPath->setText(p.sSchemaPath);
        setSeparator(cbKoordSep, p.sKoordDecSeparator);
        setSeparator(cbKoordThSep, p.sKoordThSeparator);

        const QList<TParaColorKey>& colors = TPara::ColorKeys();
        // Runs over the 20 shown fields only; keys beyond them in ColorKeys() are neither shown
        // nor changed by StoreControls.
        for (int i = 0; i < fColorFields.size(); ++i)
            fColorFields[i]->SetColor(ColorToQColor(p.*colors[i].pField));
        const QList<TParaSwitchKey>& switches = TPara::LabelSwitchKeys();
        for (int i = 0; i < fLabelSwitches.size(); ++i)
            fLabelSwitches[i]->setChecked(p.*switches[i].pField);

        cbOpenLastProjekt->setChecked(p.bOpenLastProjekt);
        cbSnglWindows->setChecked(p.bSnglWindows);
    }
    if (Env)
        cbAutoUpdate->setChecked(Env->fAutoUpdate);
    edUpdateURL->setText(UpdatePageURL());
    const TMailServer mailServer = ReadMailServer();
    edMailHost->setText(mailServer.sHost);
    spMailPort->setValue(mailServer.iPort);
    // The enum value becomes the combo index; this relies on the item order set in
    // buildDiversesPage.
    cbMailSecurity->setCurrentIndex(int(mailServer.iSecurity));
    edMailUser->setText(mailServer.sUser);
    edMailPassword->setText(mailServer.sPassword);
    edMailSender->setText(mailServer.sSender);
    edMailRecipient->setText(mailServer.sRecipient);

    // The style in use is the selected one, so saving without touching the list keeps it.
    lbStyles->clearSelection();
    lbStyles->setCurrentRow(-1);
    if (Env && Env->fIniFile) {
        const QString style = Env->fIniFile
                                  ->ReadString(QString::fromLatin1(csParaMain), QStringLiteral("ColorStyle"),
                                               QString::fromLatin1(csDefaultColorStyle))
                                  .trimmed();
        for (int i = 0; i < lbStyles->count(); ++i)
            if (lbStyles->item(i)->text().compare(style, Qt::CaseInsensitive) == 0)
                lbStyles->setCurrentRow(i);
    }
}

// Returns false, and leaves every Para field unchanged, when Para is missing or a separator pair
// clashes; on success Para holds the dialog's values but nothing is written yet.
bool TfrmPara::StoreControls()
{
    if (!Para)
        return false;

    // Equal separators of one pair would make every number ambiguous; the user decides
    // which one is meant instead of the program quietly dropping the choice.
    const QChar xmlDec = decimalSeparatorOf(cbXMLSep);
    const QChar xmlTh = thousandSeparatorOf(cbXMLThSep);
    const QChar koordDec = decimalSeparatorOf(cbKoordSep);
    const QChar koordTh = thousandSeparatorOf(cbKoordThSep);
    // The XML pair is checked first: if both pairs clash, the ISYBAU page is shown; e.g. decimal
    // "." with thousands "." stops the save there.
    if (xmlDec == xmlTh || koordDec == koordTh) {
        const bool xml = xmlDec == xmlTh;
        // Index 0 is the ISYBAU page and 1 the directories page, as set in the constructor; focus
        // goes to the thousands box, the one that can be changed to blank.
        pcPara->setCurrentIndex(xml ? 0 : 1);
        (xml ? cbXMLThSep : cbKoordThSep)->setFocus();
        Prot0(QStringLiteral("Einstellungen: gleiche Trennzeichen '%s' (%s)"),
              {QString(xml ? xmlDec : koordDec), xml ? QStringLiteral("XML") : QStringLiteral("Koordinaten")},
              esProg);
        Meldung(QStringLiteral("Dezimalseparator und Tausenderseparator dürfen nicht gleich sein!\n"
                               "Bitte wählen Sie unterschiedliche Trennzeichen."),
                mtWarnung);
        return false;
    }

    TPara& p = *Para;
    p.bCopyLast = cbCopyLast->isChecked();
    p.bColorMode = cbColorMode->isChecked();
    p.bSchachtSohleFang = cbSchachtSohleFang->isChecked();
    // A radius that is not a number is logged and stored as 1 m instead of failing the save.
    p.dSchachtFangRadius = radiusOf(edSchachtFangRadius, "Schachtpunkte Fangradius");
    p.bBauwerkFang = cbBauwerkFang->isChecked();
    p.dBauwerkFangRadius = radiusOf(edBauwerkFangRadius, "Bauwerkspunkte Fangradius");
    p.bBackUp = cbBackUp->isChecked();
    p.bKantenGeoDatenAuto = cbKantenGeoDatenAuto->isChecked();
    p.sSchachtDeckelCodes = edSchachtDeckelCodes->text();
    p.sSchachtSohleCodes = edSchachtSohleCodes->text();
    p.sHaltungCodes = edHaltungCodes->text();
    p.sLeitungCodes = edLeitungCodes->text();
    p.sRinneCodes = edRinneCodes->text();
    p.sGerinneCodes = edGerinneCodes->text();
    p.sBauwerkCodes = edBauwerkCodes->text();
    p.sAPCodes = edAPCodes->text();
    p.cXMLDecSeparator = xmlDec;
    p.cXMLThSeparator = xmlTh;
    p.bWriteXMLNS = cbWriteXMLNS->isChecked();
    // Prefix and URI are stored trimmed, so blanks typed around them are not stored.
    p.sXMLPrefix = edXMLPrefix->text().trimmed();
    p.sXMLNamespaceURI = edXMLNamespaceURI->text().trimmed();
    p.bDeleteXMLNSEmpty = cbDeleteXMLNSEmpty->isChecked();

    // A blank project path falls back to TPara's default project folder.
    p.sProjektPath = directoryOf(edProjektPath, p.DefaultProjektPath());
    // Must come after the project path: a blank coordinate path takes the project path just
    // stored, itself possibly the default.
    p.sKoordPath = directoryOf(edKoordPath, p.sProjektPath);
    p.sSchemaPath = directoryOf(edSchemaPath, TPara::DefaultSchemaPath());
    p.sKoordDecSeparator = koordDec;
    p.sKoordThSeparator = koordTh;

    const QList<TParaColorKey>& colors = TPara::ColorKeys();
    // Copies the shown colours back under the same index pairing used by LoadControls.
    for (int i = 0; i < fColorFields.size(); ++i)
        p.*colors[i].pField = QColorToColor(fColorFields[i]->Color());
    const QList<TParaSwitchKey>& switches = TPara::LabelSwitchKeys();
    for (int i = 0; i < fLabelSwitches.size(); ++i)
        p.*switches[i].pField = fLabelSwitches[i]->isChecked();

    p.bOpenLastProjekt = cbOpenLastProjekt->isChecked();
    p.bSnglWindows = cbSnglWindows->isChecked();
    return true;
}

// The order matters: when StoreControls fails, nothing is written and the dialog stays open. After
// that the auto-update flag, update page, mail account and tolerances are written, then Para, then
// ParamsSaved is emitted, then the style is written, and finally the dialog is accepted.
void TfrmPara::Speichern()
{
    if (!StoreControls())
        return;
    if (Env) {
        Env->fAutoUpdate = cbAutoUpdate->isChecked();
        if (Env->fIniFile)
            Env->fIniFile->WriteBool(QStringLiteral("Program"), QStringLiteral("AutoUpdate"),
                                     Env->fAutoUpdate);
    }
    SetUpdatePageURL(edUpdateURL->text());
    TMailServer mailServer;
    mailServer.sHost = edMailHost->text().trimmed();
    mailServer.iPort = spMailPort->value();
    // Clamped to the three offered entries; currentIndex is -1 when no item is selected, and this
    // maps it to the first entry.
    mailServer.iSecurity = TMailSecurity(std::clamp(cbMailSecurity->currentIndex(), 0, 2));
    mailServer.sUser = edMailUser->text().trimmed();
    mailServer.sPassword = edMailPassword->text();
    mailServer.sSender = edMailSender->text().trimmed();
    mailServer.sRecipient = edMailRecipient->text().trimmed();
    WriteMailServer(mailServer);
    if (Env && Env->fIniFile) {
        // A tolerance that is no number or negative keeps the value it had.
        TPlausiTol tol = PlausiTolFromEnv();
        const auto keys = PlausiKeys();
        for (int i = 0; i < edPlausi.size() && i < int(keys.size()); ++i) {
            // The default -1 makes text that cannot be read fail the test below exactly like a
            // negative number: "0" is stored, while "-2" and "x" are logged and keep the old
            // tolerance.
            const double value = StringToFloat(edPlausi[i]->text(), -1.0);
            if (value >= 0.0)
                tol.*keys[std::size_t(i)].pField = value;
            else
                Prot0(QStringLiteral("Plausibilitätsprüfung: Toleranz '%s' ist keine Zahl ab 0, sie bleibt"),
                      {edPlausi[i]->text()}, esProg);
        }
        // All tolerances are written in one go, the unchanged ones included; without an ini file
        // none are written at all.
        WritePlausiTol(*Env->fIniFile, tol);
    }
    if (Para)
        Para->SaveParams();
    // Emitted after SaveParams, so receivers see the values already written to the ini file.
    Q_EMIT ParamsSaved();
    // Writes the selected style, or "Windows" when no row is selected; selecting the style in use
    // during LoadControls keeps it when the list was not touched.
    if (Env && Env->fIniFile)
        Env->fIniFile->WriteString(QString::fromLatin1(csParaMain), QStringLiteral("ColorStyle"),
                                   SelectedStyle());
    accept();
}

// Abbrechen, Escape and closing the window all end here; Cancelled is emitted after the dialog is
// hidden.
void TfrmPara::reject()
{
    QDialog::reject();
    Q_EMIT Cancelled();
}

void TfrmPara::XMLNSStandard()
{
    cbWriteXMLNS->setChecked(true);
    cbDeleteXMLNSEmpty->setChecked(true);
    edXMLPrefix->clear();
    edXMLNamespaceURI->setText(QString::fromLatin1(csXMLNamespaceURI));
}

// Changes only the shown fields; the defaults reach Para only through Speichern.
void TfrmPara::ColorsDefault()
{
    const QList<TParaColorKey>& colors = TPara::ColorKeys();
    for (int i = 0; i < fColorFields.size(); ++i)
        fColorFields[i]->SetColor(ColorToQColor(colors[i].cDefault));
}

// Resets the shown label switches to their defaults; like ColorsDefault it leaves Para untouched.
void TfrmPara::LabelSwitchesDefault()
{
    const QList<TParaSwitchKey>& switches = TPara::LabelSwitchKeys();
    for (int i = 0; i < fLabelSwitches.size(); ++i)
        fLabelSwitches[i]->setChecked(switches[i].bDefault);
}

QString TfrmPara::SelectedStyle() const
{
    const QList<QListWidgetItem*> selected = lbStyles->selectedItems();
    return selected.isEmpty() ? QString::fromLatin1(csDefaultColorStyle) : selected.first()->text();
}

// Applies the style to the whole application at once. It is written to the ini file only by
// Speichern, and cancelling the dialog does not undo it for the running session.
void TfrmPara::SetStyleClick()
{
    ApplyColorStyle(SelectedStyle());
}

void TfrmPara::NurPflichtfelder()
{
    // The catalogue says which fields are mandatory (its heading rows included); every other
    // box goes off.
    QSet<QString> mandatory;
    // Catalogue index i names its check box IsyFldCheckBoxKey(i), so the mandatory set holds the
    // object names of the boxes that stay checked.
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = 0; i < int(defs.size()); ++i)
        if (defs[std::size_t(i)].Pflicht())
            mandatory.insert(IsyFldCheckBoxKey(i));
    // Searches all descendants of the panel area, so boxes nested in any added panel are found; a
    // box whose name is no mandatory key is unchecked.
    const QList<QCheckBox*> boxes = pnlFelder->findChildren<QCheckBox*>();
    for (QCheckBox* cb : boxes)
        cb->setChecked(mandatory.contains(cb->objectName()));
}

void TfrmPara::AlleFelder()
{
    // Checks every check box in all panels handed in through AddFieldPanel.
    const QList<QCheckBox*> boxes = pnlFelder->findChildren<QCheckBox*>();
    for (QCheckBox* cb : boxes)
        cb->setChecked(true);
}

void TfrmPara::JetztPruefen()
{
    // Calls the base reject, not the override, so the dialog closes without emitting Cancelled and
    // without storing anything the user has changed.
    QDialog::reject();
    Q_EMIT UpdateCheckRequested();
}

void TfrmPara::CreateShortcuts()
{
    // At least one place must be chosen; otherwise only a hint is shown and nothing is created.
    if (!cbShortcutDesktop->isChecked() && !cbShortcutStartMenu->isChecked()) {
        Meldung(QStringLiteral("Bitte wählen Sie aus, wo die Verknüpfung angelegt werden soll "
                               "(auf dem Desktop und/oder im Startmenü)."),
                mtInformation);
        return;
    }
    const QString executable = QCoreApplication::applicationFilePath();
    // The shortcut starts the program in Env's program folder, or in the executable's folder when
    // there is no Env; cleanPath removes redundant separators and "." parts.
    const QString workingDir =
        QDir::cleanPath(Env ? Env->fProgramPath : QCoreApplication::applicationDirPath());
    QStringList created;
    auto create = [&](const QString& dir, const QString& where) {
        QString error;
        // An empty target means failure; each place is tried on its own, so a failure on the
        // desktop still lets the Start menu shortcut be created.
        const QString target = CreateShortcut(dir, executable, workingDir, &error);
        if (target.isEmpty()) {
            Prot0(QStringLiteral("Verknüpfung %s konnte nicht angelegt werden: %s"), {where, error}, esErr);
            Meldung(QStringLiteral("Die Verknüpfung %1 konnte nicht angelegt werden!\n%2").arg(where, error),
                    mtFehler);
        } else {
            created.append(QDir::toNativeSeparators(target));
        }
    };
    if (cbShortcutDesktop->isChecked())
        create(ShortcutDesktopDir(), QStringLiteral("auf dem Desktop"));
    if (cbShortcutStartMenu->isChecked())
        create(ShortcutMenuDir(), QStringLiteral("im Startmenü"));
    // The summary lists only the shortcuts that were actually created, one path per line; when all
    // attempts failed, only the error messages have been shown.
    if (!created.isEmpty())
        Meldung(QStringLiteral("Verknüpfung angelegt:\n%1").arg(created.join(QLatin1Char('\n'))),
                mtInformation);
}

void TfrmPara::PickColor(TColorField* field)
{
    if (!field || !fColorPicker)
        return;
    // The picker starts from the field's colour; an invalid result means the user cancelled and
    // the field keeps its colour.
    const QColor chosen = fColorPicker(field->Color(), this);
    if (chosen.isValid())
        field->SetColor(chosen);
}

void TfrmPara::PickDirectory(QLineEdit* edit)
{
    // The directory dialog starts at the folder in the edit; an empty result means it was
    // cancelled and the edit is left as it is.
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis auswählen"),
                                                          edit->text().trimmed());
    if (!dir.isEmpty())
        edit->setText(QDir::toNativeSeparators(dir));
}
