// The module's main block and its one export.

#include "forms/concrete/Bnkr07CF.h"
#include "host/DLLBaseCtrller.h"
#include "host/DLLRPCtrller.h"

namespace {

// Runs once the units are initialised: the program form class this module drives.
struct TMainBlock {
    TMainBlock() { kvt::frmBaseGeneClass = &kvt::TfrmBnkr07::ClassRef(); }
};
const TMainBlock MainBlock;

}  // namespace

extern "C" __attribute__((visibility("default"))) kvt::TDLLBaseController* GetController() {
    return kvt::NewDLLController();
}
