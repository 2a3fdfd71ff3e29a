// The International Standard Atmosphere (ISA) in the troposphere and the
// lower stratosphere (sea level to 20 km), and the airspeeds a pilot reads:
// indicated airspeed (taken equal to calibrated: no instrument error), true
// airspeed and Mach number, each from the others at a pressure altitude.
// Pure functions, no state. Altitudes are pressure altitudes in feet, speeds
// in knots. Above 65,617 ft (20 km) the lower stratosphere's values are
// extended; below sea level the troposphere's.
#pragma once

namespace navmath {

// Static air temperature in kelvin at a pressure altitude.
double IsaTemperatureK(double altitude_ft);
// Static pressure in pascals at a pressure altitude.
double IsaPressurePa(double altitude_ft);
// Speed of sound in knots at a pressure altitude.
double SpeedOfSoundKt(double altitude_ft);

// Mach number of an indicated airspeed at a pressure altitude (subsonic
// compressible flow; a negative speed is taken as 0).
double MachFromIndicated(double indicated_kt, double altitude_ft);
// Indicated airspeed of a Mach number at a pressure altitude.
double IndicatedFromMach(double mach, double altitude_ft);
// True airspeed of an indicated airspeed at a pressure altitude.
double TrueFromIndicated(double indicated_kt, double altitude_ft);
// Indicated airspeed of a true airspeed at a pressure altitude.
double IndicatedFromTrue(double true_kt, double altitude_ft);

} // namespace navmath
