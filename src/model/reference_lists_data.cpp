// GENERATED FILE - do not edit by hand.
// Written by tools/gen_reference_lists.py from the ISYBAU 2013-02 reference lists
// (isybau/reference-lists/tables.csv and values.csv); run the script again to change it.

#include "model/reference_lists.h"

#include <iterator>

namespace {

constexpr TRefItemDef caM100Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Bestandsdaten"},
    {u"2", u"2 : Erfassungsdaten"},
    {u"3", u"3 : Planungsdaten - Generelle Planung"},
    {u"4", u"4 : Planungsdaten - Entwurfsplanung"},
    {u"5", u"5 : Planungsdaten - Genehmigungsplanung"},
    {u"6", u"6 : Planungsdaten - Ausf\u00fchrungsplanung"},
    {u"7", u"7 : Planungsdaten - Objektplanung"},
    {u"8", u"8 : sonstiger Datenbestand"},
};

constexpr TRefItemDef caM101Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Stammdaten"},
    {u"2", u"2 : Zustandsdaten"},
    {u"3", u"3 : Hydraulikdaten"},
    {u"4", u"4 : Betriebsdaten"},
    {u"5", u"5 : Kostendaten"},
};

constexpr TRefItemDef caM102Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Bautechnischer Bestand"},
    {u"2", u"2 : Hydraulisches oder hydrologisches Ersatzsystem"},
};

constexpr TRefItemDef caM103Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Bund, milit\u00e4risch (BMVg)"},
    {u"2", u"2 : Bund, zivil (BMVBW)"},
    {u"3", u"3 : Bund, sonstige"},
    {u"4", u"4 : Land"},
    {u"5", u"5 : Fremdstreitkr\u00e4fte"},
};

constexpr TRefItemDef caM104Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Arbeitshilfen Abwasser (ISYBAU 1996/2001)"},
    {u"2", u"2 : Arbeitshilfen Abwasser (ISYBAU 2006)"},
    {u"3", u"3 : sonstige Festlegungen"},
    {u"4", u"4 : keine Angaben"},
    {u"5", u"5 : Arbeitshilfen Abwasser (ISYBAU 2013)"},
};

constexpr TRefItemDef caM105Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Betreiber"},
    {u"2", u"2 : Kommune"},
};

constexpr TRefItemDef caG100Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Kante"},
    {u"2", u"2 : Knoten"},
};

constexpr TRefItemDef caG101Items[] = {
    {u"-1", u"nicht definiert"},
    {u"KR", u"KR : Freispiegelabfluss im geschlossenen Profil, Regenwassersystem"},
    {u"KS", u"KS : Freispiegelabfluss im geschlossenen Profil, Schmutzwassersystem"},
    {u"KM", u"KM : Freispiegelabfluss im geschlossenen Profil, Mischwassersystem"},
    {u"KW", u"KW : Freispiegelabfluss im geschlossenen Profil, Flie\u00dfgew\u00e4sser"},
    {u"DR", u"DR : Druckabfluss, Regenwassersystem"},
    {u"DS", u"DS : Druckabfluss, Schmutzwassersystem"},
    {u"DM", u"DM : Druckabfluss, Mischwassersystem"},
    {u"GR", u"GR : Abfluss im offenen Profil, Regenwassersystem"},
    {u"GS", u"GS : Abfluss im offenen Profil, Schmutzwassersystem"},
    {u"GM", u"GM : Abfluss im offenen Profil, Mischwassersystem"},
    {u"GW", u"GW : Abfluss im offenen Profil,  Flie\u00dfgew\u00e4sser"},
};

constexpr TRefItemDef caG102Items[] = {
    {u"-1", u"nicht definiert"},
    {u"AZ", u"AZ : Asbestzememt"},
    {u"B", u"B : Beton"},
    {u"BS", u"BS : Betonsegmente"},
    {u"CNS", u"CNS : Edelstahl"},
    {u"EIS", u"EIS : Nichtidentifizietes Eisen und Stahl"},
    {u"FZ", u"FZ : Faserzement"},
    {u"GFK", u"GFK : Glasfaserverst\u00e4rkter Kunststoff"},
    {u"GG", u"GG : Grauguss"},
    {u"GGG", u"GGG : Duktiles Gusseisen"},
    {u"KST", u"KST : Nichtidenfizierter Kunststoff"},
    {u"MA", u"MA : Mauerwerk"},
    {u"OB", u"OB : Ortbeton"},
    {u"P", u"P : Porosit"},
    {u"PC", u"PC : Polymerbeton"},
    {u"PCC", u"PCC : Polymermodifizierter Zementbeton"},
    {u"PE", u"PE : Polyethylen"},
    {u"PEHD", u"PEHD : Polyethylen hoher Dichte"},
    {u"PH", u"PH : Polyesterharz"},
    {u"PHB", u"PHB : Polyesterharzbeton"},
    {u"PP", u"PP : Polypropylen"},
    {u"PVC", u"PVC : Polyvinylchlorid"},
    {u"PVCU", u"PVCU : Polyvinylchlorid hart"},
    {u"SFB", u"SFB : Stahlfaserbeton"},
    {u"SPB", u"SPB : Spannbeton"},
    {u"SB", u"SB : Stahlbeton"},
    {u"ST", u"ST : Stahl"},
    {u"STZ", u"STZ : Steinzeug"},
    {u"SZB", u"SZB : Spritzbeton"},
    {u"W", u"W : Nichtidentifizierter Werkstoff"},
    {u"ZG", u"ZG : Ziegelwerk"},
    {u"MIX", u"MIX : unterschiedliche Werkstoffe"},
    {u"BOD", u"BOD : unbefestigt, anstehender Boden"},
    {u"RAS", u"RAS : Rasen"},
    {u"PFL", u"PFL : Pflaster"},
};

constexpr TRefItemDef caG103Items[] = {
    {u"-1", u"nicht definiert"},
    {u"AIR", u"AIR : Anstrich oder Beschichtung im gesamten Innenraum"},
    {u"AIS", u"AIS : Anstrich oder Beschichtung im Bereich der Sohle"},
    {u"AIW", u"AIW : Anstrich oder Beschichtung im Bereich der Wandung"},
    {u"AIBITR", u"AIBITR : Bitumenanstrich im gesamten Innenraum"},
    {u"AIBITS", u"AIBITS : Bitumenanstrich im Bereich der Sohle"},
    {u"AIBITW", u"AIBITW : Bitumenanstrich im Bereich der Wandung"},
    {u"AIKHR", u"AIKHR : Kunstharzbeschichtung im gesamten Innenraum"},
    {u"AIKHS", u"AIKHS : Kunstharzbeschichtung im Bereich der Sohle"},
    {u"AIKHW", u"AIKHW : Kunstharzbeschichtung im Bereich der Wandung"},
    {u"KKIR", u"KKIR : Auskleidung mit Kanalklinkern im gesamten Innenraum"},
    {u"KKIS", u"KKIS : Auskleidung mit Kanalklinkern im Bereich der Sohle"},
    {u"NV", u"NV : Nicht vorhanden"},
    {u"KKIW", u"KKIW : Auskleidung mit Kanalklinkern im Bereich der Wandung"},
    {u"ZMR", u"ZMR : Zementm\u00f6rtelauskleidung im gesamten Innenraum"},
    {u"ZMS", u"ZMS : Zementm\u00f6rtelauskleidung im Bereich der Sohle"},
    {u"ZMW", u"ZMW : Zementm\u00f6rtelauskleidung im Bereich der Wandung"},
};

constexpr TRefItemDef caG104Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Auskleidung werkseitig eingebracht"},
    {u"2", u"2 : Spritzwasserauskleidung"},
    {u"3", u"3 : Vor-Ort-Auskleidung"},
    {u"4", u"4 : Abschnittsweise Auskleidung"},
    {u"5", u"5 : Auskleidung mittels einzelner Rohre"},
    {u"6", u"6 : Schlauchrelining"},
    {u"7", u"7 : Auskleidung mittels Endlosrohren"},
    {u"8", u"8 : Close-Fit Auskleidung"},
    {u"9", u"9 : Wickelrohrrelining"},
};

constexpr TRefItemDef caG105Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : vorhanden (in Betrieb)"},
    {u"1", u"1 : geplant"},
    {u"2", u"2 : fiktiv (modelltechnische Gr\u00fcnde)"},
    {u"3", u"3 : au\u00dfer Betrieb"},
    {u"4", u"4 : verd\u00e4mmt / verf\u00fcllt, Stilllegung"},
    {u"5", u"5 : Sonstige"},
    {u"6", u"6 : r\u00fcckgebaut"},
};

constexpr TRefItemDef caG106Items[] = {
    {u"0", u"0 : unbekannt"},
    {u"1", u"1 : schwere Zug\u00e4nglichkeit (Autobahn, Gleisanlage, etc.)"},
    {u"2", u"2 : Fahrbahn/Hoffl\u00e4che flie\u00dfender Verkehr"},
    {u"3", u"3 : Parkstreifen/Hoffl\u00e4che ruhender Verkehr/Abstellbereich"},
    {u"4", u"4 : Geh-/Rad-/Wirtschaftsweg befestigt"},
    {u"5", u"5 : Geh-/Rad-/Wirtschaftsweg unbefestigt"},
    {u"6", u"6 : Stra\u00dfenseitenraum, unbefestigt"},
    {u"7", u"7 : unter einem Geb\u00e4ude"},
    {u"8", u"8 : Wald/Forstbereich"},
    {u"9", u"9 : Garten-/Gr\u00fcnfl\u00e4che"},
    {u"10", u"10 : Brachfl\u00e4che/Wiese"},
    {u"11", u"11 : unter Gew\u00e4sser/Wasserstra\u00dfe"},
};

constexpr TRefItemDef caG107Items[] = {
    {u"0", u"0 : h\u00e4uslich"},
    {u"1", u"1 : gewerblich"},
    {u"2", u"2 : industriell (hier Sonderabw\u00e4sser)"},
    {u"3", u"3 : Abwasser mit wassergef\u00e4hrdenden Stoffen"},
    {u"4", u"4 : Dr\u00e4nagewasser"},
    {u"5", u"5 : Regenwasser"},
    {u"6", u"6 : thermisch belastet"},
    {u"8", u"8 : Sonstige"},
    {u"9", u"9 : keine Angaben"},
};

constexpr TRefItemDef caG108Items[] = {
    {u"1", u"1 : POL (\u00d6l, Benzin,...)"},
    {u"2", u"2 : Biologisch (Fette, St\u00e4rke, biologische Abf\u00e4lle...)"},
    {u"3", u"3 : Chemisch (au\u00dfer POL, z.B. Quecksilber)"},
    {u"4", u"4 : Strahlen belastet"},
};

constexpr TRefItemDef caG109Items[] = {
    {u"0", u"0 : Gerinne oberhalb des Grundwasserleiters"},
    {u"1", u"1 : Gerinne in der Wechselzone"},
    {u"2", u"2 : Gerinne im Grundwasserleiter"},
    {u"3", u"3 : Sonstige"},
};

constexpr TRefItemDef caG110Items[] = {
    {u"0", u"0 : au\u00dferhalb einer Wasserschutzzone"},
    {u"1", u"1 : Schutzzone IIIb"},
    {u"2", u"2 : Schutzzone IIIa"},
    {u"3", u"3 : Schutzzone II"},
    {u"4", u"4 : Trinkwasserschutzgebiet"},
    {u"5", u"5 : Thermal-/Heilquellenschutzgebiet"},
    {u"6", u"6 : Schutzzone I"},
    {u"7", u"7 : sonstige"},
};

constexpr TRefItemDef caG111Items[] = {
    {u"0", u"0 : Sand, Kies"},
    {u"1", u"1 : Feinsand, lehmiger Sand"},
    {u"2", u"2 : sandiger Lehm, L\u00f6ss"},
    {u"3", u"3 : Lehm, Ton"},
    {u"4", u"4 : Sonstige"},
};

constexpr TRefItemDef caS200Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Neubau"},
    {u"2", u"2 : Erneuerung"},
    {u"3", u"3 : Renovierung"},
    {u"4", u"4 : Reparatur"},
    {u"5", u"5 : R\u00fcckbau"},
    {u"6", u"6 : Stilllegung"},
    {u"7", u"7 : keine Ma\u00dfnahme"},
    {u"8", u"8 : Zustand unbekannt"},
};

constexpr TRefItemDef caG200Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : Haltung"},
    {u"1", u"1 : Leitung"},
    {u"2", u"2 : Rinne"},
    {u"3", u"3 : Gerinne"},
};

constexpr TRefItemDef caG201Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Haltung, Transportkanal"},
    {u"2", u"2 : Stauraumkanal mit oben liegender Entlastung SKO"},
    {u"3", u"3 : Stauraumkanal mit mittig liegender Entlastung SKM"},
    {u"4", u"4 : Stauraumkanal mit unten liegender Entlastung SKU"},
    {u"5", u"5 : Stauraumkanal als Kaskade SKK"},
    {u"6", u"6 : Entlastungskanal EK"},
    {u"7", u"7 : D\u00fcker"},
};

constexpr TRefItemDef caG202Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Anschlussleitung"},
    {u"2", u"2 : Dr\u00e4nageleitung"},
};

constexpr TRefItemDef caG203Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : offen"},
    {u"2", u"2 : abgedeckt"},
};

constexpr TRefItemDef caG204Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Gew\u00e4ssergerinne"},
    {u"2", u"2 : Messgerinne"},
    {u"3", u"3 : Entw\u00e4sserungsgraben, offen"},
    {u"4", u"4 : Entw\u00e4sserungsgraben, verrohrt"},
};

constexpr TRefItemDef caG205Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : Kreisprofil"},
    {u"1", u"1 : Eiprofil (H/B=3/2)"},
    {u"2", u"2 : Maulprofil (H/B = 1,66/2)"},
    {u"3", u"3 : Rechteckprofil (geschlossen)"},
    {u"4", u"4 : Kreisprofil (doppelwandig)"},
    {u"5", u"5 : Rechteckprofil (offen)"},
    {u"6", u"6 : Eiprofil (H/B ungleich 3/2)"},
    {u"7", u"7 : Maulprofil (H/B ungleich 1,66/2)"},
    {u"8", u"8 : Trapezprofil"},
    {u"9", u"9 : Doppeltrapezprofil"},
    {u"10", u"10 : U-f\u00f6rmig (kreisf\u00f6rmige Sohle und flache Decke mit parallelen W\u00e4nden)"},
    {u"11", u"11 : Bogenf\u00f6rmig (kreisf\u00f6rmiger Scheitel und flache Sohle mit parallelen W\u00e4nden)"},
    {u"12", u"12 : oval (Sohle und Scheitel kreisf\u00f6rmg mit gleichem Durchmesser und parallele W\u00e4nde)"},
    {u"13", u"13 : andere Profilart"},
};

constexpr TRefItemDef caG206Items[] = {
    {u"-1", u"nicht definiert"},
    {u"A", u"A : Abzweig"},
    {u"S", u"S : Stutzen"},
};

constexpr TRefItemDef caG207Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : \u00dcberdruckentw\u00e4sserung"},
    {u"2", u"2 : Vakuumentw\u00e4sserung"},
};

constexpr TRefItemDef caG300Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : Schacht"},
    {u"1", u"1 : Anschlusspunkt"},
    {u"2", u"2 : Bauwerk"},
};

constexpr TRefItemDef caG301Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Schacht"},
    {u"2", u"2 : Sonderschacht"},
    {u"3", u"3 : Kontrollschacht"},
    {u"4", u"4 : Drosselschacht"},
    {u"5", u"5 : Lampenschacht"},
    {u"6", u"6 : Probenahmeschacht"},
    {u"7", u"7 : Hausrevisionsschacht"},
    {u"8", u"8 : Verbindungsschacht"},
    {u"9", u"9 : Schacht mit Not\u00fcberlauf"},
    {u"10", u"10 : Inspektions\u00f6ffnung"},
    {u"11", u"11 : Reinigungs\u00f6ffnung"},
    {u"12", u"12 : Probenahme\u00f6ffnung"},
};

constexpr TRefItemDef caG302Items[] = {
    {u"-1", u"nicht definiert"},
    {u"R", u"R : rund"},
    {u"RV", u"RV : rund, verschraubt"},
    {u"E", u"E : rechteckig"},
    {u"EV", u"EV : rechteckig, verschraubt"},
    {u"Z", u"Z : andere Form"},
};

constexpr TRefItemDef caG303Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : mit Bel\u00fcftungs\u00f6ffnung"},
    {u"2", u"2 : ohne Bel\u00fcftungs\u00f6ffnung (geschlossen)"},
};

constexpr TRefItemDef caG304Items[] = {
    {u"-1", u"nicht definiert"},
    {u"A", u"A : klasse A"},
    {u"B", u"B : Klasse B"},
    {u"C", u"C : Klasse C"},
    {u"D", u"D : Klasse D"},
    {u"E", u"E : Klasse E"},
    {u"F", u"F : Klasse F"},
    {u"Z", u"Z : sonstige/unbekannt"},
};

constexpr TRefItemDef caG305Items[] = {
    {u"-1", u"nicht definiert"},
    {u"R", u"R : rund"},
    {u"E", u"E : eckig"},
    {u"Z", u"Z : andere Form"},
};

constexpr TRefItemDef caG306Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : einl\u00e4ufiger Steigeisengang"},
    {u"2", u"2 : zweil\u00e4ufiger Steigeisengang"},
    {u"3", u"3 : Leiter"},
    {u"4", u"4 : Steigk\u00e4sten"},
    {u"5", u"5 : nicht vorhanden"},
};

constexpr TRefItemDef caG307Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Eisen"},
    {u"2", u"2 : Galvanisiertes Eisen"},
    {u"3", u"3 : Nichtrostender Stahl"},
    {u"4", u"4 : Aluminium"},
    {u"5", u"5 : Kunststoffummanteltes Metall"},
    {u"6", u"6 : Kunststoff"},
};

constexpr TRefItemDef caG308Items[] = {
    {u"-1", u"nicht definiert"},
    {u"R", u"R : rund"},
    {u"E", u"E : eckig"},
    {u"O", u"O : ohne Schachtunterteil"},
    {u"Z", u"Z : andere Form"},
};

constexpr TRefItemDef caG309Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : Kreis bis K\u00e4mpfer"},
    {u"1", u"1 : Kreis bis Scheitel"},
    {u"2", u"2 : Rechteck bis K\u00e4mpfer"},
    {u"3", u"3 : Rechteck bis Scheitel"},
    {u"4", u"4 : geschlossenes Gerinne"},
    {u"5", u"5 : schussrinne"},
    {u"6", u"6 : Kaskade"},
    {u"9", u"9 : wenn keine der aufgef\u00fchrten Quellen zutrifft"},
};

constexpr TRefItemDef caG310Items[] = {
    {u"-1", u"nicht definiert"},
    {u"AP", u"AP : Anschlusspunkt allgemein"},
    {u"ER", u"ER : Entw\u00e4sserungsrinne, Zu-/Ablauf"},
    {u"GA", u"GA : Geb\u00e4udeanschluss"},
    {u"RR", u"RR : Regenfallrohr"},
    {u"SE", u"SE : Stra\u00dfenablauf"},
    {u"NN", u"NN : nicht bekannt, weiterer Verlauf unbekannt"},
    {u"AV", u"AV : Zu-/Ablauf Versickerungs-/Regenwassernutzungsanlage"},
    {u"RV", u"RV : Rohrende verschlossen"},
    {u"EG", u"EG : Entw\u00e4sserungspunkt im Geb\u00e4ude"},
    {u"BA", u"BA : Bodenablauf"},
    {u"ZG", u"ZG : Zulauf Gerinne"},
    {u"DR", u"DR : Dr\u00e4nage, Anfang"},
    {u"GP", u"GP : Gerinnepunkt, allgemein"},
};

constexpr TRefItemDef caG400Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Pumpwerk"},
    {u"2", u"2 : Becken"},
    {u"3", u"3 : Behandlungsanlage"},
    {u"4", u"4 : Kl\u00e4ranlage"},
    {u"5", u"5 : Auslaufbauwerk"},
    {u"6", u"6 : Pumpe"},
    {u"7", u"7 : Wehr_\u00dcberlauf"},
    {u"8", u"8 : Drossel"},
    {u"9", u"9 : Schieber"},
    {u"10", u"10 : Rechen"},
    {u"11", u"11 : Sieb"},
    {u"12", u"12 : Versickerungsanlage"},
    {u"13", u"13 : Zisterne"},
};

constexpr TRefItemDef caG401Items[] = {
    {u"-1", u"nicht definiert"},
    {u"RUEB", u"RUEB Regen\u00fcberlaufbecken"},
    {u"RKBOD", u"RKBOD Regenkl\u00e4rbecken ohne Dauerstau"},
    {u"RKBMD", u"RKBMD Regenkl\u00e4rbecken mit Dauerstau"},
    {u"RRB", u"RRB Regenr\u00fcckhaltebecken"},
    {u"RRSB", u"RRSB Regenr\u00fcckstaubecken"},
    {u"RRG", u"RRG Regenr\u00fcckhaltegraben"},
    {u"MFVR", u"MFVR Mechanischer Retentionsfilter mit vorgeschalteter Retention"},
    {u"MRF", u"MRF Mechanischer Retentionsfilter"},
    {u"BFVR", u"BFVR Bodenfilter mit vorgeschalteter Retention"},
    {u"RBF", u"RBF Retentionsbodenfilter"},
};

constexpr TRefItemDef caG402Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Fangbecken"},
    {u"2", u"2 Durchlaufbecken"},
    {u"3", u"3 Verbundbecken"},
};

constexpr TRefItemDef caG403Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Hauptschluss"},
    {u"2", u"2 Nebenschluss"},
};

constexpr TRefItemDef caG404aItems[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 offen"},
    {u"2", u"2 geschlossen"},
};

constexpr TRefItemDef caG404bItems[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 rund"},
    {u"2", u"2 rechteckig"},
    {u"3", u"3 unregelm\u00e4\u00dfig"},
};

constexpr TRefItemDef caG404cItems[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Betonbecken"},
    {u"2", u"2 Erdbecken"},
};

constexpr TRefItemDef caG405Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 freier Ablauf"},
    {u"2", u"2 Rohrdrossel"},
    {u"3", u"3 Druckleitung"},
    {u"4", u"4 Hydroslide"},
    {u"5", u"5 Wirbeldrossel"},
    {u"6", u"6 automatische Klappe"},
    {u"7", u"7 Drosselwaage"},
    {u"8", u"8 gesteuerter Schieber"},
    {u"9", u"9 Ablauf \u00fcber Pumpen"},
    {u"10", u"10 Lochblende"},
    {u"11", u"11 Heber"},
    {u"12", u"12 sonstige"},
};

constexpr TRefItemDef caG406Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Benzinabscheider/\u00d6labscheider"},
    {u"2", u"2 Koaleszenzabscheider"},
    {u"3", u"3 Fettabscheider"},
    {u"4", u"4 St\u00e4rkeabscheider"},
    {u"5", u"5 Emulsionsspaltanlage"},
    {u"6", u"6 Schlammfang"},
    {u"7", u"7 Stapelbecken"},
    {u"9", u"9 sonstige Bauwerksteile"},
    {u"10", u"10 Neutralisationsanlage"},
};

constexpr TRefItemDef caG407Items[] = {
    {u"-1", u"nicht definiert"},
    {u"SB", u"SB Schlammfang mit Benzin-/\u00d6labscheider (Klasse II)"},
    {u"SAK", u"SAK Schlammfang mit Adsorptions-Koaleszenzabscheider (Klasse I)"},
    {u"SK", u"SK Schlammfang mit Koaleszenzabscheider (Klasse I)"},
    {u"VS", u"VS Vorabscheider mit Schlammfang"},
    {u"VAK", u"VAK Vorabscheider mit Adsorbtions-Koaleszenzabscheider"},
    {u"VK", u"VK Vorabscheider mit Koaleszenzabscheider"},
    {u"SF", u"SF Schlammfang mit Fettabscheider"},
    {u"SSB", u"SSB Schlammfang mit Stapelbecken"},
    {u"SSE", u"SSE Schlammfang mit Emulsionsspaltanlage"},
    {u"SON", u"SON sonstige hier nicht aufgef\u00fchrte Kombination"},
};

constexpr TRefItemDef caG408Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Innenaufstellung"},
    {u"2", u"2 Au\u00dfenaufstellung, Erdeinbau"},
    {u"3", u"3 Nachnutzung eines vorhandenen Speicherraumes"},
};

constexpr TRefItemDef caG409Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Klasse I, h\u00f6chstzul\u00e4ssiger Gehalt an Rest\u00f6l 5,0 mg/l"},
    {u"2", u"2 Klasse II, h\u00f6chstzul\u00e4ssiger Gehalt an Rest\u00f6l 100 mg/l"},
};

constexpr TRefItemDef caG410Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 F\u00fcllstandsanzeige"},
    {u"2", u"2 optische Warnanlage"},
    {u"3", u"3 optisch-akustische Warnanlage"},
};

constexpr TRefItemDef caG411Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Frischwasseranschluss"},
    {u"2", u"2 Sp\u00fclpumpe"},
};

constexpr TRefItemDef caG412Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 diskontinuierlich/Chargenbehandlung"},
    {u"2", u"2 kontinuierlich/Durchlaufbehandlung"},
};

constexpr TRefItemDef caG413Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Kalkstein"},
    {u"2", u"2 Kalksteinaufschl\u00e4mmung"},
    {u"3", u"3 Kalkmilch"},
    {u"4", u"4 Natronlauge"},
    {u"5", u"5 Soda"},
    {u"6", u"6 Ionenaustauscher (kationisch)"},
    {u"7", u"7 Rauchgas"},
    {u"8", u"8 Gas aus Fermentation"},
    {u"9", u"9 Schwefels\u00e4ure"},
    {u"10", u"10 Salzs\u00e4ure"},
    {u"11", u"11 Ionenaustauscher (anionisch)"},
    {u"12", u"12 sonstige"},
};

constexpr TRefItemDef caG414Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Kl\u00e4ranlage mit mech. Stufe"},
    {u"2", u"2 Kl\u00e4ranlage mit bio. Stufe"},
    {u"3", u"3 Kl\u00e4ranlage mit chem. Stufe"},
    {u"4", u"4 Teichkl\u00e4rung"},
    {u"5", u"5 Kleinkl\u00e4ranlagen"},
    {u"6", u"6 abflusslose Sammelgrube"},
    {u"7", u"7 Zulauf Kl\u00e4ranlage"},
};

constexpr TRefItemDef caG415Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Auslass Rohrleitung mit B\u00f6schungssicherung"},
    {u"2", u"2 Auslass Rohrleitung mit B\u00f6schungssicherung und R\u00fcckstauklappe"},
    {u"3", u"3 B\u00f6schungsst\u00fcck (Fertigteil)"},
    {u"4", u"4 Auslass ohne B\u00f6schungssicherung"},
};

constexpr TRefItemDef caG416Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 \u00f6ffentl. Kanalisation"},
    {u"2", u"2 Oberfl\u00e4chengew\u00e4sser"},
    {u"3", u"3 Boden (Versickerung)"},
};

constexpr TRefItemDef caG417Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 kein Schutzgitter"},
    {u"1", u"1 Schutzgitter nicht klappbar"},
    {u"2", u"2 Schutzgitter klappbar"},
};

constexpr TRefItemDef caG418Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 keine"},
    {u"1", u"1 Steinsch\u00fcttung"},
    {u"2", u"2 Steinsatz"},
    {u"3", u"3 Pflaster"},
    {u"4", u"4 Beton"},
    {u"5", u"5 Holzpf\u00e4hle"},
    {u"6", u"6 sonstige"},
};

constexpr TRefItemDef caG419Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Kreiselpumpe"},
    {u"2", u"2 Schneckenpumpe"},
    {u"3", u"3 sonstige"},
};

constexpr TRefItemDef caG420Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Regen\u00fcberlauf"},
    {u"2", u"2 Becken\u00fcberlauf"},
    {u"3", u"3 Kl\u00e4r\u00fcberlauf"},
    {u"4", u"4 Not\u00fcberlauf"},
    {u"5", u"5 Mulden\u00fcberlauf"},
    {u"6", u"6 Rigolen\u00fcberlauf"},
    {u"7", u"7 Dreiecksmesswehr"},
    {u"8", u"8 Rechtecksmesswehr"},
};

constexpr TRefItemDef caG421Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Querwehr"},
    {u"2", u"2 Seitenwehr"},
    {u"3", u"3 Querwehr mit R\u00fcckstauklappe"},
    {u"4", u"4 Seitenwehr mit R\u00fcckstauklappe"},
    {u"5", u"5 Querwehr mit beweglicher Schwelle"},
    {u"6", u"6 Seitenwehr mit beweglicher Schwelle"},
    {u"7", u"7 Wehr in Flie\u00dfrichtung"},
    {u"8", u"8 Wehr in Flie\u00dfrichtung mit beweglicher Schwelle"},
};

constexpr TRefItemDef caG422Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 abgerundet"},
    {u"2", u"2 scharfkantig"},
    {u"3", u"3 sonstige"},
};

constexpr TRefItemDef caG423Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Absperrung"},
    {u"2", u"2 Durchflussregulierung"},
    {u"3", u"3 Abschlagsregulierung"},
};

constexpr TRefItemDef caG424Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 hydraulisch getrieben"},
    {u"2", u"2 elektrisch getrieben"},
    {u"3", u"3 handbetrieben"},
    {u"4", u"4 abflussreguliert"},
    {u"5", u"5 wasserstandsreguliert"},
};

constexpr TRefItemDef caG425Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Schutzrechen, Spaltweite = 200-60mm"},
    {u"2", u"2 Grobrechen, Spaltweite = 100-20mm"},
    {u"3", u"3 Feinrechen, Spaltweite kleiner 20-8mm"},
    {u"4", u"4 Feinstrechen, Spaltweite kleiner 8mm"},
};

constexpr TRefItemDef caG426Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Stabrechen"},
    {u"2", u"2 Bogenrechen"},
    {u"3", u"3 Radialrechen"},
    {u"4", u"4 Trommelrechen"},
    {u"5", u"5 Rechen mit beweglichen Rechenrostteilen"},
};

constexpr TRefItemDef caG427Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Mitstromrechen/vorw\u00e4rtsger\u00e4umter Rechen"},
    {u"2", u"2 Gegenstromrechen/r\u00fcckw\u00e4rtsger\u00e4umter Rechen, mechanischer Antrieb"},
    {u"3", u"3 Gegenstromrechen/r\u00fcckw\u00e4rtsger\u00e4umter Rechen, hydraulischer Antrieb"},
    {u"4", u"4 ohne separate R\u00e4umvorrichtung"},
};

constexpr TRefItemDef caG428Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Grobsieb (Sieb\u00f6ffnung kleiner gleich 1mm)"},
    {u"2", u"2 Feinsieb (Sieb\u00f6ffnung kleiner 1mm)"},
    {u"3", u"3 Mikrosieb (Sieb\u00f6fnung kleiner gleich 0,05mm)"},
};

constexpr TRefItemDef caG429Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Bogensieb"},
    {u"2", u"2 Siebtrommel"},
    {u"3", u"3 Siebb\u00e4nder"},
    {u"4", u"4 Siebscheiben"},
};

constexpr TRefItemDef caG430Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 im Gerinne"},
    {u"2", u"2 unabh\u00e4ngig von einem Gerinne"},
};

constexpr TRefItemDef caG431Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Spaltsieb"},
    {u"2", u"2 Lochsieb"},
    {u"3", u"3 Siebgewebe"},
};

constexpr TRefItemDef caG432Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Fl\u00e4chenversickerung"},
    {u"2", u"2 Muldenversickerung"},
    {u"3", u"3 Rohrversickerung"},
    {u"4", u"4 Rigolenversickerung"},
    {u"5", u"5 Rohr-Rigolen-Versickerung"},
    {u"7", u"7 Schachtversickerung"},
    {u"8", u"8 Beckenversickerung"},
    {u"10", u"10 Teich"},
};

constexpr TRefItemDef caG433Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 oberirdisch (z.B. Rinne)"},
    {u"2", u"2 unterirdisch (z.B. Rohrleitung)"},
};

constexpr TRefItemDef caG434Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 gewaschener Sand (z.B. 0,2 - 2 mm)"},
    {u"2", u"2 Feinkies (z.B. 2 - 8 mm)"},
    {u"3", u"3 Mittelkies (z.B. 8 - 16 mm)"},
    {u"4", u"4 Grobkies (z.B. 16 - 32 mm)"},
    {u"5", u"5 Kunststoff-Wabenbl\u00f6cke"},
    {u"6", u"6 sonstiges"},
};

constexpr TRefItemDef caG435Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 vorhanden (ohne n\u00e4here Spezifikation)"},
    {u"2", u"2 als Kunststoffschacht"},
    {u"3", u"3 als Betonschacht"},
    {u"0", u"0 nicht vorhanden"},
};

constexpr TRefItemDef caG436Items[] = {
    {u"-1", u"nicht definiert"},
    {u"A", u"A Versickerungsschacht Typ A, Versickerung \u00fcber die Seitenfl\u00e4che"},
    {u"B", u"B Versickerungsschacht Typ B, Versickerung \u00fcber die Sohlfl\u00e4che"},
};

constexpr TRefItemDef caG437Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Fahrzeugw\u00e4sche"},
    {u"2", u"2 Bew\u00e4sserung (z.B. Gr\u00fcn- und Sportfl\u00e4chen)"},
    {u"3", u"3 Toilettensp\u00fclung"},
};

constexpr TRefItemDef caG438Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Beton"},
    {u"2", u"2 gemauert"},
    {u"3", u"3 Kunststoff (z.B. Polyethylen)"},
};

constexpr TRefItemDef caG439Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Kiesfilter oder Filtertopf"},
    {u"2", u"2 Filtersammler"},
    {u"3", u"3 Rohrfilter"},
    {u"4", u"4 Wirbelfeinfilter"},
    {u"5", u"5 Vorfilter mit Siebkorb"},
    {u"6", u"6 Feinfilter mit Kartusche"},
    {u"7", u"7 Filterplatte"},
    {u"8", u"8 Tassenfilter oder R\u00fccksp\u00fclfilter"},
};

constexpr TRefItemDef caG440Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Kies"},
    {u"2", u"2 Kiessand"},
    {u"3", u"3 Sand"},
    {u"4", u"4 Lehmboden"},
    {u"5", u"5 kein Filtermaterial"},
};

constexpr TRefItemDef caG441Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 Rollrasen"},
    {u"2", u"2 Gras"},
    {u"3", u"3 Schwertlilien"},
    {u"4", u"4 Rohrkolben"},
    {u"5", u"5 Wasserschwaden"},
    {u"6", u"6 Binsen"},
    {u"7", u"7 Schilf"},
    {u"8", u"8 keine"},
};

constexpr TRefItemDef caV101Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : Schacht rund"},
    {u"2", u"2 : Schacht eckig"},
    {u"3", u"3 : Sonderschacht"},
    {u"4", u"4 : Haltung"},
    {u"5", u"5 : Leitung"},
    {u"6", u"6 : Dr\u00e4nageleitung"},
    {u"7", u"7 : Druckleitung"},
    {u"8", u"8 : Anschlusspunkt (Abzweig/Stutzen)"},
    {u"9", u"9 : Anschlusspunkt allgemein (NN)"},
    {u"10", u"10 : Geb\u00e4udeanschluss (GA)"},
    {u"11", u"11 : Regenfallrohr (RR)"},
    {u"12", u"12 : Anschlusspunkt Stra\u00dfenablauf (SE)"},
    {u"13", u"13 : Zu-/Ablauf Entw\u00e4sserungsrinne (ER)"},
    {u"14", u"14 : Sonderbauwerk Speichereinrichtung"},
    {u"15", u"15 : Sonderbauwerk Trenn- und Aufbereitungsanlage"},
    {u"16", u"16 : Sonderbauwerk Kl\u00e4ranlage"},
    {u"17", u"17 : Sonderbauwerk Auslaufbauwerk"},
    {u"18", u"18 : Sonderbauwerk Pumpe"},
    {u"19", u"19 : Sonderbauwerk Wehr und \u00dcberlauf"},
    {u"20", u"20 : Sonderbauwerk Drossel"},
    {u"21", u"21 : Sonderbauwerk Schieber"},
    {u"22", u"22 : Absperschieber Druckleitung"},
    {u"23", u"23 : Versickerungsfl\u00e4che"},
    {u"24", u"24 : Versickerungsanlage mit oberirdischer Speicherung"},
    {u"25", u"25 : Versickerungsteich"},
    {u"26", u"26 : Versickerungsanlage mit unterirdischer Speicherung"},
    {u"27", u"27 : Versickerungsrohr"},
    {u"28", u"28 : Versickerungsschacht"},
    {u"29", u"29 : Zisterne"},
    {u"30", u"30 : Entw\u00e4sserungsrinne"},
    {u"31", u"31 : Breitfl\u00e4chiger Zu- oder \u00dcberlauf Regenwasser"},
    {u"32", u"32 : Gerinne"},
    {u"33", u"33 : Zu-/Ablauf Versickerungsanlage"},
    {u"34", u"34 : Rohrende verschlossen (RV)"},
    {u"35", u"35 : Entw\u00e4sserungspunkt im Geb\u00e4ude (EG)"},
    {u"36", u"36 : Bodenablauf (BA)"},
    {u"37", u"37 : Zulauf Gerinne (ZG)"},
    {u"38", u"38 : Drainage, Anfang (DR)"},
    {u"39", u"39 : Gerinnepunkt (GP)"},
    {u"40", u"40 : Sonderbauwerk Pumpwerk"},
    {u"41", u"41 : Sonderbauwerk Rechen"},
    {u"42", u"42 : Sonderbauwerk Sieb"},
};

constexpr TRefItemDef caV102Items[] = {
    {u"-1", u"nicht definiert"},
    {u"P", u"P : Punktobjekt"},
    {u"L", u"L : Linienobjekt"},
    {u"F", u"F : Fl\u00e4chenobjekt"},
};

constexpr TRefItemDef caV103Items[] = {
    {u"-1", u"nicht definiert"},
    {u"OGL1", u"OGL1 : Standardabweichung der Lage 0.050m kleiner  sL kleiner gleich 0.150m"},
    {u"OGL2", u"OGL2 : Standardabweichung der Lage 0.015m kleiner sL kleiner gleich 0.050m"},
    {u"OGL3", u"OGL3 : Standardabweichung der Lage sL kleiner gleich 0.015m"},
};

constexpr TRefItemDef caV104Items[] = {
    {u"-1", u"nicht definiert"},
    {u"OGH1", u"OGH1 : Standardabweichung der H\u00f6he 0.020m kleiner sH kleiner gleich 0.050m"},
    {u"OGH2", u"OGH2 : Standardabweichung der H\u00f6he 0.005m kleiner sH kleiner gleich 0.020m"},
    {u"OGH3", u"OGH3 : Standardabweichung der H\u00f6he H kleiner gleich 0.005m"},
};

constexpr TRefItemDef caV105Items[] = {
    {u"-1", u"nicht definiert"},
    {u"1", u"1 : innerer Polygonring eines Objektes (geschlossen)"},
    {u"2", u"2 : \u00e4usserer Polygonring eines Objektes (geschlossen)"},
    {u"3", u"3 : Polylinie eines Objektes (offen)"},
};

constexpr TRefItemDef caV106Items[] = {
    {u"-1", u"nicht definiert"},
    {u"DMP", u"DMP : Schachtdeckelmittelpunkt"},
    {u"SMP", u"SMP : Schachtmittelpunkt"},
    {u"RAP", u"RAP : Rohranschlusspunkt"},
    {u"LHP", u"LHP : Leitungs-/Haltungspunkt"},
    {u"AP", u"AP : Anschlusspunkt"},
    {u"NN", u"NN : Anschlusspunkt allgemein"},
    {u"ER", u"ER : Zu-/Ablauf Entw\u00e4sserungsrinne"},
    {u"GA", u"GA : Geb\u00e4udeanschluss"},
    {u"RR", u"RR : Regenfallrohr"},
    {u"SE", u"SE : Stra\u00dfenablauf"},
    {u"SBD", u"SBD : Deckel/Einstieg Sonderbauwerk"},
    {u"SBW", u"SBW : Bauwerksrandpunkt"},
    {u"KOP", u"KOP : Koordinatenbezugspunkt/Referenzpunkt"},
    {u"FLP", u"FLP : Fl\u00e4chenschwerpunkt"},
    {u"ZLK", u"ZLK : Zulauf Kl\u00e4ranlage"},
    {u"KP", u"KP : Knotenpunkt allgemein"},
    {u"HP", u"HP : H\u00f6henpunkt allgemein"},
    {u"GOK", u"GOK : H\u00f6henpunkt Gel\u00e4ndeoberkante"},
    {u"KMP", u"KMP : Kreismitelpunkt"},
    {u"PAU", u"PAU : Punktattribut unbekannt"},
    {u"AV", u"AV : Zu-/Ablauf Versickerungsanlage"},
    {u"RV", u"RV : Rohrende verschlossen"},
    {u"EG", u"EG : Entw\u00e4sserungspunkt im Geb\u00e4ude"},
    {u"BA", u"BA : Bodenablauf"},
    {u"ZG", u"ZG : Zulauf Gerinne"},
    {u"DR", u"DR : Dr\u00e4nage, Anfang"},
    {u"GP", u"GP : Gerinnepunkt"},
};

constexpr TRefItemDef caV107Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : terrestrische Vermessung nach \"Baufachliche Richtlinien Vermessung\""},
    {u"1", u"1 : Lage grafisch durch Digitalisierung aus P\u00e4nenn im Ma\u00dfstab gr\u00f6\u00dfer 1:2000 bestimmt"},
    {u"2", u"2 : Lage grafisch durch Digitalisierung aus Pl\u00e4nen im Ma\u00dfstab kleiner 1:2000 bis 1:5000 bestimmt"},
    {u"3", u"3 : topografischer Bildflug"},
    {u"4", u"4 : Kataster-Bildflug"},
    {u"5", u"5 : terrestrische Vermessung ohne \"Baufachliche Richtlinien Vermessung\""},
    {u"6", u"6 : Digitalisierung nach \"Baufachliche Richtlinien Vermessung\""},
    {u"7", u"7 : Lage mit Ortungstechnik bestimmt (z.B. georefezenzierte 3D-Ortung)"},
    {u"8", u"8 : Lage rechnerisch bestimmt"},
    {u"9", u"9 : Wenn keine der aufgef\u00fchrten Quellen zutrifft"},
};

constexpr TRefItemDef caV108Items[] = {
    {u"-1", u"nicht definiert"},
    {u"0", u"0 : H\u00f6he durch Nivellement bestimmt nach \"Baufachliche Richtlinien Vermessung\""},
    {u"1", u"1 : H\u00f6he trigonometrisch bestimmt"},
    {u"2", u"2 : H\u00f6he aus Bestandsunterlagen entnommen"},
    {u"3", u"3 : H\u00f6he mit Messlatte von nivellitisch bestimmter Deckelh\u00f6he abgeleitet (nur bei Sohlh\u00f6he)"},
    {u"4", u"4 : H\u00f6he mit Messlatte von trigonometrisch bestimmter Deckelh\u00f6he abgeleitet (nur bei Sohlh\u00f6he)"},
    {u"5", u"5 : H\u00f6he grafisch aus H\u00f6henplan bestimmt (nur bei Deckelh\u00f6he)"},
    {u"6", u"6 : H\u00f6he durch Nivellement bestimmt ohne \"Baufachliche Richtlinien Vermessung\""},
    {u"7", u"7 : H\u00f6he mit Ortungstechnik bestimmt (z.B. georefezenzierte 3D-Ortung)"},
    {u"9", u"9 : Wenn keine der aufgef\u00fchrten Quellen zutrifft"},
};

constexpr TRefTableDef caRefTables[] = {
    {u"M100", u"Datenstatus", caM100Items, qsizetype(std::size(caM100Items))},
    {u"M101", u"Kollektivart", caM101Items, qsizetype(std::size(caM101Items))},
    {u"M102", u"Stammdatentyp", caM102Items, qsizetype(std::size(caM102Items))},
    {u"M103", u"Zust\u00e4ndigkeit", caM103Items, qsizetype(std::size(caM103Items))},
    {u"M104", u"Regelwerk/Datenumfang", caM104Items, qsizetype(std::size(caM104Items))},
    {u"M105", u"Abwasserbeseitigungspflicht", caM105Items, qsizetype(std::size(caM105Items))},
    {u"G100", u"Objektdifferenzierung", caG100Items, qsizetype(std::size(caG100Items))},
    {u"G101", u"Entw\u00e4sserungssystem / Kanalart", caG101Items, qsizetype(std::size(caG101Items))},
    {u"G102", u"Material", caG102Items, qsizetype(std::size(caG102Items))},
    {u"G103", u"Innenschutz", caG103Items, qsizetype(std::size(caG103Items))},
    {u"G104", u"Auskleidung", caG104Items, qsizetype(std::size(caG104Items))},
    {u"G105", u"Status", caG105Items, qsizetype(std::size(caG105Items))},
    {u"G106", u"Lage", caG106Items, qsizetype(std::size(caG106Items))},
    {u"G107", u"Abwasserart/Transportiertes Medium", caG107Items, qsizetype(std::size(caG107Items))},
    {u"G108", u"Abwasserart/Wassergef\u00e4hrdende Stoffe", caG108Items, qsizetype(std::size(caG108Items))},
    {u"G109", u"Grundwasserabstand", caG109Items, qsizetype(std::size(caG109Items))},
    {u"G110", u"Wasserschutzzone", caG110Items, qsizetype(std::size(caG110Items))},
    {u"G111", u"anstehende Bodenart", caG111Items, qsizetype(std::size(caG111Items))},
    {u"S200", u"ArtMassnahme", caS200Items, qsizetype(std::size(caS200Items))},
    {u"G200", u"Haltung, Leitung, Rinne, Wasserlauf", caG200Items, qsizetype(std::size(caG200Items))},
    {u"G201", u"Haltungsfunktion", caG201Items, qsizetype(std::size(caG201Items))},
    {u"G202", u"Leitungsfunktion", caG202Items, qsizetype(std::size(caG202Items))},
    {u"G203", u"Rinnenfunktion", caG203Items, qsizetype(std::size(caG203Items))},
    {u"G204", u"Gerinnefunktion", caG204Items, qsizetype(std::size(caG204Items))},
    {u"G205", u"Profilart", caG205Items, qsizetype(std::size(caG205Items))},
    {u"G206", u"Anschlussart", caG206Items, qsizetype(std::size(caG206Items))},
    {u"G207", u"Druckverfahren", caG207Items, qsizetype(std::size(caG207Items))},
    {u"G300", u"Knotentyp", caG300Items, qsizetype(std::size(caG300Items))},
    {u"G301", u"Schachtfunktion", caG301Items, qsizetype(std::size(caG301Items))},
    {u"G302", u"Deckelform", caG302Items, qsizetype(std::size(caG302Items))},
    {u"G303", u"Deckeltyp", caG303Items, qsizetype(std::size(caG303Items))},
    {u"G304", u"Abdeckungsklasse", caG304Items, qsizetype(std::size(caG304Items))},
    {u"G305", u"Aufbauform", caG305Items, qsizetype(std::size(caG305Items))},
    {u"G306", u"ArtSteighilfen", caG306Items, qsizetype(std::size(caG306Items))},
    {u"G307", u"MaterialSteighilfen", caG307Items, qsizetype(std::size(caG307Items))},
    {u"G308", u"Unterteilform", caG308Items, qsizetype(std::size(caG308Items))},
    {u"G309", u"Gerinneform", caG309Items, qsizetype(std::size(caG309Items))},
    {u"G310", u"Punktkennung", caG310Items, qsizetype(std::size(caG310Items))},
    {u"G400", u"Bauwerkstyp", caG400Items, qsizetype(std::size(caG400Items))},
    {u"G401", u"Beckenfunktion", caG401Items, qsizetype(std::size(caG401Items))},
    {u"G402", u"Beckenart", caG402Items, qsizetype(std::size(caG402Items))},
    {u"G403", u"Anordnung", caG403Items, qsizetype(std::size(caG403Items))},
    {u"G404a", u"a Beckenbauart", caG404aItems, qsizetype(std::size(caG404aItems))},
    {u"G404b", u"b Beckenform", caG404bItems, qsizetype(std::size(caG404bItems))},
    {u"G404c", u"c Beckenausf\u00fchrung", caG404cItems, qsizetype(std::size(caG404cItems))},
    {u"G405", u"Ablaufart", caG405Items, qsizetype(std::size(caG405Items))},
    {u"G406", u"Behandlungsart", caG406Items, qsizetype(std::size(caG406Items))},
    {u"G407", u"Kombinationsart", caG407Items, qsizetype(std::size(caG407Items))},
    {u"G408", u"Aufstellungsart", caG408Items, qsizetype(std::size(caG408Items))},
    {u"G409", u"Abscheiderklasse", caG409Items, qsizetype(std::size(caG409Items))},
    {u"G410", u"Warnanlage", caG410Items, qsizetype(std::size(caG410Items))},
    {u"G411", u"Frischwasserversorgung", caG411Items, qsizetype(std::size(caG411Items))},
    {u"G412", u"Neutralisationsart", caG412Items, qsizetype(std::size(caG412Items))},
    {u"G413", u"Neutralisationsmittel", caG413Items, qsizetype(std::size(caG413Items))},
    {u"G414", u"Kl\u00e4ranlagefunktion", caG414Items, qsizetype(std::size(caG414Items))},
    {u"G415", u"ArtAuslaufbauwerk", caG415Items, qsizetype(std::size(caG415Items))},
    {u"G416", u"Einleitungsart", caG416Items, qsizetype(std::size(caG416Items))},
    {u"G417", u"Schutzgitter", caG417Items, qsizetype(std::size(caG417Items))},
    {u"G418", u"Sicherung", caG418Items, qsizetype(std::size(caG418Items))},
    {u"G419", u"Pumpenart", caG419Items, qsizetype(std::size(caG419Items))},
    {u"G420", u"Wehrfunktion", caG420Items, qsizetype(std::size(caG420Items))},
    {u"G421", u"Wehrtyp", caG421Items, qsizetype(std::size(caG421Items))},
    {u"G422", u"Wehrkrone", caG422Items, qsizetype(std::size(caG422Items))},
    {u"G423", u"Schieberfunktion", caG423Items, qsizetype(std::size(caG423Items))},
    {u"G424", u"Schieberart", caG424Items, qsizetype(std::size(caG424Items))},
    {u"G425", u"Rechentyp", caG425Items, qsizetype(std::size(caG425Items))},
    {u"G426", u"Rechenrost", caG426Items, qsizetype(std::size(caG426Items))},
    {u"G427", u"Reinigereingriff", caG427Items, qsizetype(std::size(caG427Items))},
    {u"G428", u"Siebtyp", caG428Items, qsizetype(std::size(caG428Items))},
    {u"G429", u"Siebk\u00f6rper", caG429Items, qsizetype(std::size(caG429Items))},
    {u"G430", u"Einbauart", caG430Items, qsizetype(std::size(caG430Items))},
    {u"G431", u"Siebfl\u00e4che", caG431Items, qsizetype(std::size(caG431Items))},
    {u"G432", u"Versickerungsanlagetyp", caG432Items, qsizetype(std::size(caG432Items))},
    {u"G433", u"ArtFl\u00e4chenanschluss", caG433Items, qsizetype(std::size(caG433Items))},
    {u"G434", u"F\u00fcllmaterial", caG434Items, qsizetype(std::size(caG434Items))},
    {u"G435", u"ExistenzDrosselschacht", caG435Items, qsizetype(std::size(caG435Items))},
    {u"G436", u"VSchachtTyp", caG436Items, qsizetype(std::size(caG436Items))},
    {u"G437", u"Regenwassernutzungsfunktion", caG437Items, qsizetype(std::size(caG437Items))},
    {u"G438", u"MaterialRn", caG438Items, qsizetype(std::size(caG438Items))},
    {u"G439", u"Filterart", caG439Items, qsizetype(std::size(caG439Items))},
    {u"G440", u"Filtermaterial", caG440Items, qsizetype(std::size(caG440Items))},
    {u"G441", u"Bepflanzung", caG441Items, qsizetype(std::size(caG441Items))},
    {u"V101", u"Objektart gem. BFR Vermessung", caV101Items, qsizetype(std::size(caV101Items))},
    {u"V102", u"Punkt-, Linien-, Fl\u00e4chenobjekt", caV102Items, qsizetype(std::size(caV102Items))},
    {u"V103", u"Lagegenauigkeitsklasse von Punktkoordinaten", caV103Items, qsizetype(std::size(caV103Items))},
    {u"V104", u"Hoehengenauigkeitsklasse der H\u00f6henangabe", caV104Items, qsizetype(std::size(caV104Items))},
    {u"V105", u"Polygonart", caV105Items, qsizetype(std::size(caV105Items))},
    {u"V106", u"PunktattributAbwasser", caV106Items, qsizetype(std::size(caV106Items))},
    {u"V107", u"Lagegenauigkeitsstufe von Punktkoordinaten", caV107Items, qsizetype(std::size(caV107Items))},
    {u"V108", u"H\u00f6hengenauigkeitsstufe der H\u00f6henangabe", caV108Items, qsizetype(std::size(caV108Items))},
};

} // namespace

std::span<const TRefTableDef> RefTableDefs()
{
    return caRefTables;
}
