// The import pipeline: decode, recognise, read, build, write.
#include "fmcplan/import.h"

#include <cmath>
#include <cstdio>

#include "fmcplan/text_input.h"

namespace fmcplan {

ImportResult ImportSource(const std::string &bytes, const std::string &path, SourceFormat format,
                          const PlanOptions &options)
{
    std::string text = DecodeText(bytes);
    ImportResult result;
    result.format = format == SourceFormat::Unknown ? DetectFormat(text) : format;
    if (result.format == SourceFormat::FmcPlan)
        Refuse(path, 0, "this is already an FMC plan; check it with: fmcplan check " + path);
    if (result.format == SourceFormat::Unknown)
        Refuse(path, 0, "not a plan this tool can import (it reads the XML .pln of FSX, "
                        "Prepar3D and MSFS, the FS2004 .pln, X-Plane .fms, GPX routes and "
                        "SimBrief XML plans)");
    Route route = ReadSource(result.format, text, path);
    for (const RoutePoint &p : route.points)
        if (std::fabs(p.latitude) >= PolarLatitude)
            Refuse(path, 0, "waypoint \"" + p.ident + "\" (" + p.where + ") at " + FormatLatitude(p.latitude) +
                                " lies within half a degree of the pole: the FMC cannot fly to or past it");
    result.plan = BuildPlan(route, options, path);
    result.text = WritePlanText(result.plan);
    result.defaultName = result.plan.records.front().ident + "-" +
                         result.plan.records.back().ident + ".pln";
    return result;
}

std::string DescribeRecord(const PlanRecord &r, size_t index)
{
    char line[200];
    std::snprintf(line, sizeof line, "%3zu %-3s %-5s %-25s %s %s %5d ft %03d %7.1f NM %02d:%02d",
                  index, r.kind.c_str(), r.ident.c_str(), r.name.c_str(),
                  FormatLatitude(r.latitude).c_str(), FormatLongitude(r.longitude).c_str(),
                  r.altitude, r.course, r.distance, r.minutes / 60, r.minutes % 60);
    return line;
}

} // namespace fmcplan
