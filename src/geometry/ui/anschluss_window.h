#pragma once

#include "geometry/anschluss.h"
#include "model/xml_dom.h"
#include "project/koord.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class TGeoGrids;
class TIsyFlds;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The window "AP auf Haltung einrechnen": places a connection point on a pipe section by its
// horizontal distance along the pipe from the upper manhole (or from the lower one) and a
// height correction. The pipe's edges are shown as the editor's edge grid shows them; the
// way runs through all of them, arcs along their circle (geometry/anschluss.h).
//
// "Übernehmen" closes the window only with a position: without a pipe, with a distance off
// the pipe, a pipe without coordinates or of length 0 the user is told what is missing and
// the window stays. A missing height of the pipe gives no height (the connection point keeps
// its own). The caller puts the result into the connection point (ApplyAPAufHaltung).
class TfrmCalcAP : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCalcAP(QWidget* parent = nullptr);
    ~TfrmCalcAP() override;

    // The edges of a pipe by its name. Unset: read from dmXML's document as the editor reads
    // them (ReadGeometriedaten), the points numbered from dmProjekt's coordinates.
    std::function<QList<TKante>(const QString& name)> fKanten;

    // No pipe chosen, one empty edge, distances and correction "0", no result.
    void Init();
    // Fills the pipe list. With a Strang that is in it: chooses it and places the point
    // `point` on it, so that it keeps its position along the pipe and its height.
    void LoadHaltungen(const QStringList& haltungen, const QString& strang, const TKoord& point);
    // Reads the edges of the pipe chosen into the grid.
    void LoadHaltungKoords();
    // Recomputes length, distances and result; `source` is the field the user left (the
    // lower distance counts from the end, anything else takes the upper distance).
    void SetDist(QWidget* source);

    // The last result (bOk false: none, sFehler says why).
    const TAPAufHaltung& Ergebnis() const { return fErgebnis; }
    QString Haltung() const;
    bool StrangEintragen() const;

    QComboBox* chHaltung = nullptr;
    QTableWidget* sgGeoKanten = nullptr;
    QLabel* lblLaenge = nullptr;
    QLineEdit* edAbstandOben = nullptr;
    QLineEdit* edAbstandUnten = nullptr;
    QLineEdit* edHoeheK = nullptr;
    QLineEdit* edAPX = nullptr;
    QLineEdit* edAPY = nullptr;
    QLineEdit* edAPZ = nullptr;
    QLabel* lblFehler = nullptr;
    QCheckBox* chbStrang = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* bgCancel = nullptr;

private:
    void uebernehmen();
    void showKanten(const QList<TKante>& kanten);

    QList<TKante> fKantenList;
    TAPAufHaltung fErgebnis;
};

// The geometry button "AP auf Haltung einrechnen" of the object editor (connection points
// only): opens the window on the connection point's Strang and its first point, and on
// "Übernehmen" puts the position into that point (the height only when one was computed;
// ApplyAPAufHaltung), enters the pipe as the Strang when ticked and marks the object changed,
// which puts the editor into editing. `exec` shows the window (unset: modally); tests answer
// it. Returns whether the connection point was changed.
bool RunCalcAP(QWidget* parent, TGeoGrids& grids, TIsyFlds* flds, const QStringList& haltungen,
               const TXMLNode& root, const std::function<int(TfrmCalcAP& dlg)>& exec = {});
