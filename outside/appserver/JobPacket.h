#pragma once
// Reading a job's condition packet as the option forms build it:
//   [0] environment, bounds 1..E: program, E, option count n, company, user, database, packing
//       moment, server class, program kind, generation kind (0 queue, 1 real time, 2 set time),
//       run moment, recipients, (report forms) output kinds, extension name
//   [1] captions 1..n, each [caption, control name]; [2] values 1..n
//   [3] periodic jobs: ["Y", time of day, recurrence, cycle range]; [4] [R, rule 1 .. rule R]

#include <optional>
#include <string>

#include "platform/SysUtils.h"
#include "platform/Variant.h"

namespace kvt {

struct TJobHeader {
    std::string Program;
    std::string Company;
    std::string User;
    std::string Database;
    std::string ProgramKind;
    int GenerationKind = 0;
    TDateTime RunAt = 0;
    bool Periodic = false;
    std::string RunTime;  // periodic: time of day
    Variant Recurrence;   // periodic
    Variant CycleRange;   // periodic
    int RuleCount = 0;    // periodic
};

// The header of a well-formed packet, or the reason it is refused in error.
std::optional<TJobHeader> ReadJobPacket(const Variant& packet, std::string& error);

}  // namespace kvt
