/*
 * Supplies what one report program adds to the general form: its name, size, version stamp and
 * report server. ClassRef hands out a constant record of class name and creator function, which
 * the module's main block registers as the form to drive.
 */
#include "forms/concrete/Bnkr07CF.h"

namespace kvt {

namespace {

IProgramForm* CreateBnkr07(TComponent* owner) {
    return CreateForm<TfrmBnkr07>(owner);
}

constexpr TProgramFormClass Bnkr07Class{"TfrmBnkr07", &CreateBnkr07};

}  // namespace

const TClassInfo& TfrmBnkr07::StaticClassInfo() {
    static const TClassInfo info("TfrmBnkr07", &TfrmBaseGene::StaticClassInfo(),
                                 DescribeClass<TfrmBnkr07>([](TClassBuilder<TfrmBnkr07>&) {}));
    return info;
}

TfrmBnkr07::TfrmBnkr07(TComponent* owner) : TfrmBaseGene(owner) {
    // The three letters after "frm" must match the start of the program code, or InitSteps stops
    // before connecting.
    SetName("frmBnkr07");
    VersionStamp = "890908-1.4.1.0";
    SetCaption("frmBnkr07");
    SetWidth(564);
    SetHeight(433);
}

const TProgramFormClass& TfrmBnkr07::ClassRef() {
    return Bnkr07Class;
}

// Report programs talk to the report counter; the option form level will own this choice.
void TfrmBnkr07::ConfigureConnection(TSocketConnection& connection) {
    TfrmBaseGene::ConfigureConnection(connection);
    connection.SetServerName("ReportCounterS.dmReportCounter");
}

}  // namespace kvt
