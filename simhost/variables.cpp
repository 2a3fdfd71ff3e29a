// The simulator's variables by token, and binding and refreshing of the
// gauges' variable records. State: the values (locked).
#include "simhost/variables.h"

#include <cstdio>
#include <string>

#include "simhost/output.h"

// The mark that BindVariable leaves in a record's first host word.
static const uint32_t BoundMark = 0x444E4942; // "BIND"

double VariableStore::Get(uint32_t token) const
{
    std::lock_guard<std::mutex> hold(lock_);
    auto it = values_.find(token);
    return it == values_.end() ? 0.0 : it->second;
}

void VariableStore::Set(uint32_t token, double value)
{
    std::lock_guard<std::mutex> hold(lock_);
    values_[token] = value;
}

void VariableStore::Bind(HostVariable *record) const
{
    record->hostWord[0] = BoundMark;
    record->hostWord[1] = record->token;
    record->value = Get(record->token);
}

bool VariableStore::IsBound(const HostVariable *record) { return record->hostWord[0] == BoundMark; }

void VariableStore::Refresh(HostVariable *record) const
{
    if (!IsBound(record)) {
        char token[16];
        std::snprintf(token, sizeof token, "0x%x", record->token);
        HostFault(std::string("RefreshVariable on a record (token ") + token +
                  ") that BindVariable never bound");
    }
    record->value = Get(record->token);
}
