#pragma once
// Condition schemes in the company database (table GENES, one for all programs), keyed by
// scheme name, user and program. Each change runs in one write transaction, so two clients
// saving the same name queue on the lock and the second sees the first one's row.

#include <string>
#include <vector>

#include "outside/company/CompanyDatabase.h"

namespace kvt {

struct TSchemeRow {
    std::string Name, Creator, Programme, Fields, Values, CreateDate;
};

class TSchemeStore {
  public:
    explicit TSchemeStore(TCompanyDatabase& db) : FDb(db) {}

    std::vector<TSchemeRow> Load(const std::string& user, const std::string& program);
    // Each returns the error text, empty on success.
    std::string Save(const TSchemeRow& row, bool replace);
    std::string Remove(const std::string& name, const std::string& user, const std::string& program);
    std::string Rename(const std::string& oldName, const std::string& user, const std::string& program,
                       const std::string& newName, const std::string& newUser, const std::string& newProgram);

    // Longest name in bytes of the server's code page (a Chinese character counts two).
    static constexpr int MaxNameBytes = 20;
    // The name's fault, empty when it can be stored.
    static std::string CheckName(const std::string& name);

  private:
    bool Exists(const std::string& name, const std::string& user, const std::string& program);

    TCompanyDatabase& FDb;
};

}  // namespace kvt
