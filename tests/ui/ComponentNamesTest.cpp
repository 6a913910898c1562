// Finding owned components by name while they are renamed, moved and freed.

#include <gtest/gtest.h>

#include "ui/Classes.h"

namespace kvt {
namespace {

TEST(ComponentNamesTest, FindComponentFollowsRenamesOwnerChangesAndFrees) {
    TComponent owner(nullptr);
    TComponent other(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("edName");
    EXPECT_EQ(owner.FindComponent("EDNAME"), a);  // without regard to case
    a->SetName("edCode");
    EXPECT_EQ(owner.FindComponent("edName"), nullptr);
    EXPECT_EQ(owner.FindComponent("edcode"), a);

    // A second component cannot take the name, in any case.
    auto* b = new TComponent(&owner);
    EXPECT_THROW(b->SetName("EDCODE"), EComponentError);
    EXPECT_EQ(b->Name(), "");
    EXPECT_EQ(owner.FindComponent("edCode"), a);
    b->SetName("edName");  // the freed name is free again

    other.InsertComponent(a);
    EXPECT_EQ(owner.FindComponent("edCode"), nullptr);
    EXPECT_EQ(other.FindComponent("edCode"), a);
    auto* clash = new TComponent(&owner);
    clash->SetName("edCode");
    EXPECT_THROW(owner.InsertComponent(a), EComponentError);
    EXPECT_EQ(other.FindComponent("edCode"), a);

    b->Free();
    EXPECT_EQ(owner.FindComponent("edName"), nullptr);
    auto* again = new TComponent(&owner);
    again->SetName("edName");
    EXPECT_EQ(owner.FindComponent("edName"), again);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

// Removals still reach every owned component, so pointers to the one going are cleared.
class THolder : public TComponent {
  public:
    using TComponent::TComponent;
    TComponent* Held = nullptr;
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == opRemove && c == Held) Held = nullptr;
    }
};

TEST(ComponentNamesTest, RemovalReachesSiblingsAndANotificationMayFreeOne) {
    TComponent owner(nullptr);
    auto* holder = new THolder(&owner);
    auto* target = new TComponent(&owner);
    holder->Held = target;
    owner.RemoveComponent(target);
    EXPECT_EQ(holder->Held, nullptr);
    delete target;

    // A sibling freed from inside the broadcast is skipped, not called.
    struct TFreer : TComponent {
        using TComponent::TComponent;
        TComponent* Victim = nullptr;
        void Notification(TComponent* c, TOperation op) override {
            TComponent::Notification(c, op);
            if (op == opRemove && Victim) {
                TComponent* v = Victim;
                Victim = nullptr;
                v->Free();
            }
        }
    };
    auto* freer = new TFreer(&owner);
    auto* victim = new THolder(&owner);
    auto* gone = new TComponent(&owner);
    freer->Victim = victim;
    victim->Held = gone;
    owner.RemoveComponent(gone);
    EXPECT_EQ(owner.ComponentCount(), 2);  // holder and freer
    delete gone;
}

}  // namespace
}  // namespace kvt
