// The host's simulated aircraft: one FlightModel over the host's variables,
// switched by `model on|off`. Key events reach it from any thread (the
// FMC's sequencers send them from their own) through the event log's model
// queue, and are applied on the panel thread at the start of each frame, in
// the order they were sent, before the model advances. State: the model;
// its switch is the host state's modelOn.
#pragma once

#include <vector>

#include "simhost/events.h"
#include "simhost/host_state.h"
#include "flight/flight_model.h"

struct AppliedEvent {
    KeyEvent key;
    bool modelled; // false: the model does not act on this event
};

simhost::FlightModel &HostAircraft();

// Starts or freezes the aircraft. While it is off, key events are only
// logged, and scripts set every variable themselves.
void SetAircraftModel(bool on);

// Applies the queued key events and advances the aircraft by `seconds`;
// nothing while the model is off. Each event applied is appended to
// `applied` when it is given. An event the model does not act on is traced
// as "model unmodelled 0x<event>" (`trace on unmodelled`).
void AircraftFrame(double seconds, std::vector<AppliedEvent> *applied);

// Gives the host this aircraft for its scripts' `model` and `frame`.
void GiveHostAircraft();
