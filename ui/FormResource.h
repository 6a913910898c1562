#pragma once
// Form resources: forms and their components described in text, read through the published
// properties. The format:
//
//   object frmMain: TfrmMain            (or "inherited frmMain: TfrmMain" over the ancestor's)
//     Left = 10                         integers, 'strings' with #nnn character codes ('a'#13#10'b'),
//     Caption = 'Main'#20027            identifiers (enumerations, colours, components, handlers),
//     Font.Style = [fsBold]             sets, nested object properties by dotted name,
//     Items.Strings = ( 'a' 'b' )       lists of strings,
//     Columns = < item Width = 40 end > collections,
//     OnClick = btnOkClick              event handlers: published methods of the root form
//     object btnOk: TButton ... end     owned components (parented to the enclosing control)
//   end
//
// Comments run from "//" to the end of the line. A malformed resource throws EFormResourceError
// naming the resource, the line and the reason.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kvt {

class TComponent;

class EFormResourceError : public std::runtime_error {
  public:
    EFormResourceError(std::string resource, int line, std::string reason);
    const std::string& Resource() const { return FResource; }
    int Line() const { return FLine; }
    const std::string& Reason() const { return FReason; }

  private:
    std::string FResource;
    int FLine;
    std::string FReason;
};

// Named resource texts, kept by the library (names compare without regard to case). Nothing is
// registered at load time: a form class carries its text in its class description, and code
// that keeps free-standing resources registers them on first use.
void RegisterFormResource(const std::string& name, std::string text);
// The registered text of name, else the resource of the class of that name, else nullptr.
const std::string* FindFormResource(std::string_view name);

// Reads text over root: the root's own properties, then its components (created, or found by
// name for an inherited resource). Components are loading while read; Loaded() is called for
// each afterwards, in the order they were read. resourceName labels errors.
void ReadComponentResource(TComponent& root, std::string_view text, std::string_view resourceName);
// Whether the text starts with "inherited" (is applied over an ancestor's resource).
bool IsInheritedResource(std::string_view text);

// Reads a free-standing resource into a new component of the named class (owned by owner).
TComponent* CreateComponentFromResource(std::string_view text, std::string_view resourceName,
                                        TComponent* owner);

}  // namespace kvt
