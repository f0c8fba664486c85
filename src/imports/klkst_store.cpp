/*
 * Turns each record of a K-LK-ST reader into a new document object through one TATABatchStore run,
 * and returns what was created, passed over or refused. KLKSTStore builds the store and silences
 * per-object messages with TQuietMessages for the run. It then feeds manholes, pipe sections,
 * connection points and connection lines, in that order, to TRun::Object. Object checks the name
 * against the store, gathers catalogue values, lets derive fill heights, length or depth, runs the
 * checks and stores the object. Every outcome lands in the shared TKLKSTSummary, which Lines and
 * Message turn into text.
 */
#include "imports/klkst_store.h"

#include "frame/first_lines.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "geometry/ata_checks.h"
#include "geometry/derivations.h"
#include "imports/ata_batch_store.h"
#include "imports/klkst_objects.h"
#include "model/field_catalogue.h"
#include "model/xml_document.h"

#include <QHash>

namespace {

// What the derivations would tell the user for each object (a manhole whose depth cannot be
// derived, …) is logged, not shown once per object of a run of thousands. Questions still
// reach the user.
class TQuietMessages : public TMessageHandler
{
public:
    // Remembers the handler in place and installs itself, so every message raised while this
    // object lives passes through Meldung below.
    TQuietMessages() : fPrevious(MessageHandler()) { SetMessageHandler(this); }
    // Restores the saved handler; if the saved pointer is this object itself, no handler is
    // installed rather than one pointing at the destroyed object.
    ~TQuietMessages() override { SetMessageHandler(fPrevious == this ? nullptr : fPrevious); }
    // Copying is barred so that only one object restores the saved handler.
    TQuietMessages(const TQuietMessages&) = delete;
    TQuietMessages& operator=(const TQuietMessages&) = delete;

    // Questions (mtFrage) go on to the saved handler and return the user's answer; every other
    // kind is not shown and returns DefaultResult for the given buttons.
    int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext) override
    {
        return typ == mtFrage ? fPrevious->Meldung(text, typ, buttons, helpContext) : DefaultResult(buttons);
    }
    std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, const QColor& back,
                                       const QColor& fore, int helpContext, bool withGauge) override
    {
        // Progress displays are not silenced: they go to the saved handler unchanged.
        return fPrevious->Prozess(text, typ, buttons, back, fore, helpContext, withGauge);
    }

private:
    TMessageHandler* fPrevious;
};

// Catalogue index of the field `name` under `parent`; Object treats a negative result as a field
// the catalogue does not have.
int row(QStringView parent, QStringView name)
{
    return IsyFldIndex(parent, name);
}

// A derived value as the editor shows it (the working separator), in the document's notation.
QString docText(int row, const QString& shown)
{
    // Converts by the field type aIft of the catalogue row; row must be non-negative, since it is
    // cast to std::size_t as an index.
    return IsyFldDisplayToDoc(IsyFldDefs()[std::size_t(row)].aIft, shown);
}

// One import run: holds the batch store and options by reference, so both must outlive it, and
// collects the result of every Object call in the public summary s.
class TRun
{
public:
    TRun(TATABatchStore& store, const TKLKSTStoreOptions& options) : fStore(store), fOptions(options) {}

    // Finds the nodes of the document (and of this run) for the derivations.
    TXMLNode FindKnoten(const QString& nummer, int& typ) const
    {
        // Only Knoten objects are searched; a missing node gives typ -1 and an empty TXMLNode, and
        // the derivations receive both through the TKnotenFinder callback.
        const TATABatchStore::TFound* found = fStore.Find(nummer, ciObjektartKnoten);
        typ = found ? found->kind.iKnotenTyp : -1;
        return found ? found->element : TXMLNode();
    }

    // The Knoten point of a manhole or connection point the document already holds.
    std::optional<TKoord> DocNode(const QString& name, bool schachtOnly) const
    {
        const int typ = fStore.KnotenTyp(name);
        const TKnotenFinder find = [this](const QString& n, int& t) { return FindKnoten(n, t); };
        // A manhole yields its point marked IstSohle; a connection point counts only when
        // schachtOnly is false. Any other node type, or an unknown name, gives std::nullopt.
        if (typ == ciKnotenTypSchacht) {
            TKoord k = GetSchachtKoord(fStore.Root(), name, find);
            k.sNummer = name;
            k.IstSohle = true;
            return k;
        }
        if (!schachtOnly && typ == ciKnotenTypAP) {
            TKoord k = GetAPKoord(fStore.Root(), name, find);
            k.sNummer = name;
            return k;
        }
        return std::nullopt;
    }

    // Decides one record in a fixed order. A record without a name is refused. A name the store
    // already holds is passed over when the kind matches and refused otherwise. Only a new name
    // gets values, derivations, checks and storing. Notes and missing references reach the summary
    // only after the object was stored.
    void Object(const TKLKSTObject& o)
    {
        // The label, e.g. "Haltung H1", prefixes every summary line of this record.
        const QString label = QStringLiteral("%1 %2").arg(o.sKindName, o.sName);
        if (o.sName.isEmpty()) {
            refuse(label, QStringLiteral("ohne Objektbezeichnung"));
            return;
        }
        const TATAKind kind{o.iObjektart, o.iKantenTyp, o.iKnotenTyp, -1};
        if (const TATABatchStore::TFound* found = fStore.Find(o.sName, o.iObjektart)) {
            if (found->kind == kind) {
                ++s.iPassedOver;
                Prot0(QStringLiteral("Import: %1 schon vorhanden, übergangen").arg(label), esProg);
            } else {
                refuse(label, QStringLiteral("Ein Objekt mit der Objektbezeichnung \"%1\" existiert bereits (Objektart %2 - %3).")
                                  .arg(o.sName)
                                  .arg(o.iObjektart)
                                  .arg(o.iObjektart == ciObjektartKante ? QStringLiteral("Kante") : QStringLiteral("Knoten")));
            }
            return;
        }

        // What a new object starts with, then the record's values.
        QHash<int, QString> values;
        // Defaults go in first and the record's values afterwards, so a record value for the same
        // catalogue row replaces the default, since QHash::insert overwrites.
        const TATAGeoDefaults geo = ATAGeoDefaults(kind);
        values.insert(row(u"AbwassertechnischeAnlage", u"Objektart"), QString::number(o.iObjektart));
        values.insert(row(u"Geometrie", u"GeoObjekttyp"), geo.sGeoObjekttyp);
        if (geo.iGeoObjektart >= 0)
            values.insert(row(u"Geometrie", u"GeoObjektart"), QString::number(geo.iGeoObjektart));
        QStringList notes = o.slNotes;
        for (const TKLKSTValue& v : o.values) {
            const int r = row(v.sParent, v.sName);
            // A field unknown to the catalogue, or one fieldOn switches off, is not taken but
            // noted; when fieldOn is unset every known field is taken.
            if (r < 0 || (fOptions.fieldOn && !fOptions.fieldOn(r))) {
                notes.append(QStringLiteral("%1/%2 \"%3\" nicht übernommen: das Feld ist ausgeschaltet")
                                 .arg(v.sParent, v.sName, v.sValue));
                continue;
            }
            values.insert(r, v.sValue);
        }
        // Derivation runs after the record values are in, so it sees which heights, length or
        // depth the record already gives.
        derive(kind, values, o.uGeo);

        if (!fOptions.bNoChecks) {
            TATACheckInput input;
            input.kind = kind;
            // Rows never filled read as an empty string.
            input.value = [&values](int r) { return values.value(r); };
            input.hasControl = fOptions.fieldOn;
            input.geometrie = o.uGeo;
            input.knotenLines = knotenLines(o.uGeo);
            const QStringList problems = ATAStoreProblems(input);
            if (!problems.isEmpty()) {
                // All problems of one record are joined into a single refusal line.
                refuse(label, problems.join(QLatin1Char(' ')));
                return;
            }
        } else if (const QStringList problems = GeometriedatenProblems(o.uGeo); !problems.isEmpty()) {
            // Geometry the schema does not take is never written, checks or not.
            refuse(label, problems.join(QLatin1Char(' ')));
            return;
        }
        fStore.Store(nullptr, o.sName, kind, values, o.uGeo);
        ++s.iCreated;
        for (const QString& missing : o.slMissing) {
            s.slMissing.append(QStringLiteral("%1: %2").arg(label, missing));
            Prot0(QStringLiteral("Import: %1: %2").arg(label, missing), esProg);
        }
        for (const QString& n : std::as_const(notes)) {
            const QString line = QStringLiteral("%1: %2").arg(label, n);
            s.slNotes.append(line);
            Prot0(QStringLiteral("Import: %1").arg(line), esProg);
        }
    }

    TKLKSTSummary s;

private:
    // Collects pointers to the geometry's Knoten points for GeoGridLines, whose lines both the
    // checks and the manhole depth derivation use.
    static QList<TGeoGridLine> knotenLines(const TGeometriedaten& geo)
    {
        QList<const TKoord*> points;
        for (const TKoord& k : geo.arrKnoten)
            points << &k;
        return GeoGridLines(points);
    }

    // What the editor derives before storing a new object: the invert heights an edge does
    // not give from its nodes and its length (when the record has none) from their
    // positions; a manhole's depth from its points when the record has none.
    void derive(const TATAKind& kind, QHash<int, QString>& values, const TGeometriedaten& geo) const
    {
        // Edge: CalcKanteLaenge gets both node names and the record's heights and finds nodes
        // through FindKnoten; each non-empty derived height overwrites the value in document
        // notation.
        if (kind.iObjektart == ciObjektartKante) {
            const int zulauf = row(u"Kante", u"SohlhoeheZulauf");
            const int ablauf = row(u"Kante", u"SohlhoeheAblauf");
            const int laenge = row(u"Kante", u"Laenge");
            TKanteLaengeInput input;
            input.sKnotenZulauf = values.value(row(u"Kante", u"KnotenZulauf"));
            input.sKnotenAblauf = values.value(row(u"Kante", u"KnotenAblauf"));
            input.sSohlhoeheZulauf = values.value(zulauf);
            input.sSohlhoeheAblauf = values.value(ablauf);
            const TKanteLaengeResult r = CalcKanteLaenge(
                fStore.Root(), input, [this](const QString& n, int& t) { return FindKnoten(n, t); });
            if (!r.sSohlhoeheZulauf.isEmpty())
                values.insert(zulauf, docText(zulauf, r.sSohlhoeheZulauf));
            if (!r.sSohlhoeheAblauf.isEmpty())
                values.insert(ablauf, docText(ablauf, r.sSohlhoeheAblauf));
            // The length is filled only when the record gave none and the Laenge field is on, or
            // no fieldOn is set.
            if (!r.sLaenge.isEmpty() && values.value(laenge).isEmpty() && (!fOptions.fieldOn || fOptions.fieldOn(laenge)))
                values.insert(laenge, docText(laenge, r.sLaenge));
        } else if (kind.iObjektart == ciObjektartKnoten && kind.iKnotenTyp == ciKnotenTypSchacht) {
            const int tiefe = row(u"Schacht", u"Schachttiefe");
            // Manhole: the depth comes from the record's depth text and the point lines, and is
            // written only when the result is bGiven and has text.
            const TSchachttiefe depth = DeriveSchachttiefe(values.value(tiefe), knotenLines(geo));
            if (depth.bGiven && !depth.sText.isEmpty())
                values.insert(tiefe, docText(tiefe, depth.sText));
        }
    }

    void refuse(const QString& label, const QString& reason)
    {
        // Each refusal counts once, is listed and is logged as an error with the same
        // label-prefixed line.
        ++s.iRefused;
        const QString line = QStringLiteral("%1: %2").arg(label, reason);
        s.slRefused.append(line);
        Prot0(QStringLiteral("Import: abgewiesen %1").arg(line), esErr);
    }

    TATABatchStore& fStore;
    const TKLKSTStoreOptions& fOptions;
};

} // namespace

QStringList TKLKSTSummary::Lines() const
{
    // The first line always holds the three counts, which Message and KLKSTStore read with
    // constFirst. The error, the refused lines, the missing references as they stand and then the
    // notes follow.
    QStringList lines;
    lines.append(QStringLiteral("Angelegt: %1, übergangen (schon vorhanden): %2, abgewiesen: %3")
                     .arg(iCreated)
                     .arg(iPassedOver)
                     .arg(iRefused));
    if (!sError.isEmpty())
        lines.append(sError);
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
    // One line more is shown rather than the line that would name it.
    constexpr qsizetype ciShown = 25;
    // Example: with exactly 26 lines the limit passed is 26; with 27 or more it stays 25, and
    // FirstLines receives the text for the rest.
    const QStringList lines = Lines();
    return QStringLiteral("Der Import wurde mit Fehlern abgeschlossen\n") +
           FirstLines(lines, lines.size() == ciShown + 1 ? lines.size() : ciShown,
                      QStringLiteral("… und %1 weitere (siehe Log)"))
               .join(QLatin1Char('\n'));
}

TKLKSTSummary KLKSTStore(TXMLDocument& doc, const TKLKSTReader& reader, const TKLKSTStoreOptions& options)
{
    TKLKSTSummary refused;
    TATABatchStore store(doc, refused.sError);
    // When the document takes no objects, the store has written the reason into sError, and the
    // summary goes back with all counts at zero.
    if (!store.Ok()) {
        Prot0(QStringLiteral("Import: %1").arg(refused.sError), esErr);
        return refused;
    }
    // Installed only once the store is usable and removed when this function returns, so messages
    // outside the run are not silenced.
    TQuietMessages quiet;
    TRun run(store, options);
    // total counts every record of the four lists, refused or not, and step reports after each
    // one.
    const int total = int(reader.a_K_ListSchacht.size() + reader.a_K_ListHaltung.size() +
                          reader.a_LK_ListStamm.size() + reader.a_LK_ListLeitung.size());
    int done = 0;
    auto step = [&] {
        ++done;
        if (options.progress)
            options.progress(done, total);
    };
    // Pipe sections resolve their ends only against manholes, and connection lines against
    // manholes and connection points. Both ask the store, so objects stored earlier in this run
    // are found too.
    const TKLKSTDocNode schacht = [&run](const QString& name) { return run.DocNode(name, true); };
    const TKLKSTDocNode knoten = [&run](const QString& name) { return run.DocNode(name, false); };
    // Manholes are stored before pipe sections, and connection points before connection lines, so
    // the later edges can find their nodes.
    for (const T_K_Schacht& s : reader.a_K_ListSchacht) {
        run.Object(KLKSTSchachtObject(s));
        step();
    }
    for (const T_K_Haltung& h : reader.a_K_ListHaltung) {
        run.Object(KLKSTHaltungObject(h, reader, schacht));
        step();
    }
    for (const T_LK_Stamm& p : reader.a_LK_ListStamm) {
        run.Object(KLKSTAPObject(p));
        step();
    }
    for (const T_LK_Leitung& l : reader.a_LK_ListLeitung) {
        run.Object(KLKSTLeitungObject(l, reader, knoten));
        step();
    }
    // The counts line is logged once at the end of every run that got past the store check.
    Prot0(QStringLiteral("Import: %1").arg(run.s.Lines().constFirst()), esProg);
    return run.s;
}
