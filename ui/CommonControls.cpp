/*
 * Makes the listed classes known to the class registry by asking each one for its description. A
 * single function walks a list of function pointers to the StaticClassInfo methods and calls them
 * in turn.
 */
#include "ui/CommonControls.h"

#include "ui/DBEdit.h"
#include "ui/DataSet.h"
#include "ui/DataSource.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/StringAlignGrid.h"
#include "ui/StringGrid.h"
#include "ui/ToolBar.h"
#include "ui/TreeView.h"

namespace kvt {

// Describing a class registers it.
void RegisterCommonControlClasses() {
    // The returned references are dropped, because the calls are made for their effect of
    // describing the class. A further control class that should be registered along with these
    // needs its own entry in this list.
    for (const TClassInfo& (*info)() : {
             &TListColumn::StaticClassInfo,      &TListColumns::StaticClassInfo,
             &TListItem::StaticClassInfo,        &TListItems::StaticClassInfo,
             &TIconOptions::StaticClassInfo,     &TCustomListView::StaticClassInfo,
             &TListView::StaticClassInfo,        &TCustomTabControl::StaticClassInfo,
             &TTabControl::StaticClassInfo,      &TTabSheet::StaticClassInfo,
             &TPageControl::StaticClassInfo,     &TCustomGrid::StaticClassInfo,
             &TDrawGrid::StaticClassInfo,        &TStringGrid::StaticClassInfo,
             &TToolButton::StaticClassInfo,      &TToolBar::StaticClassInfo,
             &TStatusPanel::StaticClassInfo,     &TStatusPanels::StaticClassInfo,
             &TStatusBar::StaticClassInfo,       &TField::StaticClassInfo,
             &TDataSet::StaticClassInfo,         &TTreeNode::StaticClassInfo,
             &TTreeNodes::StaticClassInfo,       &TCustomTreeView::StaticClassInfo,
             &TTreeView::StaticClassInfo,        &TDataSource::StaticClassInfo,
             &TCustomDBEdit::StaticClassInfo,    &TDBEdit::StaticClassInfo,
             &TStringAlignGrid::StaticClassInfo,
         })
        info();
}

}  // namespace kvt
