#pragma once
// Persistent objects, components with ownership and free notification, string lists and
// collections: the object model below every control and form.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/SysUtils.h"
#include "ui/Events.h"
#include "ui/Rtti.h"

namespace kvt {

// A duplicate or invalid component name; a list index out of range. Assigning between unrelated
// classes throws EConvertError.
class EComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class EStringListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class EListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TPersistent : public TObject {
    KVT_CLASS(TPersistent)
  public:
    // Copies source's state; the default asks source to AssignTo this and fails with
    // "Cannot assign a <source class> to a <this class>".
    virtual void Assign(const TPersistent* source);
    // The object that owns this one, for names such as "Form1.Edit1.Font".
    virtual TPersistent* GetOwner() const { return nullptr; }

    // Frees the object through its destruction protocol (BeforeDestruction, then delete).
    void Free();
    virtual void BeforeDestruction() {}

  protected:
    virtual void AssignTo(TPersistent* dest) const;
};

enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csDestroying = 1u << 2,
    csDesigning = 1u << 3,
};
using TComponentState = unsigned;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    KVT_CLASS(TComponent)
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    const std::string& Name() const { return FName; }
    // A name is empty or an identifier, unique (without regard to case) among the owner's components.
    virtual void SetName(const std::string& name);
    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    // Owned components in creation order.
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return FComponents; }
    int ComponentIndex() const;
    TComponent* FindComponent(std::string_view name) const;

    TComponentState ComponentState() const { return FState; }
    bool IsLoading() const { return (FState & csLoading) != 0; }
    bool IsDestroying() const { return (FState & csDestroying) != 0; }
    // The resource reader marks the components it creates while reading them.
    void SetLoadingState(bool loading);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Both components are told (Notification opRemove) when the other is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    // An owner hears of each insert and removal; a removal also reaches the owned components, so
    // a whole form hears of it.
    virtual void Notification(TComponent* component, TOperation operation);
    // Called once reading from a resource has finished; clears the loading state.
    virtual void Loaded();

    // Marks this component and everything it owns as being destroyed.
    void Destroying();
    void BeforeDestruction() override;

  protected:
    // Frees the owned components, last created first.
    void DestroyComponents();

  private:
    std::string FName;
    TComponent* FOwner = nullptr;
    int FTag = 0;
    TComponentState FState = 0;
    void IndexName(TComponent* component);
    void UnindexName(const TComponent* component);

    std::vector<TComponent*> FComponents;
    // Owned components by upper-cased name, so look-ups and inserts stay cheap on big forms.
    std::unordered_map<std::string, TComponent*> FNameIndex;
    // Bumped whenever FComponents changes, so a broadcast can tell its copy is still current.
    std::uint64_t FComponentsVersion = 0;
    // Each link is kept on both sides with the number of registrations it stands for, so one
    // holder dropping its interest (a label forgetting its focus control) leaves the other's intact.
    struct TFreeLink {
        TComponent* Other;
        int Count;
    };
    std::vector<TFreeLink> FFreeNotifies;
    void AddFreeLink(TComponent* other);
    bool DropFreeLink(TComponent* other, bool all);
};

// Letters, digits and underscores, not starting with a digit.
bool IsValidIdent(std::string_view name);

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
    KVT_CLASS(TStrings)
  public:
    // ---- primitives a descendant provides ----
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s);
    virtual TObject* GetObject(int index) const { return nullptr; }
    virtual void PutObject(int index, TObject* object) {}
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- built on them ----
    std::string operator[](int index) const { return Get(index); }
    std::string Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    virtual int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* object);
    void InsertObject(int index, const std::string& s, TObject* object);
    void AddStrings(const TStrings& strings);
    void Append(const std::string& s) { Add(s); }
    void Exchange(int a, int b);
    void Move(int from, int to);
    virtual int IndexOf(std::string_view s) const;  // without regard to case, as lists compare
    int IndexOfObject(const TObject* object) const;
    int IndexOfName(std::string_view name) const;

    // Lines joined with "\r\n" line breaks (each line ends with one); setting splits at CR, LF or CRLF.
    std::string Text() const;
    void SetText(std::string_view text);
    // Comma-separated, items with blanks, commas or quotes in double quotes ("" for a quote).
    std::string CommaText() const { return DelimitedTextWith(','); }
    void SetCommaText(std::string_view text) { SetDelimitedTextWith(text, ','); }
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char c) { FDelimiter = c; }
    std::string DelimitedText() const { return DelimitedTextWith(FDelimiter); }
    void SetDelimitedText(std::string_view text) { SetDelimitedTextWith(text, FDelimiter); }

    // Name=Value lines.
    std::string Names(int index) const;
    std::string Values(std::string_view name) const;
    void SetValue(std::string_view name, const std::string& value);  // empty value removes the line

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void Assign(const TPersistent* source) override;
    bool Equals(const TStrings& other) const;
    std::vector<std::string> ToVector() const;

  protected:
    virtual void SetUpdateState(bool updating) {}
    void CheckIndex(int index, bool allowEnd = false) const;

  private:
    std::string DelimitedTextWith(char delimiter) const;
    void SetDelimitedTextWith(std::string_view text, char delimiter);

    char FDelimiter = ',';
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
    KVT_CLASS(TStringList)
  public:
    TStringList() = default;

    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    int IndexOf(std::string_view s) const override;

    // Sorted lists keep their order on Add and refuse Insert; Duplicates applies to sorted lists.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    // Binary search of a sorted list: true when found; index is the match or the insert position.
    bool Find(std::string_view s, int& index) const;
    virtual void Sort();
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

  protected:
    void SetUpdateState(bool updating) override;
    void Changed();
    void Changing();

  private:
    struct TItem {
        std::string Text;
        TObject* Object = nullptr;
    };
    int Compare(std::string_view a, std::string_view b) const;
    void InsertItem(int index, const std::string& s, TObject* object);

    std::vector<TItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

class TCollection;

class TCollectionItem : public TPersistent {
    KVT_CLASS(TCollectionItem)
  public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    int ID() const { return FID; }
    virtual std::string DisplayName() const;
    TPersistent* GetOwner() const override;

  protected:
    // Tells the collection that this item changed (all items when all is true).
    void Changed(bool all);

  private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    KVT_CLASS(TCollection)
  public:
    using TItemFactory = std::function<TCollectionItem*(TCollection*)>;
    // itemClass names the items' class (for their published properties); factory makes one.
    TCollection(const TClassInfo& itemClass, TItemFactory factory, TPersistent* owner = nullptr);
    ~TCollection() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int index) const;
    const TClassInfo& ItemClass() const { return *FItemClass; }
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;
    void BeginUpdate();
    void EndUpdate();
    TPersistent* GetOwner() const override { return FOwner; }
    void Assign(const TPersistent* source) override;

    // Called after an item changed (nullptr: several or all); a descendant reacts to it.
    TEvent<TCollection*, TCollectionItem*> OnUpdate;

  protected:
    virtual void Update(TCollectionItem* item);

  private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void Changed();

    const TClassInfo* FItemClass;
    TItemFactory FFactory;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

}  // namespace kvt
