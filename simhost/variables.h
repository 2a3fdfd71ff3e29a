// The simulator's variables as the host serves them: a value per token
// (0.0 for a token never set), read and written by scripts and by the
// flight model, and copied into the gauges' HostVariable records. State:
// the values, behind a lock so that any thread may read them.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "host/gauge_abi.h"

class VariableStore {
public:
    double Get(uint32_t token) const;
    void Set(uint32_t token, double value);

    // Binds a record: marks it in the host's two words and fills its value.
    void Bind(HostVariable *record) const;
    // Copies the current value of the record's token into its value field.
    // A record that was never bound is a gauge fault (the host's words of
    // an unbound record mean nothing to a real host).
    void Refresh(HostVariable *record) const;
    static bool IsBound(const HostVariable *record);

private:
    mutable std::mutex lock_;
    std::unordered_map<uint32_t, double> values_;
};
