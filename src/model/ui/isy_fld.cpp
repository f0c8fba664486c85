/*
 * Builds and drives one form field: an optional check box on a settings page that decides whether
 * the field is built at all, then, on a form panel row, an error mark, a mandatory mark and one
 * input (tri-state check box, drop-down, memo or line edit) with an optional plan button. Values
 * come in through SetDocVal or SetVal and leave through GetVal or GetDocVal, converted by type.
 * User edits reach controlChanged or boolClicked, which go to GoChange once a value was set and to
 * GoCBChange or GoClick before that. The event filter turns the input's focus changes into
 * GoSelect and GoExit and the panel's resizes into FitWidth. bSetting keeps programmatic writes
 * from counting as edits, and every owner callback runs inside guarded, so a throwing handler is
 * logged rather than propagated.
 */
#include "model/ui/isy_fld.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/vela_combo_box.h"
#include "frame/ui/vela_memo.h"
#include "frame/ui/vela_panel.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <exception>

namespace {

// Horizontal positions in pixels within a row: the error mark at 22 and the label at 30 sit left
// of the label column, and the mandatory mark at 190 sits just left of the input at 200.
constexpr int ciLeftLabel = 30;
constexpr int ciLeftInput = 200;
constexpr int ciLeftPflicht = 190;
constexpr int ciLeftErr = 22;
constexpr int ciMarkWidth = 15;
constexpr int ciLabelWidth = 160;
constexpr int ciInputHeight = 21;
constexpr int ciMemoHeight = 40;
constexpr int ciParWidth = 350;
constexpr int ciMaxVisibleItems = 30;
// Text, number and drop-down inputs fill the panel's width right of the labels, down to this
// width, and leave room for the plan button on the right.
constexpr int ciInputMinWidth = 180;
// Keeps the plan button clear of the panel's right edge; FitWidth subtracts it together with
// ciLeftInput.
constexpr int ciInputRightRoom = 30;
// Background of the odd rows in a fixed list's drop-down; ComboBoxDrawItem paints the even rows
// white.
const QColor ccOddRow = ColorToQColor(15724527); // light grey

// Pixel width of a field's input by type; FitWidth later stretches every type whose width equals
// the text width of 450. known turns false only for a value that no case matches, which still gets
// 450; iftUnknown counts as known and is logged separately by buildControls.
int inputWidth(TIsyFldType type, bool& known)
{
    known = true;
    switch (type) {
    case iftUnknown:
    case iftInteger:
    case iftDecimal:
    case iftDouble:
    case iftString:
    case iftToken:
        return 450;
    case iftBoolean:
        return 183;
    case iftDate:
    case iftgYearMonth:
    case iftYear:
    case iftTime:
        return 100;
    case iftLabel:
        return 280;
    }
    known = false;
    return 450;
}

// Draws the items of a fixed drop-down list.
class TIsyFldItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Forwards to the static painter, so the list's look is defined in one place.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TIsyFld::ComboBoxDrawItem(painter, option, index);
    }
};

// The drop-down of a fixed list gets its item painter when its list is first shown: creating
// the list view for every drop-down up front would cost the start-up for nothing.
class TIsyFldComboBox : public TVelaComboBox
{
public:
    // drawItems is true only for fixed lists (buildControls passes !bDropDown); editable
    // drop-downs keep the default item painting.
    TIsyFldComboBox(bool drawItems, QWidget* parent) : TVelaComboBox(parent), bDrawItems(drawItems)
    {
        // A long choice is shortened with "…" in a narrow box; the whole text is the tooltip.
        connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
    }
    // The flag is cleared first, so the delegate is installed on the first opening only; it is
    // parented to the box and goes away with it.
    void showPopup() override
    {
        if (bDrawItems) {
            bDrawItems = false;
            view()->setItemDelegate(new TIsyFldItemDelegate(this));
        }
        TVelaComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (isEditable()) { // its line edit shows the text
            TVelaComboBox::paintEvent(event);
            return;
        }
        // Draws the frame without the text, then the label with its text shortened to the edit
        // field's width less 4 pixels, so a long choice ends in "…" instead of being cut off.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width() - 4);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    bool bDrawItems;
};

// Creates a named child label at a fixed place; the caller decides whether it is shown.
QLabel* markLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

// Runs an editor handler; whatever goes wrong in it must not take the field down with it.
template <typename F> void guarded(const char* what, const QString& field, F&& call)
{
    // Logs the handler name, the field and, for a std::exception, its message; nothing is
    // rethrown, so the caller carries on with whatever state the handler left.
    try {
        call();
    } catch (const std::exception& e) {
        Prot0(QStringLiteral("IsyFld : %s %s %s"),
              {QString::fromLatin1(what), field, QString::fromUtf8(e.what())}, esErr);
    } catch (...) {
        Prot0(QStringLiteral("IsyFld : %s %s"), {QString::fromLatin1(what), field}, esErr);
    }
}

} // namespace

// ---- TIsyBoolBox -------------------------------------------------------------------------

TIsyBoolBox::TIsyBoolBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // Partly checked stands for "not given", which every new box starts with.
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
}

// A click switches only between ticked and unticked, so from "not given" it always goes to ticked;
// "not given" comes back only through the context menu, Delete or Backspace, or SetVal.
void TIsyBoolBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TIsyBoolBox::paintEvent(QPaintEvent* event)
{
    if (checkState() != Qt::PartiallyChecked) {
        QCheckBox::paintEvent(event);
        return;
    }
    // "Not given" must not look like a tick, as the partly checked mark does in some styles:
    // an empty box with a dash.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Clearing NoChange and setting Off makes the style draw an empty box; the dash is then drawn
    // across its middle.
    option.state &= ~QStyle::State_NoChange;
    option.state |= QStyle::State_Off;
    painter.drawControl(QStyle::CE_CheckBox, option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // The dash keeps a quarter of the box width free on each side, at least 3 pixels: a 16-pixel
    // box gives an inset of 4.
    const int inset = std::max(3, box.width() / 4);
    QPen pen(isEnabled() ? QColor(80, 80, 80) : QColor(160, 160, 160));
    pen.setWidth(2);
    painter.setPen(pen);
    const int y = box.center().y();
    painter.drawLine(box.left() + inset, y, box.right() - inset, y);
}

void TIsyBoolBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The way back to "not given" for the mouse; Delete does the same from the keyboard.
    QMenu menu(this);
    QAction* notGiven = menu.addAction(QStringLiteral("nicht angegeben"));
    // Offered only when the field is not mandatory, the box is enabled and a value is set;
    // otherwise the entry is shown greyed out.
    notGiven->setEnabled(!bPflicht && isEnabled() && checkState() != Qt::PartiallyChecked);
    if (menu.exec(event->globalPos()) == notGiven) {
        setCheckState(Qt::PartiallyChecked);
        Q_EMIT Cleared();
    }
}

void TIsyBoolBox::keyPressEvent(QKeyEvent* event)
{
    // Delete and Backspace without modifiers are taken even when nothing changes, so the base
    // check box never sees them.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        event->modifiers() == Qt::NoModifier) {
        if (!bPflicht && checkState() != Qt::PartiallyChecked && isEnabled()) {
            setCheckState(Qt::PartiallyChecked);
            Q_EMIT Cleared();
        }
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

// Any point inside the widget counts as a hit, so a click on the caption toggles the box as well.
bool TIsyBoolBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

// ---- TIsyFld -----------------------------------------------------------------------------

TIsyFld::TIsyFld(TIsyFlds* owner, int fiTag, int& fiPos, int fiParPos, const TIsyFldPlace& place,
                 const TIsyFldDef& def)
    : IsyFlds(owner), iTag(fiTag), aFrame(place.aFrame), aTab(place.aTab), aPnl(place.aPnl),
      aPnlPar(place.aPnlPar), sPNode(def.svPNode.toString()), sFld(def.svFld.toString()),
      sElement(def.svElement.toString()), sLbl(def.Label()), aIft(def.aIft), iLen(def.iLen), iDec(def.iDec),
      sEin(def.svEin.toString()), sBem(def.svBem.toString()), bPflicht(def.Pflicht()),
      bDropDown(def.DropDownEditable()), bEnabled(!def.Fixed()), bGraphBtn(def.GraphBtn())
{
    // Object name built from node and field, e.g. "IsyFld_Knoten_Name" for node Knoten and field
    // Name.
    setObjectName(QStringLiteral("IsyFld_%1_%2").arg(sPNode, sFld));
    // The drop-down's items: a reference list offers its labels and carries its codes; the
    // lists filled while editing and the strand list start as they are now.
    switch (def.aList) {
    case iflNone:
        break;
    case iflRef:
        bRefList = true;
        // Values and items are taken only when the reference table exists; without it the list
        // stays empty and the drop-down shows no choices.
        if (modRef && modRef->Values(def.svRefTable)) {
            slRefVal = *modRef->Values(def.svRefTable);
            slRefItm = *modRef->Items(def.svRefTable);
        } else {
            Prot0(QStringLiteral("IsyFld : RefList %s missing %s %s"),
                  {def.svRefTable.toString(), sPNode, sFld}, esErr);
        }
        break;
    // Starts with an empty list.
    case iflRunTime:
        bRefList = true;
        break;
    // The strand list serves as both codes and shown texts, so GetVal returns the shown text.
    case iflStrang:
        bRefList = true;
        if (modRef) {
            slRefVal = modRef->slStrangItm;
            slRefItm = modRef->slStrangItm;
        }
        break;
    }
    // Runs last because it reads every member set above; it also moves the caller's row counter
    // on.
    buildControls(fiPos, fiParPos, place.sFrame);
}

TIsyFld::~TIsyFld()
{
    // Only a box the user can change is remembered, and only when it was changed: a
    // mandatory field's key keeps whatever it held.
    if (acbPar && acbPar->isEnabled() && acbPar->isChecked() != bParStart && Env && Env->fIniFile)
        Env->fIniFile->WriteBool(csCheckBoxesSection.toString(), acbPar->objectName(), acbPar->isChecked());
    // Marks the field as gone before its widgets are deleted.
    iTag = -1;
    // Each control is deleted here explicitly; deleting a null pointer does nothing, so a field
    // whose controls were never built passes through.
    delete aBtn.data();
    delete aedFld.data();
    delete amFld.data();
    delete acbFld.data();
    delete addFld.data();
    delete aLbl.data();
    delete aLblPflicht.data();
    delete aLblErr.data();
    delete acbPar.data();
}

QString TIsyFld::sPanelName() const
{
    // Empty when the field has no form panel.
    return aPnl ? aPnl->objectName() : QString();
}

// fiPos is the caller's row counter on the form panel and moves on by one only when the input was
// built; the early returns leave it unchanged. fiParPos is the row on the settings page.
void TIsyFld::buildControls(int& fiPos, int fiParPos, const QString& frameName)
{
    const QString pnl = sPanelName();
    // Hyphens are dropped from the field name in every control's object name.
    const QString fld = QString(sFld).remove(QLatin1Char('-'));
    // A label-type field never gets a mandatory mark or a locked settings box, even when its
    // definition is mandatory.
    const bool mandatory = bPflicht && aIft != iftLabel;

    // The check box on the settings page. A mandatory value is always offered: its box is
    // ticked and cannot be changed (the settings window recognises mandatory boxes by that).
    if (aPnlPar) {
        acbPar = new QCheckBox(sLbl, aPnlPar);
        // The name, e.g. "cb_<frame>_<panel>_7" for tag 7, is also the settings key the destructor
        // writes and ParChecked looks up.
        acbPar->setObjectName(QStringLiteral("cb_%1_%2_%3").arg(frameName, aPnlPar->objectName()).arg(iTag));
        acbPar->setGeometry(30, fiParPos * ciIsyFldParRowHeight + 28, ciParWidth, ciIsyFldParRowHeight);
    }
    if (mandatory) {
        bParStart = true;
        if (acbPar) {
            acbPar->setChecked(true);
            acbPar->setEnabled(false);
        }
    } else {
        // The owner's answer comes first; only without an owner is the settings file read,
        // defaulting to ticked.
        if (acbPar && IsyFlds)
            bParStart = IsyFlds->ParChecked(acbPar->objectName());
        else if (acbPar && Env && Env->fIniFile)
            bParStart = Env->fIniFile->ReadBool(csCheckBoxesSection.toString(), acbPar->objectName(), true);
        if (acbPar)
            acbPar->setChecked(bParStart);
    }
    if (acbPar)
        acbPar->show();

    // A field unticked on the settings page gets no controls on the form, and its row is not
    // counted.
    if (!bParStart) {
        Prot0(QStringLiteral("IsyFld : Field %s %s disabled"), {frameName, sFld}, esAll);
        return;
    }
    if (!aPnl) {
        Prot0(QStringLiteral("IsyFld : no panel for %s %s"), {frameName, sFld}, esErr);
        return;
    }
    Prot0(QStringLiteral("IsyFld : Create Field %d %s %s"), {iTag, frameName, sFld}, esDebug);
    if (IsyFlds)
        IsyFlds->KeepResponsive();

    // The width is needed before the marks, since a check box's mandatory mark is placed from it.
    bool known = true;
    const int width = inputWidth(aIft, known);
    if (!known || aIft == iftUnknown)
        Prot0(QStringLiteral("IsyFld : FldType unknown  %s %s"), {frameName, sFld}, esErr);

    iPos = fiPos;
    // Each row is ciIsyFldRowHeight apart below a 28-pixel top margin; captions sit 3 pixels lower
    // than inputs so their text lines up.
    const int top = fiPos * ciIsyFldRowHeight + 28;
    const int topLabel = fiPos * ciIsyFldRowHeight + 31;

    // The red "!" stays hidden until ShowErr(true).
    aLblErr = markLabel(aPnl, QStringLiteral("lblE_") + pnl + fld, QStringLiteral("!"),
                        QRect(ciLeftErr, top, ciMarkWidth, ciInputHeight));
    {
        QFont font = aLblErr->font();
        font.setPointSize(12);
        font.setBold(true);
        aLblErr->setFont(font);
        QPalette palette = aLblErr->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        aLblErr->setPalette(palette);
        aLblErr->hide();
    }
    if (mandatory) {
        // A check box carries its caption up to the box, where the mark would cover it: its
        // mark goes right of the box.
        const int left = aIft == iftBoolean ? ciLeftLabel + width + 4 : ciLeftPflicht;
        aLblPflicht = markLabel(aPnl, QStringLiteral("lblP_") + pnl + fld, QStringLiteral("*"),
                                QRect(left, topLabel, ciMarkWidth, 17));
        aLblPflicht->show();
    }

    QWidget* input = nullptr;
    if (aIft == iftBoolean) {
        // A check box carries its own caption, so no separate label is created for it.
        acbFld = new TIsyBoolBox(sLbl, aPnl);
        acbFld->setObjectName(QStringLiteral("cb_") + pnl + QLatin1Char('_') + fld);
        acbFld->setGeometry(ciLeftLabel, topLabel, width, 17);
        acbFld->setLayoutDirection(Qt::RightToLeft); // the text left of the box
        // The box needs its own copy of the mandatory flag to refuse "not given" from the menu and
        // the keyboard.
        acbFld->bPflicht = bPflicht;
        QPalette palette = acbFld->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::ButtonText, Qt::red);
        acbFld->setPalette(palette);
        acbFld->setToolTip(QStringLiteral("nicht angegeben"));
        // Both a click and a clear reach boolClicked; stateChanged also fires on SetVal and so is
        // used only for the tooltip.
        connect(acbFld, &QCheckBox::clicked, this, &TIsyFld::boolClicked);
        connect(acbFld, &TIsyBoolBox::Cleared, this, &TIsyFld::boolClicked);
        connect(acbFld, &QCheckBox::stateChanged, this, [this](int state) {
            // Partly ticked means that the document holds no value.
            acbFld->setToolTip(state == Qt::PartiallyChecked ? QStringLiteral("nicht angegeben") : QString());
        });
        input = acbFld;
    } else {
        aLbl = markLabel(aPnl, QStringLiteral("lbl_") + pnl + fld, sLbl,
                         QRect(ciLeftLabel, topLabel, aIft == iftLabel ? width : ciLabelWidth, 17));
        aLbl->show();
        if (aIft == iftLabel) {
            QFont font = aLbl->font();
            font.setBold(true);
            aLbl->setFont(font);
        } else if (bRefList) {
            // A fixed list gets the striped item painter; an editable drop-down does not.
            addFld = new TIsyFldComboBox(!bDropDown, aPnl);
            addFld->setObjectName(QStringLiteral("cb") + pnl + QLatin1Char('_') + fld);
            addFld->setGeometry(ciLeftInput, top, width, ciInputHeight);
            addFld->setMaxVisibleItems(ciMaxVisibleItems);
            // Texts come from the item list and codes from the value list by the same index; an
            // item past the end of the value list has no code, and GetVal then returns its text.
            for (qsizetype i = 0; i < slRefItm.size(); ++i)
                addFld->addItem(slRefItm.at(i), i < slRefVal.size() ? QVariant(slRefVal.at(i)) : QVariant());
            // An editable drop-down takes free text; NoInsert keeps typed text out of the list,
            // and both drop-down kinds start with nothing chosen.
            if (bDropDown) {
                addFld->setEditable(true);
                addFld->setInsertPolicy(QComboBox::NoInsert);
                addFld->setCurrentIndex(-1);
                addFld->setEditText(QString());
                connect(addFld, &QComboBox::editTextChanged, this, &TIsyFld::controlChanged);
            } else {
                addFld->setCurrentIndex(-1);
            }
            // Choosing from the list reports here for both kinds; typing in an editable one also
            // reports through editTextChanged.
            connect(addFld, &QComboBox::currentIndexChanged, this, &TIsyFld::controlChanged);
            connect(addFld, &TVelaComboBox::OnCloseUp, this, &TIsyFld::GoCloseUp);
            input = addFld;
        } else if (aIft == iftToken) {
            amFld = new TVelaMemo(aPnl);
            amFld->setObjectName(QStringLiteral("m_") + pnl + QLatin1Char('_') + fld);
            amFld->setGeometry(ciLeftInput, top, width, ciMemoHeight);
            connect(amFld, &QPlainTextEdit::textChanged, this, &TIsyFld::controlChanged);
            input = amFld;
        } else {
            // textEdited fires only for user typing, never for setText, so SetVal's writes are not
            // taken as edits here.
            aedFld = new QLineEdit(aPnl);
            aedFld->setObjectName(QStringLiteral("ed_") + pnl + QLatin1Char('_') + fld);
            aedFld->setGeometry(ciLeftInput, top, width, ciInputHeight);
            connect(aedFld, &QLineEdit::textEdited, this, &TIsyFld::controlChanged);
            input = aedFld;
        }
    }
    if (input) {
        // The filter remembers the control and its meta-object to recognise the control's events,
        // and to ignore them once it is being destroyed.
        pFilterTarget = input;
        pFilterMeta = input->metaObject();
        input->installEventFilter(this);
        input->setEnabled(bEnabled);
        input->show();
    }
    if (aLblPflicht)
        aLblPflicht->setEnabled(bEnabled);
    aLblErr->setEnabled(bEnabled);

    if (bGraphBtn && input) {
        aBtn = new QToolButton(aPnl);
        aBtn->setObjectName(QStringLiteral("btnGraph_") + pnl + QLatin1Char('_') + fld);
        // Placed 2 pixels right of the input (200 + width + 2); FitWidth moves it when the input
        // is stretched.
        aBtn->setGeometry(width + 202, top, 20, 20);
        aBtn->setText(QStringLiteral("…"));
        aBtn->setToolTip(QStringLiteral("Punkt aus dem Plan übernehmen"));
        aBtn->setEnabled(bEnabled);
        // Passes the button itself, since GoClick calls the owner's button handler only for that
        // sender.
        connect(aBtn, &QToolButton::clicked, this, [this] { GoClick(aBtn); });
        aBtn->show();
    }
    if (input) {
        // The panel is watched for resizes, and the first fit happens now for the panel's current
        // width.
        aPnl->installEventFilter(this);
        FitWidth(aPnl->width());
    }
    ++fiPos;
}

// buildControls creates at most one of these, so whichever exists is returned, or null when none
// was built.
QWidget* TIsyFld::InputControl() const
{
    if (aedFld)
        return aedFld;
    if (amFld)
        return amFld;
    if (acbFld)
        return acbFld;
    if (addFld)
        return addFld;
    return nullptr;
}

// force is not used. bChange is reset even when there is no control; otherwise bSetting suppresses
// the change handlers during the write, and bValSet is set afterwards, so from then on user edits
// go to GoChange.
void TIsyFld::SetVal(const QString& value, bool force)
{
    Q_UNUSED(force);
    bChange = false;
    if (!HasControl())
        return;
    bSetting = true;
    if (aedFld) {
        aedFld->setText(IsyFldCleanSetVal(aIft, value));
    } else if (amFld) {
        amFld->setPlainText(value);
    } else if (acbFld) {
        // The kept raw text is dropped first, so an earlier non-boolean value cannot survive a new
        // load.
        sBoolRaw.clear();
        const std::optional<bool> b = IsyFldParseBool(value);
        if (b) {
            acbFld->setCheckState(*b ? Qt::Checked : Qt::Unchecked);
        } else {
            acbFld->setCheckState(Qt::PartiallyChecked);
            if (!AllTrim(value).isEmpty()) {
                // Not a boolean: shown as not given, but kept as it came until the user
                // chooses, so loading and storing do not lose it.
                sBoolRaw = value;
                Prot0(QStringLiteral("IsyFld : kein Wahrheitswert %s/%s [%s]"), {sPNode, sFld, value}, esErr);
            }
        }
    } else if (addFld) {
        if (bDropDown) {
            addFld->setEditText(value);
        } else {
            // Looks for the code first and then for the shown text: with codes "1","2" and texts
            // "Schacht","Haltung", both "2" and "Haltung" select the second item, and no match
            // gives -1, which clears the choice.
            int found = -1;
            for (int i = 0; i < addFld->count() && found < 0; ++i)
                if (addFld->itemData(i).toString() == value)
                    found = i;
            for (int i = 0; i < addFld->count() && found < 0; ++i)
                if (addFld->itemText(i) == value)
                    found = i;
            addFld->setCurrentIndex(found);
        }
    }
    bSetting = false;
    bValSet = true;
}

QString TIsyFld::GetVal() const
{
    if (aedFld)
        return aedFld->text();
    if (amFld)
        return amFld->toPlainText();
    // A ticked box gives "1" and an unticked one "0"; "not given" gives the kept non-boolean text,
    // or an empty string when there is none.
    if (acbFld) {
        switch (acbFld->checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::Unchecked:
            return QStringLiteral("0");
        case Qt::PartiallyChecked:
            break;
        }
        return sBoolRaw;
    }
    if (addFld) {
        // An editable drop-down gives the text as shown or typed, not a code.
        if (bDropDown)
            return addFld->currentText();
        const int i = addFld->currentIndex();
        if (i < 0)
            return QString();
        const QVariant code = addFld->itemData(i);
        return code.isValid() ? code.toString() : addFld->itemText(i);
    }
    return QString();
}

void TIsyFld::SetDocVal(const QString& docText, bool force)
{
    // Converts the document's text into the form the control shows, by field type, before setting
    // it.
    SetVal(IsyFldDocToDisplay(aIft, docText), force);
}

QString TIsyFld::GetDocVal() const
{
    // The reverse of SetDocVal: the shown value converted back into the document's form.
    return IsyFldDisplayToDoc(aIft, GetVal());
}

void TIsyFld::ShowErr(bool show)
{
    if (aLblErr)
        aLblErr->setVisible(show);
}

TIsyFldHelp TIsyFld::Help() const
{
    TIsyFldHelp help;
    if (aPnl)
        help.sPanel = aPnl->HCaption();
    help.sLabel = sLbl;
    help.sType = IsyFldTypeName(aIft);
    // Example: iLen 8 with iDec 2 gives "8.2"; without decimals only "8".
    help.sLength = iDec > 0 ? QStringLiteral("%1.%2").arg(iLen).arg(iDec) : QString::number(iLen);
    help.sUnit = sEin;
    help.sBem = sBem;
    // The reference table name comes from the field definition at index iTag, only when the tag
    // lies inside the table.
    if (iTag >= 0 && std::size_t(iTag) < IsyFldDefs().size())
        help.sRefList = IsyFldDefs()[std::size_t(iTag)].svRefTable.toString();
    return help;
}

// Edits made before any value was set only mark the field as changed; the owner's veto applies
// only after SetVal.
void TIsyFld::controlChanged()
{
    if (bSetting)
        return;
    if (bValSet)
        GoChange();
    else
        GoCBChange();
}

void TIsyFld::boolClicked()
{
    // The user chose: a text that was kept because it was no boolean is gone now.
    sBoolRaw.clear();
    if (bSetting)
        return;
    if (bValSet)
        GoChange();
    else
        GoClick(acbFld);
}

void TIsyFld::GoSelect()
{
    if (IsyFlds && IsyFlds->fOnShowHelp) {
        const TIsyFldHelp help = Help();
        guarded("GoSelect", sFld, [&] { IsyFlds->fOnShowHelp(help); });
    }
}

// Marks the field and the owner as changed without asking the owner.
void TIsyFld::GoCBChange()
{
    bChange = true;
    if (IsyFlds)
        IsyFlds->SetFldChanged(true);
}

void TIsyFld::GoChange()
{
    bool allowed = true;
    if (IsyFlds && IsyFlds->fOnFldChange)
        guarded("GoChange", sFld, [&] { allowed = IsyFlds->fOnFldChange(this); });
    if (!allowed)
        return;
    bChange = true;
    if (IsyFlds)
        IsyFlds->SetFldChanged(true);
}

// Marks the change even without an owner; the owner's button handler runs only when the plan
// button was the sender.
void TIsyFld::GoClick(QObject* sender)
{
    bChange = true;
    if (!IsyFlds)
        return;
    IsyFlds->SetFldChanged(true);
    if (sender && sender == aBtn && IsyFlds->fOnFldBtnClick)
        guarded("GoClick", sFld, [&] { IsyFlds->fOnFldBtnClick(this, aBtn, sFld); });
}

void TIsyFld::GoCloseUp()
{
    if (!addFld)
        return;
    // The chosen item's code, or its text when it has none; with nothing chosen, the typed text of
    // an editable box.
    QString value;
    const int i = addFld->currentIndex();
    if (i >= 0) {
        const QVariant code = addFld->itemData(i);
        value = code.isValid() ? code.toString() : addFld->itemText(i);
    } else {
        value = addFld->currentText();
    }
    if (!IsyFlds)
        return;
    guarded("GoCloseUp", sFld, [&] {
        // Three particular fields also pass their value to their own owner callback, the first two
        // as integers with -1 when the text is no number; fOnCBChange then runs for every
        // drop-down.
        if (SameString(sPNode, QStringLiteral("AbwassertechnischeAnlage")) &&
            SameString(sFld, QStringLiteral("Objektart"))) {
            if (IsyFlds->fOnSetObjektart)
                IsyFlds->fOnSetObjektart(StringToInteger(value, -1));
        } else if (SameString(sPNode, QStringLiteral("Geometrie")) &&
                   SameString(sFld, QStringLiteral("GeoObjektart"))) {
            if (IsyFlds->fOnSetGeoObjektart)
                IsyFlds->fOnSetGeoObjektart(StringToInteger(value, -1));
        } else if (SameString(sPNode, QStringLiteral("Geometrie")) &&
                   SameString(sFld, QStringLiteral("GeoObjekttyp"))) {
            if (IsyFlds->fOnSetGeoObjekttyp)
                IsyFlds->fOnSetGeoObjekttyp(value);
        }
        if (IsyFlds->fOnCBChange)
            IsyFlds->fOnCBChange(this, sFld, value);
    });
}

void TIsyFld::GoExit()
{
    // The text as typed before cleaning is what fOnExit receives; fields other than a line edit
    // pass an empty string.
    QString typed;
    if (aedFld) {
        typed = aedFld->text();
        const QString cleaned = IsyFldCleanExit(aIft, typed);
        if (cleaned != typed) {
            bSetting = true;
            aedFld->setText(cleaned);
            bSetting = false;
            // Letters typed into a number are not dropped without a word.
            const QString note = IsyFldCleanNote(sLbl, typed, cleaned);
            if (!note.isEmpty()) {
                Prot0(QStringLiteral("%s"), {note}, esProg);
                if (IsyFlds && IsyFlds->fOnStatus)
                    guarded("GoExit", sFld, [&] { IsyFlds->fOnStatus(note); });
            }
        }
    }
    if (IsyFlds && IsyFlds->fOnExit)
        guarded("GoExit", sFld, [&] { IsyFlds->fOnExit(this, sFld, typed); });
}

void TIsyFld::ComboBoxDrawItem(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Selected rows use the palette's highlight colours; other rows alternate white and grey
    // starting with white at row 0, and the text is indented 5 pixels.
    const QColor background = selected ? option.palette.color(QPalette::Highlight)
                                       : (index.row() % 2 == 0 ? QColor(Qt::white) : ccOddRow);
    painter->fillRect(option.rect, background);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void TIsyFld::FitWidth(int panelWidth)
{
    bool known = true;
    // Only the types sharing the text width of 450 stretch: unknown, integer, decimal, double,
    // string and token.
    if (inputWidth(aIft, known) != inputWidth(iftString, known))
        return; // dates, times and check boxes keep their size
    // Example: a 600-pixel panel gives 600 - 200 - 30 = 370 and moves the button to 572; a
    // 350-pixel panel would give 120 and is held at 180.
    const int width = std::max(ciInputMinWidth, panelWidth - ciLeftInput - ciInputRightRoom);
    for (QWidget* input : {static_cast<QWidget*>(aedFld.data()), static_cast<QWidget*>(amFld.data()),
                           static_cast<QWidget*>(addFld.data())})
        if (input)
            input->resize(width, input->height());
    if (aBtn)
        aBtn->move(ciLeftInput + width + 2, aBtn->y());
}

bool TIsyFld::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the panel refit the inputs and are passed on, never consumed.
    if (watched == aPnl && event->type() == QEvent::Resize) {
        FitWidth(static_cast<QResizeEvent*>(event)->size().width());
        return QObject::eventFilter(watched, event);
    }
    // A control being destroyed still sends events (focus out, hide) after its own class
    // has gone; its meta-object then is the base class's, and it must not be touched.
    if (watched == pFilterTarget && watched->metaObject() == pFilterMeta) {
        if (event->type() == QEvent::FocusIn) {
            // Focus regained when a popup closes is not a new selection, so the help is not shown
            // again.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                GoSelect();
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the drop-down's list is no leaving.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                GoExit();
        }
    }
    // Events are only observed, never filtered out.
    return QObject::eventFilter(watched, event);
}
