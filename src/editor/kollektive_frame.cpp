/*
 * Edits the Datenkollektive section of the document header through three line edits: status,
 * creation date and comment. LoadXMLToFlds first sets the defaults of EmptyFields and then
 * replaces them with what ReadDatenkollektive returns. DoPost writes the three texts with
 * WriteDatenkollektive and reads status and date back.
 */
#include "editor/kollektive_frame.h"

#include "frame/log.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QGridLayout>
#include <QLineEdit>

TfraKollektive::TfraKollektive(QWidget* parent)
    : TfraHeader(QStringLiteral("fraKollektive"), QStringLiteral("Datenkollektive"), parent)
{
    QGridLayout* grid = AddGrid();
    // Builds the help record handed to AddEdit; all three edits use the same panel name.
    auto help = [](const char* label, const char* type, const QString& length, const QString& remark) {
        TIsyFldHelp h;
        h.sPanel = QStringLiteral("Tab.A-7-6 Datenkollektive");
        h.sLabel = QLatin1String(label);
        h.sType = QLatin1String(type);
        h.sLength = length;
        h.sBem = remark;
        return h;
    };
    edDatenstatus = AddEdit(grid, QStringLiteral("edDatenstatus"), QStringLiteral("Datenstatus"), true,
                            help("Datenstatus", "Integer", QStringLiteral("2"),
                                 QStringLiteral("Status des gesamten Datenbestandes im Austauschformat")));
    edErstellungsdatum =
        AddEdit(grid, QStringLiteral("edErstellungsdatum"), QStringLiteral("Erstellungsdatum"), true,
                help("Erstellungsdatum", "Date", QString(),
                     QStringLiteral("Erstellungsdatum der Datei. Datum im Format JJJJMM-TT gemäß ISO 8601")));
    edKommentar = AddEdit(grid, QStringLiteral("edKommentar"), QStringLiteral("Kommentar"), false,
                          help("Kommentar", "Token", QString(), QStringLiteral("Freie Bemerkung zum Austauschformat")));
}

void TfraKollektive::EmptyFields()
{
    edDatenstatus->setText(QStringLiteral("1"));
    edErstellungsdatum->setText(TodayIso());
    edKommentar->clear();
}

void TfraKollektive::LoadXMLToFlds()
{
    EmptyFields();
    ClearChanged();
    // Without a document the defaults stay in the fields.
    if (!dmXML)
        return;
    const TXMLNode root = HeaderRoot(dmXML->XMLDoc);
    // A header without a Datenkollektive element is only logged at debug level. Reading goes on,
    // and the fields take whatever ReadDatenkollektive returns.
    if (!root.isNull() && root.firstChildElement(QStringLiteral("Datenkollektive")).isNull())
        Prot0(QStringLiteral("Datenkollektive FindNode[xmlns=\"\"] %s"), {QStringLiteral("Datenkollektive")},
              esDebug);
    const TDatenkollektiveValues values = ReadDatenkollektive(dmXML->XMLDoc);
    edDatenstatus->setText(values.sDatenstatus);
    edErstellungsdatum->setText(values.sErstellungsdatum);
    edKommentar->setText(values.sKommentar);
}

bool TfraKollektive::CheckBeforePost()
{
    return CheckDate(edErstellungsdatum, QStringLiteral("Erstellungsdatum"));
}

void TfraKollektive::DoPost()
{
    if (!dmXML)
        return;
    WriteDatenkollektive(dmXML->XMLDoc, {edDatenstatus->text(), edErstellungsdatum->text(), edKommentar->text()});
    // Show what was written, defaults included.
    const TDatenkollektiveValues values = ReadDatenkollektive(dmXML->XMLDoc);
    // The comment is left as typed; only status and date are refreshed from the document.
    edDatenstatus->setText(values.sDatenstatus);
    edErstellungsdatum->setText(values.sErstellungsdatum);
}
