// The host's one state record.
#include "simhost/host_state.h"

#include "simhost/gauge.h"

HostState &Host()
{
    static HostState state;
    return state;
}
