// The FMC's one loaded flight plan: the shared plan block it lives in, the
// table of waypoint records read in place, and the header's performance
// values. Also the readers of the plan file's fields.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#define WAYPOINT_TABLE_SIZE 256
#define WAYPOINT_RECORD_LENGTH 103
#define WAYPOINT_STRIDE 105
#define LOADED_PATH_SIZE 260
#define AIRCRAFT_TEXT_SIZE 256

struct AircraftPerformanceRecord {
    char aircraft[AIRCRAFT_TEXT_SIZE];
    int32_t climbRate;
    int32_t climbSpeed;
    int32_t descentRate;
    int32_t descentSpeed;
    int32_t cruiseAltitude;
    int32_t cruiseSpeed;
};

struct FlightPlanRecord {
    PlatformSharedBlock blockView;              // the loaded plan's text, or none
    const char *WaypointTable[WAYPOINT_TABLE_SIZE]; // records in the block; null ends
    int32_t LastWaypointIndex;                  // number of records minus one
    char LoadedPlanPath[LOADED_PATH_SIZE];
    int32_t BlockNameToggle;
    AircraftPerformanceRecord AircraftPerformance;
};

extern FlightPlanRecord FlightPlan;
extern int32_t ActiveWaypointIndex; // the TO waypoint; 1 after each load

// The record at index i, or null when i is outside the table or its entry is
// empty. Every reader handed an index goes through this.
const char *WaypointAt(int32_t i);

// Loads the plan whose path is PlanPathList entry (ListPage - 1) * 6 + line.
void LoadFlightPlan(int32_t line);
// Releases the plan block view (kill).
void ReleasePlanBlock(void);

// Field readers of a waypoint record (103 characters in place).
double ParseLatitude(const char *text);
double ParseLongitude(const char *text);
int32_t LeadingInteger(const char *text);
double DecimalNumber(const char *text);
int32_t WaypointAltitude(const char *record); // feet, columns 75-79
int32_t WaypointCourse(const char *record);   // degrees, columns 82-84
double WaypointDistance(const char *record);  // NM from record 0, column 87 on
int32_t WaypointHours(const char *record);    // columns 95-96
int32_t WaypointMinutes(const char *record);  // columns 98-99
