// Readers of the flight plan text: number rules, positions, header keys,
// departure and arrival sections, runway fields and waypoint columns.
// Stateless; every read stops at the text's terminating zero.
#include "planfile/plan_format.h"

#include <cmath>
#include <cstring>

#include "host/bounded_text.h"

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text from `offset` on, or an empty text when the text ends before it.
static const char *text_at(const char *text, uint32_t offset)
{
    for (uint32_t i = 0; i < offset; ++i)
        if (text[i] == '\0')
            return "";
    return text + offset;
}

// Up to `width` characters from `offset`, stopping at the end of the text.
static PlanSpan span_at(const char *text, uint32_t offset, uint32_t width)
{
    const char *start = text_at(text, offset);
    uint32_t n = 0;
    while (n < width && start[n] != '\0')
        ++n;
    return PlanSpan{start, n};
}

int32_t LeadingInteger(const char *text)
{
    const char *p = text;
    while (is_blank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t value = 0;
    for (; is_digit(*p); ++p) {
        if (value <= INT64_C(0x80000000))  // beyond this only saturation is left
            value = value * 10 + (*p - '0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

// Exact powers of ten that a double holds.
static const double ExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double DecimalNumber(const char *text)
{
    const char *p = text;
    while (is_blank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint64_t mantissa = 0;
    int significant = 0; // digits held in the mantissa; the rest only scale it
    int64_t exponent = 0;
    bool any = false;
    for (; is_digit(*p); ++p) {
        any = true;
        if (significant < 19) {
            mantissa = mantissa * 10 + (uint64_t)(*p - '0');
            if (mantissa != 0)
                ++significant;
        } else {
            ++exponent;
        }
    }
    if (*p == '.') {
        ++p;
        for (; is_digit(*p); ++p) {
            any = true;
            if (significant < 19) {
                mantissa = mantissa * 10 + (uint64_t)(*p - '0');
                if (mantissa != 0)
                    ++significant;
                --exponent;
            }
        }
    }
    if (!any)
        return 0.0;
    if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        const char *q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
            negativeExponent = *q++ == '-';
        if (is_digit(*q)) { // an exponent letter without digits ends the number before it
            int64_t e = 0;
            for (; is_digit(*q); ++q)
                if (e < 100000)
                    e = e * 10 + (*q - '0');
            exponent += negativeExponent ? -e : e;
        }
    }
    double value = (double)mantissa;
    if (mantissa == 0)
        value = 0.0;
    else if (mantissa < (UINT64_C(1) << 53) && exponent >= 0 && exponent <= 22)
        value *= ExactPowers[exponent];
    else if (mantissa < (UINT64_C(1) << 53) && exponent < 0 && exponent >= -22)
        value /= ExactPowers[-exponent];
    else
        value *= std::pow(10.0, (double)exponent);
    return negative ? -value : value;
}

// (seconds / 60 + minutes) / 60 + degrees, as the plan tool wrote it.
static double degrees_of(const char *text, uint32_t degreesAt, uint32_t minutesAt,
                         uint32_t secondsAt)
{
    double degrees = LeadingInteger(text_at(text, degreesAt));
    double minutes = LeadingInteger(text_at(text, minutesAt));
    double seconds = DecimalNumber(text_at(text, secondsAt));
    return (seconds * 0.016666666666666666 + minutes) * 0.016666666666666666 + degrees;
}

double ParseLatitude(const char *text)
{
    double value = degrees_of(text, 1, 4, 7);
    return text[0] == 'S' ? -value : value;
}

double ParseLongitude(const char *text)
{
    double value = degrees_of(text, 1, 5, 8);
    return text[0] == 'W' ? -value : value;
}

const char *FindKey(const char *from, const char *key)
{
    return from != nullptr ? strstr(from, key) : nullptr;
}

PlanSpan RestOfLine(const char *value)
{
    uint32_t n = 0;
    while (value[n] != '\0' && value[n] != '\n')
        ++n;
    return PlanSpan{value, n > 0 ? n - 1 : 0};
}

RunwayField ReadRunwayField(const char *value)
{
    RunwayField field = {};
    // The designator ends at the first "/"; a line without one ends it at
    // the line's end rather than running on into the next lines.
    uint32_t n = 0;
    while (value[n] != '\0' && value[n] != '/' && value[n] != '\r' && value[n] != '\n')
        ++n;
    field.designator = PlanSpan{value, n};
    uint32_t lengthSlash = 6;
    if (text_at(value, 3)[0] == '/') {
        field.heading = span_at(value, 4, 3);
        lengthSlash = 7;
    }
    if (text_at(value, lengthSlash)[0] == '/')
        field.length = span_at(value, lengthSlash + 1, 5);
    return field;
}

AirportSection ReadAirportSection(const char *text, const char *header)
{
    AirportSection section = {};
    const char *start = FindKey(text, header);
    if (start == nullptr)
        return section;
    section.found = true;
    const char *airport = FindKey(start, "AIRPORT=");
    if (airport != nullptr)
        section.airport = RestOfLine(airport + 8);
    const char *runway = FindKey(airport != nullptr ? airport : start, "RUNWAY=");
    if (runway != nullptr) {
        section.hasRunway = true;
        section.runway = ReadRunwayField(runway + 7);
    }
    return section;
}

// The value after the first occurrence of `key`, or null.
static const char *key_value(const char *text, const char *key)
{
    const char *found = FindKey(text, key);
    return found != nullptr ? found + strlen(key) : nullptr;
}

static void read_integer_key(const char *text, const char *key, int32_t *out)
{
    const char *value = key_value(text, key);
    if (value != nullptr)
        *out = LeadingInteger(value);
}

void ReadHeaderKeys(const char *text, AircraftPerformanceRecord *out)
{
    memset(out, 0, sizeof *out);
    const char *aircraft = key_value(text, "AIRCRAFT=");
    if (aircraft != nullptr) {
        PlanSpan value = RestOfLine(aircraft);
        TextCopyN(out->aircraft, sizeof out->aircraft, value.text, value.length);
    }
    read_integer_key(text, "CRUISE_SPEED=", &out->cruiseSpeed);
    read_integer_key(text, "CRUISE_ALTITUDE=", &out->cruiseAltitude);
    read_integer_key(text, "CLIMB_RATE=", &out->climbRate);
    read_integer_key(text, "DESCENT_RATE=", &out->descentRate);
    read_integer_key(text, "CLIMB_SPEED=", &out->climbSpeed);
    read_integer_key(text, "DESCENT_SPEED=", &out->descentSpeed);
}

uint64_t PlanTextSize(const unsigned char *file, uint32_t size)
{
    uint64_t total = size;
    for (uint32_t i = 0; i < size; ++i)
        if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r'))
            ++total;
    return total;
}

uint32_t CopyPlanText(const unsigned char *file, uint32_t size, unsigned char *out,
                      uint32_t capacity)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < size && n < capacity; ++i) {
        if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) {
            out[n++] = '\r';
            if (n == capacity)
                break;
        }
        out[n++] = file[i];
    }
    return n;
}

int64_t FirstRecordOffset(const char *text)
{
    const char *header = FindKey(text, "[WAYPOINTS]");
    if (header == nullptr)
        return -1;
    return (int64_t)(header - text) + 11 + 2;
}

uint32_t WaypointRecordOffsets(const char *text, uint32_t size, uint32_t *offsets,
                               uint32_t capacity)
{
    int64_t first = FirstRecordOffset(text);
    if (first < 0 || (uint64_t)first >= size)
        return 0;
    uint32_t count = 0;
    for (uint64_t start = (uint64_t)first; start < size; start += WAYPOINT_STRIDE) {
        if (count < capacity)
            offsets[count] = (uint32_t)start;
        ++count;
    }
    return count;
}

int32_t WaypointAltitude(const char *record) { return LeadingInteger(record + WPT_ALTITUDE); }
int32_t WaypointCourse(const char *record) { return LeadingInteger(record + WPT_COURSE); }
double WaypointDistance(const char *record) { return DecimalNumber(record + WPT_DISTANCE); }

bool WaypointDistanceTenths(const char *record, int64_t *tenths)
{
    const char *p = record + WPT_DISTANCE;
    while (is_blank(*p))
        ++p;
    int64_t value = 0;
    int digits = 0;
    for (; is_digit(*p); ++p) {
        if (++digits > 9)
            return false;
        value = value * 10 + (*p - '0');
    }
    if (digits == 0 || p[0] != '.' || !is_digit(p[1]))
        return false;
    char next = p[2];
    if (is_digit(next) || next == 'E' || next == 'e' || next == 'D' || next == 'd')
        return false;
    *tenths = value * 10 + (p[1] - '0');
    return true;
}

int32_t WaypointHours(const char *record) { return LeadingInteger(record + WPT_HOURS); }
int32_t WaypointMinutes(const char *record) { return LeadingInteger(record + WPT_MINUTES); }
double WaypointLatitude(const char *record) { return ParseLatitude(record + WPT_LATITUDE); }
double WaypointLongitude(const char *record) { return ParseLongitude(record + WPT_LONGITUDE); }

// Three characters compared in place: a record cut short ends in a zero,
// which differs from any letter.
bool WaypointKindIs(const char *record, const char *threeLetters)
{
    return record[0] == threeLetters[0] && record[1] == threeLetters[1] &&
           record[2] == threeLetters[2];
}
