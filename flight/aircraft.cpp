// The host's simulated aircraft and its frame: the key events queued since
// the last frame, then the model's step. State: the one FlightModel.
#include "flight/aircraft.h"

#include <cstdio>

#include "simhost/host_state.h"
#include "simhost/output.h"

simhost::FlightModel &HostAircraft()
{
    static simhost::FlightModel model(
        {[](uint32_t token) { return Host().variables.Get(token); },
         [](uint32_t token, double value) { Host().variables.Set(token, value); }});
    return model;
}

void SetAircraftModel(bool on)
{
    Host().modelOn = on;
    Host().events.QueueForModel(on);
}

void AircraftFrame(double seconds, std::vector<AppliedEvent> *applied)
{
    if (!Host().modelOn)
        return;
    simhost::FlightModel &model = HostAircraft();
    for (const KeyEvent &key : Host().events.TakeQueued()) {
        bool modelled = model.keyEvent(key.event, key.value);
        if (!modelled && TraceWanted("unmodelled")) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%x", key.event);
            TraceLine("model", "unmodelled", text);
        }
        if (applied != nullptr)
            applied->push_back({key, modelled});
    }
    model.step(seconds);
}

void GiveHostAircraft()
{
    Host().aircraft.switchTo = SetAircraftModel;
    Host().aircraft.frame = [](double seconds) { AircraftFrame(seconds, nullptr); };
}
