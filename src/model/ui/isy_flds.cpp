/*
 * Builds and holds the field catalogue. LoadFlds reads the keys of the "CheckBoxes" section, finds
 * or creates the panels of both editors and of the settings page, then walks the catalogue table
 * in two ranges, collective fields first and object fields after. Each table row gets one TIsyFld,
 * and the rows are grouped by panel; each panel is sized once all its rows are built. Because aFld
 * keeps the table order, the catalogue index of parent/name is also the vector index that GetField
 * and the value accessors use. The copy buffer turns values into "parent:name=value" lines and
 * back, and it skips fields without a control.
 */
#include "model/ui/isy_flds.h"

#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/vela_panel.h"
#include "project/projekt.h"
#include "settings/ui/settings_window.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <stdexcept>

TIsyFlds* IsyFlds = nullptr;

namespace {

// Let pending events run at most this often while building; often enough for the splash
// window, rare enough not to cost the building noticeable time.
constexpr qint64 ciResponsiveMs = 25;
// Header colour of every panel created here, on the editors and on the settings page.
const QColor ccPanelHeader(245, 245, 245);

// A created panel starts collapsed, because its current height is set to its collapsed height.
void setUpPanel(TVelaPanel* panel, const QString& name, const QString& caption)
{
    panel->setObjectName(name);
    panel->SetHCaption(caption);
    panel->SetShowCollapse(true);
    panel->SetHeightCollapsed(ciIsyPanelCollapsed);
    panel->SetColColor(ccPanelHeader);
    panel->SetHeight(ciIsyPanelCollapsed);
}

// Adds a created panel to its container: into a box layout (before a closing stretch), or
// stacked below the container's other children.
void addToContainer(QWidget* container, TVelaPanel* panel)
{
    // With a box layout, a trailing spacer (the stretch from ownContainer) stays last. For
    // example, with two panels and a stretch, count is 3, the last item is a spacer, and the new
    // panel goes in at 2.
    if (auto* box = qobject_cast<QBoxLayout*>(container->layout())) {
        int at = box->count();
        if (at > 0 && box->itemAt(at - 1)->spacerItem())
            --at;
        box->insertWidget(at, panel);
        return;
    }
    // Without a box layout, the panel goes one pixel below the lowest other direct-child panel.
    // For example, bottoms at 99 and 249 give top 250. The width is at least 700.
    int top = 0;
    const QList<TVelaPanel*> panels = container->findChildren<TVelaPanel*>(Qt::FindDirectChildrenOnly);
    for (const TVelaPanel* other : panels)
        if (other != panel)
            top = std::max(top, other->geometry().bottom() + 1);
    panel->setGeometry(0, top, std::max(container->width(), 700), panel->iHeight());
}

// The container has no parent and is owned by the returned pointer. Zero margins and spacing, plus
// the trailing stretch, keep the added panels packed at the top.
std::unique_ptr<QWidget> ownContainer(const char* name)
{
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(widget.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    return widget;
}

} // namespace

TIsyFlds::TIsyFlds(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("IsyFlds"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    IsyFlds = this;
}

TIsyFlds::~TIsyFlds()
{
    // Fields go first, while the instance and its panels still exist.
    ReleaseFlds();
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
    if (IsyFlds == this)
        IsyFlds = nullptr;
}

// pop_back destroys each field through its unique_ptr, the last built first. Resetting iTag makes
// Count() zero.
void TIsyFlds::ReleaseFlds()
{
    // Later fields first, as they were built on top of the earlier ones.
    while (!aFld.empty())
        aFld.pop_back();
    iTag = 0;
    fPanelRows.clear();
}

TVelaPanel* TIsyFlds::editorPanel(const TIsyPanelDef& def)
{
    // host is a reference into fHosts, so a hidden container assigned here is found again by every
    // later call.
    QWidget*& host = def.bKollektiv ? fHosts.pKollektiv : fHosts.pATA;
    if (!host) {
        std::unique_ptr<QWidget>& own = def.bKollektiv ? fOwnKollektiv : fOwnATA;
        if (!own)
            own = ownContainer(def.bKollektiv ? "IsyFldsKollektiv" : "IsyFldsATA");
        host = own.get();
    }
    const QString name = IsyEditorPanelName(def.svId);
    // A panel that already exists under its name is reused, so a repeated call or an editor that
    // built its panels itself gets no duplicates.
    if (auto* existing = host->findChild<TVelaPanel*>(name))
        return existing;
    auto* panel = new TVelaPanel(host);
    setUpPanel(panel, name, def.svCaption.toString());
    addToContainer(host, panel);
    panel->show();
    return panel;
}

void TIsyFlds::PreparePanels(const TIsyFldsHosts& hosts)
{
    fHosts = hosts;
    // Both maps are refilled, so a later call points them at the panels of the new hosts.
    fEditorPanels.clear();
    fParPanels.clear();
    for (const TIsyPanelDef& def : IsyPanelDefs())
        fEditorPanels.insert(def.svId.toString(), editorPanel(def));

    // The settings page lists the tables in an order of its own.
    QWidget* container = nullptr;
    if (fHosts.pPara) {
        container = fHosts.pPara->FieldsContainer();
    } else {
        if (!fOwnPara)
            fOwnPara = ownContainer("IsyFldsPara");
        container = fOwnPara.get();
    }
    for (const TParaFieldPanel& entry : TfrmPara::FieldPanels()) {
        // Dropping the first four characters turns the settings panel's name into the table id
        // that the editor maps use.
        const QString id = entry.sName.mid(4); // "pnlPA724" -> "A724"
        auto* panel = container->findChild<TVelaPanel*>(entry.sName);
        if (!panel) {
            // Created without a parent, the panel is then either handed to the settings window or
            // parented to the container.
            panel = new TVelaPanel;
            setUpPanel(panel, entry.sName, entry.sCaption);
            if (fHosts.pPara) {
                fHosts.pPara->AddFieldPanel(panel);
            } else {
                panel->setParent(container);
                addToContainer(container, panel);
            }
        }
        // The geometry panel's heading is no value the user could switch.
        panel->setVisible(id != csIsyGeoPanel);
        fParPanels.insert(id, panel);
    }
}

bool TIsyFlds::LoadFlds(const TIsyFldsHosts& hosts)
{
    Prot0(QStringLiteral("Start LoadFlds"), esDebug);
    ReleaseFlds();
    // loadRange throws before iTag reaches ciIsyFldRoom, so the reserved room is never exceeded
    // and aFld does not reallocate while it is being built.
    aFld.reserve(ciIsyFldRoom);
    iTag = 0;
    fResponsive.start();
    bParKeys = false;
    fParKeys.clear();
    // bParKeys is set only when an ini file exists; ParChecked then skips the file read for any
    // key not found here.
    if (Env && Env->fIniFile) {
        const QStringList keys = Env->fIniFile->ReadSection(csCheckBoxesSection.toString());
        for (const QString& key : keys)
            fParKeys.insert(key.toLower());
        bParKeys = true;
    }
    bool ok = true;
    try {
        PreparePanels(hosts);
        // UniqueConnection keeps a repeated LoadFlds from connecting twice. The direct connection
        // releases the fields at once, before the check boxes go.
        if (fHosts.pPara)
            connect(fHosts.pPara, &TfrmPara::ReleaseFields, this, &TIsyFlds::ReleaseFlds,
                    Qt::ConnectionType(Qt::UniqueConnection | Qt::DirectConnection));
        LoadFldsKollektiv();
        LoadFldsATA();
    } catch (const std::exception& e) {
        Prot0(QStringLiteral("Error on LoadFlds"), esDebug);
        Prot0(QStringLiteral("LoadFlds: %s"), {QString::fromUtf8(e.what())}, esErr);
        ok = false;
    } catch (...) {
        Prot0(QStringLiteral("Error on LoadFlds"), esDebug);
        ok = false;
    }
    Prot0(QStringLiteral("End LoadFlds"), esDebug);
    return ok;
}

void TIsyFlds::LoadFldsKollektiv()
{
    Prot0(QStringLiteral("Start IsyFlds.LoadFldsKollektiv"), esDebug);
    loadRange(0, ciIsyFldKollektivCount, fHosts.aFraKollektiv, csFraKollektiv.toString(),
              fHosts.aTsKollektiv);
}

void TIsyFlds::LoadFldsATA()
{
    Prot0(QStringLiteral("Start IsyFlds.LoadFldsATA"), esDebug);
    // The object fields run from the end of the collective ones to the end of the table.
    loadRange(ciIsyFldKollektivCount, int(IsyFldDefs().size()), fHosts.aFraATA, csFraATA.toString(),
              fHosts.aTsATA);
    Prot0(QStringLiteral("End IsyFlds.LoadFldsATA"), esDebug);
}

void TIsyFlds::loadRange(int first, int last, QWidget* frame, const QString& frameName, QWidget* tab)
{
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    int row = first;
    while (row < last) {
        // One panel: its rows follow each other in the table.
        const QStringView id = defs[size_t(row)].svPanel;
        const QString sId = id.toString();
        TIsyFldPlace place;
        place.aFrame = frame;
        place.sFrame = frameName;
        place.aTab = tab;
        place.aPnl = fEditorPanels.value(sId);
        place.aPnlPar = fParPanels.value(sId);
        // pos counts only rows a field actually takes (the field advances it by reference), while
        // parPos counts every field. For example, five fields with two taking no row end at pos 3
        // and parPos 5.
        int pos = 0;
        int parPos = 0;
        // Consecutive rows with the same svPanel form one panel; the outer loop resumes at the
        // first row of the next panel.
        for (; row < last && defs[size_t(row)].svPanel == id; ++row, ++parPos) {
            if (iTag >= ciIsyFldRoom)
                throw std::length_error("field catalogue full");
            aFld.push_back(std::make_unique<TIsyFld>(this, iTag, pos, parPos, place, defs[size_t(row)]));
            ++iTag;
        }
        // The editor panel's height comes from the rows built, and the settings panel's height
        // from the number of fields.
        finishPanel(sId, pos, parPos);
    }
}

void TIsyFlds::finishPanel(const QString& id, int rows, int fields)
{
    fPanelRows.insert(id, rows);
    if (TVelaPanel* panel = fEditorPanels.value(id))
        panel->SetHeight(IsyEditorPanelHeight(id, rows));
    if (TVelaPanel* panel = fParPanels.value(id))
        panel->SetHeight(IsyParPanelHeight(fields));
}

void TIsyFlds::KeepResponsive()
{
    // Pending events are processed at most once per ciResponsiveMs; an unstarted timer processes
    // them at once.
    if (!fResponsive.isValid() || fResponsive.elapsed() >= ciResponsiveMs) {
        QCoreApplication::processEvents();
        fResponsive.start();
    }
}

bool TIsyFlds::ParChecked(const QString& key) const
{
    // Without an ini file, or when the key is absent from the section read at building, the box
    // counts as ticked; only keys present are read from the file.
    if (!Env || !Env->fIniFile)
        return true;
    if (bParKeys && !fParKeys.contains(key.toLower()))
        return true;
    return Env->fIniFile->ReadBool(csCheckBoxesSection.toString(), key, true);
}

TIsyFld* TIsyFlds::Fld(int index) const
{
    // Any index outside 0 … size-1 gives null, so callers test the result instead of the index.
    return index >= 0 && size_t(index) < aFld.size() ? aFld[size_t(index)].get() : nullptr;
}

TIsyFld* TIsyFlds::GetField(const QString& parent, const QString& name) const
{
    // Every field is built from the catalogue row of its tag, so the row's index finds it.
    return Fld(IsyFldIndex(parent, name));
}

void TIsyFlds::SetVal(const QString& parent, const QString& name, const QString& value, bool force)
{
    if (TIsyFld* fld = GetField(parent, name))
        fld->SetVal(value, force);
}

QString TIsyFlds::GetVal(const QString& parent, const QString& name) const
{
    const TIsyFld* fld = GetField(parent, name);
    return fld ? fld->GetVal() : QString();
}

bool TIsyFlds::FldHasControl(const QString& parent, const QString& name) const
{
    const TIsyFld* fld = GetField(parent, name);
    return fld && fld->HasControl();
}

void TIsyFlds::SetFocus(const QString& parent, const QString& name)
{
    const TIsyFld* fld = GetField(parent, name);
    QWidget* input = fld ? fld->InputControl() : nullptr;
    // Hidden or disabled controls are skipped, because they cannot take the focus.
    if (input && input->isVisible() && input->isEnabled())
        input->setFocus();
}

void TIsyFlds::SetFldChanged(bool changed)
{
    bFldChanged = changed;
    if (changed) {
        // Any change of an editor value is a change of the project, and a browsing editor
        // now edits the shown object (a new object stays in insert).
        if (dmProjekt)
            dmProjekt->SetSaved(false);
        // The state changes only from browse to edit; any other state, insert included, is left as
        // it is.
        if (fOnGetWorkState && fOnSetWorkState && fOnGetWorkState() == wsBrowse)
            fOnSetWorkState(wsEdit);
    }
    // The signal is emitted on every call, set or clear, even when the flag did not change.
    Q_EMIT FldChangedSet(changed);
}

int TIsyFlds::CopyToBuffer()
{
    // Earlier contents are dropped. Fields without a control read as empty, so, like empty values,
    // they add no line.
    slBuf.clear();
    for (const std::unique_ptr<TIsyFld>& fld : aFld) {
        const QString value = fld->GetVal();
        if (!value.isEmpty())
            slBuf.append(fld->sPNode + QLatin1Char(':') + fld->sFld + QLatin1Char('=') + value);
    }
    return int(slBuf.size());
}

int TIsyFlds::CopyFromBuffer()
{
    int count = 0;
    for (const QString& line : std::as_const(slBuf)) {
        // Only the first "=" ends the key: a value may contain "=" itself.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        const qsizetype colon = key.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString parent = key.left(colon);
        // Anything after a second colon is ignored: "Kante:KnotenZulauf:x=5" gives name
        // "KnotenZulauf" and value "5".
        const QString name = key.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        // An empty value is never set, so a buffered line cannot clear a field.
        if (parent.isEmpty() || name.isEmpty() || value.isEmpty())
            continue;
        TIsyFld* fld = GetField(parent, name);
        // A field that is switched off takes no value; it is not counted as set.
        if (!fld || !fld->HasControl())
            continue;
        fld->SetVal(value);
        ++count;
    }
    return count;
}
