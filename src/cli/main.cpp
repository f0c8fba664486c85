// drenova-cli: the editor's flows without a screen, for batch checks and conversions.
//
// It builds the editor's modules and windows on the offscreen platform and drives them as
// the user would (Projekt anlegen, Projekt öffnen, Projekt speichern, Ändern + Speichern of
// each object), so a file it writes is the file the editor writes. Every message the editor
// would show goes to stderr; questions take the dialog's default answer unless --yes or --no
// says otherwise. Results go to stdout.
//
// Exit codes: 0 success, 1 the file has problems, 2 usage or I/O error.

#include "checks/plausi.h"
#include "editor/ata_frame.h"
#include "editor/kollektiv_frame.h"
#include "editor/main_window.h"
#include "editor/meta_frame.h"
#include "editor/object_tree.h"
#include "editor/program.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/vela_sngl_btns.h"
#include "graphics/dxf_writer.h"
#include "graphics/plan_layers.h"
#include "imports/delimited_rows.h"
#include "imports/klkst.h"
#include "imports/qgis_import.h"
#include "imports/ui/klkst_transfer.h"
#include "model/ata_structure.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "model/xml_export.h"
#include "model/xml_import.h"
#include "imports/koord_formats.h"
#include "project/projekt.h"
#include "settings/para.h"
#include "support/smtp_mail.h"
#include "update/update_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSaveFile>
#include <QTabWidget>
#include <QLocale>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The exit codes of every command; main also returns ciUsage before any command runs when the
// command line is wrong.
constexpr int ciOk = 0;
constexpr int ciProblems = 1;
constexpr int ciUsage = 2;

// The command line as parse reads it. Text options stay empty and iObjektart stays -1 when not
// given, which parse uses to tell which options came with which command.
struct TCliOptions
{
    // The first argument that is not an option.
    QString sCommand;
    // Every further argument that is not an option, in order; main makes each of them absolute.
    QStringList slFiles;
    QString sName;
    QString sSchema;
    QString sSections;
    QString sOut;
    QString sPng;
    QString sPdf;
    QString sSize;
    QString sObjekt;
    QString sSchacht; // import-qgis
    QString sHaltung;
    QString sSep;
    QString sFormat; // import-coords
    bool bOverwrite = false;
    QString sUrl; // update-check
    QString sTo;  // mail-log
    QString sLog;
    // -1 when not given; parse only ever sets 1 or 2 here.
    int iObjektart = -1;
    // Each value of --set in the order given, already checked to have a "/" before its first "=".
    QStringList slSet; // "Gruppe/Feld=Wert"
    bool bHelp = false;
    bool bYes = false;
    bool bNo = false;
    bool bStoreAll = false;
    bool bNoOverwrite = false; // import-klkst: the first record of a name stays
    bool bContent = false; // check: the content checks instead of the schema
};

// Printed after every usage error, and by --help when no command or an unknown command is given.
const char* const csUsage =
    "Aufruf: drenova-cli BEFEHL [OPTIONEN] DATEI\n"
    "\n"
    "Befehle:\n"
    "  new PROJEKT.xmlprj [--name TEXT]    Projekt anlegen und speichern\n"
    "  save PROJEKT.xmlprj [--store-all]   Projekt öffnen und speichern\n"
    "  stats DATEI.xml|PROJEKT.xmlprj      Objekte je Art zählen\n"
    "  check DATEI.xml [--schema ORDNER]   Datei gegen das ISYBAU-Schema 2013-02 prüfen\n"
    "  check DATEI.xml --content           Plausibilitätsprüfung des Inhalts\n"
    "  import-xml PROJEKT.xmlprj DATEI.xml [--sections LISTE]\n"
    "                                      Kopfdaten einer ISYBAU-Datei übernehmen, speichern\n"
    "  export-dxf PROJEKT.xmlprj [--out DATEI.dxf]\n"
    "                                      Lageplan als DXF-Zeichnung schreiben\n"
    "  delete PROJEKT.xmlprj --objekt NR   Objekt löschen wie \"Löschen\", speichern\n"
    "  duplicate PROJEKT.xmlprj --objekt NR [--set GRUPPE/FELD=WERT]...\n"
    "                                      Objekt duplizieren (nächste freie Nummer), speichern\n"
    "  plan PROJEKT.xmlprj --png DATEI [--pdf DATEI] [--size 1600x1000]\n"
    "                                      Lageplan als PNG-Bild bzw. PDF-Seite ausgeben\n"
    "  import-klkst PROJEKT.xmlprj K-DATEI [LK-DATEI] [ST-DATEI] [--no-overwrite]\n"
    "                                      ISYBAU K-LK-ST-Dateien als Objekte übernehmen, speichern\n"
    "  import-coords PROJEKT.xmlprj DATEI --format fixed|csv|isybau|landxml|gsi [--overwrite]\n"
    "                                      Koordinaten einlesen und das Projekt speichern\n"
    "  import-qgis PROJEKT.xmlprj [--schacht DATEI] [--haltung DATEI] [--sep ;]\n"
    "                                      Schächte und Haltungen aus QGIS-CSV übernehmen, speichern\n"
    "  update-check [--url ADRESSE]        Download-Seite nach einer neueren Version fragen\n"
    "  mail-log [--to ADRESSE] [--log DATEI]\n"
    "                                      Logdatei des Editors per Mail an den Support senden\n"
    "\n"
    "Allgemeine Optionen:\n"
    "  --yes, --no    Fragen mit Ja bzw. Nein beantworten (sonst die Vorgabe des Dialogs)\n"
    "  --help         Hilfe zu einem Befehl\n"
    "\n"
    "Rückgabewerte: 0 in Ordnung, 1 die Datei hat Mängel, 2 Aufruf- oder Dateifehler.\n";

// Returns the help text of one command; an empty or unknown command falls through to the general
// usage text.
QString commandHelp(const QString& command)
{
    if (command == QLatin1String("new"))
        return QStringLiteral(
            "Aufruf: drenova-cli new PROJEKT.xmlprj [--name TEXT] [--yes|--no]\n\n"
            "Legt das Projekt an wie \"Projekt anlegen\" und speichert es wie \"Projekt speichern\": die\n"
            "Projekt-Datei und daneben die ISYBAU-Datei gleichen Namens (.XML). Eine bestehende\n"
            "Projekt-Datei wird nicht überschrieben.\n\n"
            "  --name TEXT   Projektname und Liegenschaftsbezeichnung (sonst der Dateiname)\n");
    if (command == QLatin1String("save"))
        return QStringLiteral(
            "Aufruf: drenova-cli save PROJEKT.xmlprj [--store-all] [--yes|--no]\n\n"
            "Öffnet das Projekt wie \"Projekt öffnen\" und speichert es wie \"Projekt speichern\".\n"
            "Ist im Einstellungsordner SchemaPath das ISYBAU-Schema 2013-02 vorhanden, wird die\n"
            "gespeicherte Datei dagegen geprüft; Mängel ergeben den Rückgabewert 1.\n\n"
            "  --store-all   vorher jedes Objekt laden und unverändert speichern (wie \"Ändern\",\n"
            "                dann \"Speichern\"), so dass alle abgeleiteten Werte neu berechnet werden\n");
    if (command == QLatin1String("stats"))
        return QStringLiteral("Aufruf: drenova-cli stats DATEI.xml|PROJEKT.xmlprj\n\n"
                              "Gibt die Zahl der Objekte je Art aus, eine Zeile \"Name: Anzahl\" je Art.\n");
    if (command == QLatin1String("check"))
        return QStringLiteral(
            "Aufruf: drenova-cli check DATEI.xml [--schema ORDNER]\n"
            "        drenova-cli check DATEI.xml|PROJEKT.xmlprj --content\n\n"
            "Prüft die Datei gegen das ISYBAU-Schema 2013-02 und jedes Objekt mit den Prüfungen vor\n"
            "dem Speichern. Gibt je Mangel eine Zeile \"Zeile: Objektbezeichnung: Meldung\" aus.\n\n"
            "  --schema ORDNER   Ordner mit 1302-metadaten.xsd (sonst die Einstellung SchemaPath)\n"
            "  --content         statt dessen die Plausibilitätsprüfung des Inhalts (Sohlhöhen, Längen,\n"
            "                    Knoten, Koordinaten; Toleranzen aus der INI-Datei, Abschnitt [Plausi]):\n"
            "                    je Befund eine Zeile \"Zeile: Objektbezeichnung: Code Stufe Meldung\";\n"
            "                    Rückgabewert 1 nur bei einem Fehler, Hinweise allein geben 0\n");
    if (command == QLatin1String("import-xml"))
        return QStringLiteral(
            "Aufruf: drenova-cli import-xml PROJEKT.xmlprj DATEI.xml [--sections LISTE] [--yes|--no]\n\n"
            "Öffnet das Projekt, übernimmt aus der ISYBAU-Datei die Kopfdaten wie \"XML-Datei importieren\"\n"
            "und speichert das Projekt. Werte, die die Datei nicht angibt, bleiben; die Version bleibt\n"
            "2013-02; was das Format 2013-02 nicht kennt, wird genannt und nicht übernommen. Gibt je\n"
            "übernommenem Wert eine Zeile \"übernommen: Pfad = Wert\" aus, je ausgelassenem eine Zeile\n"
            "\"nicht übernommen: ...\".\n\n"
            "  --sections LISTE   durch Komma getrennt: Liegenschaft, Verwaltung, Geometrie,\n"
            "                     Datenkollektive, Kennungen, Admindaten, Kollektive oder alle (Vorgabe)\n");
    if (command == QLatin1String("export-dxf"))
        return QStringLiteral(
            "Aufruf: drenova-cli export-dxf PROJEKT.xmlprj [--out DATEI.dxf]\n\n"
            "Öffnet das Projekt und schreibt den Lageplan wie \"DXF-Export\" als DXF-Zeichnung: die\n"
            "Koordinaten und die Geometrie jedes Objekts, je Objektart eine Ebene. Eine vorhandene\n"
            "DXF-Datei wird erst ersetzt, wenn die neue vollständig geschrieben ist.\n\n"
            "  --out DATEI.dxf   die DXF-Datei (sonst die ISYBAU-Datei des Projekts mit der Endung .dxf;\n"
            "                    ohne ISYBAU-Datei ist --out nötig)\n");
    if (command == QLatin1String("delete"))
        return QStringLiteral(
            "Aufruf: drenova-cli delete PROJEKT.xmlprj --objekt NR [--objektart 1|2] [--yes|--no]\n\n"
            "Öffnet das Projekt, löscht das Objekt wie \"Löschen\" im Objekt-Editor und speichert das\n"
            "Projekt. Ein Objekt, auf das andere Objekte verweisen (KnotenZulauf, KnotenAblauf,\n"
            "Anschlussdaten, UebergeordnetesBauwerk), wird nicht gelöscht; die Meldung nennt sie.\n"
            "Rückgabewert 1, wenn nichts gelöscht wurde (dann wird auch nicht gespeichert).\n\n"
            "  --objekt NR       Objektbezeichnung\n"
            "  --objektart 1|2   1 Kante, 2 Knoten; nötig, wenn es beide mit dieser Bezeichnung gibt\n");
    if (command == QLatin1String("duplicate"))
        return QStringLiteral(
            "Aufruf: drenova-cli duplicate PROJEKT.xmlprj --objekt NR [--objektart 1|2]\n"
            "                              [--set GRUPPE/FELD=WERT]... [--yes|--no]\n\n"
            "Öffnet das Projekt, legt wie \"Duplizieren\" eine Kopie des Objekts mit der nächsten\n"
            "freien Nummer an, setzt die Werte der --set-Optionen (wie in der ISYBAU-Datei geschrieben),\n"
            "speichert die Kopie mit den Prüfungen vor dem Speichern und dann das Projekt. Gibt\n"
            "\"dupliziert: NR -> NEUE-NR\" aus. Rückgabewert 1, wenn die Kopie nicht gespeichert wurde.\n\n"
            "  --objekt NR                Objektbezeichnung des Originals\n"
            "  --objektart 1|2            1 Kante, 2 Knoten; nötig, wenn es beide gibt\n"
            "  --set GRUPPE/FELD=WERT     ein Wert der Kopie, z. B. Schacht/Schachttiefe=2.10\n");
    if (command == QLatin1String("import-coords"))
        return QStringLiteral(
            "Aufruf: drenova-cli import-coords PROJEKT.xmlprj DATEI --format FORMAT [--overwrite]\n\n"
            "Öffnet das Projekt, liest die Koordinaten der Datei wie die Importfenster des Koordinatenfensters\n"
            "in die Koordinatenliste und speichert das Projekt. Gibt die Zahlen auf stdout aus und jede Zeile,\n"
            "die nicht übernommen wurde, mit ihrem Grund auf stderr. Rückgabewert 0, wenn alle Punkte\n"
            "übernommen wurden, 1, wenn Zeilen übersprungen oder abgelehnt wurden, 2 bei Aufruf- oder\n"
            "Dateifehlern.\n\n"
            "  --format FORMAT   fixed (feste Spalten, Spaltenzuordnung der Einstellungen), csv (Abschnitt\n"
            "                    [CSV] der ini-Datei), isybau (Punkte einer ISYBAU-XML-Datei), landxml, gsi\n"
            "                    (Leica GSI-8/GSI-16)\n"
            "  --overwrite       vorhandene Punkte gleicher Nummer überschreiben (sonst gemeldet und\n"
            "                    ausgelassen)\n");
    if (command == QLatin1String("import-qgis"))
        return QStringLiteral(
            "Aufruf: drenova-cli import-qgis PROJEKT.xmlprj [--schacht DATEI] [--haltung DATEI] [--sep ;]\n\n"
            "Öffnet das Projekt, übernimmt wie \"QGIS Import\" jede Zeile der Schacht-Datei als Schacht und\n"
            "jede Zeile der Haltungs-Datei (Linie als WKT) als Haltung und speichert das Projekt. Die\n"
            "Spaltenzuordnung und das Trennzeichen kommen aus der Ini-Datei (Abschnitte CSVSchacht und\n"
            "CSVHaltung, sonst die Demospalten); Zeile 1 ist die Kopfzeile; vorhandene Objekte gleicher\n"
            "Nummer werden geändert. Gibt je Datei die Zahlen aus; abgelehnte und übersprungene Zeilen\n"
            "und Hinweise gehen mit Zeilennummer und Grund nach stderr. Rückgabewert 1, wenn eine Zeile\n"
            "nicht übernommen wurde oder die gespeicherte Datei Mängel hat.\n\n"
            "  --schacht DATEI   CSV-Datei der Schächte (Punkte)\n"
            "  --haltung DATEI   CSV-Datei der Haltungen (Linien als WKT)\n"
            "  --sep ZEICHEN     Trennzeichen beider Dateien, z. B. \";\", \",\" oder TAB\n");
    if (command == QLatin1String("update-check"))
        return QStringLiteral(
            "Aufruf: drenova-cli update-check [--url ADRESSE]\n\n"
            "Liest die Download-Seite wie \"Update\" (höchstens 15 s) und gibt die installierte und die\n"
            "angebotene Version aus, dann \"Update verfügbar\" oder \"Kein Update\". Rückgabewert 1, wenn\n"
            "die Seite keine Version nennt, 2, wenn sie nicht gelesen werden konnte (Grund auf stderr).\n\n"
            "  --url ADRESSE   die Seite (sonst die Einstellung Update/URL)\n");
    if (command == QLatin1String("mail-log"))
        return QStringLiteral(
            "Aufruf: drenova-cli mail-log [--to ADRESSE] [--log DATEI]\n\n"
            "Sendet die heutige Logdatei des Editors wie \"Mailen\" im Log-Fenster über das Mailkonto der\n"
            "Einstellungen (Abschnitt Mail: Host, Port, Security, User, Password, Sender, Recipient).\n"
            "Gibt \"gesendet an: ...\" aus, sobald der Server die Mail angenommen hat. Rückgabewert 1,\n"
            "wenn ein Anhang fehlte (die Mail ging ohne ihn), 2, wenn nicht gesendet wurde (Grund auf\n"
            "stderr).\n\n"
            "  --to ADRESSE   Empfänger (sonst die Einstellung Mail/Recipient)\n"
            "  --log DATEI    eine andere Logdatei\n");
    if (command == QLatin1String("plan"))
        return QStringLiteral(
            "Aufruf: drenova-cli plan PROJEKT.xmlprj|DATEI.xml [--png DATEI] [--pdf DATEI] [--size BxH]\n\n"
            "Zeichnet den Lageplan wie die Grafik des Editors (Koordinaten des Projekts und Geometrie\n"
            "aller Objekte, mit Farben und Beschriftung der Einstellungen) in ein PNG-Bild und/oder eine\n"
            "PDF-Seite (Vektoren). Gibt je Ebene eine Zeile \"Ebene: gezeichnete Objekte\" aus.\n\n"
            "  --png DATEI   Bild im PNG-Format\n"
            "  --pdf DATEI   eine PDF-Seite in der Form des Bildes\n"
            "  --size BxH    Bildgröße in Pixeln (Vorgabe 1600x1000, je Seite 100 bis 10000)\n");
    if (command == QLatin1String("import-klkst"))
        return QStringLiteral(
            "Aufruf: drenova-cli import-klkst PROJEKT.xmlprj K-DATEI [LK-DATEI] [ST-DATEI] [--no-overwrite]\n\n"
            "Öffnet das Projekt, liest die Dateien im Format ISYBAU K-LK-ST (1996/2001) in der angegebenen\n"
            "Reihenfolge wie \"ISYBAU K-LK-ST importieren\" und legt jeden Schacht, jede Haltung, jeden\n"
            "Anschlusspunkt und jede Leitung als Objekt an, deren Objektbezeichnung das Projekt noch nicht\n"
            "hat. Die Kopfdaten (Record A/B) werden in die Admin-Metadaten übernommen. Dann wird das\n"
            "Projekt gespeichert. Gibt die Zahl der angelegten, übergangenen und abgewiesenen Objekte aus;\n"
            "abgewiesene Objekte, fehlende Knoten und nicht übernommene Werte stehen auf stderr.\n"
            "Rückgabewert 0, wenn alles übernommen wurde; 1, wenn etwas abgewiesen oder ausgelassen wurde\n"
            "oder eine Datei nicht korrekt aufgebaut ist (dann wird nichts gespeichert).\n\n"
            "  --no-overwrite   kommt eine Bezeichnung in den Dateien mehrfach vor, gilt die erste\n"
            "                   (sonst ersetzt die spätere die frühere)\n");
    return QString::fromUtf8(csUsage);
}

// Writes one line to stdout in the local 8-bit encoding; stdout carries results only.
void out(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// Writes one line to stderr in the local 8-bit encoding; messages and reasons go here.
void err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The picture size of "BxH" (each side 100 to 10000 pixels); empty when it is not one.
QSize planSize(const QString& text)
{
    // Lowercased so "1600X1000" also works; splitting at every "x" makes "1600x1000x5" three
    // parts, which is refused.
    const QStringList wh = text.toLower().split(QLatin1Char('x'));
    bool okW = false;
    bool okH = false;
    // toInt sets the ok flag only for a whole number; without exactly two parts both flags stay
    // false.
    const int w = wh.size() == 2 ? wh.at(0).trimmed().toInt(&okW) : 0;
    const int h = wh.size() == 2 ? wh.at(1).trimmed().toInt(&okH) : 0;
    // "80x1000" fails because 80 is below 100 and gives an empty size, which parse reports as
    // invalid.
    if (!okW || !okH || w < 100 || h < 100 || w > 10000 || h > 10000)
        return QSize();
    return QSize(w, h);
}

// Reads the command line; false with a message on a usage error.
bool parse(const QStringList& arguments, TCliOptions& o, QString& error)
{
    // The options that take a text.
    const QHash<QString, QString*> textOptions{
        {QStringLiteral("--name"), &o.sName},   {QStringLiteral("--schema"), &o.sSchema},
        {QStringLiteral("--sections"), &o.sSections}, {QStringLiteral("--png"), &o.sPng},
        {QStringLiteral("--pdf"), &o.sPdf},     {QStringLiteral("--size"), &o.sSize},
        {QStringLiteral("--out"), &o.sOut},     {QStringLiteral("--objekt"), &o.sObjekt},
        {QStringLiteral("--schacht"), &o.sSchacht}, {QStringLiteral("--haltung"), &o.sHaltung},
        {QStringLiteral("--sep"), &o.sSep}, {QStringLiteral("--format"), &o.sFormat},     {QStringLiteral("--url"), &o.sUrl},
        {QStringLiteral("--to"), &o.sTo},       {QStringLiteral("--log"), &o.sLog}};
    // Starts at 1 because argument 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // value takes the next argument as the option's text and moves i past it, so "--name
        // --yes" sets the name to "--yes"; as the last argument the option has no value and is an
        // error.
        auto value = [&](QString& target) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("Die Option %1 braucht einen Wert.").arg(a);
                return false;
            }
            target = arguments.at(++i);
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.bHelp = true;
        } else if (a == QLatin1String("--yes")) {
            o.bYes = true;
        } else if (a == QLatin1String("--no")) {
            o.bNo = true;
        } else if (a == QLatin1String("--store-all")) {
            o.bStoreAll = true;
        } else if (a == QLatin1String("--no-overwrite")) {
            o.bNoOverwrite = true;
        } else if (a == QLatin1String("--content")) {
            o.bContent = true;
        } else if (a == QLatin1String("--overwrite")) {
            o.bOverwrite = true;
        } else if (QString* target = textOptions.value(a)) {
            if (!value(*target))
                return false;
        } else if (a == QLatin1String("--objektart")) {
            QString art;
            if (!value(art))
                return false;
            // Only "1" or "2" are taken; anything else becomes 0 and is refused.
            o.iObjektart = art == QLatin1String("1") ? 1 : art == QLatin1String("2") ? 2 : 0;
            if (o.iObjektart == 0) {
                error = QStringLiteral("--objektart ist 1 (Kante) oder 2 (Knoten).");
                return false;
            }
        } else if (a == QLatin1String("--set")) {
            QString set;
            if (!value(set))
                return false;
            // "Schacht/Schachttiefe=2.10" passes, since the text before the first "=" holds a "/";
            // "Schachttiefe=2.10" and "Schacht/Schachttiefe" are refused.
            if (!set.contains(QLatin1Char('=')) || !set.section(QLatin1Char('='), 0, 0).contains(QLatin1Char('/'))) {
                error = QStringLiteral("--set braucht GRUPPE/FELD=WERT, nicht \"%1\".").arg(set);
                return false;
            }
            o.slSet.append(set);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            error = QStringLiteral("Unbekannte Option %1.").arg(a);
            return false;
        } else if (o.sCommand.isEmpty()) {
            o.sCommand = a;
        } else {
            o.slFiles.append(a);
        }
    }
    // Help returns before the command is checked, so "--help" alone and "new --help" both work;
    // commandHelp handles the rest.
    if (o.bHelp)
        return true;
    static const QStringList commands{QStringLiteral("new"), QStringLiteral("save"), QStringLiteral("stats"),
                                      QStringLiteral("check"), QStringLiteral("import-xml"),
                                      QStringLiteral("delete"), QStringLiteral("duplicate"),
                                      QStringLiteral("export-dxf"), QStringLiteral("plan"),
                                      QStringLiteral("import-qgis"), QStringLiteral("import-coords"), QStringLiteral("update-check"),
                                      QStringLiteral("mail-log"), QStringLiteral("import-klkst")};
    if (!commands.contains(o.sCommand)) {
        error = o.sCommand.isEmpty() ? QStringLiteral("Kein Befehl angegeben.")
                                     : QStringLiteral("Unbekannter Befehl %1.").arg(o.sCommand);
        return false;
    }
    const bool importXml = o.sCommand == QLatin1String("import-xml");
    const bool importCoords = o.sCommand == QLatin1String("import-coords");
    const bool importKlkst = o.sCommand == QLatin1String("import-klkst");
    // The project plus one to three K-LK-ST files makes two to four files.
    if (importKlkst && (o.slFiles.size() < 2 || o.slFiles.size() > 4)) {
        error = QStringLiteral("Der Befehl import-klkst braucht das Projekt und eine bis drei K-LK-ST-Dateien.");
        return false;
    }
    const bool net = o.sCommand == QLatin1String("update-check") || o.sCommand == QLatin1String("mail-log");
    if (net && !o.slFiles.isEmpty()) {
        error = QStringLiteral("Der Befehl %1 nimmt keine Datei.").arg(o.sCommand);
        return false;
    }
    if (importCoords && o.slFiles.size() != 2) {
        error = QStringLiteral("Der Befehl import-coords braucht genau zwei Dateien: das Projekt und die Koordinatendatei.");
        return false;
    }
    // Every other command takes one file, import-xml two.
    if (!net && !importKlkst && !importCoords && o.slFiles.size() != (importXml ? 2 : 1)) {
        error = importXml ? QStringLiteral("Der Befehl %1 braucht genau zwei Dateien: das Projekt und die ISYBAU-Datei.")
                                .arg(o.sCommand)
                          : QStringLiteral("Der Befehl %1 braucht genau eine Datei.").arg(o.sCommand);
        return false;
    }
    if (o.bYes && o.bNo) {
        error = QStringLiteral("--yes und --no schließen einander aus.");
        return false;
    }
    // Each clause allows an option only with its command: "save --out x.dxf" makes the export-dxf
    // clause false and is refused. --content and --schema both belong to check and exclude each
    // other; --format and --overwrite belong to import-coords.
    const bool known = (importCoords || (o.sFormat.isEmpty() && !o.bOverwrite)) &&
                       (o.sCommand == QLatin1String("new") || o.sName.isEmpty()) &&
                       (o.sCommand == QLatin1String("save") || !o.bStoreAll) &&
                       (importKlkst || !o.bNoOverwrite) &&
                       (o.sCommand == QLatin1String("check") || (o.sSchema.isEmpty() && !o.bContent)) &&
                       (!o.bContent || o.sSchema.isEmpty()) &&
                       (importXml || o.sSections.isEmpty()) &&
                       (o.sCommand == QLatin1String("delete") || o.sCommand == QLatin1String("duplicate") ||
                        (o.sObjekt.isEmpty() && o.iObjektart < 0)) &&
                       (o.sCommand == QLatin1String("duplicate") || o.slSet.isEmpty()) &&
                       (o.sCommand == QLatin1String("export-dxf") || o.sOut.isEmpty()) &&
                       (o.sCommand == QLatin1String("plan") || (o.sPng.isEmpty() && o.sPdf.isEmpty() && o.sSize.isEmpty())) &&
                       (o.sCommand == QLatin1String("import-qgis") ||
                        (o.sSchacht.isEmpty() && o.sHaltung.isEmpty() && o.sSep.isEmpty())) &&
                       (o.sCommand == QLatin1String("update-check") || o.sUrl.isEmpty()) &&
                       (o.sCommand == QLatin1String("mail-log") || (o.sTo.isEmpty() && o.sLog.isEmpty()));
    if (!known) {
        error = QStringLiteral("Diese Option gehört nicht zum Befehl %1.").arg(o.sCommand);
        return false;
    }
    // import-qgis needs at least one of the two files.
    if (o.sCommand == QLatin1String("import-qgis") && o.sSchacht.isEmpty() && o.sHaltung.isEmpty()) {
        error = QStringLiteral("Der Befehl import-qgis braucht --schacht DATEI und/oder --haltung DATEI.");
        return false;
    }
    TKoordFormat koordFormat = kfFixed;
    // koordFormat only checks the name here; ImportCoords reads the format again.
    if (importCoords && !KoordFormatFromName(o.sFormat, koordFormat)) {
        error = o.sFormat.isEmpty() ? QStringLiteral("Der Befehl import-coords braucht --format fixed|csv|isybau|landxml|gsi.")
                                    : QStringLiteral("Unbekanntes Koordinatenformat \"%1\": erwartet fixed, csv, isybau, "
                                                     "landxml oder gsi.")
                                          .arg(o.sFormat);
        return false;
    }
    if (o.sCommand == QLatin1String("plan") && o.sPng.isEmpty() && o.sPdf.isEmpty()) {
        error = QStringLiteral("Der Befehl plan braucht --png DATEI oder --pdf DATEI.");
        return false;
    }
    // --size can only get past the check above with plan, so this checks its form there.
    if (!o.sSize.isEmpty() && planSize(o.sSize).isEmpty()) {
        error = QStringLiteral("Die Größe \"%1\" ist ungültig: erwartet BxH mit je 100 bis 10000 Pixeln.").arg(o.sSize);
        return false;
    }
    if ((o.sCommand == QLatin1String("delete") || o.sCommand == QLatin1String("duplicate")) && o.sObjekt.isEmpty()) {
        error = QStringLiteral("Der Befehl %1 braucht --objekt NR.").arg(o.sCommand);
        return false;
    }
    return true;
}

// "Update": the download page read at once (the command line may wait for it).
int updateCheck(const TCliOptions& o)
{
    // --url wins over the page of the settings.
    const QString url = o.sUrl.isEmpty() ? UpdatePageURL() : o.sUrl;
    const TUpdateCheckResult r = CheckUpdatePage(url, QString::fromLatin1(csUpdateID), ciVersionMain, ciVersionSub,
                                                 ciVersionRelease);
    out(QStringLiteral("installiert: %1.%2.%3 vom %4")
            .arg(ciVersionMain)
            .arg(ciVersionSub)
            .arg(ciVersionRelease)
            .arg(QLatin1String(csBuildDate)));
    if (r.iState == usFailed || r.iState == usNoInfo) {
        err(r.sMessage);
        // usFailed means the page was not read (2); usNoInfo means it named no version (1).
        return r.iState == usFailed ? ciUsage : ciProblems;
    }
    out(QStringLiteral("angeboten: %1 vom %2").arg(r.online.Text(), r.online.sDate));
    out(r.iState == usUpdate ? QStringLiteral("Update verfügbar") : QStringLiteral("Kein Update"));
    return ciOk;
}

// "Mailen" of the log viewer, with the editor's log of today.
int mailLog(const TCliOptions& o)
{
    const TMailServer server = ReadMailServer();
    // The recipient from --to, otherwise the one in the mail settings.
    TMailMessage m = LogMailMessage(o.sTo.isEmpty() ? server.sRecipient : o.sTo, server.SenderAddress());
    const QString log =
        o.sLog.isEmpty() ? QDir(ProgramLogPath()).filePath(QFileInfo(GetProt0File()).fileName()) : o.sLog;
    m.slAttachments = QStringList{log};
    // The mail text names the file that is actually attached instead of GetProt0File's path.
    m.sText.replace(GetProt0File(), log);
    const TMailResult r = SendMail(server, m);
    if (!r.bOk) {
        err(QStringLiteral("Die Mail wurde nicht gesendet: %1").arg(r.sError));
        return ciUsage;
    }
    out(QStringLiteral("gesendet an: %1").arg(m.slRecipients.join(QStringLiteral(", "))));
    for (const QString& skipped : r.slSkipped)
        err(QStringLiteral("Anhang fehlt, nicht gesendet: %1").arg(QDir::toNativeSeparators(skipped)));
    // Skipped attachments give 1: the mail went out without them.
    return r.slSkipped.isEmpty() ? ciOk : ciProblems;
}

bool isProjektFile(const QString& file)
{
    // Only the extension decides, in any case.
    return file.endsWith(QLatin1String(".xmlprj"), Qt::CaseInsensitive);
}

// The editor with the command line's answers to its dialogs.
class TCli
{
public:
    // m refers into fProgram, so fProgram must be declared before m, as it is, for member
    // initialisation to follow that order.
    TCli(const TCliOptions& options, TScriptedMessageHandler& messages)
        : o(options), fMessages(messages), fProgram(std::make_unique<TProgram>()), m(fProgram->Main())
    {
        // Every file dialog of the editor gets sDialogAnswer, which each command sets before it
        // triggers one.
        m.fFileDialog = [this](const TFileDialogRequest&) { return sDialogAnswer; };
        // Schema problems the editor would show are counted and printed; save() turns a count
        // above zero into 1.
        m.fShowSchemaProblems = [this](const QString&, const QList<TSchemaProblem>& problems) {
            iSchemaProblems = int(problems.size());
            for (const TSchemaProblem& p : problems)
                out(problemLine(p));
        };
    }

    int Run()
    {
        if (o.sCommand == QLatin1String("update-check"))
            return updateCheck(o);
        if (o.sCommand == QLatin1String("mail-log"))
            return mailLog(o);
        // parse has made sure that every command other than the two above has at least one file.
        const QString file = o.slFiles.first();
        // new comes before the existence check because its file must not exist yet.
        if (o.sCommand == QLatin1String("new"))
            return New(file);
        if (!QFileInfo(file).isFile()) {
            err(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(file)));
            return ciUsage;
        }
        if (o.sCommand == QLatin1String("save"))
            return Save(file);
        if (o.sCommand == QLatin1String("stats"))
            return Stats(file);
        if (o.sCommand == QLatin1String("import-xml"))
            return ImportXml(file, o.slFiles.at(1));
        if (o.sCommand == QLatin1String("import-klkst"))
            return ImportKLKST(file, o.slFiles.mid(1));
        if (o.sCommand == QLatin1String("plan"))
            return Plan(file);
        if (o.sCommand == QLatin1String("delete"))
            return Delete(file);
        if (o.sCommand == QLatin1String("duplicate"))
            return Duplicate(file);
        if (o.sCommand == QLatin1String("export-dxf"))
            return ExportDxf(file);
        if (o.sCommand == QLatin1String("import-qgis"))
            return ImportQGis(file);
        if (o.sCommand == QLatin1String("import-coords"))
            return ImportCoords(file, o.slFiles.at(1));
        // Left over is check: the content checks with --content, otherwise the schema check.
        if (o.bContent)
            return CheckContent(file);
        return Check(file);
    }

private:
    static QString problemLine(const TSchemaProblem& p)
    {
        // One line "line: object: message", with the message trimmed.
        return QStringLiteral("%1: %2: %3").arg(p.iLine).arg(p.sObjekt, p.sMessage.trimmed());
    }

    int New(const QString& file)
    {
        // An existing file is never overwritten, and a missing folder stops before the editor is
        // touched.
        if (QFileInfo::exists(file)) {
            err(QStringLiteral("Die Projekt-Datei \"%1\" existiert bereits; sie wird nicht überschrieben.")
                    .arg(QDir::toNativeSeparators(file)));
            return ciUsage;
        }
        if (!QFileInfo(QFileInfo(file).path()).isDir()) {
            err(QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(QFileInfo(file).path())));
            return ciUsage;
        }
        // ProjektNeu's file dialog gets the path through sDialogAnswer.
        sDialogAnswer = file;
        m.ProjektNeu();
        // --name sets both the project name and the Liegenschaftsbezeichnung; Post writes the meta
        // frame into the document.
        if (!o.sName.isEmpty()) {
            m.edPROJEKT->setText(o.sName);
            m.fraMeta->SetValue(u"Liegenschaftsbezeichnung", o.sName);
            m.fraMeta->Post();
        }
        return save();
    }

    int Save(const QString& file)
    {
        if (const int opened = openWritable(file); opened != ciOk)
            return opened;
        // storeAll runs only with --store-all and returns how many objects the checks refused.
        const int refused = o.bStoreAll ? storeAll() : 0;
        const int saved = save();
        // A failed save keeps its code; a good save with refused objects gives 1.
        return saved == ciOk && refused > 0 ? ciProblems : saved;
    }

    int Stats(const QString& file)
    {
        if (const int loaded = load(file); loaded != ciOk)
            return loaded;
        // One line "name: count" per object kind of the loaded document.
        for (const auto& [name, count] : ATACountList(CountATAs(dmXML->XMLDoc)))
            out(QStringLiteral("%1: %2").arg(name).arg(count));
        return ciOk;
    }

    // "XML-Datei importieren" on a project, then "Projekt speichern".
    int ImportXml(const QString& file, const QString& foreign)
    {
        // All sections unless --sections names some; an unknown name gives 2.
        unsigned sections = isAllSections;
        QString unknown;
        if (!o.sSections.isEmpty() &&
            !ImportSectionsFromNames(o.sSections.split(QLatin1Char(',')), sections, &unknown)) {
            err(QStringLiteral("Unbekannter Abschnitt %1.").arg(unknown));
            return ciUsage;
        }
        if (!QFileInfo(foreign).isFile()) {
            err(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(foreign)));
            return ciUsage;
        }
        // The project is opened only after both the section names and the foreign file are known
        // to be usable.
        if (const int opened = open(file); opened != ciOk)
            return opened;
        TXMLImportFile import;
        QString error;
        if (!ReadImportFile(foreign, import, &error)) {
            err(error);
            return ciProblems;
        }
        // A project of another format refuses; the message has said why.
        const TImportResult result = ImportXMLHeader(*dmXML, import, sections);
        if (!result.bDone)
            return ciProblems;
        for (const QString& line : result.slChanged)
            out(QStringLiteral("übernommen: %1").arg(line));
        for (const QString& line : result.slSkipped)
            out(QStringLiteral("nicht übernommen: %1").arg(line));
        // The window reloads the changed header, and the project is marked unsaved before saving.
        m.LoadHeader();
        dmProjekt->SetSaved(false);
        return save();
    }

    // "ISYBAU K-LK-ST importieren" with each file in turn, the header into the administrative
    // data, then "Projekt speichern". A malformed file stops before anything is changed.
    int ImportKLKST(const QString& file, const QStringList& files)
    {
        // Every file is read before the project is opened, so an unreadable file stops with 2 and
        // nothing is opened.
        QList<QStringList> contents;
        for (const QString& name : files) {
            QFile f(name);
            if (!QFileInfo(name).isFile() || !f.open(QIODevice::ReadOnly)) {
                err(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(QDir::toNativeSeparators(name)));
                return ciUsage;
            }
            contents.append(KLKSTLines(f.readAll()));
        }
        if (const int opened = openWritable(file); opened != ciOk)
            return opened;
        TKLKSTReader reader;
        // Later records replace earlier ones unless --no-overwrite is given.
        reader.bOverwriteAll = !o.bNoOverwrite;
        // Without overwriting, the first record of a name stays; nothing is asked.
        reader.fAsk = [](const QString&, TMeldButtons) { return int(mrNo); };
        QStringList headerNotes;
        for (qsizetype i = 0; i < files.size(); ++i) {
            const TKLKSTRunResult result = reader.Run(contents.at(i));
            // An empty or malformed file returns 1 before save, so the project files are not
            // written.
            if (result == krMalformed || result == krEmpty) {
                err(QStringLiteral("%1: %2").arg(
                    QDir::toNativeSeparators(files.at(i)),
                    result == krEmpty ? QStringLiteral("Fehler beim Import: die Datei ist leer")
                                      : QStringLiteral("Fehler beim Import: ISYBAU-Datei ist nicht korrekt aufgebaut")));
                return ciProblems;
            }
            // Header records A or B go into the meta frame; what was not taken is collected as
            // notes.
            if (reader.bRecATaken || reader.bRecBTaken)
                KLKSTHeaderToFrame(m, reader, &headerNotes);
        }
        // The header goes into the document here; in the window the user stores it.
        m.fraMeta->Post();
        TKLKSTSummary summary = KLKSTTransfer(m, reader, true);
        summary.slNotes.append(headerNotes);
        const QStringList lines = summary.Lines();
        // The summary's first line goes to stdout, the details to stderr.
        out(lines.constFirst());
        for (qsizetype i = 1; i < lines.size(); ++i)
            err(lines.at(i));
        dmProjekt->SetSaved(false);
        const int saved = save();
        // A good save with anything rejected or left out still gives 1.
        return saved == ciOk && !summary.Clean() ? ciProblems : saved;
    }

    // The plan of the project as the plan view's "DXF-Export" writes it: the same layers,
    // built from the document and the coordinate list.
    int ExportDxf(const QString& file)
    {
        // Only a project file, since the plan needs the project's coordinate list.
        if (!isProjektFile(file)) {
            err(QStringLiteral("Der Befehl export-dxf braucht eine Projekt-Datei (.xmlprj)."));
            return ciUsage;
        }
        sDialogAnswer = file;
        m.ProjektOeffnen();
        if (dmProjekt->IsUnreadableProjekt(file))
            return ciProblems;
        // A project may have no ISYBAU file; then only its coordinates are drawn, from a null
        // root.
        const QString xml = dmProjekt->sXMLFile.trimmed();
        if (!xml.isEmpty()) {
            if (!QFileInfo(xml).isFile()) {
                err(QStringLiteral("Die XML-Datei \"%1\" des Projekts existiert nicht.").arg(QDir::toNativeSeparators(xml)));
                return ciUsage;
            }
            if (dmXML->LoadFailed())
                return ciProblems;
        }
        // Never a bare ".dxf" in whatever folder the program runs in.
        QString target = o.sOut;
        if (target.isEmpty()) {
            if (xml.isEmpty()) {
                err(QStringLiteral("Das Projekt hat keine ISYBAU-Datei; --out muss die DXF-Datei nennen."));
                return ciUsage;
            }
            const QFileInfo info(xml);
            // The target sits next to the ISYBAU file: Netz.xml gives Netz.dxf.
            target = info.dir().filePath(info.completeBaseName() + QStringLiteral(".dxf"));
        }
        const TPlanSettings settings = TPlanSettings::FromPara(*Para);
        TGeoLayers layers;
        const TPlanIndex index =
            BuildPlanLayers(layers, xml.isEmpty() ? TXMLNode() : dmXML->Root(), dmProjekt->arrKoord, settings);
        TDXFOptions options;
        // The drawing limits are the extent of the plan plus the graph border of the settings.
        options.Limits = PlanViewExtent(index.uExtent, settings.dGraphBorder);
        QString error;
        if (!MakeDXF(target, layers, options, error)) {
            err(error);
            return ciUsage;
        }
        const QString done = QStringLiteral("DXF-Datei %1 erzeugt").arg(QDir::toNativeSeparators(target));
        Prot0(done, esProg);
        out(done);
        return ciOk;
    }

    // The plan of the project (or of an ISYBAU file alone) as the editor draws it.
    int Plan(const QString& file)
    {
        // 1600x1000 by default; parse has already checked any --size.
        const QSize size = o.sSize.isEmpty() ? QSize(1600, 1000) : planSize(o.sSize);
        TKoordArray koords;
        if (const int loaded = load(file); loaded != ciOk)
            return loaded;
        // Only a project brings coordinates; an ISYBAU file alone is drawn with an empty list.
        if (isProjektFile(file))
            koords = dmProjekt->arrKoord;
        const TPlanSettings settings = TPlanSettings::FromPara(*Para);
        TGeoLayers layers;
        const TPlanIndex index = BuildPlanLayers(layers, dmXML->Root(), koords, settings);
        if (!o.sPng.isEmpty()) {
            const QImage image = RenderPlanImage(layers, index, settings, size);
            // QSaveFile replaces an existing picture only when commit succeeds.
            QSaveFile png(o.sPng);
            if (!png.open(QIODevice::WriteOnly) || !image.save(&png, "PNG") || !png.commit()) {
                err(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                        .arg(QDir::toNativeSeparators(o.sPng), png.errorString()));
                return ciUsage;
            }
        }
        if (!o.sPdf.isEmpty()) {
            QString error;
            if (!WritePlanPdf(o.sPdf, layers, index, settings, size, error)) {
                err(error);
                return ciUsage;
            }
        }
        for (int i = 0; i < layers.LayerCount(); ++i) {
            const TGeoLayer* layer = layers.Layer(i);
            QSet<QString> names;
            int points = int(layer->Points().size());
            for (const TPnt& p : layer->Points())
                names.insert(p.sParentNr);
            for (const QList<TLine>* lines : {&layer->Lines(), &layer->Arcs()})
                for (const TLine& l : *lines)
                    for (const TPnt& p : l.arrPnt)
                        names.insert(p.sParentNr);
            names.remove(QString());
            // The coordinate layer counts its points; every other layer counts the distinct owner
            // numbers of its points, lines and arcs, with empty names dropped, so a Haltung drawn
            // with three points counts once.
            out(QStringLiteral("%1: %2").arg(layer->Name()).arg(i == plKoord ? points : int(names.size())));
        }
        // 1 when the plan reports that the geometry was not in order.
        return index.bGeometrieOk ? ciOk : ciProblems;
    }

    int Check(const QString& file)
    {
        // --schema wins over the setting SchemaPath and is made absolute.
        const QString dir = o.sSchema.isEmpty() ? Para->sSchemaPath : QFileInfo(o.sSchema).absoluteFilePath();
        const QString schema = SchemaEntryFile(dir);
        if (schema.isEmpty()) {
            err(QStringLiteral("Im Ordner \"%1\" liegt kein ISYBAU-Schema 2013-02 (1302-metadaten.xsd).")
                    .arg(QDir::toNativeSeparators(dir)));
            return ciUsage;
        }
        // The 2013-02 schema says nothing useful about a file of another format: one line that
        // names the format instead of a namespace error and object messages.
        const bool loaded = dmXML->LoadXMLFromFile(file);
        if (loaded && dmXML->ReadOnly()) {
            out(QStringLiteral("Die Datei \"%1\" hat %2; das Schema %3 gilt für sie nicht.")
                    .arg(QDir::toNativeSeparators(file), IsyFormatText(IsyFormatOf(dmXML->XMLDoc)), csIsyVersion));
            return ciProblems;
        }
        QList<TSchemaProblem> problems;
        try {
            // An EXMLError from the schema check gives 2.
            problems = CheckSchema(file, schema);
        } catch (const EXMLError& e) {
            err(e.text());
            return ciUsage;
        }
        // A file that is not well-formed: the schema check has said so.
        if (loaded)
            problems.append(checkObjects());
        for (const TSchemaProblem& p : std::as_const(problems))
            out(problemLine(p));
        return problems.isEmpty() ? ciOk : ciProblems;
    }

    // The content checks of an ISYBAU file (or a project's): one line per finding, 1 when
    // one is a Fehler.
    int CheckContent(const QString& file)
    {
        if (const int loaded = load(file); loaded != ciOk)
            return loaded;
        // Tolerances come from the program's ini file.
        const QList<TPlausiFund> funde = RunPlausiChecks(dmXML->Root(), PlausiTolFromEnv());
        for (const TPlausiFund& f : funde)
            out(PlausiLine(f));
        // Only a Fehler gives 1; Hinweise alone give 0.
        return PlausiHatFehler(funde) ? ciProblems : ciOk;
    }

    // "Projekt öffnen". A project file or ISYBAU file that cannot be read is a problem of the
    // file (the editor's message is out); an ISYBAU file that is not there is an I/O error,
    // where the editor would start an empty network.
    int open(const QString& file)
    {
        sDialogAnswer = file;
        m.ProjektOeffnen();
        // A project file that could not be read gives 1; the editor has already said why.
        if (dmProjekt->IsUnreadableProjekt(file))
            return ciProblems;
        // A named ISYBAU file that is not there is an I/O error (2).
        if (!QFileInfo(dmProjekt->sXMLFile).isFile()) {
            err(QStringLiteral("Die XML-Datei \"%1\" des Projekts existiert nicht.")
                    .arg(QDir::toNativeSeparators(dmProjekt->sXMLFile)));
            return ciUsage;
        }
        return dmXML->LoadFailed() ? ciProblems : ciOk;
    }

    // A project opened as open() does, or an ISYBAU file read alone (no project made for it).
    int load(const QString& file)
    {
        // A project file goes through open(); any other file is read alone.
        if (isProjektFile(file))
            return open(file);
        if (dmXML->LoadXMLFromFile(file))
            return ciOk;
        err(QStringLiteral("Die XML-Datei \"%1\" konnte nicht gelesen werden: %2")
                .arg(QDir::toNativeSeparators(file), dmXML->LoadError()));
        return ciProblems;
    }

    // open() for a command that writes: a file of another format is never written; the
    // opening has said why.
    int openWritable(const QString& file)
    {
        if (const int opened = open(file); opened != ciOk)
            return opened;
        // A document of another format is read-only, so the commands that write refuse it with 1.
        return dmXML->ReadOnly() ? ciProblems : ciOk;
    }

    // The objects of the document as they are listed now: Objektbezeichnung, Objektart and the
    // line of the element.
    struct TObjekt
    {
        // The Objektbezeichnung.
        QString sNummer;
        // The Objektart as read from the element.
        int iObjektart;
        // The element's line in the file, used as the line of each message.
        int iLine;
    };
    static QList<TObjekt> objects()
    {
        QList<TObjekt> result;
        // Only the first ATA collective of the document is listed.
        const TXMLNode collective = FindATACollective(HeaderRoot(dmXML->XMLDoc));
        const QString name = QStringLiteral("AbwassertechnischeAnlage");
        // Every AbwassertechnischeAnlage child in document order.
        for (TXMLNode ata = collective.firstChildElement(name); ata; ata = ata.nextSiblingElement(name))
            result.append({GetChildStr(ata, QStringLiteral("Objektbezeichnung")),
                           GetChildInt(ata, QStringLiteral("Objektart")), ata.lineNumber()});
        return result;
    }

    // Selects the object in the tree, as a click does, which loads it into the editor. The
    // editing tab is the current one, so the editor's buttons work.
    bool select(const TObjekt& objekt)
    {
        // The editing tab is made current before the tree is asked to select the object.
        m.pcProjekt->setCurrentWidget(m.tsProjektXML);
        m.fraXML->SeekNode(objekt.sNummer, objekt.iObjektart);
        // True only if the editor now shows exactly this number and kind.
        return m.fraATA->sActNr == objekt.sNummer && m.fraATA->iActObjektArt == objekt.iObjektart;
    }

    // Every object through "Ändern" and "Speichern"; returns how many the checks refused
    // (they stay as they were).
    int storeAll()
    {
        int refused = 0;
        TVelaSnglBtns* buttons = m.fraATA->VelaSnglBtns1;
        for (const TObjekt& objekt : objects()) {
            if (!select(objekt)) {
                err(QStringLiteral("Objekt %1 nicht gefunden.").arg(objekt.sNummer));
                ++refused;
                continue;
            }
            // "Ändern" and then "Speichern", as the user would, so the checks before storing run
            // for each object.
            buttons->btnEdit()->click();
            buttons->btnSave()->click();
            // A stored object leaves the insert state; a refused one stays in it.
            if (m.fraXML->GetWorkState() != wsBrowse) {
                err(QStringLiteral("Objekt %1 wurde nicht gespeichert.").arg(objekt.sNummer));
                // Cancel leaves the refused object as it was and the editor ready for the next
                // one.
                buttons->btnCancel()->click();
                ++refused;
            }
        }
        return refused;
    }

    // The checks before storing of every object of the loaded document, without storing; one line per message.
    QList<TSchemaProblem> checkObjects()
    {
        QList<TSchemaProblem> problems;
        // The tree and the object list are rebuilt from the document loaded by Check, which did
        // not open a project.
        m.fraXML->Init();
        m.fraATA->LoadATAList();
        // Echo is off while checking, so the messages are collected as problems instead of going
        // to stderr.
        fMessages.SetEcho(false);
        for (const TObjekt& objekt : objects()) {
            if (!select(objekt))
                continue;
            // Messages added after this count belong to this object's BeforePost.
            const qsizetype before = fMessages.Messages().size();
            m.fraATA->BeforePost();
            for (qsizetype i = before; i < fMessages.Messages().size(); ++i)
                problems.append({objekt.iLine, objekt.sNummer, fMessages.Messages().at(i).sText});
        }
        // Echo is on again for the messages that follow.
        fMessages.SetEcho(true);
        return problems;
    }

    // The object --objekt (and --objektart) of the open project; false with a message when
    // there is none or the name is not unique.
    bool findObjekt(TObjekt& found)
    {
        QList<TObjekt> matches;
        for (const TObjekt& objekt : objects())
            if (objekt.sNummer == o.sObjekt && (o.iObjektart < 0 || objekt.iObjektart == o.iObjektart))
                matches.append(objekt);
        if (matches.isEmpty()) {
            err(QStringLiteral("Das Objekt %1 gibt es im Projekt nicht.").arg(o.sObjekt));
            return false;
        }
        for (const TObjekt& objekt : std::as_const(matches)) {
            // Matches of two kinds are ambiguous; several of the same kind take the first in
            // document order.
            if (objekt.iObjektart != matches.first().iObjektart) {
                err(QStringLiteral("Die Objektbezeichnung %1 gibt es als Kante und als Knoten; --objektart "
                                   "wählt eines.")
                        .arg(o.sObjekt));
                return false;
            }
        }
        found = matches.first();
        return true;
    }

    // Opens the project and shows the object --objekt (and --objektart) names in the editor.
    int openObjekt(const QString& file, TObjekt& objekt)
    {
        if (const int opened = open(file); opened != ciOk)
            return opened;
        // An object that is missing or ambiguous is a usage error (2).
        if (!findObjekt(objekt))
            return ciUsage;
        if (!select(objekt)) {
            err(QStringLiteral("Objekt %1 nicht gefunden.").arg(objekt.sNummer));
            return ciUsage;
        }
        return ciOk;
    }

    // "Löschen" in the object editor, then "Projekt speichern".
    int Delete(const QString& file)
    {
        TObjekt objekt;
        if (const int opened = openObjekt(file, objekt); opened != ciOk)
            return opened;
        // The editor asks, refuses or deletes; what it says goes to stderr.
        if (!m.fraATA->DeleteObject())
            return ciProblems;
        out(QStringLiteral("gelöscht: %1").arg(objekt.sNummer));
        return save();
    }

    // "Duplizieren" ticked, a new object of the kind shown, the values of --set, "Speichern",
    // then "Projekt speichern".
    int Duplicate(const QString& file)
    {
        TObjekt objekt;
        if (const int opened = openObjekt(file, objekt); opened != ciOk)
            return opened;
        TfraATA* frame = m.fraATA;
        TIsyFlds* flds = m.IsyFlds;
        // The duplicate of the editor, whatever the settings say about it; the setting stays.
        const bool copyLast = Para->bCopyLast;
        Para->bCopyLast = true;
        const bool checked = m.chbMakeDuplicate->isChecked();
        m.chbMakeDuplicate->setChecked(true);
        const TATAKind kind = frame->ActKind();
        frame->NewATA(kind.iObjektart, kind.iKantenTyp, kind.iBauwerksTyp, kind.iKnotenTyp);
        Para->bCopyLast = copyLast;
        m.chbMakeDuplicate->setChecked(checked);
        TVelaSnglBtns* buttons = frame->VelaSnglBtns1;
        // The next free number, empty when the original's number cannot be counted on.
        const QString nummer = frame->sIncNum;
        int result = ciOk;
        if (nummer.isEmpty()) {
            err(QStringLiteral("Für %1 gibt es keine nächste Nummer (nur ganze Zahlen werden weitergezählt).")
                    .arg(objekt.sNummer));
            result = ciProblems;
        }
        // The loop stops at the first field that does not exist.
        for (qsizetype i = 0; result == ciOk && i < o.slSet.size(); ++i) {
            const QString& set = o.slSet.at(i);
            const QString path = set.section(QLatin1Char('='), 0, 0);
            // The group is the text before the first "/", the field the text after it; without
            // field definitions every field counts as missing.
            TIsyFld* f = flds ? flds->GetField(path.section(QLatin1Char('/'), 0, 0), path.section(QLatin1Char('/'), 1))
                              : nullptr;
            if (!f) {
                err(QStringLiteral("Das Feld %1 gibt es nicht.").arg(path));
                result = ciUsage;
                break;
            }
            // The value is everything after the first "=", so "a/b=1=2" sets "1=2".
            f->SetDocVal(set.section(QLatin1Char('='), 1));
        }
        if (result == ciOk) {
            // The fields are marked as changed before "Speichern" is clicked.
            if (flds)
                flds->SetFldChanged(true);
            buttons->btnSave()->click();
            // A stored object leaves the insert state; a refused one stays in it.
            if (m.fraXML->GetWorkState() != wsBrowse) {
                err(QStringLiteral("Die Kopie %1 wurde nicht gespeichert.").arg(nummer));
                result = ciProblems;
            }
        }
        if (result != ciOk) {
            // On any error the copy is discarded with Cancel and the project is not saved.
            buttons->btnCancel()->click();
            return result;
        }
        out(QStringLiteral("dupliziert: %1 -> %2").arg(objekt.sNummer, nummer));
        return save();
    }

    // "QGIS Import" with the manhole file, then the pipe file (so the pipes find their
    // manholes), then "Projekt speichern". Columns and separators come from the ini file.
    int ImportQGis(const QString& file)
    {
        // Manholes run before pipes, whatever the order of the options.
        QList<std::pair<TQGisPage, QString>> runs;
        if (!o.sSchacht.isEmpty())
            runs.append({qpSchacht, o.sSchacht});
        if (!o.sHaltung.isEmpty())
            runs.append({qpHaltung, o.sHaltung});
        // Both files are read before the project is opened, so an unreadable file gives 2 and
        // nothing else happens.
        QList<QStringList> contents;
        for (const auto& [page, csv] : runs) {
            QFile f(csv);
            if (!f.open(QIODevice::ReadOnly)) {
                err(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                        .arg(QDir::toNativeSeparators(csv), f.errorString()));
                return ciUsage;
            }
            contents.append(DecodeTextLines(f.readAll()));
        }
        if (const int opened = openWritable(file); opened != ciOk)
            return opened;
        TQGisNumberFormat format;
        // Decimal and thousands separators come from the coordinate settings.
        format.cDecimal = Para->sKoordDecSeparator;
        format.cThousand = Para->sKoordThSeparator;
        bool complete = true;
        int stored = 0;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const TQGisPage page = runs.at(i).first;
            // Columns and separator come from the ini file, or the defaults of the page when there
            // is none.
            TQGisPageSettings settings = Env && Env->fIniFile ? TQGisPageSettings::Read(*Env->fIniFile, page)
                                                              : TQGisPageSettings::Defaults(page);
            // --sep replaces the separator of both files.
            if (!o.sSep.isEmpty())
                settings.sSep = o.sSep;
            const TQGisRunResult result =
                ImportQGisLines(dmXML->XMLDoc, page, contents.at(i), settings, format, TQGisRunOptions{});
            // A refused run stops everything with 1, before any save.
            if (!result.sRefused.isEmpty()) {
                err(result.sRefused);
                return ciProblems;
            }
            const QString kind = page == qpSchacht ? QStringLiteral("Schächte") : QStringLiteral("Haltungen");
            out(QStringLiteral("%1: %2 Zeilen, %3 eingefügt, %4 geändert, %5 übersprungen, %6 abgelehnt, %7 Hinweise")
                    .arg(kind)
                    .arg(result.iRows)
                    .arg(result.iInserted)
                    .arg(result.iChanged)
                    .arg(result.aSkipped.size())
                    .arg(result.aRefused.size())
                    .arg(result.aNotes.size()));
            // Each problem goes to stderr with the file name and its label.
            for (const auto& [label, list] : {std::pair{QStringLiteral("abgelehnt"), &result.aRefused},
                                              std::pair{QStringLiteral("übersprungen"), &result.aSkipped},
                                              std::pair{QStringLiteral("Hinweis"), &result.aNotes}})
                for (const TQGisProblem& p : *list)
                    err(QStringLiteral("%1: %2: %3").arg(QFileInfo(runs.at(i).second).fileName(), label, p.Line()));
            // One incomplete run makes the whole import incomplete.
            complete = complete && result.Complete();
            stored += result.iInserted + result.iChanged;
        }
        // Nothing taken: the project's files stay as they are.
        if (stored == 0)
            return ciProblems;
        // The window is told that objects were imported.
        m.ObjectsImported();
        dmProjekt->SetSaved(false);
        const int saved = save();
        // A good save of an incomplete import still gives 1.
        return saved == ciOk && !complete ? ciProblems : saved;
    }

    // A coordinate import of the coordinate window, then "Projekt speichern". Nothing is saved
    // when no point was taken.
    int ImportCoords(const QString& file, const QString& koordFile)
    {
        TKoordFormat format = kfFixed;
        // The name was already checked in parse, so the result is ignored here.
        KoordFormatFromName(o.sFormat, format);
        if (!QFileInfo(koordFile).isFile()) {
            err(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(koordFile)));
            return ciUsage;
        }
        if (const int opened = open(file); opened != ciOk)
            return opened;
        // The read options come from the settings, plus the ini file when there is one.
        const TKoordReadOptions options =
            TKoordReadOptions::FromSettings(*Para, Env && Env->fIniFile ? Env->fIniFile.get() : nullptr);
        // --overwrite lets points with a number already present replace the old ones.
        const TKoordImportOutcome r = ImportKoordFile(koordFile, format, options, dmProjekt->arrKoord, o.bOverwrite);
        // A file that cannot be read is an I/O error (2).
        if (r.read.bFileError) {
            err(r.read.sFileError);
            return ciUsage;
        }
        out(QStringLiteral("Koordinaten: %1 gelesen, %2 eingefügt, %3 geändert, %4 nicht übernommen")
                .arg(r.read.arrKoord.size())
                .arg(r.merge.iInserted)
                .arg(r.merge.iChanged)
                .arg(r.report.iSkipped));
        for (const QString& note : r.read.slNotes)
            out(note);
        for (const QString& line : r.merge.slNumbered)
            out(line);
        const QString name = QFileInfo(koordFile).fileName();
        for (const QString& line : r.report.slAll)
            err(QStringLiteral("%1: %2").arg(name, line));
        // Nothing inserted or changed: no save; 0 if the report says success, otherwise 1.
        if (r.merge.iInserted + r.merge.iChanged == 0)
            return r.report.bSuccess ? ciOk : ciProblems;
        dmProjekt->SetSaved(false);
        const int saved = save();
        return saved == ciOk && !r.report.bSuccess ? ciProblems : saved;
    }

    // "Projekt speichern".
    int save()
    {
        // ProjektNameExit runs before SaveProjekt.
        m.ProjektNameExit();
        const bool saved = m.SaveProjekt();
        // A failed save is an I/O error (2).
        if (!saved)
            return ciUsage;
        // Problems reported through fShowSchemaProblems turn a good save into 1.
        return iSchemaProblems > 0 ? ciProblems : ciOk;
    }

    const TCliOptions& o;
    // The handler whose echo checkObjects switches and whose messages it reads.
    TScriptedMessageHandler& fMessages;
    std::unique_ptr<TProgram> fProgram;
    // The main window owned by fProgram.
    TfrmMain& m;
    // The answer every file dialog gets; each command sets it before a dialog can open.
    QString sDialogAnswer;
    // The number of schema problems last reported by the editor.
    int iSchemaProblems = 0;
};

// Qt's own warnings (a missing runtime folder, the offscreen platform's notes) go to the
// log: stderr carries the program's messages only.
void qtMessageToLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Fatal and critical messages are logged as errors, all others as debug.
    Prot0(text, type == QtFatalMsg || type == QtCriticalMsg ? esErr : esDebug);
}

} // namespace

int main(int argc, char* argv[])
{
    // Installed before QApplication exists, so its own warnings go to the log as well.
    qInstallMessageHandler(qtMessageToLog);
    // Windows are built but never shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // German is the default locale of the process.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    TCliOptions options;
    QString error;
    // A usage error prints its reason and the general usage, then returns 2.
    if (!parse(QCoreApplication::arguments(), options, error)) {
        err(error);
        err(QString::fromUtf8(csUsage));
        return ciUsage;
    }
    if (options.bHelp) {
        // --help prints the command's help and returns 0 without running anything.
        out(commandHelp(options.sCommand));
        return ciOk;
    }
    // The environment moves the working folder to the program's: file names are taken as
    // given before that.
    for (QString& file : options.slFiles)
        file = QFileInfo(file).absoluteFilePath();
    if (!options.sOut.isEmpty())
        options.sOut = QFileInfo(options.sOut).absoluteFilePath();
    if (!options.sLog.isEmpty())
        options.sLog = QFileInfo(options.sLog).absoluteFilePath();
    for (QString* path : {&options.sSchacht, &options.sHaltung})
        if (!path->isEmpty())
            *path = QFileInfo(*path).absoluteFilePath();

    // The date epoch is set from the current year.
    InitDateEpoch(QDate::currentDate().year());
    // The log goes to a drenova-cli folder in the temp folder.
    InitLog(QDir(QDir::tempPath()).filePath(QStringLiteral("drenova-cli")));
    TScriptedMessageHandler messages;
    // Echo on, so every message the editor would show goes to stderr.
    messages.SetEcho(true);
    // --yes or --no fixes the answer to every question; otherwise the dialog's default answer is
    // used.
    if (options.bYes || options.bNo)
        messages.SetFixedQuestionAnswer(options.bYes ? mrYes : mrNo);
    SetMessageHandler(&messages);
    int result = ciUsage;
    {
        // The inner scope destroys TCli and its TProgram before WriteEndKeys runs, and env lives
        // until after that call.
        auto env = std::make_unique<TEnv>();
        {
            TCli cli(options, messages);
            result = cli.Run();
        }
        Env->WriteEndKeys();
    }
    // The handler is removed before messages goes out of scope, then the log is closed.
    SetMessageHandler(nullptr);
    DoneLog();
    return result;
}
