#pragma once
// The item list of a list control (combo box, list box): a string list that tells its control
// where items came and went, so the control keeps its selection on the right item.

#include <functional>
#include <string>

#include "ui/Classes.h"

namespace kvt {

class TControlStrings : public TStringList {
    KVT_CLASS(TControlStrings)
  public:
    // index: the item inserted or deleted; -1 with inserted false: the list was cleared.
    using TItemsChanged = std::function<void(int index, bool inserted)>;
    explicit TControlStrings(TItemsChanged changed) : FChanged(std::move(changed)) {}

    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;

  private:
    TItemsChanged FChanged;
};

}  // namespace kvt
