#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// A colour field of the settings window: a small button that shows its colour. The window
// opens the colour dialog when it is clicked.
class TColorField : public QPushButton
{
    Q_OBJECT
public:
    explicit TColorField(QWidget* parent = nullptr);

    QColor Color() const { return fColor; }
    void SetColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fColor = Qt::white;
};

// One panel of the page "Felder": its component name and its header text.
struct TParaFieldPanel
{
    QString sName;
    QString sCaption;
};

// The settings window "VORNA ISYBAU Einstellungen". Created once at start-up and shown
// modally from the main window; every control is filled from `Para` when it is shown, and
// "Speichern" writes them back to `Para` and the program's ini file.
class TfrmPara : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPara(QWidget* parent = nullptr);
    ~TfrmPara() override;

    // The colour dialog. Returns the chosen colour, or an invalid colour when the user
    // cancelled. Tests put their own in place.
    using TColorPicker = std::function<QColor(const QColor& initial, QWidget* parent)>;
    void SetColorPicker(TColorPicker picker) { fColorPicker = std::move(picker); }

    // The page "Felder". The field catalogue puts one panel per ISYBAU table here, in the
    // order of FieldPanels(); their check boxes (named by IsyFldCheckBoxKey) are then handled
    // by "Nur Pflichtfelder" (ticks the catalogue's mandatory fields) and "Alle Felder".
    QWidget* FieldsContainer() const { return pnlFelder; }
    void AddFieldPanel(QWidget* panel);
    static const QList<TParaFieldPanel>& FieldPanels();

    // The visual styles the platform offers, and applying one by name (case does not
    // matter). A name the platform does not offer is ignored; returns whether it was applied.
    static QStringList ColorStyles();
    static bool ApplyColorStyle(const QString& name);

Q_SIGNALS:
    // After "Speichern" wrote the settings, before the window closes: the plan view takes
    // the new colours and repaints.
    void ParamsSaved();
    // "Abbrechen" (or Esc): the window closed without changes; the main window repaints.
    void Cancelled();
    // "Jetzt prüfen": the window has closed; the update check should run now.
    void UpdateCheckRequested();
    // The window is being destroyed: the field catalogue, whose check boxes live on this
    // window, must be released now (connect directly).
    void ReleaseFields();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildIsybauPage();
    QWidget* buildVerzeichnissePage();
    QWidget* buildGrafikPage();
    QWidget* buildFelderPage();
    QWidget* buildDiversesPage();

    void LoadControls();
    // Copies the controls into Para; false (with a message) when they cannot be taken as
    // they are.
    bool StoreControls();
    void Speichern();
    void XMLNSStandard();
    void ColorsDefault();
    void LabelSwitchesDefault();
    void SetStyleClick();
    void NurPflichtfelder();
    void AlleFelder();
    void JetztPruefen();
    void CreateShortcuts();
    void PickColor(TColorField* field);
    void PickDirectory(QLineEdit* edit);
    QString SelectedStyle() const;

    TColorPicker fColorPicker;

    QTabWidget* pcPara = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnAbbrechen = nullptr;

    // ISYBAU
    QCheckBox* cbCopyLast = nullptr;
    QCheckBox* cbColorMode = nullptr;
    QCheckBox* cbSchachtSohleFang = nullptr;
    QLineEdit* edSchachtFangRadius = nullptr;
    QCheckBox* cbBauwerkFang = nullptr;
    QLineEdit* edBauwerkFangRadius = nullptr;
    // The tolerances of the content checks, in the order of PlausiKeys().
    QList<QLineEdit*> edPlausi;
    QCheckBox* cbBackUp = nullptr;
    QCheckBox* cbKantenGeoDatenAuto = nullptr;
    QLineEdit* edSchachtDeckelCodes = nullptr;
    QLineEdit* edSchachtSohleCodes = nullptr;
    QLineEdit* edHaltungCodes = nullptr;
    QLineEdit* edLeitungCodes = nullptr;
    QLineEdit* edRinneCodes = nullptr;
    QLineEdit* edGerinneCodes = nullptr;
    QLineEdit* edBauwerkCodes = nullptr;
    QLineEdit* edAPCodes = nullptr;
    QComboBox* cbXMLSep = nullptr;
    QComboBox* cbXMLThSep = nullptr;
    QCheckBox* cbWriteXMLNS = nullptr;
    QLineEdit* edXMLPrefix = nullptr;
    QLineEdit* edXMLNamespaceURI = nullptr;
    QCheckBox* cbDeleteXMLNSEmpty = nullptr;

    // Verzeichnisse
    QLineEdit* edProjektPath = nullptr;
    QLineEdit* edKoordPath = nullptr;
    QLineEdit* edSchemaPath = nullptr;
    QComboBox* cbKoordSep = nullptr;
    QComboBox* cbKoordThSep = nullptr;

    // Grafik
    QList<TColorField*> fColorFields; // in the order of TPara::ColorKeys() without CrvUnknown
    QList<QCheckBox*> fLabelSwitches; // in the order of TPara::LabelSwitchKeys()
    QListWidget* lbStyles = nullptr;

    // Felder
    QWidget* pnlFelder = nullptr;
    QVBoxLayout* fFelderLayout = nullptr;

    // Diverses
    QCheckBox* cbOpenLastProjekt = nullptr;
    QCheckBox* cbSnglWindows = nullptr;
    QCheckBox* cbAutoUpdate = nullptr;
    QLineEdit* edUpdateURL = nullptr;
    // Diverses: the account the log is mailed through
    QLineEdit* edMailHost = nullptr;
    QSpinBox* spMailPort = nullptr;
    QComboBox* cbMailSecurity = nullptr;
    QLineEdit* edMailUser = nullptr;
    QLineEdit* edMailPassword = nullptr;
    QLineEdit* edMailSender = nullptr;
    QLineEdit* edMailRecipient = nullptr;
    QCheckBox* cbShortcutDesktop = nullptr;
    QCheckBox* cbShortcutStartMenu = nullptr;
};

extern TfrmPara* frmPara;
