#pragma once
// The bank-account report form of program BNKR07.

#include "forms/BaseGene.h"

namespace kvt {

class TfrmBnkr07 : public TfrmBaseGene {
    KVT_CLASS(TfrmBnkr07)
  public:
    explicit TfrmBnkr07(TComponent* owner);

    // Class reference for the controller.
    static const TProgramFormClass& ClassRef();

    void ConfigureConnection(TSocketConnection& connection) override;
};

}  // namespace kvt
