#include "imports/ui/klkst_transfer.h"

#include "editor/ata_frame.h"
#include "editor/main_window.h"
#include "editor/meta_frame.h"
#include "editor/object_tree.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/derivations.h"
#include "geometry/ui/geo_grids.h"
#include "imports/klkst_objects.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// While an object is stored, what the editor tells the user is its reason for refusing the
// object: it goes into the summary instead of one dialog per object. Questions still reach
// the user.
class TCaptureMessages : public TMessageHandler
{
public:
    TCaptureMessages() : fPrevious(MessageHandler()) { SetMessageHandler(this); }
    ~TCaptureMessages() override { SetMessageHandler(fPrevious == this ? nullptr : fPrevious); }
    TCaptureMessages(const TCaptureMessages&) = delete;
    TCaptureMessages& operator=(const TCaptureMessages&) = delete;

    int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext) override
    {
        if (typ == mtFrage)
            return fPrevious->Meldung(text, typ, buttons, helpContext);
        slTexts.append(text.simplified());
        return DefaultResult(buttons);
    }
    std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, const QColor& back,
                                       const QColor& fore, int helpContext, bool withGauge) override
    {
        return fPrevious->Prozess(text, typ, buttons, back, fore, helpContext, withGauge);
    }

    QStringList slTexts;

private:
    TMessageHandler* fPrevious;
};

bool containsName(const QStringList* list, const QString& name)
{
    if (!list)
        return false;
    for (const QString& entry : *list)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const QStringList* nameList(const TKLKSTObject& o)
{
    if (!dmProjekt)
        return nullptr;
    if (o.iObjektart == ciObjektartKnoten)
        return o.iKnotenTyp == ciKnotenTypSchacht ? &dmProjekt->slSchacht : &dmProjekt->slAP;
    return o.iKantenTyp == ciKantenTypHaltung ? &dmProjekt->slHaltung : &dmProjekt->slLeitung;
}

class TTransfer
{
public:
    TTransfer(TfrmMain& main, bool noChecks) : m(main), bNoChecks(noChecks) {}

    void Object(const TKLKSTObject& o)
    {
        const QString label = QStringLiteral("%1 %2").arg(o.sKindName, o.sName);
        if (o.sName.isEmpty()) {
            refuse(label, QStringLiteral("ohne Objektbezeichnung"));
            return;
        }
        if (containsName(nameList(o), o.sName)) {
            ++s.iPassedOver;
            Prot0(QStringLiteral("Import: %1 schon vorhanden, übergangen").arg(label), esProg);
            return;
        }
        TfraATA* frame = m.fraATA;
        TIsyFlds* flds = m.IsyFlds;
        if (!frame || !flds) {
            refuse(label, QStringLiteral("der Objekt-Editor ist nicht bereit"));
            return;
        }
        QStringList notes = o.slNotes;
        TCaptureMessages capture;
        frame->NewATA(o.iObjektart, o.iKantenTyp, -1, o.iKnotenTyp);
        for (const TKLKSTValue& v : o.values) {
            TIsyFld* f = flds->GetField(v.sParent, v.sName);
            if (!f || !f->HasControl()) {
                notes.append(QStringLiteral("%1/%2 \"%3\" nicht übernommen: das Feld ist ausgeschaltet")
                                 .arg(v.sParent, v.sName, v.sValue));
                continue;
            }
            f->SetDocVal(v.sValue);
        }
        // The grids last: the values above may have proposed rows of their own.
        if (TGeoGrids* grids = frame->findChild<TGeoGrids*>())
            grids->SetGeometrie(o.uGeo);
        flds->SetFldChanged(true);
        frame->bNoChkAtaBefPost = bNoChecks;
        frame->VelaSnglBtns1->btnSave()->click();
        frame->bNoChkAtaBefPost = false;
        // A stored object leaves the insert state; a refused one stays in it.
        if (m.fraXML->GetWorkState() != wsBrowse) {
            const QStringList reasons = capture.slTexts;
            frame->VelaSnglBtns1->btnCancel()->click();
            refuse(label, reasons.isEmpty() ? QStringLiteral("nicht gespeichert") : reasons.join(QLatin1Char(' ')));
            return;
        }
        ++s.iCreated;
        for (const QString& missing : o.slMissing) {
            s.slMissing.append(QStringLiteral("%1: %2").arg(label, missing));
            Prot0(QStringLiteral("Import: %1: %2").arg(label, missing), esProg);
        }
        for (const QString& n : std::as_const(notes))
            note(label, n);
    }

    TKLKSTSummary s;

private:
    void refuse(const QString& label, const QString& reason)
    {
        ++s.iRefused;
        const QString line = QStringLiteral("%1: %2").arg(label, reason);
        s.slRefused.append(line);
        Prot0(QStringLiteral("Import: abgewiesen %1").arg(line), esErr);
    }
    void note(const QString& label, const QString& text)
    {
        const QString line = QStringLiteral("%1: %2").arg(label, text);
        s.slNotes.append(line);
        Prot0(QStringLiteral("Import: %1").arg(line), esProg);
    }

    TfrmMain& m;
    bool bNoChecks;
};

// The Knoten point of a manhole or connection point the document already holds.
std::optional<TKoord> docNode(const QString& name, bool schachtOnly)
{
    if (!dmXML || !dmProjekt)
        return std::nullopt;
    const TXMLNode root = dmXML->Root();
    if (dmProjekt->slSchacht.contains(name)) {
        TKoord k = GetSchachtKoord(root, name);
        k.sNummer = name;
        k.IstSohle = true;
        return k;
    }
    if (!schachtOnly && dmProjekt->slAP.contains(name)) {
        TKoord k = GetAPKoord(root, name);
        k.sNummer = name;
        return k;
    }
    return std::nullopt;
}

} // namespace

QStringList TKLKSTSummary::Lines() const
{
    QStringList lines;
    lines.append(QStringLiteral("Angelegt: %1, übergangen (schon vorhanden): %2, abgewiesen: %3")
                     .arg(iCreated)
                     .arg(iPassedOver)
                     .arg(iRefused));
    for (const QString& line : slRefused)
        lines.append(QStringLiteral("abgewiesen: %1").arg(line));
    lines.append(slMissing);
    for (const QString& line : slNotes)
        lines.append(QStringLiteral("nicht übernommen: %1").arg(line));
    return lines;
}

QString TKLKSTSummary::Message() const
{
    if (Clean())
        return QStringLiteral("Der Import wurde erfolgreich abgeschlossen!\n") + Lines().constFirst();
    // A dialog shows the first lines; the log view and the program log hold all of them.
    constexpr qsizetype ciShown = 25;
    QStringList lines = Lines();
    if (lines.size() > ciShown + 1) {
        const qsizetype more = lines.size() - ciShown;
        lines = lines.mid(0, ciShown);
        lines.append(QStringLiteral("… und %1 weitere (siehe Log)").arg(more));
    }
    return QStringLiteral("Der Import wurde mit Fehlern abgeschlossen\n") + lines.join(QLatin1Char('\n'));
}

TKLKSTSummary KLKSTTransfer(TfrmMain& main, const TKLKSTReader& reader, bool noChecks,
                            const std::function<void(int, int)>& progress)
{
    TTransfer transfer(main, noChecks);
    // The editor's objects are made as new ones, never as copies of the one shown.
    const bool duplicate = main.chbMakeDuplicate && main.chbMakeDuplicate->isChecked();
    if (main.chbMakeDuplicate)
        main.chbMakeDuplicate->setChecked(false);
    main.pcProjekt->setCurrentWidget(main.tsProjektXML);
    // The input controls are coloured for the work state once at the end, not twice per object
    // (colouring every control of the page costs more than storing the object).
    const bool colorMode = Para && Para->bColorMode;
    if (Para)
        Para->bColorMode = false;
    const int total = int(reader.a_K_ListSchacht.size() + reader.a_K_ListHaltung.size() +
                          reader.a_LK_ListStamm.size() + reader.a_LK_ListLeitung.size());
    int done = 0;
    auto step = [&] {
        ++done;
        if (progress)
            progress(done, total);
    };
    const TKLKSTDocNode schacht = [](const QString& name) { return docNode(name, true); };
    const TKLKSTDocNode knoten = [](const QString& name) { return docNode(name, false); };
    for (const T_K_Schacht& s : reader.a_K_ListSchacht) {
        transfer.Object(KLKSTSchachtObject(s));
        step();
    }
    for (const T_K_Haltung& h : reader.a_K_ListHaltung) {
        transfer.Object(KLKSTHaltungObject(h, reader, schacht));
        step();
    }
    for (const T_LK_Stamm& p : reader.a_LK_ListStamm) {
        transfer.Object(KLKSTAPObject(p));
        step();
    }
    for (const T_LK_Leitung& l : reader.a_LK_ListLeitung) {
        transfer.Object(KLKSTLeitungObject(l, reader, knoten));
        step();
    }
    if (main.chbMakeDuplicate)
        main.chbMakeDuplicate->setChecked(duplicate);
    if (Para && colorMode) {
        Para->bColorMode = true;
        main.EnableControls(main.fraATA, main.WorkState());
    }
    const TKLKSTSummary& s = transfer.s;
    Prot0(QStringLiteral("Import: %1").arg(s.Lines().constFirst()), esProg);
    return s;
}

int KLKSTHeaderToFrame(TfrmMain& main, const TKLKSTReader& reader, QStringList* notes)
{
    if (!main.fraMeta)
        return 0;
    const QList<TKLKSTMetaValue> values = KLKSTMetaValues(reader, notes);
    for (const TKLKSTMetaValue& v : values) {
        main.fraMeta->SetValue(v.sElement, v.sValue);
        // A drop-down that does not offer the code shows something else: say so.
        if (main.fraMeta->Value(v.sElement) != v.sValue && notes)
            notes->append(QStringLiteral("Kopfdaten: %1 \"%2\" nicht übernommen").arg(v.sElement, v.sValue));
    }
    return int(values.size());
}
