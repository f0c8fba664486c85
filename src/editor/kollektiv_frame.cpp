/*
 * Edits one data collective of the document header through fields of the shared field catalogue
 * IsyFlds, which builds the fields on the five collapsible panels made here. LoadXMLToFlds puts
 * SetStandard's defaults into the fields, overlays what ReadKollektiv finds in the document for
 * the chosen kind, and shows the panels of that kind. DoPost merges the fields into the document's
 * stored values and writes them back with WriteKollektiv. Every value travels under a key
 * "group/name", which field() splits to find the catalogue field. iActKollektivArt, set by each
 * load, picks the kind that DoPost writes and Reload reloads.
 */
#include "editor/kollektiv_frame.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_sngl_btns.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"

#include <QTimer>

namespace {

const QString csKollektiv = QStringLiteral("Kollektiv");
constexpr int ciTimerInterval = 250;

// The groups EmptyFields blanks: "Kollektiv", then the property group of each kind from
// ciKollektivStamm to ciKollektivBetrieb, in that order.
QStringList groups()
{
    QStringList names{csKollektiv};
    for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind)
        names << KollektivPropertyName(kind);
    return names;
}

} // namespace

TfraKollektiv::TfraKollektiv(QWidget* parent)
    : TfraHeader(QStringLiteral("fraKollektiv"), QStringLiteral("Kollektiv"), parent)
{
    // Builds one collapsible panel, 32 pixels high, inside pnlContent and adds it to the frame's
    // content; the catalogue builds the fields on these panels later.
    auto panel = [&](const char* name, const QString& caption) {
        auto* p = new TVelaPanel(pnlContent);
        p->setObjectName(QLatin1String(name));
        p->SetHCaption(caption);
        p->SetShowCollapse(true);
        p->SetHeightCollapsed(ciIsyPanelCollapsed);
        p->SetColColor(QColor(0xF5, 0xF5, 0xF5)); // 16119285
        p->SetHeight(32);
        AddToContent(p);
        return p;
    };
    pnlA77 = panel("pnlA77", QStringLiteral("A-7-7 Kollektiv"));
    pnlA78 = panel("pnlA78", QStringLiteral("A-7-8 Eigenschaften Stammdatenkollektiv"));
    pnlA79 = panel("pnlA79", QStringLiteral("A-7-9 Eigenschaften Zustandsdatenkollektiv"));
    pnlA710 = panel("pnlA710", QStringLiteral("A-7-10 Eigenschaften Hydraulikdatenkollektiv"));
    pnlA711 = panel("pnlA711", QStringLiteral("A-7-11 Eigenschaften Betriebsdatenkollektiv"));

    // A changed catalogue field shows "Speichern" and "Abbrechen".
    Timer = new QTimer(this);
    Timer->setInterval(ciTimerInterval);
    // Polls rather than waits for a signal: every 250 ms, while the frame is shown, a changed
    // catalogue field moves the buttons from browse to edit. In any other button state they are
    // left alone.
    connect(Timer, &QTimer::timeout, this, [this] {
        if (isVisible() && IsyFlds && IsyFlds->bFldChanged && VelaSnglBtns1->PnlState() == psBrowse)
            VelaSnglBtns1->SetPnlState(psEdit);
    });
    Timer->start();
}

TIsyFld* TfraKollektiv::field(const QString& key) const
{
    if (!IsyFlds)
        return nullptr;
    // The key splits at its first slash: "Kollektiv/Kennung" asks for group "Kollektiv" and name
    // "Kennung", "A/B/C" for group "A" and name "B/C".
    TIsyFld* fld = IsyFlds->GetField(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1));
    // A field without a control counts as absent, so putValues skips it and DoPost keeps the
    // document's value for it.
    return fld && fld->HasControl() ? fld : nullptr;
}

void TfraKollektiv::putValues(const TKollektivValues& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (TIsyFld* fld = field(it.key()))
            fld->SetDocVal(it.value());
}

void TfraKollektiv::SetPanels(int aKollektivart)
{
    // A kind outside the range counts as unknown and shows all four property panels. A known kind
    // shows only its own, the index kind - 1 mapping kinds 1 to 4 onto pnlA78 to pnlA711. Example:
    // 3 shows pnlA77 and pnlA710, and 0 shows all five.
    const bool known = aKollektivart >= ciKollektivStamm && aKollektivart <= ciKollektivBetrieb;
    pnlA77->setVisible(true);
    TVelaPanel* properties[] = {pnlA78, pnlA79, pnlA710, pnlA711};
    for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind)
        properties[kind - 1]->setVisible(!known || kind == aKollektivart);
}

void TfraKollektiv::SetStandard(int aKollektivart)
{
    TKollektivValues values;
    for (const QString& name : KollektivChildren(csKollektiv))
        values.insert(csKollektiv + QLatin1Char('/') + name, QString());
    values.insert(QStringLiteral("Kollektiv/Kollektivart"), QString::number(aKollektivart));
    const QString property = KollektivPropertyName(aKollektivart);
    // An empty property name marks an unknown kind: the error is reported, and the Kennung and the
    // property fields are not set.
    if (property.isEmpty()) {
        Meldung(QStringLiteral("Kollektiv Objektart %1").arg(aKollektivart), mtFehler);
    } else {
        values.insert(QStringLiteral("Kollektiv/Kennung"), DefaultKennung(aKollektivart));
        for (const QString& name : KollektivChildren(property))
            values.insert(property + QLatin1Char('/') + name, QString());
    }
    putValues(values);
}

void TfraKollektiv::EmptyFields()
{
    TKollektivValues values;
    for (const QString& group : groups())
        for (const QString& name : KollektivChildren(group))
            values.insert(group + QLatin1Char('/') + name, QString());
    putValues(values);
}

void TfraKollektiv::LoadXMLToFlds(int aKollektivart)
{
    // Cleared before loading and again at the end, so the values put in here are not taken for a
    // change made by the user.
    ClearChanged();
    // A kind outside the range is reported and replaced by the master-data kind: 7 gives the
    // message "Kollektiv 7" and loads the master-data collective.
    if (aKollektivart < ciKollektivStamm || aKollektivart > ciKollektivBetrieb) {
        Meldung(QStringLiteral("Kollektiv %1").arg(aKollektivart), mtFehler);
        aKollektivart = ciKollektivStamm;
    }
    iActKollektivArt = aKollektivart;
    // Defaults go in first, so fields the document does not hold show the values of a new
    // collective.
    SetStandard(aKollektivart);
    if (dmXML && !HeaderRoot(dmXML->XMLDoc).isNull()) {
        TXMLNode kollektiv = FindKollektiv(dmXML->XMLDoc, aKollektivart);
        // The master-data collective is where the objects are filed: opening it makes sure
        // it exists with its properties.
        if (aKollektivart == ciKollektivStamm && (kollektiv.isNull() || !HasKollektivProperty(kollektiv)))
            kollektiv = EnsureStammdatenKollektiv(dmXML->XMLDoc);
        if (!kollektiv.isNull()) {
            TKollektivValues values = ReadKollektiv(kollektiv);
            // The kind asked for overrides whatever the document stores under Kollektivart.
            values.insert(QStringLiteral("Kollektiv/Kollektivart"), QString::number(aKollektivart));
            putValues(values);
        }
    }
    SetPanels(aKollektivart);
    ClearChanged();
}

bool TfraKollektiv::CheckBeforePost()
{
    if (TIsyFld* kennung = field(QStringLiteral("Kollektiv/Kennung"))) {
        const QString text = kennung->GetVal().trimmed();
        // A blank Kennung passes; any other must be exactly five characters after trimming. "
        // AB123 " passes, while "AB12" is refused with the default Kennung of the current kind as
        // the example.
        if (!text.isEmpty() && text.size() != 5) {
            Meldung(QStringLiteral("Die Kennung \"%1\" muss genau 5 Zeichen lang sein (z.B. %2).")
                        .arg(text, DefaultKennung(iActKollektivArt)),
                    mtFehler);
            return false;
        }
    }
    if (TIsyFld* date = field(QStringLiteral("Kollektiv/Bearbeitungsstand"))) {
        QString text = date->GetVal();
        if (!CheckDate(text, QStringLiteral("Bearbeitungsstand")))
            return false;
        // The text is put back as CheckDate left it.
        date->SetVal(text);
    }
    return true;
}

void TfraKollektiv::DoPost()
{
    if (!dmXML)
        return;
    TXMLDocument& doc = dmXML->XMLDoc;
    // A field switched off on the page "Felder" keeps the document's value.
    TKollektivValues values = ReadKollektiv(FindKollektiv(doc, iActKollektivArt, true));
    // Only the entry group and the property group of the current kind are overlaid; every other
    // value read from the document is written back as it was.
    for (const QString& group : {csKollektiv, KollektivPropertyName(iActKollektivArt)})
        for (const QString& name : KollektivChildren(group)) {
            const QString key = group + QLatin1Char('/') + name;
            if (TIsyFld* fld = field(key))
                values.insert(key, fld->GetDocVal());
        }
    const TXMLNode kollektiv = WriteKollektiv(doc, iActKollektivArt, values);
    // Show what was written, defaults included.
    putValues(ReadKollektiv(kollektiv));
}

bool TfraKollektiv::GetStammdatenKollektivKennung(int aKollektivArt, QString& aKennung, QString& aBeschreibung) const
{
    if (!dmXML) {
        aKennung = DefaultKennung(ciKollektivStamm);
        aBeschreibung.clear();
        return false;
    }
    return ::GetStammdatenKollektivKennung(dmXML->XMLDoc, aKollektivArt, aKennung, aBeschreibung);
}

bool TfraKollektiv::CheckKollektiv(bool* changed)
{
    if (changed)
        *changed = false;
    if (!dmXML || HeaderRoot(dmXML->XMLDoc).isNull())
        return false;
    TXMLDocument& doc = dmXML->XMLDoc;
    // listed is taken before CompleteHeader runs, so the result describes the document before any
    // filling. When a collective is listed, fill is true without asking.
    const bool listed = HasKollektiv(doc);
    bool fill = listed;
    if (!listed)
        fill = Meldung(QStringLiteral("Die Kollektive bzw. Kennungen dürfen nicht leer sein. Sollen die Kollektive "
                                      "und die Stammdatenkollektive vorausgefüllt werden?"),
                       mtFrage, mbYesNo) == mrYes;
    const QStringList added = CompleteHeader(doc, fill);
    for (const QString& line : added)
        Prot0(QStringLiteral("CheckKollektiv: ergänzt %s"), {line}, esProg);
    if (changed)
        *changed = !added.isEmpty();
    return listed;
}
