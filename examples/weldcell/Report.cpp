/*
 * Turns what a run found into text: the printed summary, the contents of the plan file and the
 * short phrases the progress lines are built from. The summary walks one Report in a set order and
 * sends its items through one layout helper, so keys and values line up. Numbers and points share
 * the same formatting helpers, which keeps decimals and zeros alike on the console and in the plan
 * file. The plan text is returned for the caller to store, while the summary goes straight to
 * stdout.
 */
#include "Report.h"

#include <Bnd_Box.hxx>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "workpieces/model/TWorkpiece.h"

namespace {

// The key is padded to 11 characters, so the value of "reach" starts after 14. A longer key, such
// as that of a seam with a long name, is not cut but pushes its value to the right.
void line(const std::string& key, const std::string& value)
{
    std::printf("  %-11s %s\n", key.c_str(), value.c_str());
}

// Compares the unrounded makespans, and the smaller one wins: greedy 120 and genetic 112.5 give
// "genetic, 7.5 s faster".
std::string bestPlan(const Plans& plans)
{
    const double greedy = plans.greedy.makespan, genetic = plans.genetic.makespan;
    if (genetic < greedy)
        return "genetic, " + fixed(greedy - genetic) + " s faster";
    if (greedy < genetic)
        return "greedy, " + fixed(genetic - greedy) + " s faster";
    return "greedy and genetic take as long";
}

// The plan file's direction: 1 start to end, 0 end to start, -1 idle.
int direction(int seam, bool forward)
{
    // Seam 0 is tested first, so an idle robot gives -1 whatever its forward flag holds.
    return seam == 0 ? -1 : (forward ? 1 : 0);
}

// Each seam with its reach, the total reach and the plans.
void printSeams(const Report& report)
{
    // Ends and reach belong together by index; the loop stops at the shorter list, so neither is
    // read past its end.
    for (std::size_t i = 0; i < report.ends.size() && i < report.reach.size(); ++i) {
        const SeamEnds& s = report.ends[i];
        const SeamReach& r = report.reach[i];
        line("seam " + s.name,
            fixed(s.start.Distance(s.end)) + " mm " + point(s.start) + " -> " + point(s.end) + ", "
                + std::to_string(r.reachable) + "/" + std::to_string(r.poses) + " poses reachable");
    }
    const PoseCount total = totalReach(report.reach);
    // Without poses the share is set to 0 instead of dividing by zero. The factor 100.0 comes
    // first so that the division is done in double: 45 of 60 gives 75.0%, where whole numbers
    // would give 0.
    line("reach",
        std::to_string(total.reachable) + "/" + std::to_string(total.poses) + " poses ("
            + fixed(total.poses == 0 ? 0.0 : 100.0 * total.reachable / total.poses) + "%)");
    for (const Plan* plan : {&report.plans.greedy, &report.plans.genetic})
        line(plan->method, planLine(*plan) + ": " + formatPlan(*plan));
    line("best plan", bestPlan(report.plans) + " (" + report.planFile + ")");
}

} // namespace

void printSummary(const Report& report, double seconds)
{
    std::printf("\nSummary\n");
    line("input", report.input);
    line("robot", report.robot);
    for (const std::string& workpiece : report.workpieces)
        line("workpiece", workpiece);
    // Planning fills the ends when there are seams, so an empty list stands for a cell without
    // any, and the reach and plan lines are left out.
    if (report.ends.empty())
        line("seams", kNoSeam);
    else
        printSeams(report);
    line("project", report.project);
    line("image", report.imageFile + ", the model on " + fixed(100.0 * report.image.modelShare) + "% of it");
    for (const std::string& mesh : report.meshFiles)
        line("mesh", mesh);
    if (!report.parameterFile.empty())
        line("parameters", report.parameterFile);
    line("console", "library messages in " + report.consoleFile);
    line("time", fixed(seconds, 2) + " s");
}

std::string planFileText(const Plans& plans)
{
    std::ostringstream text;
    text << "# Welding order of the two gantry robots R1 and R2, one line per step:\n"
            "# <step> <R1 seam> <R1 direction> <R2 seam> <R2 direction>; seam 0 = idle,\n"
            "# direction 1 = start to end, 0 = end to start, -1 = idle.\n"
            "# Seams are numbered as the weld group names them in project.json.\n";
    for (const Plan* plan : {&plans.greedy, &plans.genetic}) {
        text << "\n" << plan->method << " makespan " << fixed(plan->makespan) << " s\n";
        for (std::size_t i = 0; i < plan->steps.size(); ++i) {
            const PlanStep& s = plan->steps[i];
            // Steps count from 1. A first step in which R1 welds seam 2 forward while R2 idles
            // reads "1 2 1 0 -1".
            text << i + 1 << ' ' << s.r1 << ' ' << direction(s.r1, s.r1Forward) << ' ' << s.r2 << ' '
                 << direction(s.r2, s.r2Forward) << '\n';
        }
    }
    return text.str();
}

std::string count(std::size_t n, const std::string& one, const std::string& many)
{
    // Zero takes the plural, as in "0 seams". An irregular plural has to be passed in full, like
    // "OBJ meshes".
    return std::to_string(n) + " " + (n == 1 ? one : many.empty() ? one + "s" : many);
}

std::string fixed(double value, int decimals)
{
    // The limit is half a unit of the last digit: with one decimal, -0.04 is within 0.05 and
    // becomes 0.0, while -0.06 prints as "-0.1".
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string point(const gp_Pnt& p)
{
    return "(" + fixed(p.X()) + ", " + fixed(p.Y()) + ", " + fixed(p.Z()) + ")";
}

std::string commaList(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string names(const std::vector<CadPart>& parts)
{
    std::vector<std::string> each;
    for (const CadPart& part : parts)
        each.push_back(part.name);
    return commaList(each);
}

std::string partsIn(const std::vector<CadPart>& parts, const std::vector<CadWorkpiece>& workpieces)
{
    return count(parts.size(), "part") + " (" + names(parts) + ") in " + count(workpieces.size(), "workpiece");
}

std::string describeWorkpiece(const TWorkpiece& workpiece, const std::vector<std::string>& parts)
{
    const gp_XYZ at = workpiece.getTransformation().TranslationPart();
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    workpiece.getBBX().Get(x0, y0, z0, x1, y1, z1);
    std::string text = workpiece.Name() + " placed at " + point(gp_Pnt(at)) + ", box " + point(gp_Pnt(x0, y0, z0))
        + " - " + point(gp_Pnt(x1, y1, z1));
    // The list starts at two parts, since the workpiece of a lone part already bears that part's
    // name.
    if (parts.size() > 1)
        text += ", " + count(parts.size(), "part") + " (" + commaList(parts) + ")";
    return text;
}

std::string planLine(const Plan& plan)
{
    return count(plan.steps.size(), "step") + ", " + fixed(plan.makespan) + " s";
}

PoseCount totalReach(const std::vector<SeamReach>& reach)
{
    // Both counts start at zero, so an empty list gives 0 of 0; callers have to check the poses
    // before they divide.
    PoseCount total;
    for (const SeamReach& r : reach) {
        total.poses += r.poses;
        total.reachable += r.reachable;
    }
    return total;
}
