/*
 * Edits the document's format version in the Identifikation header section: one mandatory field on
 * a Hauptebene panel, preset to csIsyVersion and loaded from or written to the document's header.
 */
#include "editor/identifikation_frame.h"

#include "frame/ui/vela_panel.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QGridLayout>
#include <QLineEdit>

TfraIdentifikation::TfraIdentifikation(QWidget* parent)
    : TfraHeader(QStringLiteral("fraIdentifikation"), QStringLiteral("Identifikation"), parent)
{
    pnlHauptebene = new TVelaPanel(pnlContent);
    pnlHauptebene->setObjectName(QStringLiteral("pnlHauptebene"));
    pnlHauptebene->SetHCaption(QStringLiteral("Hauptebene"));
    pnlHauptebene->SetHeight(64);
    AddToContent(pnlHauptebene);

    TIsyFldHelp help;
    help.sPanel = QStringLiteral("Tab.A-7-1 Hauptebene");
    help.sLabel = QStringLiteral("Version");
    help.sType = QStringLiteral("gYearMonth");
    help.sBem = QStringLiteral("Version des ISYBAU-Austauschformates als Kombination aus Jahr und Monat (JJJJ-MM) "
                               "gemäß ISO 8601");
    edVersion = AddEdit(MakeGrid(pnlHauptebene), QStringLiteral("edVersion"), QStringLiteral("Version"), true, help);
    // setText does not count as a user change, so the preset leaves the frame unchanged.
    edVersion->setText(csIsyVersion.toString());
}

void TfraIdentifikation::Init()
{
    edVersion->setText(csIsyVersion.toString());
}

void TfraIdentifikation::EmptyFlds()
{
    edVersion->setText(csIsyVersion.toString());
}

void TfraIdentifikation::LoadXMLToFlds()
{
    EmptyFlds();
    // Fields are reset and the changed flag cleared before reading, so a document without a header
    // root shows the program's version.
    ClearChanged();
    if (dmXML && !HeaderRoot(dmXML->XMLDoc).isNull())
        edVersion->setText(ReadVersion(dmXML->XMLDoc));
}

void TfraIdentifikation::WriteIdentifikation()
{
    if (!dmXML)
        return;
    // An empty edit is refilled first, so the written version and the shown one agree.
    if (edVersion->text().trimmed().isEmpty())
        edVersion->setText(csIsyVersion.toString());
    ::WriteIdentifikation(dmXML->XMLDoc, edVersion->text());
}

void TfraIdentifikation::DoPost()
{
    WriteIdentifikation();
}
