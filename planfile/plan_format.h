// Readers of the flight plan text: the two number rules, latitude and
// longitude, the header keys, the departure and arrival sections with their
// runway fields, and the columns of a waypoint record. Pure functions over
// text they are handed; they own no state and never write outside the
// records they are given.
//
// A plan text is zero-terminated; every search stops at its end. A waypoint
// record is 103 characters followed by a zero (the loader guarantees that
// much readable memory behind every record it hands out), so the column
// readers may look at any column from 0 to 102.
#pragma once

#include <cstdint>

#define WAYPOINT_RECORD_LENGTH 103
#define WAYPOINT_STRIDE 105
#define AIRCRAFT_TEXT_SIZE 256

// Columns of a waypoint record.
#define WPT_KIND 0
#define WPT_IDENT 5
#define WPT_NAME 12
#define WPT_FREQUENCY 38
#define WPT_LATITUDE 46
#define WPT_LONGITUDE 60
#define WPT_ALTITUDE 75
#define WPT_COURSE 82
#define WPT_DISTANCE 87
#define WPT_HOURS 95
#define WPT_MINUTES 98
#define WPT_IDENT_WIDTH 5
#define WPT_NAME_WIDTH 25
#define WPT_FREQUENCY_WIDTH 6
#define WPT_POSITION_WIDTH 14
#define WPT_ALTITUDE_WIDTH 5
#define WPT_COURSE_WIDTH 3

// The plan's header values, in the order other instruments' code expects.
struct AircraftPerformanceRecord {
    char aircraft[AIRCRAFT_TEXT_SIZE];
    int32_t climbRate;
    int32_t climbSpeed;
    int32_t descentRate;
    int32_t descentSpeed;
    int32_t cruiseAltitude;
    int32_t cruiseSpeed;
};

// A piece of the plan text, not terminated: `text` is null when absent.
struct PlanSpan {
    const char *text;
    uint32_t length;
};

// "RUNWAY=" value: designator up to the first "/", heading (3 characters)
// when column 3 is "/", length (5 characters) when the slash three columns
// further on is there. Absent parts have a null text.
struct RunwayField {
    PlanSpan designator;
    PlanSpan heading;
    PlanSpan length;
};

// One "[DEPARTURE]" or "[ARRIVAL]" section as the route page shows it.
struct AirportSection {
    bool found;          // the section header is in the text
    PlanSpan airport;    // "AIRPORT=" value without its CR; null text when missing
    bool hasRunway;      // a "RUNWAY=" was found for this section
    RunwayField runway;
};

// Leading integer: blanks skipped, optional sign, digits up to the first
// other character; no digits give 0. Values beyond 32 bits saturate.
int32_t LeadingInteger(const char *text);
// Decimal number: blanks skipped, optional sign, digits with an optional
// point and fraction, optional exponent (E, e, D or d, optional sign,
// digits); reading stops where the number cannot go on; nothing readable
// gives 0. Very long exponents give an infinite value.
double DecimalNumber(const char *text);

// Signed degrees from a latitude text ("N" or "S", degrees at offset 1,
// minutes at 4, seconds at 7) or a longitude text ("E" or "W", degrees at 1,
// minutes at 5, seconds at 8). South and west are negative. The separators
// are not looked at; a part beyond the end of the text reads as 0.
double ParseLatitude(const char *text);
double ParseLongitude(const char *text);

// First occurrence of `key` at or after `from`, or null.
const char *FindKey(const char *from, const char *key);
// The rest of the line after `value`, up to the LF, with its last
// character (the CR) dropped when not empty.
PlanSpan RestOfLine(const char *value);
// Reads a runway field starting right after "RUNWAY=".
RunwayField ReadRunwayField(const char *value);
// Reads a section by the search rules: "AIRPORT=" at or after the header,
// "RUNWAY=" at or after that "AIRPORT=" (or the header when there is none).
AirportSection ReadAirportSection(const char *text, const char *header);
// Clears `out` and reads the seven header keys, first occurrence anywhere.
void ReadHeaderKeys(const char *text, AircraftPerformanceRecord *out);

// Plan text as the block holds it: every line ends in CR LF. A file whose
// lines end in a bare LF (as some editors save it) gets a CR before each such
// LF, so that its records lie at the offsets the format defines; a CR LF
// file is copied byte for byte. PlanTextSize gives the block's size for a
// file of `size` bytes; CopyPlanText writes at most `capacity` bytes of it
// into `out` and returns how many it wrote.
uint64_t PlanTextSize(const unsigned char *file, uint32_t size);
uint32_t CopyPlanText(const unsigned char *file, uint32_t size, unsigned char *out,
                      uint32_t capacity);

// Offset of record 0 in the text: 2 bytes after the end of the first
// "[WAYPOINTS]" (past its CR LF), or -1 when there is no such header.
int64_t FirstRecordOffset(const char *text);
// Where the loader takes the records of a plan text of `size` bytes: from
// FirstRecordOffset on, every 105-byte stride that begins before the end of
// the text, in order. Writes at most `capacity` offsets and returns how many
// strides there are in all (more than `capacity` when some did not fit); 0
// when there is no "[WAYPOINTS]".
uint32_t WaypointRecordOffsets(const char *text, uint32_t size, uint32_t *offsets,
                               uint32_t capacity);

// Number fields of a waypoint record.
int32_t WaypointAltitude(const char *record); // feet
int32_t WaypointCourse(const char *record);   // whole degrees
double WaypointDistance(const char *record);  // NM from record 0
// The distance in whole tenths of a NM when the field is written as the plan
// format writes it (blanks, one to nine digits, a point and one digit, and
// no further digit or exponent); false for any other form. WaypointDistance
// then reads exactly these tenths over ten.
bool WaypointDistanceTenths(const char *record, int64_t *tenths);
int32_t WaypointHours(const char *record);    // elapsed hours from record 0
int32_t WaypointMinutes(const char *record);  // the minutes of that time
double WaypointLatitude(const char *record);
double WaypointLongitude(const char *record);
// The record's kind begins with these three letters ("TOC", "TOD").
bool WaypointKindIs(const char *record, const char *threeLetters);
