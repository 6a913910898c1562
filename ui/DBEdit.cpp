/*
 * Connects a masked edit to a field through a TFieldDataLink, whose events are routed to the
 * private handlers here. Field changes arrive in DataChange and refill the text through ShowField.
 * Typing goes the other way: KeyDown or KeyPress asks BeginChange for permission, and Change then
 * marks the link modified. UpdateData stores the text in the field when the link asks for it.
 * FShowing keeps the two directions apart, so filling the edit does not count as typing.
 */
#include "ui/DBEdit.h"

namespace kvt {

const TClassInfo& TCustomDBEdit::StaticClassInfo() {
    static const TClassInfo info("TCustomDBEdit", &TCustomMaskEdit::StaticClassInfo(), TClassDescription{});
    return info;
}

const TClassInfo& TDBEdit::StaticClassInfo() {
    using E = TDBEdit;
    static const TClassInfo info(
        "TDBEdit", &TCustomDBEdit::StaticClassInfo(), DescribeClass<E>([](TClassBuilder<E>& c) {
            c.Creatable();
            c.Boolean("AutoSelect", &E::AutoSelect, &E::SetAutoSelect);
            c.Boolean("AutoSize", &E::AutoSize, &E::SetAutoSize);
            c.Enum("CharCase", EditCharCaseTypeInfo(), &E::CharCase, &E::SetCharCase);
            c.String("DataField", &E::DataField, &E::SetDataField);
            c.Object("DataSource", &E::DataSource, &E::SetDataSource);
            c.Integer("MaxLength", &E::MaxLength, &E::SetMaxLength);
            c.Char("PasswordChar", &E::PasswordChar, &E::SetPasswordChar);
            c.Boolean("ReadOnly", &E::ReadOnly, &E::SetReadOnly);
            c.Event("OnChange", "TNotifyEvent", &E::OnChange);
        }));
    return info;
}

TCustomDBEdit::TCustomDBEdit(TComponent* owner)
    : TCustomMaskEdit(owner), FDataLink(std::make_unique<TFieldDataLink>(this)) {
    FDataLink->OnDataChange = MakeEvent(this, &TCustomDBEdit::DataChange);
    FDataLink->OnEditingChange = MakeEvent(this, &TCustomDBEdit::EditingChange);
    FDataLink->OnUpdateData = MakeEvent(this, &TCustomDBEdit::UpdateData);
    // Opening or closing the source can bring or remove the field, so it refills the edit as a new
    // value does.
    FDataLink->OnActiveChange = MakeEvent(this, &TCustomDBEdit::DataChange);
}

TCustomDBEdit::~TCustomDBEdit() {
    // Leaving the source must not refill a control that is going.
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnEditingChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
    FDataLink->OnActiveChange = nullptr;
    FDataLink->SetDataSource(nullptr);
}

// Notification relies on the registration made here to drop a source that is destroyed before the
// edit.
void TCustomDBEdit::SetDataSource(TDataSource* source) {
    TDataSource* old = FDataLink->DataSource();
    if (source == old) return;
    if (old) RemoveFreeNotification(old);
    FDataLink->SetDataSource(source);
    if (source) FreeNotification(source);
    ShowField();
}

// Kept in both places: ReadOnly reports the link's flag, while BeginChange asks the edit's own
// when there is no data source.
void TCustomDBEdit::SetReadOnly(bool value) {
    FDataLink->SetReadOnly(value);
    TCustomEdit::SetReadOnly(value);
}

void TCustomDBEdit::Notification(TComponent* component, TOperation operation) {
    TCustomMaskEdit::Notification(component, operation);
    if (operation == opRemove && FDataLink && component == FDataLink->DataSource()) {
        FDataLink->SetDataSource(nullptr);
        ShowField();
    }
}

void TCustomDBEdit::ShowField() {
    TField* field = Field();
    FShowing = true;
    try {
        if (field) {
            if (EditMask() != field->EditMask()) SetEditMask(field->EditMask());
            if (field->Size() > 0 && field->DataType() == ftString) SetMaxLength(field->Size());
            // The editing text while the edit has the focus, else the text for showing.
            SetText(Focused() ? field->Text() : field->DisplayText());
        } else {
            // An edit that names no field, or is still loading, keeps its text; one whose named
            // field is unavailable goes blank.
            SetText(DataField().empty() || IsLoading() ? Text() : std::string());
        }
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
    SetModified(false);
}

void TCustomDBEdit::DataChange(TObject*) {
    ShowField();
}

void TCustomDBEdit::EditingChange(TObject*) {
    PeerPropertyChanged("ReadOnly");
}

void TCustomDBEdit::UpdateData(TObject*) {
    TField* field = Field();
    if (!field) return;
    // Comes before the write, so an exception from the check leaves the field's value as it was.
    ValidateEdit();
    field->SetText(Text());
}

bool TCustomDBEdit::BeginChange() {
    if (!FDataLink->DataSource()) return !TCustomEdit::ReadOnly();
    if (!FDataLink->CanModify()) return false;
    return FDataLink->Edit();
}

void TCustomDBEdit::KeyDown(int& key, TShiftState shift) {
    if (key == VK_DELETE || (key == VK_INSERT && (shift & ssShift))) {
        if (!BeginChange()) {
            key = 0;
            return;
        }
    }
    if (key == VK_ESCAPE && FDataLink->IsModified()) {
        // Escape drops what was typed into this edit.
        FDataLink->Reset();
        SelectAll();
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
}

void TCustomDBEdit::KeyPress(char32_t& key) {
    // Backspace and printable characters change the text; control codes such as Tab (9) or Return
    // (13) pass on without starting an edit.
    bool edits = key == U'\b' || (key >= 0x20 && key != 0x7F);
    if (edits && !BeginChange()) {
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(key);
}

void TCustomDBEdit::Change() {
    if (!FShowing) FDataLink->Modified();
    TCustomMaskEdit::Change();
}

// Text already typed but not yet stored is left alone, since a refill would overwrite it.
void TCustomDBEdit::FocusGained() {
    // Edit with the editing text (no display formatting) while focused.
    if (Field() && !FDataLink->IsModified()) ShowField();
    TCustomMaskEdit::FocusGained();
}

void TCustomDBEdit::DoExit() {
    // What was typed goes into the field when the focus leaves; a rejected value keeps the focus.
    FDataLink->UpdateRecord();
    TCustomMaskEdit::DoExit();
    // Shows what the field made of the text, which an OnSetText handler may have altered.
    if (Field()) ShowField();
}

}  // namespace kvt
