/*
 * Holds the whole catalogue as one constant array of TIsyFldDef in an anonymous namespace, so
 * IsyFldDefs is the only way in and hands it out as a read-only span. A row's position is its tag:
 * rows 0 to 19 are the collective panels A77 to A711, and from 20 on the object panels follow,
 * with each panel's rows kept together. Inserting or removing a row shifts every later tag, and
 * with it every check box key built from the index. The count stated by ciIsyFldCount (323) has to
 * move with the table. The trailing numbers only mark each row's index.
 */
#include "model/field_catalogue.h"

#include <iterator>

// The field catalogue: one row per value the editors offer, in build order (the row number is
// the field's tag). Collective fields first, then the object fields; the rows of one panel
// follow each other. Parent and element names are those of the 2013-02 schema; where a field
// keeps a name of its own (LISAGUID, the Haltung/Leitung fields with the suffix H or L) the
// element column says which element holds its value.

namespace {

// clang-format off
constexpr TIsyFldDef caIsyFldDefs[] = {
    {u"A77", u"Kollektiv", u"Kennung", u"Kennung", u"", iftString, 5, 0, u"", iflRunTime, u"", iffPflicht|iffDropDown,
     u"Kennung des Datenkollektives wie in einem zugeh\u00f6rigen Datenkollektiv definiert. Jede an dieser Stelle eingetragene Kennung muss eine Entsprechung in einem Datenkollektiv haben!"}, // 0
    {u"A77", u"Kollektiv", u"Kollektivart", u"Kollektivart", u"", iftInteger, 1, 0, u"", iflRef, u"M101", iffPflicht,
     u"Art des Datenkollektives"}, // 1
    {u"A77", u"Kollektiv", u"Regelwerk", u"Regelwerk", u"", iftInteger, 1, 0, u"", iflRef, u"M104", iffPflicht,
     u"Regelwerk, das den Datenumfang festlegt"}, // 2
    {u"A77", u"Kollektiv", u"Bearbeitungsstand", u"Bearbeitungsstand", u"", iftDate, 10, 0, u"", iflNone, u"", iffPflicht,
     u"Datum der letzten Bearbeitung (JJJJ-MM-TT)"}, // 3
    {u"A77", u"Kollektiv", u"Kommentar", u"Kommentar", u"", iftToken, 0, 0, u"", iflNone, u"", iffPflicht,
     u"Freie Anmerkungen zu dem enthaltenen Datenumfang"}, // 4
    {u"A78", u"Stammdaten", u"Stammdatentyp", u"Stammdatentyp", u"", iftInteger, 1, 0, u"", iflRef, u"M102", iffPflicht,
     u"Bautechnischer Bestand oder hydraulisches Ersatzsystem M102"}, // 5
    {u"A78", u"Stammdaten", u"Bautechnik", u"Bautechnik", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Objektbezogene Fachdaten und Topologie (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 6
    {u"A78", u"Stammdaten", u"Geometrie", u"Geometrie", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Geometriedaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 7
    {u"A78", u"Stammdaten", u"Sanierung", u"Sanierung", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Sanierungsdaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 8
    {u"A78", u"Stammdaten", u"Umfeld", u"Umfeld", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Umfelddaten zu Anlagen der Regenwasserbewirtschaftung (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 9
    {u"A79", u"Zustandsdaten", u"Inspektion", u"Inspektion", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Inspektionsdaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 10
    {u"A79", u"Zustandsdaten", u"Dichtheit", u"Dichtheit", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Daten zu Dichtheitspr\u00fcfungen (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 11
    {u"A79", u"Zustandsdaten", u"Film", u"Film", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Daten zu digitalen Zustandsfilmen (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 12
    {u"A710", u"Hydraulikdaten", u"Verfahren", u"Verfahren", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Daten zu Verfahrensvorgaben/Zielgr\u00f6\u00dfen (1 bzw. true=vorhanden / 0 bzw. false =nicht enthalten)"}, // 13
    {u"A710", u"Hydraulikdaten", u"Rechennetz", u"Rechennetz", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Daten zu Hydraulischen Kenngr\u00f6\u00dfen der Objekte (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 14
    {u"A710", u"Hydraulikdaten", u"Gebiet", u"Gebiet", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Gebietsdaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten"}, // 15
    {u"A710", u"Hydraulikdaten", u"Flaechen", u"Flaechen", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Einzugsfl\u00e4chendaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 16
    {u"A710", u"Hydraulikdaten", u"Belastung", u"Belastung", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Belastungsdaten (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 17
    {u"A710", u"Hydraulikdaten", u"Berechnung", u"Berechnung", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Berechnungsergebnisse (1 bzw. true=vorhanden / 0 bzw. false=nicht enthalten)"}, // 18
    {u"A711", u"Betriebsdaten", u"Beobachtung", u"Beobachtung", u"", iftBoolean, 1, 0, u"", iflNone, u"", iffPflicht,
     u"Daten zu Feldbeobachtungen (Boden/Grundwasser) (1 bzw. true=vorhanden / 0bzw. false=nicht enthalten)"}, // 19
    {u"A714", u"AbwassertechnischeAnlage", u"Objektbezeichnung", u"Objektbezeichnung", u"", iftString, 30, 0, u"", iflRunTime, u"", iffPflicht|iffDropDown|iffGraphBtn,
     u"Objektbezeichnung der abwassertechnischen Anlage"}, // 20
    {u"A714", u"AbwassertechnischeAnlage", u"Objektart", u"Objektart", u"", iftInteger, 1, 0, u"", iflRef, u"G100", iffPflicht|iffFixed,
     u"Objektdifferenzierung nach Kante oder Knoten. Objektbezeichnung und Objektart stellen einen gemeinsamen Schl\u00fcssel dar. G100"}, // 21
    {u"A714", u"AbwassertechnischeAnlage", u"AlteObjektbezeichnung", u"AlteObjektbezeichnung", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Alte Objektbezeichnung"}, // 22
    {u"A714", u"AbwassertechnischeAnlage", u"LISAGUID", u"LISA-GUID", u"LISA-GUID", iftString, 32, 0, u"", iflNone, u"", 0,
     u"Mit dem Liegenschaftsinformationssystem Au\u00dfenanlagen (LISA) des Bundes erstellter global eindeutiger 32-stelliger Objektschl\u00fcssel."}, // 23
    {u"A714", u"AbwassertechnischeAnlage", u"ReihenfolgeID", u"ReihenfolgeID", u"", iftInteger, 6, 0, u"", iflNone, u"", 0,
     u"Z\u00e4hler zur Festlegung einer Datensatzreihenfolge beim Import in ein Datenbanksystem"}, // 24
    {u"A714", u"AbwassertechnischeAnlage", u"Status", u"Status", u"", iftInteger, 1, 0, u"", iflRef, u"G105", iffPflicht,
     u"Funktionsstatus G105"}, // 25
    {u"A714", u"AbwassertechnischeAnlage", u"Baujahr", u"Baujahr", u"", iftYear, 4, 0, u"", iflNone, u"", 0,
     u"Baujahr im Format (JJJJ)"}, // 26
    {u"A714", u"AbwassertechnischeAnlage", u"Entwaesserungsart", u"Entwaesserungsart", u"", iftString, 2, 0, u"", iflRef, u"G101", 0,
     u"Entw\u00e4sserungssystem/Kanalart G101"}, // 27
    {u"A714", u"Sanierung", u"ArtMassnahme", u"ArtMassnahme", u"", iftInteger, 1, 0, u"", iflRef, u"S200", 0,
     u"Festlegung der Art der Sanierungsma\u00dfnahme f\u00fcr eine abwassertechnische Anlage. Einordnung gem\u00e4\u00df Sanierungsart nach DIN EN 752-5. Ergebnis aus LAK Teil B S200"}, // 28
    {u"A714", u"AbwassertechnischeAnlage", u"Kommentar", u"Kommentar", u"", iftToken, 0, 0, u"", iflNone, u"", 0,
     u"Freier Text zum Objekt"}, // 29
    {u"A760", u"Geometrie", u"VorlaeufigeBezeichnung", u"VorlaeufigeBezeichnung", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Vorl\u00e4ufige Objektbezeichnung (wird bei der vermessungstechnischen Aufnahme vergeben)"}, // 30
    {u"A760", u"Geometrie", u"GeoObjektart", u"GeoObjektart", u"", iftInteger, 2, 0, u"", iflRef, u"V101", iffPflicht,
     u"Geometrische Objekart gem. Objektartenkatalog BFR Verm/Folie 850 bis Version 2.4 V101"}, // 31
    {u"A760", u"Geometrie", u"GeoObjekttyp", u"GeoObjekttyp", u"", iftString, 1, 0, u"", iflRef, u"V102", iffPflicht,
     u"Geometrischer Objekttyp (Fl\u00e4che, Linie, Punkt) V102"}, // 32
    {u"A760", u"Geometrie", u"Lagegenauigkeitsklasse", u"Lagegenauigkeitsklasse", u"", iftString, 4, 0, u"", iflRef, u"V103", 0,
     u"Geforderte Lagegenauigkeitsklasse bei der Objektvermessung gem. BFR Vermessung V103"}, // 33
    {u"A760", u"Geometrie", u"Hoehengenauigkeitsklasse", u"Hoehengenauigkeitsklasse", u"", iftString, 4, 0, u"", iflRef, u"V104", 0,
     u"Geforderte H\u00f6hengenauigkeitsklasse bei der Objektvermessung gem. BFR Vermessung V104"}, // 34
    {u"A760", u"Geometrie", u"Datenherkunft", u"Datenherkunft", u"", iftString, 40, 0, u"", iflNone, u"", 0,
     u"System oder Software mit dem die Geometriedaten erzeugt wurden"}, // 35
    {u"A760", u"Geometrie", u"CRSLage", u"CRSLage", u"", iftString, 20, 0, u"", iflNone, u"", 0,
     u"{}"}, // 36
    {u"A760", u"Geometrie", u"Kommentar", u"Kommentar", u"", iftToken, 0, 0, u"", iflNone, u"", 0,
     u"Freie Bemerkung zur Objektgeometrie"}, // 37
    {u"A761", u"Geometrie", u"", u"", u"", iftLabel, 0, 0, u"", iflNone, u"", iffPflicht,
     u""}, // 38
    {u"A715", u"Kante", u"KantenTyp", u"KantenTyp", u"", iftInteger, 1, 0, u"", iflRef, u"G200", iffPflicht|iffFixed,
     u"Kantentyp G200"}, // 39
    {u"A715", u"Kante", u"KnotenZulauf", u"KnotenZulauf", u"", iftString, 30, 0, u"", iflRunTime, u"", iffPflicht|iffDropDown,
     u"Knotenbezeichnung in Abflussrichtung oben"}, // 40
    {u"A715", u"Kante", u"KnotenZulaufTyp", u"KnotenZulaufTyp", u"", iftInteger, 1, 0, u"", iflRef, u"G300", iffPflicht,
     u"Knotentyp G300"}, // 41
    {u"A715", u"Kante", u"KnotenAblauf", u"KnotenAblauf", u"", iftString, 30, 0, u"", iflRunTime, u"", iffPflicht|iffDropDown,
     u"Knotenbezeichnung in Abflussrichtung unten"}, // 42
    {u"A715", u"Kante", u"KnotenAblaufTyp", u"KnotenAblaufTyp", u"", iftInteger, 1, 0, u"", iflRef, u"G300", iffPflicht,
     u"Knotentyp G300"}, // 43
    {u"A715", u"Kante", u"SohlhoeheZulauf", u"SohlhoeheZulauf", u"", iftDecimal, 7, 3, u"mNN", iflNone, u"", iffPflicht,
     u"Sohlh\u00f6he am Zulaufknoten der Kante. Die Angabe dieses Wertes ist immer erforderlich, unabh\u00e4ngig von der Dokumentation im Bereich der Geometriedaten."}, // 44
    {u"A715", u"Kante", u"SohlhoeheAblauf", u"SohlhoeheAblauf", u"", iftDecimal, 7, 3, u"mNN", iflNone, u"", iffPflicht,
     u"Sohlh\u00f6he am Ablaufknoten der Kante. Die Angabe dieses Wertes ist immer erforderlich, unabh\u00e4ngig von der Dokumentation im Bereich der Geometriedaten."}, // 45
    {u"A715", u"Kante", u"Strang", u"Strang", u"", iftString, 30, 0, u"", iflStrang, u"", iffDropDown,
     u"Zuordnung eines Kantenobjektes zu einem Entw\u00e4sserungsstrang"}, // 46
    {u"A715", u"Kante", u"Laenge", u"Laenge", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"wahre L\u00e4nge unter Ber\u00fccksichtigung des Gef\u00e4lles (3D-L\u00e4nge): Haltungsl\u00e4ngen bezogen auf Schachtmittelpunkte, Leitungsl\u00e4ngen, Rinnenl\u00e4ngen"}, // 47
    {u"A715", u"Kante", u"Material", u"Material", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Material-Kurzbezeichnung G102"}, // 48
    {u"A716", u"Profil", u"SonderprofilVorhanden", u"SonderprofilVorhanden", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Es ist immer anzugeben, ob es sich um ein Sonderprofil handelt (1=Ja/ 0=Nein). Sonderprofile sind alle Profile die nicht den Profilarten 0 bis 5 zuzuordnen sind."}, // 49
    {u"A716", u"Profil", u"Profilart", u"Profilart", u"", iftInteger, 2, 0, u"", iflRef, u"G205", 0,
     u"Profilart G205"}, // 50
    {u"A716", u"Profil", u"ProfilID", u"ProfilID", u"", iftInteger, 10, 0, u"", iflNone, u"", 0,
     u"Eintrag aus Systemen, die Profiltypen mit allen zugeh\u00f6rigen Informationen in eigenen Profilbibliotheken vorhalten"}, // 51
    {u"A716", u"Profil", u"Profilbreite", u"Profilbreite", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"4 mm Profilbreite - Bei Kreisprofilen ist keine Angabe erforderlich"}, // 52
    {u"A716", u"Profil", u"Profilhoehe", u"Profilhoehe", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"4 mm Profilh\u00f6he - Bei Kreisprofilen entspricht die Angabe dem Nenndurchmesser"}, // 53
    {u"A718", u"Haltung", u"HaltungsFunktion", u"HaltungsFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G201", 0,
     u"Funktion der Haltung G201"}, // 54
    {u"A718", u"Haltung", u"DMPLaenge", u"DMPLaenge", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"Haltungsl\u00e4nge bezogen auf Deckelmittelpunkte Kompatibel zu ISYBAU-Austauschformat Typ K (01/96)"}, // 55
    {u"A718", u"Haltung", u"Rohrlaenge", u"Rohrlaenge", u"RohrLaenge", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"Haltungsl\u00e4nge bezogen auf Rohranfang und Rohrende"}, // 56
    {u"A718", u"Haltung", u"InnenschutzH", u"Innenschutz", u"Innenschutz", iftString, 7, 0, u"", iflRef, u"G103", 0,
     u"Innenschutz G103"}, // 57
    {u"A718", u"Haltung", u"AuskleidungH", u"Auskleidung", u"Auskleidung", iftInteger, 1, 0, u"", iflRef, u"G104", 0,
     u"Auskleidung Angabe nur wenn keine Angaben im Bereich Sanierung vorhanden sind G104"}, // 58
    {u"A718", u"Haltung", u"MaterialAuskleidungH", u"MaterialAuskleidung", u"MaterialAuskleidung", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Werkstoff der Auskleidung Angabe nur wenn keine differenzierten Angaben zum Material der Auskleidung im Bereich Sanierung vorhanden sind G102"}, // 59
    {u"A718", u"Haltung", u"NenndruckH", u"Nenndruck", u"Nenndruck", iftInteger, 3, 0, u"", iflNone, u"", 0,
     u"bar Nenndruck bei Druckentw\u00e4sserung, Bei Vakuumentw\u00e4sserung sind negative Werte anzugeben"}, // 60
    {u"A718", u"Haltung", u"DruckverfahrenH", u"Druckverfahren", u"Druckverfahren", iftInteger, 1, 0, u"", iflRef, u"G207", 0,
     u"Druckverfahren G207"}, // 61
    {u"A719", u"Leitung", u"LeitungsFunktion", u"LeitungsFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G202", 0,
     u"Funktion der Leitung G202"}, // 62
    {u"A719", u"Leitung", u"InnenschutzL", u"Innenschutz", u"Innenschutz", iftString, 7, 0, u"", iflRef, u"G103", 0,
     u"Innenschutz G103"}, // 63
    {u"A719", u"Leitung", u"AuskleidungL", u"Auskleidung", u"Auskleidung", iftInteger, 1, 0, u"", iflRef, u"G104", 0,
     u"Auskleidung G104"}, // 64
    {u"A719", u"Leitung", u"MaterialAuskleidungL", u"MaterialAuskleidung", u"MaterialAuskleidung", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Werkstoff der Auskleidung G102"}, // 65
    {u"A719", u"Leitung", u"NenndruckL", u"Nenndruck", u"Nenndruck", iftInteger, 3, 0, u"", iflNone, u"", 0,
     u"bar Nenndruck bei Druckentw\u00e4sserung, Bei Vakuumentw\u00e4sserung sind negative Werte anzugeben"}, // 66
    {u"A719", u"Leitung", u"DruckverfahrenL", u"Druckverfahren", u"Druckverfahren", iftInteger, 1, 0, u"", iflRef, u"G207", 0,
     u"Druckverfahren G207"}, // 67
    {u"A720", u"Rinne", u"RinnenFunktion", u"RinnenFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G203", 0,
     u"Rinnentyp G203"}, // 68
    {u"A721", u"Gerinne", u"GerinneFunktion", u"GerinneFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G204", 0,
     u"Gerinnetyp G204"}, // 69
    {u"A722", u"Anschlussdaten", u"Objektbezeichnung", u"Objektbezeichnung", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Kantenobjekt, an dass die hier dokumentierte Kante angeschlossen ist"}, // 70
    {u"A722", u"Anschlussdaten", u"Kantentyp", u"Kantentyp", u"KantenTyp", iftInteger, 1, 0, u"", iflRef, u"G200", 0,
     u"Kantentyp G200"}, // 71
    {u"A722", u"Anschlussdaten", u"Entfernung", u"Entfernung", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"Entfernung des Anschlusses vom Ablaufknoten der Kante, an die die hier dokumentierte Kante angeschlossen ist."}, // 72
    {u"A722", u"Anschlussdaten", u"Anschlussart", u"Anschlussart", u"AnschlussArt", iftString, 1, 0, u"", iflRef, u"G206", 0,
     u"Bautechnische Ausbildung des Anschlusses G206"}, // 73
    {u"A722", u"Anschlussdaten", u"Fixierung", u"Fixierung", u"", iftString, 2, 0, u"", iflNone, u"", 0,
     u"Anschlussfixierung als Ziffernblattreferenz in Flie\u00dfrichtung des weiterf\u00fchrenden Kantenobjektes."}, // 74
    {u"A722", u"Anschlussdaten", u"Kommentar", u"Kommentar", u"", iftToken, 0, 0, u"", iflNone, u"", 0,
     u"Freie Bemerkung zum Anschlussdatensatz"}, // 75
    {u"A723", u"Knoten", u"KnotenTyp", u"KnotenTyp", u"", iftInteger, 1, 0, u"", iflRef, u"G300", iffPflicht|iffFixed,
     u"Knotentyp"}, // 76
    {u"A723", u"Knoten", u"Strang", u"Strang", u"", iftString, 30, 0, u"", iflStrang, u"", iffDropDown,
     u"Zuordnung eines Kmotenojektes zu einem Entw\u00e4sserungsstrang"}, // 77
    {u"A724", u"Schacht", u"SchachtFunktion", u"SchachtFunktion", u"Schachtfunktion", iftInteger, 2, 0, u"", iflRef, u"G301", iffPflicht,
     u"Schachtfunktion G301"}, // 78
    {u"A724", u"Schacht", u"Schachttiefe", u"Schachttiefe", u"", iftDecimal, 5, 2, u"m", iflNone, u"", iffPflicht,
     u"Schachttiefe aus Vermessung"}, // 79
    {u"A724", u"Schacht", u"Einstieghilfe", u"Einstieghilfe", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Einstieghilfe (1=JA / 0=Nein)"}, // 80
    {u"A724", u"Schacht", u"ArtEinstieghilfe", u"ArtEinstieghilfe", u"", iftInteger, 1, 0, u"", iflRef, u"G306", 0,
     u"Art der Steighilfen G306"}, // 81
    {u"A724", u"Schacht", u"MaterialSteighilfen", u"MaterialSteighilfen", u"", iftInteger, 1, 0, u"", iflRef, u"G307", 0,
     u"Werkstoff der Steighilfen G307"}, // 82
    {u"A724", u"Schacht", u"Innenschutz", u"Innenschutz", u"", iftString, 7, 0, u"", iflRef, u"G103", 0,
     u"Innenschutz G103"}, // 83
    {u"A724", u"Schacht", u"AnzahlAnschluesse", u"AnzahlAnschluesse", u"", iftInteger, 2, 0, u"", iflNone, u"", 0,
     u"Anzahl der Anschl\u00fcsse"}, // 84
    {u"A724", u"Schacht", u"Uebergabeschacht", u"Uebergabeschacht", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"\u00dcbergabeschacht an anderen Betreiber (1=JA / 0=Nein)"}, // 85
    {u"A724", u"Schacht", u"AnzahlDeckel", u"AnzahlDeckel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl der Abdeckungen. Bei mehreren Schachtabdeckunge, z.B. bei Sondersch\u00e4chten, ist die Abdeckung nur ein Mal im Bereich Abdeckung zu dokumentieren."}, // 86
    {u"A725", u"Abdeckung", u"Deckelform", u"Deckelform", u"", iftString, 2, 0, u"", iflRef, u"G302", 0,
     u"Deckelform G302"}, // 87
    {u"A725", u"Abdeckung", u"Deckeltyp", u"Deckeltyp", u"", iftInteger, 1, 0, u"", iflRef, u"G303", 0,
     u"Deckeltyp G303"}, // 88
    {u"A725", u"Abdeckung", u"LaengeDeckel", u"LaengeDeckel", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"DN bzw. Deckell\u00e4nge"}, // 89
    {u"A725", u"Abdeckung", u"BreiteDeckel", u"BreiteDeckel", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Deckelbreite"}, // 90
    {u"A725", u"Abdeckung", u"Abdeckungsklasse", u"Abdeckungsklasse", u"", iftString, 1, 0, u"", iflRef, u"G304", 0,
     u"Abdeckungs-/ Deckelklasse gem. DIN 1229 G304"}, // 91
    {u"A725", u"Abdeckung", u"MaterialAbdeckung", u"MaterialAbdeckung", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Abdeckung G102"}, // 92
    {u"A725", u"Abdeckung", u"AnzahlAuflageringe", u"AnzahlAuflageringe", u"", iftInteger, 2, 0, u"", iflNone, u"", 0,
     u"Anzahl Auflageringe"}, // 93
    {u"A725", u"Abdeckung", u"HoeheAuflageringe", u"HoeheAuflageringe", u"", iftInteger, 2, 0, u"cm", iflNone, u"", 0,
     u"Gesamth\u00f6he aller vorhandenen Auflageringe"}, // 94
    {u"A725", u"Abdeckung", u"Schmutzfaenger", u"Schmutzfaenger", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Schmutzf\u00e4nger (1=JA / 0=Nein)"}, // 95
    {u"A726", u"Aufbau", u"Aufbauform", u"Aufbauform", u"", iftString, 1, 0, u"", iflRef, u"G305", 0,
     u"Form Schachtaufbau G305"}, // 96
    {u"A726", u"Aufbau", u"Abdeckplatte", u"Abdeckplatte", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Abdeckplatte (1=JA / 0=Nein)"}, // 97
    {u"A726", u"Aufbau", u"Konus", u"Konus", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Konus bei Schachtaufbau (1=JA / 0=Nein)"}, // 98
    {u"A726", u"Aufbau", u"LaengeAufbau", u"LaengeAufbau", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"DN bzw. L\u00e4nge Schachtaufbau / Oberkante Konus"}, // 99
    {u"A726", u"Aufbau", u"BreiteAufbau", u"BreiteAufbau", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite Schachtelement Schachtaufbau / Oberkante Konus (nur bei rechteckigem Schacht erforderlich)"}, // 100
    {u"A726", u"Aufbau", u"HoeheAufbau", u"HoeheAufbau", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Gesamth\u00f6he Schachtaufbau"}, // 101
    {u"A726", u"Aufbau", u"MaterialAufbau", u"MaterialAufbau", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Schachtaufbau G102"}, // 102
    {u"A727", u"UntereSchachtzone", u"UntereSchachtzoneForm", u"UntereSchachtzoneForm", u"", iftString, 1, 0, u"", iflRef, u"G308", 0,
     u"Form untere Schachtzone G308"}, // 103
    {u"A727", u"UntereSchachtzone", u"Uebergangsplatte", u"Uebergangsplatte", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz einer Schacht\u00fcbergangsplatte(1=JA / 0=Nein)"}, // 104
    {u"A727", u"UntereSchachtzone", u"Konus", u"Konus", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz weiterer Konus in unterer Schachtzone (1=JA / 0=Nein)"}, // 105
    {u"A727", u"UntereSchachtzone", u"LaengeUnten", u"LaengeUnten", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"DN bzw. L\u00e4nge Oberkante untere Schachtzone"}, // 106
    {u"A727", u"UntereSchachtzone", u"BreiteUnten", u"BreiteUnten", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite Oberkante untere Schachtzone (nur bei rechteckigem Schacht erforderlich)"}, // 107
    {u"A727", u"UntereSchachtzone", u"HoeheUnten", u"HoeheUnten", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Gesamth\u00f6he untere Schachtzone (ohne Unterteil)"}, // 108
    {u"A727", u"UntereSchachtzone", u"MaterialUnten", u"MaterialUnten", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff untere Schachtzone G102"}, // 109
    {u"A727", u"UntereSchachtzone", u"Podest", u"Podest", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz einer Podestplatte (1=JA / 0=Nein)"}, // 110
    {u"A728", u"Unterteil", u"Unterteilform", u"Unterteilform", u"", iftString, 1, 0, u"", iflRef, u"G308", 0,
     u"Schachtunterteilform G308"}, // 111
    {u"A728", u"Unterteil", u"LaengeUnterteil", u"LaengeUnterteil", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"DN bzw. L\u00e4nge Schachtunterteil"}, // 112
    {u"A728", u"Unterteil", u"BreiteUnterteil", u"BreiteUnterteil", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite Schachtunterteil"}, // 113
    {u"A728", u"Unterteil", u"HoeheUnterteil", u"HoeheUnterteil", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"H\u00f6he Schachtunterteil"}, // 114
    {u"A728", u"Unterteil", u"MaterialUnterteil", u"MaterialUnterteil", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Schachtunterteil G102"}, // 115
    {u"A728", u"Unterteil", u"Gerinneform", u"Gerinneform", u"", iftInteger, 1, 0, u"", iflRef, u"G309", 0,
     u"Gerinneform Schachtunterteil G309"}, // 116
    {u"A728", u"Unterteil", u"MaterialGerinne", u"MaterialGerinne", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Gerinne G102"}, // 117
    {u"A729", u"Anschlusspunkt", u"Punktkennung", u"Punktkennung", u"", iftString, 2, 0, u"", iflRef, u"G310", iffPflicht,
     u"Punktkennung"}, // 118
    {u"A729", u"Anschlusspunkt", u"Uebergabepunkt", u"Uebergabepunkt", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"\u00dcbergabepunkt an einen anderen Betreiber"}, // 119
    {u"A758", u"Lage", u"Strassenschluessel", u"Strassenschluessel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Strassenschluessel"}, // 120
    {u"A758", u"Lage", u"Strassenname", u"Strassenname", u"", iftString, 40, 0, u"", iflNone, u"", 0,
     u"Strassenname"}, // 121
    {u"A758", u"Lage", u"Ortsteilschluessel", u"Ortsteilschluessel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Ortsteilschluessel"}, // 122
    {u"A758", u"Lage", u"Ortsteilname", u"Ortsteilname", u"", iftString, 40, 0, u"", iflNone, u"", 0,
     u"Ortsteilname"}, // 123
    {u"A758", u"Lage", u"LageOberflaeche", u"LageOberflaeche", u"", iftInteger, 1, 0, u"", iflRef, u"G106", 0,
     u"Art der Oberfl\u00e4che und Zug\u00e4nglichkeit (Lage im Verkehrsraum)"}, // 124
    {u"A758", u"Lage", u"Ueberschwemmungsgebiet", u"Ueberschwemmungsgebiet", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Objekt liegt in einem \u00dcberschwemmungsgebiet (1 bzw. true=JA/ 0 bzw. false=Nein)"}, // 125
    {u"A758", u"Lage", u"KommentarLage", u"KommentarLage", u"", iftToken, 0, 0, u"", iflNone, u"", 0,
     u"freie Bemerkung zur Lage (Lage z.B. techn. Bereich)"}, // 126
    {u"A759", u"Umweltparameter", u"Abwasserart", u"Abwasserart", u"", iftInteger, 2, 0, u"", iflRef, u"G107", 0,
     u"Abwasserart/Transportiertes Medium"}, // 127
    {u"A759", u"Umweltparameter", u"AbwasserartWGS", u"AbwasserartWGS", u"", iftInteger, 1, 0, u"", iflRef, u"G108", 0,
     u"Abwasserart/ Wassergef\u00e4hrdende Stoffe"}, // 128
    {u"A759", u"Umweltparameter", u"GWabstand", u"GWabstand", u"", iftInteger, 1, 0, u"", iflRef, u"G109", 0,
     u"Grundwasserabstand"}, // 129
    {u"A759", u"Umweltparameter", u"Wasserschutzzone", u"Wasserschutzzone", u"", iftInteger, 1, 0, u"", iflRef, u"G110", 0,
     u"Wasserschutzzone"}, // 130
    {u"A759", u"Umweltparameter", u"Bodenart", u"Bodenart", u"", iftInteger, 1, 0, u"", iflRef, u"G111", 0,
     u"anstehender Boden"}, // 131
    {u"A730", u"Bauwerk", u"Bauwerkstyp", u"Bauwerkstyp", u"", iftInteger, 2, 0, u"", iflRef, u"G400", iffPflicht|iffFixed,
     u"Bauwerkstyp gem. Objektdifferenzierung G400"}, // 132
    {u"A730", u"Bauwerk", u"Hersteller_Typ", u"Hersteller_Typ", u"", iftString, 60, 0, u"", iflNone, u"", 0,
     u"Hersteller/Typ"}, // 133
    {u"A730", u"Bauwerk", u"AdresseHersteller", u"AdresseHersteller", u"", iftString, 60, 0, u"", iflNone, u"", 0,
     u"Verweis auf Adresse des Herstellers oder Adresse selbst"}, // 134
    {u"A730", u"Bauwerk", u"UFIS_Baunummer", u"UFIS_Baunummer", u"", iftInteger, 10, 0, u"", iflNone, u"", 0,
     u"Hinweis"}, // 135
    {u"A730", u"Bauwerk", u"Uebergabebauwerk", u"Uebergabebauwerk", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"\u00dcbergabebauwerk an anderen Betreiber (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 136
    {u"A731", u"Pumpwerk", u"Grundflaeche", u"Grundflaeche", u"", iftDecimal, 9, 3, u"m2", iflNone, u"", 0,
     u"Grundfl\u00e4che"}, // 137
    {u"A731", u"Pumpwerk", u"MaxLaenge", u"MaxLaenge", u"", iftDecimal, 1, 0, u"m", iflNone, u"", 0,
     u"max. L\u00e4nge"}, // 138
    {u"A731", u"Pumpwerk", u"MaxBreite", u"MaxBreite", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"max. Breite"}, // 139
    {u"A731", u"Pumpwerk", u"MaxHoehe", u"MaxHoehe", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"max. H\u00f6he"}, // 140
    {u"A731", u"Pumpwerk", u"RaumHochbau", u"RaumHochbau", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"umbauter Raum Hochbau"}, // 141
    {u"A731", u"Pumpwerk", u"RaumTiefbau", u"RaumTiefbau", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"umbauter Raum Tiefbau"}, // 142
    {u"A731", u"Pumpwerk", u"AnzahlDeckel", u"AnzahlDeckel", u"", iftInteger, 9, 3, u"m3", iflNone, u"", 0,
     u"Anzahl der Deckel"}, // 143
    {u"A732", u"Becken", u"BeckenFunktion", u"BeckenFunktion", u"", iftString, 5, 0, u"", iflRef, u"G401", 0,
     u"Beckenfunktion G401"}, // 144
    {u"A732", u"Becken", u"Beckenart", u"Beckenart", u"", iftInteger, 1, 0, u"", iflRef, u"G402", 0,
     u"Beckenart G402"}, // 145
    {u"A732", u"Becken", u"Anordnung", u"Anordnung", u"", iftInteger, 1, 0, u"", iflRef, u"G403", 0,
     u"Anordnung der Becken im Entw\u00e4sserungssystem G403"}, // 146
    {u"A732", u"Becken", u"BeckenBauart", u"BeckenBauart", u"", iftInteger, 1, 0, u"", iflRef, u"G404a", 0,
     u"Bauart des Beckens G404a"}, // 147
    {u"A732", u"Becken", u"BeckenForm", u"BeckenForm", u"", iftInteger, 1, 0, u"", iflRef, u"G404b", 0,
     u"Form des Beckens G404b"}, // 148
    {u"A732", u"Becken", u"BeckenAusfuehrung", u"BeckenAusfuehrung", u"", iftInteger, 1, 0, u"", iflRef, u"G404c", 0,
     u"Art der Ausf\u00fchrung G404c"}, // 149
    {u"A732", u"Becken", u"Grundflaeche", u"Grundflaeche", u"", iftDecimal, 9, 3, u"m2", iflNone, u"", 0,
     u"Grundfl\u00e4che"}, // 150
    {u"A732", u"Becken", u"MaxLaenge", u"MaxLaenge", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"max. L\u00e4nge"}, // 151
    {u"A732", u"Becken", u"MaxBreite", u"MaxBreite", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"max. Breite"}, // 152
    {u"A732", u"Becken", u"MaxHoehe", u"MaxHoehe", u"", iftDecimal, 6, 3, u"m", iflNone, u"", 0,
     u"max. H\u00f6he"}, // 153
    {u"A732", u"Becken", u"Boeschungsneigung", u"Boeschungsneigung", u"", iftDecimal, 4, 2, u"1:m", iflNone, u"", 0,
     u"B\u00f6schungsneigung"}, // 154
    {u"A732", u"Becken", u"NutzVolumen", u"NutzVolumen", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"nutzbares Volumen"}, // 155
    {u"A732", u"Becken", u"RaumHochbau", u"RaumHochbau", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"umbauter Raum Hochbau"}, // 156
    {u"A732", u"Becken", u"RaumTiefbau", u"RaumTiefbau", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"umbauter Raum Tiefbau"}, // 157
    {u"A732", u"Becken", u"AnzahlZulaeufe", u"AnzahlZulaeufe", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl Zul\u00e4ufe"}, // 158
    {u"A732", u"Becken", u"AnzahlAblaeufe", u"AnzahlAblaeufe", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl Abl\u00e4ufe"}, // 159
    {u"A732", u"Becken", u"AnzahlKammern", u"AnzahlKammern", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl der Kammern"}, // 160
    {u"A732", u"Becken", u"AnzahlDeckel", u"AnzahlDeckel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl der Deckel"}, // 161
    {u"A732", u"Becken", u"Filterschicht", u"Filterschicht", u"", iftDecimal, 7, 3, u"m", iflNone, u"", 0,
     u"St\u00e4rke Filterschicht (Bodenfilter und Mechanische Filter)"}, // 162
    {u"A732", u"Becken", u"Filtermaterial", u"Filtermaterial", u"", iftInteger, 1, 0, u"", iflRef, u"G440", 0,
     u"Kornzusammensetzung (Filtermaterial Bodenfilter und Mechanische Filter) G440"}, // 163
    {u"A732", u"Becken", u"Bepflanzung", u"Bepflanzung", u"", iftInteger, 1, 0, u"", iflRef, u"G441", 0,
     u"Art der Bepflanzung (Bodenfilter und Mechanische Filter) G441"}, // 164
    {u"A733", u"Behandlungsanlage", u"Kombinationsanlage", u"Kombinationsanlage", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Handelt es sich bautechnisch um eine kombinierte Anlage mit mehreren Behandlungsarten? (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 165
    {u"A733", u"Behandlungsanlage", u"Kombinationsart", u"Kombinationsart", u"", iftString, 3, 0, u"", iflRef, u"G407", 0,
     u"Art der Kombination G407"}, // 166
    {u"A733", u"Behandlungsanlage", u"Bypass", u"Bypass", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Bypass (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 167
    {u"A734", u"Anlage", u"Behandlungsart", u"Behandlungsart", u"", iftInteger, 1, 0, u"", iflRef, u"G406", 0,
     u"Art der Behandlungsanlage G406"}, // 168
    {u"A734", u"Anlage", u"Aufstellungsart", u"Aufstellungsart", u"", iftInteger, 1, 0, u"", iflRef, u"G408", 0,
     u"Art der Aufstellung G408"}, // 169
    {u"A734", u"Anlage", u"Breite", u"Breite", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Breite/Durchmesser"}, // 170
    {u"A734", u"Anlage", u"Laenge", u"Laenge", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge au\u00dfen"}, // 171
    {u"A734", u"Anlage", u"Hoehe", u"Hoehe", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Au\u00dfenh\u00f6he ohne Schachtaufbau"}, // 172
    {u"A734", u"Anlage", u"HoeheZulauf", u"HoeheZulauf", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Au\u00dfenh\u00f6he ohne Schachtaufbau"}, // 173
    {u"A734", u"Anlage", u"HoeheAblauf", u"HoeheAblauf", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Au\u00dfenh\u00f6he bis Unterkante Rohr"}, // 174
    {u"A734", u"Anlage", u"MaterialAnlage", u"MaterialAnlage", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff des Bauk\u00f6rpers G102"}, // 175
    {u"A734", u"Anlage", u"AnzahlDeckel", u"AnzahlDeckel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl der Deckel"}, // 176
    {u"A735", u"Schlammfang", u"GesamtSpeicher", u"GesamtSpeicher", u"Gesamtspeicher", iftInteger, 1, 0, u"l", iflNone, u"", 0,
     u"Schlammfanggesamtinhalt/Schlammraum(Beckeninhalt)"}, // 177
    {u"A736", u"LfAbscheider", u"AbscheiderKlasse", u"AbscheiderKlasse", u"", iftInteger, 1, 0, u"", iflRef, u"G409", 0,
     u"Abscheiderklasse EN 858-1 G409"}, // 178
    {u"A736", u"LfAbscheider", u"Nenngroesse", u"Nenngroesse", u"", iftDecimal, 4, 1, u"", iflNone, u"", 0,
     u"Nenngr\u00f6\u00dfe NG Abscheider"}, // 179
    {u"A736", u"LfAbscheider", u"Schichtdicke", u"Schichtdicke", u"", iftInteger, 7, 0, u"mm", iflNone, u"", 0,
     u"Schichtdicke der max. Speichermenge"}, // 180
    {u"A736", u"LfAbscheider", u"GesamtSpeicher", u"GesamtSpeicher", u"Gesamtspeicher", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Abscheidergesamtinhalt (Beckeninhalt)"}, // 181
    {u"A736", u"LfAbscheider", u"LfSpeicher", u"LfSpeicher", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Speichermenge an Leichtfl\u00fcssigkeit"}, // 182
    {u"A736", u"LfAbscheider", u"Schwimmerabschluss", u"Schwimmerabschluss", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Schwimmerabschluss (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 183
    {u"A736", u"LfAbscheider", u"Warnanlage", u"Warnanlage", u"", iftInteger, 1, 0, u"", iflRef, u"G410", 0,
     u"Warnanlage G410"}, // 184
    {u"A736", u"LfAbscheider", u"KommentarWarnanlage", u"KommentarWarnanlage", u"", iftToken, 0, 0, u"", iflNone, u"", 0,
     u"Langtext Warnanlage"}, // 185
    {u"A737", u"Fettabscheider", u"Nenngroesse", u"Nenngroesse", u"", iftDecimal, 4, 1, u"", iflNone, u"", 0,
     u"Nenngr\u00f6\u00dfe NG Abscheider"}, // 186
    {u"A737", u"Fettabscheider", u"GesamtSpeicher", u"GesamtSpeicher", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Gesamtspeichermenge"}, // 187
    {u"A738", u"Staerkeabscheider", u"Nenngroesse", u"Nenngroesse", u"", iftDecimal, 4, 1, u"", iflNone, u"", 0,
     u"Nenngr\u00f6\u00dfe NG Abscheider"}, // 188
    {u"A738", u"Staerkeabscheider", u"GesamtSpeicher", u"GesamtSpeicher", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Gesamtspeichermenge"}, // 189
    {u"A738", u"Staerkeabscheider", u"Frischwasser", u"Frischwasser", u"", iftInteger, 1, 0, u"", iflRef, u"G411", 0,
     u"Art der Frischwasserversorung G411"}, // 190
    {u"A739", u"Stapelbecken", u"GesamtSpeicher", u"GesamtSpeicher", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Gesamtspeichermenge Stapelraum"}, // 191
    {u"A739", u"Stapelbecken", u"LfSpeicher", u"LfSpeicher", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Speichermenge an Leichtfl\u00fcssigkeit"}, // 192
    {u"A739", u"Stapelbecken", u"DurchflussLeistung", u"DurchflussLeistung", u"", iftDecimal, 5, 1, u"l/s", iflNone, u"", 0,
     u"hydraulische Durchflussleistung"}, // 193
    {u"A739", u"Stapelbecken", u"ExistenzPumpe", u"ExistenzPumpe", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz einer Pumpe (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 194
    {u"A740", u"Emulsionspaltanlage", u"Leistung", u"Leistung", u"", iftDecimal, 5, 1, u"l/s", iflNone, u"", 0,
     u"Leistung Emulsionsspaltanlage"}, // 195
    {u"A740", u"Emulsionspaltanlage", u"Einwohnerwerte", u"Einwohnerwerte", u"", iftInteger, 7, 0, u"", iflNone, u"", 0,
     u"Einwohnerwerte (EW)"}, // 196
    {u"A740", u"Emulsionspaltanlage", u"Flockungsmittel", u"Flockungsmittel", u"", iftString, 60, 0, u"", iflNone, u"", 0,
     u"Bezeichnung des Flockungsmittels"}, // 197
    {u"A741", u"Neutralisationsanlage", u"Neutralisationsart", u"Neutralisationsart", u"", iftInteger, 1, 0, u"", iflRef, u"G412", 0,
     u"Art der Neutralisation G412"}, // 198
    {u"A741", u"Neutralisationsanlage", u"GesamtVolumen", u"GesamtVolumen", u"", iftInteger, 7, 0, u"l", iflNone, u"", 0,
     u"Gesamtvolumen der/des Neutralisationsbecken/s"}, // 199
    {u"A741", u"Neutralisationsanlage", u"Neutralisationsmittel", u"Neutralisationsmittel", u"", iftInteger, 2, 0, u"", iflRef, u"G413", 0,
     u"Art des Neutralisationsmittels G413"}, // 200
    {u"A741", u"Neutralisationsanlage", u"pHWert", u"pHWert", u"", iftDecimal, 5, 1, u"", iflNone, u"", 0,
     u"pH-Werte des Abwassers am Zulauf"}, // 201
    {u"A741", u"Neutralisationsanlage", u"Ablaufleistung", u"Ablaufleistung", u"", iftDecimal, 5, 1, u"l/s", iflNone, u"", 0,
     u"max. Ablaufleistung"}, // 202
    {u"A742", u"Klaeranlage", u"KlaeranlageFunktion", u"KlaeranlageFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G414", 0,
     u"Art der Kl\u00e4ranlage G414"}, // 203
    {u"A742", u"Klaeranlage", u"Einwohnerwerte", u"Einwohnerwerte", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Einwohnerwerte"}, // 204
    {u"A743", u"Auslaufbauwerk", u"ArtAuslaufbauwerk", u"ArtAuslaufbauwerk", u"", iftInteger, 1, 0, u"", iflRef, u"G415", 0,
     u"Art des Auslaufbauwerkes G415"}, // 205
    {u"A743", u"Auslaufbauwerk", u"Einleitungsart", u"Einleitungsart", u"", iftInteger, 1, 0, u"", iflRef, u"G416", 0,
     u"Art der Einleitung G416"}, // 206
    {u"A743", u"Auslaufbauwerk", u"Schutzgitter", u"Schutzgitter", u"", iftInteger, 1, 0, u"", iflRef, u"G417", 0,
     u"Existenz Schutzgitter G417"}, // 207
    {u"A743", u"Auslaufbauwerk", u"Sohlsicherung", u"Sohlsicherung", u"", iftInteger, 1, 0, u"", iflRef, u"G418", 0,
     u"Art der Sohlsicherung zwischen Auslaufbauwerk und Vorfluter G418"}, // 208
    {u"A743", u"Auslaufbauwerk", u"Boeschungssicherung", u"Boeschungssicherung", u"", iftInteger, 1, 0, u"", iflRef, u"G418", 0,
     u"Art der B\u00f6schungssicherung am Auslaufbauwerk G418"}, // 209
    {u"A743", u"Auslaufbauwerk", u"Material", u"Material", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Material G102"}, // 210
    {u"A743", u"Auslaufbauwerk", u"Neigung", u"Neigung", u"", iftDecimal, 5, 2, u"1:m", iflNone, u"", 0,
     u"B\u00f6schungsneigung"}, // 211
    {u"A743", u"Auslaufbauwerk", u"Laenge", u"Laenge", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge"}, // 212
    {u"A743", u"Auslaufbauwerk", u"Breite", u"Breite", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Breite"}, // 213
    {u"A743", u"Auslaufbauwerk", u"Hoehe", u"Hoehe", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"H\u00f6he"}, // 214
    {u"A744", u"Pumpe", u"Pumpenart", u"Pumpenart", u"", iftInteger, 1, 0, u"", iflRef, u"G419", 0,
     u"Art der Pumpe G419"}, // 215
    {u"A744", u"Pumpe", u"FoerderhoeheGesamt", u"FoerderhoeheGesamt", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"gesamte F\u00f6rderh\u00f6he"}, // 216
    {u"A744", u"Pumpe", u"FoerderhoeheManometrisch", u"FoerderhoeheManometrisch", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"manometrische F\u00f6rderh\u00f6he"}, // 217
    {u"A744", u"Pumpe", u"Leistungsaufnahme", u"Leistungsaufnahme", u"", iftDecimal, 7, 2, u"kW", iflNone, u"", 0,
     u"Leistungsaufnahme"}, // 218
    {u"A744", u"Pumpe", u"Leistung", u"Leistung", u"", iftDecimal, 7, 3, u"l/s", iflNone, u"", 0,
     u"Leistung"}, // 219
    {u"A745", u"Wehr_Ueberlauf", u"WehrFunktion", u"WehrFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G420", 0,
     u"Funktion des Wehrs/\u00dcberlaufs G420"}, // 220
    {u"A745", u"Wehr_Ueberlauf", u"Wehrtyp", u"Wehrtyp", u"", iftInteger, 1, 0, u"", iflRef, u"G421", 0,
     u"Wehrtyp G421"}, // 221
    {u"A745", u"Wehr_Ueberlauf", u"Oeffnungsweite", u"Oeffnungsweite", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"\u00d6ffnungsweite"}, // 222
    {u"A745", u"Wehr_Ueberlauf", u"SchwellenhoeheMin", u"SchwellenhoeheMin", u"", iftDecimal, 6, 2, u"m [CRS]", iflNone, u"", 0,
     u"min. Schwellenh\u00f6he bezogen auf das in den Metadaten dokumentierte Referenzsystem [CRSHoehe]"}, // 223
    {u"A745", u"Wehr_Ueberlauf", u"SchwellenhoeheMax", u"SchwellenhoeheMax", u"", iftDecimal, 6, 2, u"m [CRS]", iflNone, u"", 0,
     u"max. Schwellenh\u00f6he bezogen auf das in den Metadaten dokumentierte Referenzsystem [CRSHoehe]"}, // 224
    {u"A745", u"Wehr_Ueberlauf", u"LaengeWehrschwelle", u"LaengeWehrschwelle", u"", iftDecimal, 6, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge der Wehrschwelle"}, // 225
    {u"A745", u"Wehr_Ueberlauf", u"ArtWehrkrone", u"ArtWehrkrone", u"", iftInteger, 1, 0, u"", iflRef, u"G422", 0,
     u"Art der Wehrkrone G422"}, // 226
    {u"A745", u"Wehr_Ueberlauf", u"Verfahrgeschwindigkeit", u"Verfahrgeschwindigkeit", u"", iftDecimal, 4, 2, u"m/s", iflNone, u"", 0,
     u"Verfahrgeschwindigkeit Wehr"}, // 227
    {u"A746", u"Drossel", u"Ablaufart", u"Ablaufart", u"", iftInteger, 2, 0, u"", iflRef, u"G405", 0,
     u"Art des Ablaufs G405"}, // 228
    {u"A746", u"Drossel", u"Nennleistung", u"Nennleistung", u"", iftDecimal, 6, 2, u"l/s", iflNone, u"", 0,
     u"Nennleistung bzw. Drosselleistung"}, // 229
    {u"A747", u"Schieber", u"SchieberFunktion", u"SchieberFunktion", u"", iftInteger, 1, 0, u"", iflRef, u"G423", 0,
     u"Schieberfunktion G423"}, // 230
    {u"A747", u"Schieber", u"Schieberart", u"Schieberart", u"", iftInteger, 1, 0, u"", iflRef, u"G424", 0,
     u"Schieberart G424"}, // 231
    {u"A747", u"Schieber", u"Schieberbreite", u"Schieberbreite", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Schieberbreite"}, // 232
    {u"A747", u"Schieber", u"SchieberNulllage", u"SchieberNulllage", u"", iftDecimal, 6, 2, u"m [CRS]", iflNone, u"", 0,
     u"Nulllage bezogen auf das in den Metadaten dokumentierte Referenzsystem [CRSHoehe]"}, // 233
    {u"A747", u"Schieber", u"HubhoeheMax", u"HubhoeheMax", u"", iftDecimal, 6, 2, u"m [CRS]", iflNone, u"", 0,
     u"max. Hubh\u00f6he bezogen auf das in den Metadaten dokumentierte Referenzsystem [CRSHoehe]"}, // 234
    {u"A747", u"Schieber", u"Verfahrgeschwindigkeit", u"Verfahrgeschwindigkeit", u"", iftDecimal, 4, 2, u"m/s", iflNone, u"", 0,
     u"Verfahrgeschwindigkeit Schieber"}, // 235
    {u"A748", u"Rechen", u"Rechentyp", u"Rechentyp", u"", iftInteger, 1, 0, u"", iflRef, u"G425", 0,
     u"Rechentyp nach Spaltenweite DIN 19569, T2 G425"}, // 236
    {u"A748", u"Rechen", u"Rechenrost", u"Rechenrost", u"", iftInteger, 1, 0, u"", iflRef, u"G426", 0,
     u"Art des Rechenrostes DIN 19554, T1, 2 und 3 G426"}, // 237
    {u"A748", u"Rechen", u"Aufstellungsart", u"Aufstellungsart", u"", iftInteger, 1, 0, u"", iflRef, u"G408", 0,
     u"Art der Aufstellung G408"}, // 238
    {u"A748", u"Rechen", u"Breite", u"Breite", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"Breite/Durchmesser"}, // 239
    {u"A748", u"Rechen", u"Laenge", u"Laenge", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge au\u00dfen"}, // 240
    {u"A748", u"Rechen", u"Hoehe", u"Hoehe", u"", iftDecimal, 5, 2, u"m", iflNone, u"", 0,
     u"H\u00f6he des Rechens"}, // 241
    {u"A748", u"Rechen", u"Reinigereingriff", u"Reinigereingriff", u"", iftInteger, 1, 0, u"", iflRef, u"G427", 0,
     u"Art des Reinigereingriffes DIN 19554, T1 und 3 G427"}, // 242
    {u"A748", u"Rechen", u"Material", u"Material", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Rechen G102"}, // 243
    {u"A749", u"Sieb", u"Siebtyp", u"Siebtyp", u"", iftInteger, 1, 0, u"", iflRef, u"G428", 0,
     u"Art des Siebes G428"}, // 244
    {u"A749", u"Sieb", u"Siebkoerper", u"Siebkoerper", u"", iftInteger, 1, 0, u"", iflRef, u"G429", 0,
     u"Art des Siebk\u00f6rpers G429"}, // 245
    {u"A749", u"Sieb", u"Aufstellungsart", u"Aufstellungsart", u"", iftInteger, 1, 0, u"", iflRef, u"G408", 0,
     u"Art der Aufstellung G408"}, // 246
    {u"A749", u"Sieb", u"Einbauart", u"Einbauart", u"", iftInteger, 1, 0, u"", iflRef, u"G430", 0,
     u"Art des Einbaus G430"}, // 247
    {u"A749", u"Sieb", u"Siebflaeche", u"Siebflaeche", u"", iftInteger, 1, 0, u"", iflRef, u"G431", 0,
     u"Art der Siebfl\u00e4che G431"}, // 248
    {u"A749", u"Sieb", u"Material", u"Material", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Sieb G102"}, // 249
    {u"A750", u"UebergeordnetesBauwerk", u"Objektbezeichnung", u"Objektbezeichnung", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung \u00fcbergeordnetes Bauwerk"}, // 250
    {u"A750", u"UebergeordnetesBauwerk", u"Anlagentyp", u"Anlagentyp", u"AnlagenTyp", iftInteger, 1, 0, u"", iflRef, u"G100", 0,
     u"Typzuordnung abwassertechnische Anlage G100"}, // 251
    {u"A751", u"Versickerungsanlage", u"Versickerungsanlagetyp", u"Versickerungsanlagetyp", u"", iftInteger, 2, 0, u"", iflRef, u"G432", 0,
     u"Typ der Versickerungsanlage G432"}, // 252
    {u"A751", u"Versickerungsanlage", u"DatumInbetriebnahme", u"DatumInbetriebnahme", u"", iftDate, 10, 0, u"", iflNone, u"", 0,
     u"Datum der Inbetriebnahme Format: JJJJ-MM-TT Baujahr auf Hauptebene"}, // 253
    {u"A751", u"Versickerungsanlage", u"ArtFlaechenanschluss", u"ArtFlaechenanschluss", u"", iftInteger, 1, 0, u"", iflRef, u"G433", 0,
     u"Art des Fl\u00e4chenanschlusses G433"}, // 254
    {u"A751", u"Versickerungsanlage", u"Bemessungshaeufigkeit", u"Bemessungshaeufigkeit", u"", iftDecimal, 4, 2, u"1/a", iflNone, u"", 0,
     u"Bemessungsh\u00e4ufigkeit"}, // 255
    {u"A751", u"Versickerungsanlage", u"MaxVersickerungsleistung", u"MaxVersickerungsleistung", u"", iftDecimal, 9, 2, u"l/s", iflNone, u"", 0,
     u"max. Versickerungsleistung"}, // 256
    {u"A751", u"Versickerungsanlage", u"Umfeld", u"Umfeld", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung zugeordnetes Umfeld"}, // 257
    {u"A752", u"Mulde_Teich", u"Laenge", u"Laenge", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge, Oberkante"}, // 258
    {u"A752", u"Mulde_Teich", u"Breite", u"Breite", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite, Oberkante"}, // 259
    {u"A752", u"Mulde_Teich", u"Tiefe", u"Tiefe", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Tiefe"}, // 260
    {u"A752", u"Mulde_Teich", u"GrundflaecheVa", u"GrundflaecheVa", u"", iftDecimal, 9, 2, u"m2", iflNone, u"", 0,
     u"Grundfl\u00e4che"}, // 261
    {u"A752", u"Mulde_Teich", u"FlaecheDauerstau", u"FlaecheDauerstau", u"", iftDecimal, 10, 2, u"m2", iflNone, u"", 0,
     u"Wasserspiegeloberfl\u00e4che des Dauerstaubereiches"}, // 262
    {u"A752", u"Mulde_Teich", u"HoeheDauerstau", u"HoeheDauerstau", u"", iftInteger, 5, 0, u"cm", iflNone, u"", 0,
     u"Einstauh\u00f6he f\u00fcr den Dauerstaubereich bezogen auf den tiefsten Sohlpunkt"}, // 263
    {u"A752", u"Mulde_Teich", u"BoeschungVa", u"BoeschungVa", u"", iftDecimal, 4, 2, u"1:m", iflNone, u"", 0,
     u"B\u00f6schungsneigung"}, // 264
    {u"A752", u"Mulde_Teich", u"StaerkeBodenschicht", u"StaerkeBodenschicht", u"", iftInteger, 5, 0, u"cm", iflNone, u"", 0,
     u"St\u00e4rke der belebten Bodenschicht"}, // 265
    {u"A752", u"Mulde_Teich", u"MaxEinstauhoehe", u"MaxEinstauhoehe", u"", iftInteger, 5, 0, u"cm", iflNone, u"", 0,
     u"max. Einstauh\u00f6he"}, // 266
    {u"A752", u"Mulde_Teich", u"Speichervolumen", u"Speichervolumen", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"Speichervolumen"}, // 267
    {u"A752", u"Mulde_Teich", u"ExistenzUeberlauf", u"ExistenzUeberlauf", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz \u00dcberlauf (1 bzw. true=Ja / 0 bzw. false=Nein)"}, // 268
    {u"A752", u"Mulde_Teich", u"Ueberlauf", u"Ueberlauf", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung \u00dcberlauf"}, // 269
    {u"A753", u"Rohr_Rigole", u"Laenge", u"Laenge", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge"}, // 270
    {u"A753", u"Rohr_Rigole", u"Breite", u"Breite", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite"}, // 271
    {u"A753", u"Rohr_Rigole", u"Tiefe", u"Tiefe", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"H\u00f6he, Rigolenk\u00f6rper"}, // 272
    {u"A753", u"Rohr_Rigole", u"RohrVa", u"RohrVa", u"", iftInteger, 5, 0, u"mm", iflNone, u"", 0,
     u"Rohr-Durchmesser Versickerungsrohr"}, // 273
    {u"A753", u"Rohr_Rigole", u"AnzahlRohre", u"AnzahlRohre", u"", iftInteger, 2, 0, u"", iflNone, u"", 0,
     u"Anzahl der Versickerungsrohre im Rigolenquerschnitt"}, // 274
    {u"A753", u"Rohr_Rigole", u"Rohrmaterial", u"Rohrmaterial", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Material des Versickerungsrohres G102"}, // 275
    {u"A753", u"Rohr_Rigole", u"Fuellmaterial", u"Fuellmaterial", u"", iftInteger, 1, 0, u"", iflRef, u"G434", 0,
     u"F\u00fcllmaterial G434"}, // 276
    {u"A753", u"Rohr_Rigole", u"Speichervolumen", u"Speichervolumen", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"Speichervolumen"}, // 277
    {u"A753", u"Rohr_Rigole", u"Speicherkoeffizient", u"Speicherkoeffizient", u"", iftDecimal, 4, 2, u"", iflNone, u"", 0,
     u"Speicherkoeffizient"}, // 278
    {u"A753", u"Rohr_Rigole", u"Drosselabfluss", u"Drosselabfluss", u"", iftDecimal, 9, 2, u"l/s", iflNone, u"", 0,
     u"maximaler Drosselabfluss"}, // 279
    {u"A753", u"Rohr_Rigole", u"ExistenzDrosselschacht", u"ExistenzDrosselschacht", u"", iftInteger, 1, 0, u"", iflRef, u"G435", 0,
     u"Existenz Drosselschacht G435"}, // 280
    {u"A753", u"Rohr_Rigole", u"Drosselschacht", u"Drosselschacht", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung Drosselschacht"}, // 281
    {u"A753", u"Rohr_Rigole", u"ExistenzUeberlauf", u"ExistenzUeberlauf", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz \u00dcberlauf (1 bzw. true=Ja / 0 bzw. false=Nein)"}, // 282
    {u"A753", u"Rohr_Rigole", u"Ueberlauf", u"Ueberlauf", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung \u00dcberlauf"}, // 283
    {u"A754", u"Versickerungsschacht", u"VSchachtTyp", u"VSchachtTyp", u"", iftString, 1, 0, u"", iflRef, u"G436", 0,
     u"Typ des Versickerungsschachtes G436"}, // 284
    {u"A754", u"Versickerungsschacht", u"Laenge", u"Laenge", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Durchmesser bzw L\u00e4nge"}, // 285
    {u"A754", u"Versickerungsschacht", u"Breite", u"Breite", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite"}, // 286
    {u"A754", u"Versickerungsschacht", u"Tiefe", u"Tiefe", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Tiefe"}, // 287
    {u"A754", u"Versickerungsschacht", u"GrundflaecheVa", u"GrundflaecheVa", u"", iftDecimal, 9, 2, u"m2", iflNone, u"", 0,
     u"Grundfl\u00e4che"}, // 288
    {u"A754", u"Versickerungsschacht", u"Fuellmaterial", u"Fuellmaterial", u"", iftInteger, 1, 0, u"", iflRef, u"G434", 0,
     u"F\u00fcllmaterial G434"}, // 289
    {u"A754", u"Versickerungsschacht", u"ExistenzFiltersack", u"ExistenzFiltersack", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Filtersack (1 bzw. true=Ja / 0 bzw. false=Nein)"}, // 290
    {u"A754", u"Versickerungsschacht", u"MaxEinstauhoehe", u"MaxEinstauhoehe", u"", iftInteger, 5, 0, u"cm", iflNone, u"", 0,
     u"max. Einstauh\u00f6he"}, // 291
    {u"A754", u"Versickerungsschacht", u"Speichervolumen", u"Speichervolumen", u"", iftDecimal, 9, 3, u"m3", iflNone, u"", 0,
     u"Speichervolumen"}, // 292
    {u"A754", u"Versickerungsschacht", u"Drosselabfluss", u"Drosselabfluss", u"", iftDecimal, 9, 2, u"l/s", iflNone, u"", 0,
     u"maximaler Drosselabfluss"}, // 293
    {u"A754", u"Versickerungsschacht", u"ExistenzUeberlauf", u"ExistenzUeberlauf", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz \u00dcberlauf (1 bzw. true=Ja / 0 bzw. false=Nein)"}, // 294
    {u"A754", u"Versickerungsschacht", u"Ueberlauf", u"Ueberlauf", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung \u00dcberlauf"}, // 295
    {u"A755", u"Versickerungsflaeche", u"Laenge", u"Laenge", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge"}, // 296
    {u"A755", u"Versickerungsflaeche", u"Breite", u"Breite", u"", iftDecimal, 4, 2, u"", iflNone, u"", 0,
     u"Breite"}, // 297
    {u"A755", u"Versickerungsflaeche", u"ExistenzUeberlauf", u"ExistenzUeberlauf", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz \u00dcberlauf (1 bzw. true=Ja / 0 bzw. false=Nein)"}, // 298
    {u"A755", u"Versickerungsflaeche", u"Ueberlauf", u"Ueberlauf", u"", iftString, 30, 0, u"", iflNone, u"", 0,
     u"Objektbezeichnung \u00dcberlauf"}, // 299
    {u"A756", u"Zisterne", u"RegenwassernutzungFunktion", u"RegenwassernutzungFunktion", u"Regenwassernutzung-Funktion", iftInteger, 1, 0, u"", iflRef, u"G437", 0,
     u"Nutzungsart G437"}, // 300
    {u"A756", u"Zisterne", u"Laenge", u"Laenge", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"L\u00e4nge"}, // 301
    {u"A756", u"Zisterne", u"Breite", u"Breite", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Breite"}, // 302
    {u"A756", u"Zisterne", u"Tiefe", u"Tiefe", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Tiefe"}, // 303
    {u"A756", u"Zisterne", u"Hoehe", u"Hoehe", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"H\u00f6he"}, // 304
    {u"A756", u"Zisterne", u"Durchmesser", u"Durchmesser", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"Durchmesser"}, // 305
    {u"A756", u"Zisterne", u"GrundflaecheRn", u"GrundflaecheRn", u"", iftDecimal, 5, 2, u"m2", iflNone, u"", 0,
     u"Grundfl\u00e4che"}, // 306
    {u"A756", u"Zisterne", u"Bauart", u"Bauart", u"", iftInteger, 1, 0, u"", iflRef, u"G408", 0,
     u"Bauart der Anlage G408"}, // 307
    {u"A756", u"Zisterne", u"MaterialRn", u"MaterialRn", u"", iftInteger, 1, 0, u"", iflRef, u"G438", 0,
     u"Material G438"}, // 308
    {u"A756", u"Zisterne", u"Filterart", u"Filterart", u"", iftInteger, 1, 0, u"", iflRef, u"G439", 0,
     u"Art der Filterung G439"}, // 309
    {u"A756", u"Zisterne", u"ArtFlaechenanschluss", u"ArtFlaechenanschluss", u"", iftInteger, 1, 0, u"", iflRef, u"G433", 0,
     u"Art des Fl\u00e4chenanschlusses G433"}, // 310
    {u"A756", u"Zisterne", u"AngeschlosseneFlaeche", u"AngeschlosseneFlaeche", u"", iftInteger, 5, 0, u"m2", iflNone, u"", 0,
     u"angeschlossene Fl\u00e4chengr\u00f6\u00dfe"}, // 311
    {u"A756", u"Zisterne", u"Volumennutzbar", u"Volumennutzbar", u"", iftDecimal, 5, 2, u"m3", iflNone, u"", 0,
     u"nutzbares Speichervolumen"}, // 312
    {u"A756", u"Zisterne", u"Rueckhaltevolumen", u"Rueckhaltevolumen", u"", iftDecimal, 5, 2, u"m3", iflNone, u"", 0,
     u"zus\u00e4tzliches R\u00fcckhaltevolumen"}, // 313
    {u"A756", u"Zisterne", u"Drosselabfluss", u"Drosselabfluss", u"", iftDecimal, 9, 2, u"l/s", iflNone, u"", 0,
     u"maximaler Drosselabfluss"}, // 314
    {u"A756", u"Zisterne", u"AnzahlDeckel", u"AnzahlDeckel", u"", iftInteger, 1, 0, u"", iflNone, u"", 0,
     u"Anzahl der Deckel"}, // 315
    {u"A757", u"Deckel", u"Deckelform", u"Deckelform", u"", iftString, 2, 0, u"", iflRef, u"G302", 0,
     u"Deckelform G302"}, // 316
    {u"A757", u"Deckel", u"Deckeltyp", u"Deckeltyp", u"", iftInteger, 1, 0, u"", iflRef, u"G303", 0,
     u"Deckeltyp G303"}, // 317
    {u"A757", u"Deckel", u"LaengeDeckel", u"LaengeDeckel", u"", iftDecimal, 4, 2, u"m", iflNone, u"", 0,
     u"DN bzw. Deckell\u00e4nge"}, // 318
    {u"A757", u"Deckel", u"BreiteDeckel", u"BreiteDeckel", u"", iftDecimal, 4, 2, u"", iflNone, u"", 0,
     u"Deckelbreite"}, // 319
    {u"A757", u"Deckel", u"Abdeckungsklasse", u"Abdeckungsklasse", u"", iftString, 1, 0, u"", iflRef, u"G304", 0,
     u"Abdeckungs-/ Deckelklasse gem. DIN 1229 G304"}, // 320
    {u"A757", u"Deckel", u"MaterialAbdeckung", u"MaterialAbdeckung", u"", iftString, 4, 0, u"", iflRef, u"G102", 0,
     u"Baustoff Abdeckung G102"}, // 321
    {u"A757", u"Deckel", u"Schmutzfaenger", u"Schmutzfaenger", u"", iftBoolean, 1, 0, u"", iflNone, u"", 0,
     u"Existenz Schmutzf\u00e4nger (1 bzw. true=JA / 0 bzw. false=Nein)"}, // 322
};
// clang-format on

} // namespace

// Hands out every catalogue row in build order, so element i of the span is the row with tag i.
// The array is constant with static storage, so the span stays valid for the whole run and cannot
// be used to change a row. Where the field name differs from the element, the columns say so. Row
// 57, InnenschutzH under Haltung, stores into the element Innenschutz and is labelled Innenschutz.
// Row 38 is the A761 heading, with an empty name and element and the type iftLabel.
std::span<const TIsyFldDef> IsyFldDefs()
{
    // std::size takes the length from the array type at compile time, so the span covers exactly
    // the rows written above: 323 of them, tags 0 to 322, the last being Schmutzfaenger under
    // Deckel. A row added to the table shows up here with no further change, but the count
    // constants in the header do not follow on their own. Field names repeat under different
    // parents: Kommentar is row 4 under Kollektiv, 29 under AbwassertechnischeAnlage, 37 under
    // Geometrie and 75 under Anschlussdaten. Only the parent and name together tell such rows
    // apart.
    return {caIsyFldDefs, std::size(caIsyFldDefs)};
}
