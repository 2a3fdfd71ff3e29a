// The International Standard Atmosphere and the conversions between
// indicated airspeed, true airspeed and Mach number (see atmosphere.h).
// The constants are the standard's; the pitot relation is the subsonic
// compressible one (Saint-Venant), with the ratio of specific heats 1.4.
#include "navmath/atmosphere.h"

#include <algorithm>
#include <cmath>

namespace navmath {

namespace {

constexpr double kFeetToMetres = 0.3048;
constexpr double kSeaLevelTemperatureK = 288.15;
constexpr double kSeaLevelPressurePa = 101325.0;
constexpr double kLapseRateKPerM = 0.0065;       // troposphere
constexpr double kTropopauseM = 11000.0;
constexpr double kTropopauseTemperatureK = 216.65;
constexpr double kTropopausePressurePa = 22632.06;
constexpr double kGravity = 9.80665;             // m/s^2
constexpr double kGasConstant = 287.05287;       // J/(kg K), dry air
constexpr double kSeaLevelSoundKt = 661.4786;    // 340.294 m/s

// Impact pressure over static pressure of a Mach number, and back.
double impact_ratio(double mach)
{
    return std::pow(1.0 + 0.2 * mach * mach, 3.5) - 1.0;
}

double mach_of_impact_ratio(double ratio)
{
    return std::sqrt(5.0 * (std::pow(std::max(ratio, 0.0) + 1.0, 2.0 / 7.0) - 1.0));
}

} // namespace

double IsaTemperatureK(double altitude_ft)
{
    double metres = altitude_ft * kFeetToMetres;
    if (metres <= kTropopauseM)
        return kSeaLevelTemperatureK - kLapseRateKPerM * metres;
    return kTropopauseTemperatureK;
}

double IsaPressurePa(double altitude_ft)
{
    double metres = altitude_ft * kFeetToMetres;
    if (metres <= kTropopauseM) {
        double exponent = kGravity / (kGasConstant * kLapseRateKPerM);
        return kSeaLevelPressurePa * std::pow(IsaTemperatureK(altitude_ft) / kSeaLevelTemperatureK, exponent);
    }
    return kTropopausePressurePa *
           std::exp(-kGravity * (metres - kTropopauseM) / (kGasConstant * kTropopauseTemperatureK));
}

double SpeedOfSoundKt(double altitude_ft)
{
    return kSeaLevelSoundKt * std::sqrt(IsaTemperatureK(altitude_ft) / kSeaLevelTemperatureK);
}

double MachFromIndicated(double indicated_kt, double altitude_ft)
{
    double v = std::max(indicated_kt, 0.0) / kSeaLevelSoundKt;
    double impact = kSeaLevelPressurePa * impact_ratio(v);
    return mach_of_impact_ratio(impact / IsaPressurePa(altitude_ft));
}

double IndicatedFromMach(double mach, double altitude_ft)
{
    double impact = IsaPressurePa(altitude_ft) * impact_ratio(std::max(mach, 0.0));
    return kSeaLevelSoundKt * mach_of_impact_ratio(impact / kSeaLevelPressurePa);
}

double TrueFromIndicated(double indicated_kt, double altitude_ft)
{
    return MachFromIndicated(indicated_kt, altitude_ft) * SpeedOfSoundKt(altitude_ft);
}

double IndicatedFromTrue(double true_kt, double altitude_ft)
{
    return IndicatedFromMach(std::max(true_kt, 0.0) / SpeedOfSoundKt(altitude_ft), altitude_ft);
}

} // namespace navmath
