// Judging a plan's vertical profile as the FMC will fly it: the header's
// speeds against an A320's limits and the speed limit below 10,000 ft, the
// cruise altitude against the fields, each climb and descent leg against
// what the header's rate can fly at its speed, the level flight in the
// descent, and the height at which EXEC ends 3 NM from the destination.
#pragma once

#include <string>
#include <vector>

#include "fmcplan/vertical_profile.h"

namespace fmcplan {

struct ProfileRecord {
    double distance = 0; // NM from record 0
    double altitude = 0; // feet
    double turn = 0;     // degrees the route turns here
    std::string ident;   // for the messages ("TOD" for a top of descent)
};

// A finding about the header (record -1, `headerKey` names the key) or
// about a record's altitude.
struct ProfileFinding {
    int record = -1;
    const char *headerKey = nullptr;
    std::string text;
};

// `toc` and `tod` are the records' indexes, or -1 when the plan has none.
std::vector<ProfileFinding> JudgeProfile(const ProfileFigures &header,
                                         const std::vector<ProfileRecord> &records, int toc,
                                         int tod);

} // namespace fmcplan
