/*
 * The administrative and metadata header section of the ISYBAU document. The constructor builds
 * one input per entry of MetaFieldDefs, in that order: a plain edit, or a reference combo where
 * the definition names a reference list. The inputs are stored in fInputs in the same order, so
 * MetaFieldIndex turns an element name into its input. LoadXMLToFlds fills the inputs from
 * ReadMeta by position, and DoPost writes them back through WriteMeta. Liegenschaftsbezeichnung
 * falls back to the project name whenever it is blank.
 */
#include "editor/meta_frame.h"

#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

TfraMeta::TfraMeta(QWidget* parent)
    : TfraHeader(QStringLiteral("fraMeta"), QStringLiteral("Admindaten / Metadaten"), parent)
{
    QGridLayout* grid = AddGrid();
    const QString headings[] = {QStringLiteral("Liegenschaft"), QStringLiteral("Zuständige Dienststellen"),
                                QStringLiteral("Geometrie")};
    // Starting at -1 makes the first definition always open a heading. A new heading follows each
    // change of uParent, which indexes headings and so must stay 0 to 2.
    int section = -1;
    for (const TMetaFieldDef& def : MetaFieldDefs()) {
        if (int(def.uParent) != section) {
            section = int(def.uParent);
            AddSubHeading(grid, headings[section]);
        }
        TIsyFldHelp help;
        help.sPanel = QStringLiteral("Tab.A-7-2 Administrative Daten");
        help.sLabel = def.svElement.toString();
        help.sType = def.svType.toString();
        help.sLength = def.iLen > 0 ? QString::number(def.iLen) : QString();
        help.sRefList = def.svRefList.toString();
        help.sBem = def.svBem.toString();
        const QString name = def.svEdit.toString();
        const QString label = def.svLabel.toString();
        if (def.svRefList.isEmpty())
            fInputs.append(AddEdit(grid, name, label, def.bPflicht, help));
        else
            fInputs.append(AddRefCombo(grid, name, label, def.svRefList.toString(), help));
    }
}

QWidget* TfraMeta::Input(QStringView element) const
{
    // QList::value gives nullptr for an index outside fInputs; Value and SetValue then do nothing.
    return fInputs.value(MetaFieldIndex(element));
}

QString TfraMeta::Value(QStringView element) const
{
    QWidget* input = Input(element);
    if (auto* combo = qobject_cast<QComboBox*>(input))
        return ComboValue(combo);
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        return edit->text();
    return QString();
}

void TfraMeta::SetValue(QStringView element, const QString& value)
{
    QWidget* input = Input(element);
    if (auto* combo = qobject_cast<QComboBox*>(input))
        SetComboValue(combo, value);
    else if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->setText(value);
}

void TfraMeta::EmptyFlds()
{
    for (const TMetaFieldDef& def : MetaFieldDefs())
        SetValue(def.svElement, QString());
    SetValue(u"Liegenschaftsbezeichnung", projektName());
}

void TfraMeta::LoadXMLToFlds()
{
    EmptyFlds();
    ClearChanged();
    // Without a document, the fields stay empty apart from the project name set by EmptyFlds.
    if (!dmXML || dmXML->XMLDoc.isEmpty())
        return;
    const QStringList values = ReadMeta(dmXML->XMLDoc, true);
    const auto defs = MetaFieldDefs();
    // If ReadMeta returns fewer entries than there are definitions, values.value(i) gives an empty
    // string for the rest.
    for (qsizetype i = 0; i < qsizetype(defs.size()); ++i)
        SetValue(defs[i].svElement, values.value(i));
    if (Value(u"Liegenschaftsbezeichnung").trimmed().isEmpty())
        SetValue(u"Liegenschaftsbezeichnung", projektName());
}

bool TfraMeta::CheckBeforePost()
{
    // Only date fields are checked, and the first invalid date stops the post.
    for (const TMetaFieldDef& def : MetaFieldDefs())
        if (def.bDate && !CheckDate(qobject_cast<QLineEdit*>(Input(def.svElement)), def.svLabel.toString()))
            return false;
    return true;
}

void TfraMeta::DoPost()
{
    if (!dmXML)
        return;
    // The name is filled in before the values are collected, so a blank name is never written.
    if (Value(u"Liegenschaftsbezeichnung").trimmed().isEmpty())
        SetValue(u"Liegenschaftsbezeichnung", projektName());
    QStringList values;
    for (const TMetaFieldDef& def : MetaFieldDefs())
        values.append(Value(def.svElement));
    WriteMeta(dmXML->XMLDoc, values);
}
