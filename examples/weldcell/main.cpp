// weldcell: the road from a CAD file to a welding plan, through the
// installed WeldCell libraries. See README.md ("Two commands") and
// --help.
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CadParts.h"
#include "CellModel.h"
#include "ConsoleCapture.h"
#include "HostErrors.h"
#include "OutputFolder.h"
#include "Planning.h"
#include "Progress.h"
#include "Reachability.h"
#include "Render.h"
#include "RobotFile.h"
#include "SampleCell.h"
#include "workpieces/model/TWorkpiece.h"

namespace {

constexpr const char* kUsage = "usage: weldcell [--robot ROBOT.json] [--out FOLDER] [CAD-FILE]\n"
                               "  CAD-FILE  .step/.stp, .iges/.igs or .brep; without it a sample cell is built\n"
                               "  --robot   the robot cell (default: robot.json beside the program)\n"
                               "  --out     where the results go (default: ./weldcell-output)\n";

constexpr const char* kSampleFile = "sample-cell.step";
constexpr const char* kParamFile = "weld-params.json";
constexpr const char* kProjectFile = "project.json";
constexpr const char* kReloadedFile = "project-reloaded.json";
constexpr const char* kPlanFile = "plan.txt";
constexpr const char* kImageFile = "cell.png";
constexpr const char* kConsoleFile = "console.log";
constexpr int kImageWidth = 1280, kImageHeight = 960;
constexpr int kSteps = 7;

struct Options {
    std::optional<std::string> cad;
    std::string robot;
    std::string out = "weldcell-output";
};

std::string besideProgram(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? name : (self.parent_path() / name).string();
}

// Options; InputError for a wrong argument. A lone "--help" prints the usage
// and returns nothing.
std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    options.robot = besideProgram("robot.json");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return std::nullopt;
        }
        if (arg == "--robot" || arg == "--out") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw InputError(arg + " needs a value");
            (arg == "--robot" ? options.robot : options.out) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            throw InputError("unknown option '" + arg + "' (see --help)");
        } else if (options.cad) {
            throw InputError("one CAD file at a time (see --help)");
        } else {
            options.cad = arg;
        }
    }
    return options;
}

std::string fixed(double value, int decimals = 1)
{
    // No "-0.0" for what rounds to zero.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "1 seam", "2 seams"; `many` for other plurals.
std::string count(std::size_t n, const std::string& one, const std::string& many = "")
{
    return std::to_string(n) + " " + (n == 1 ? one : many.empty() ? one + "s" : many);
}

std::string point(const gp_Pnt& p)
{
    return "(" + fixed(p.X()) + ", " + fixed(p.Y()) + ", " + fixed(p.Z()) + ")";
}

std::string names(const std::vector<CadPart>& parts)
{
    std::string text;
    for (const CadPart& part : parts)
        text += (text.empty() ? "" : ", ") + part.name;
    return text;
}

// Everything the summary reports, gathered step by step.
struct Report {
    std::string input;
    std::vector<std::string> workpieces;
    std::vector<WorkpieceSeams> seams;
    std::vector<SeamEnds> ends;
    std::vector<SeamReach> reach;
    Plans plans;
    std::string project;
    RenderResult image;
    std::vector<std::string> meshes;
};

class Run {
public:
    Run(Options options, RobotCell robot) : options_(std::move(options)), robot_(std::move(robot)) { }

    void steps(std::vector<CadPart> parts)
    {
        if (!options_.cad)
            parts = sampleCell();
        CellModel cell(parts);
        report_.workpieces = describeWorkpieces(cell);

        progress_.begin("extracting seams");
        report_.seams = cell.extractSeams();
        std::size_t seams = 0, curves = 0;
        std::string each;
        for (const WorkpieceSeams& w : report_.seams) {
            seams += w.seams;
            curves += w.searchCurves;
            each += (each.empty() ? "" : ", ") + w.workpiece + " " + std::to_string(w.seams);
        }
        if (seams == 0)
            throw StepError("no seam found on the workpieces");
        progress_.done(count(cell.workpieces().size(), "workpiece") + " in 1 weld group, " + count(seams, "seam") + " ("
            + each + "), " + count(curves, "search curve"));

        progress_.begin("default weld parameters");
        const Json::Value params = cell.writeDefaultWeldParams(out(), kParamFile);
        progress_.done("seam 1, " + count(params.size(), "value") + " -> " + out().path(kParamFile).string());

        progress_.begin("reachability");
        report_.reach = checkReach(robot_, cell.seamPoses());
        std::size_t poses = 0, reachable = 0;
        for (const SeamReach& r : report_.reach) {
            poses += r.poses;
            reachable += r.reachable;
        }
        if (poses == 0)
            throw StepError("the seams have no poses");
        progress_.done(std::to_string(reachable) + "/" + std::to_string(poses) + " poses reachable on "
            + count(report_.reach.size(), "seam") + " by '" + robot_.name + "'");

        progress_.begin("planning the welding order");
        report_.ends = cell.seamEnds();
        report_.plans = planWelding(robot_.planner, report_.ends);
        out().writeText(kPlanFile, planText());
        progress_.done("greedy " + planLine(report_.plans.greedy) + "; genetic " + planLine(report_.plans.genetic));

        progress_.begin("project save, reload and save");
        if (!cell.saveAndReload(out(), kProjectFile, kReloadedFile))
            throw StepError("the reloaded project saves differently: compare " + out().path(kProjectFile).string()
                + " with " + out().path(kReloadedFile).string());
        report_.project = out().path(kProjectFile).string() + ", reloads equal";
        progress_.done(report_.project);

        progress_.begin("rendering and meshes");
        report_.image = renderCell(cell.manager(), out(), kImageFile, kImageWidth, kImageHeight);
        report_.meshes = cell.writeMeshes(out());
        progress_.done(out().path(kImageFile).string() + " " + std::to_string(report_.image.width) + "x"
            + std::to_string(report_.image.height) + ", " + count(report_.meshes.size(), "OBJ mesh", "OBJ meshes"));
    }

    // The parts of the user's file, read before anything is written.
    std::vector<CadPart> readInput()
    {
        if (!options_.cad)
            return {};
        progress_.begin("reading the CAD file");
        std::vector<CadPart> parts = readCadFile(*options_.cad);
        report_.input = *options_.cad;
        progress_.done(count(parts.size(), "part") + " (" + names(parts) + ") from " + *options_.cad);
        return parts;
    }

    void summary() const
    {
        std::printf("\nSummary\n");
        line("input", report_.input);
        line("robot", robot_.name + " (" + options_.robot + ")");
        for (const std::string& w : report_.workpieces)
            line("workpiece", w);
        for (std::size_t i = 0; i < report_.ends.size(); ++i) {
            const SeamEnds& s = report_.ends[i];
            const SeamReach& r = report_.reach[i];
            line("seam " + s.name,
                fixed(s.start.Distance(s.end)) + " mm " + point(s.start) + " -> " + point(s.end) + ", "
                    + std::to_string(r.reachable) + "/" + std::to_string(r.poses) + " poses reachable");
        }
        std::size_t poses = 0, reachable = 0;
        for (const SeamReach& r : report_.reach) {
            poses += r.poses;
            reachable += r.reachable;
        }
        line("reach",
            std::to_string(reachable) + "/" + std::to_string(poses) + " poses ("
                + fixed(poses == 0 ? 0.0 : 100.0 * reachable / poses) + "%)");
        for (const Plan* plan : {&report_.plans.greedy, &report_.plans.genetic})
            line(plan->method, planLine(*plan) + ": " + formatPlan(*plan));
        line("best plan", bestPlan() + " (" + out().path(kPlanFile).string() + ")");
        line("project", report_.project);
        line("image",
            out().path(kImageFile).string() + ", the model on " + fixed(100.0 * report_.image.modelShare) + "% of it");
        for (const std::string& mesh : report_.meshes)
            line("mesh", out().path(mesh).string());
        line("parameters", out().path(kParamFile).string());
        line("console", "library messages in " + out().path(kConsoleFile).string());
        line("time", fixed(progress_.totalSeconds(), 2) + " s");
    }

    // "<step>: " while a step runs, for an error message.
    std::string failedStep() const
    {
        const std::string step = progress_.running();
        return step.empty() ? step : step + ": ";
    }

    // What the libraries printed, kept out of the console.
    void writeConsoleLog() const
    {
        if (out_)
            out_->writeText(kConsoleFile, capturedConsole());
    }

private:
    const OutputFolder& out()
    {
        if (!out_)
            out_.emplace(options_.out);
        return *out_;
    }
    const OutputFolder& out() const { return *out_; }

    std::vector<CadPart> sampleCell()
    {
        progress_.begin("building the sample cell");
        const std::vector<CadPart> built = sampleCellParts();
        const std::string file = out().path(kSampleFile).string();
        out().write(
            kSampleFile, [&](const std::string& path) { return writeStepAssembly(built, "sample-cell", path); });
        std::vector<CadPart> parts = readCadFile(file);
        report_.input = "sample cell (" + names(built) + ") " + file;
        progress_.done(count(parts.size(), "part") + " (" + names(parts) + ") written to and read from " + file);
        return parts;
    }

    static std::vector<std::string> describeWorkpieces(const CellModel& cell)
    {
        std::vector<std::string> lines;
        for (TWorkpiece* workpiece : cell.workpieces()) {
            const gp_XYZ at = workpiece->getTransformation().TranslationPart();
            double x0, y0, z0, x1, y1, z1;
            workpiece->getBBX().Get(x0, y0, z0, x1, y1, z1);
            lines.push_back(workpiece->Name() + " placed at " + point(gp_Pnt(at)) + ", box " + point(gp_Pnt(x0, y0, z0))
                + " - " + point(gp_Pnt(x1, y1, z1)));
        }
        return lines;
    }

    static std::string planLine(const Plan& plan)
    {
        return count(plan.steps.size(), "step") + ", " + fixed(plan.makespan) + " s";
    }

    std::string bestPlan() const
    {
        const Plans& p = report_.plans;
        if (p.genetic.makespan < p.greedy.makespan)
            return "genetic, " + fixed(p.greedy.makespan - p.genetic.makespan) + " s faster";
        if (p.greedy.makespan < p.genetic.makespan)
            return "greedy, " + fixed(p.genetic.makespan - p.greedy.makespan) + " s faster";
        return "greedy and genetic take as long";
    }

    std::string planText() const
    {
        std::ostringstream text;
        text << "# Welding order of the two gantry robots R1 and R2, one line per step:\n"
                "# <step> <R1 seam> <R1 direction> <R2 seam> <R2 direction>; seam 0 = idle,\n"
                "# direction 1 = start to end, 0 = end to start. Seams as in project.json (names 1, 2, ...).\n";
        for (const Plan* plan : {&report_.plans.greedy, &report_.plans.genetic}) {
            text << "\n" << plan->method << " makespan " << fixed(plan->makespan) << " s\n";
            for (std::size_t i = 0; i < plan->steps.size(); ++i) {
                const PlanStep& s = plan->steps[i];
                text << i + 1 << ' ' << s.r1 << ' '
                     << (s.r1 == 0            ? -1
                                : s.r1Forward ? 1
                                              : 0)
                     << ' ' << s.r2 << ' '
                     << (s.r2 == 0            ? -1
                                : s.r2Forward ? 1
                                              : 0)
                     << '\n';
            }
        }
        return text.str();
    }

    static void line(const std::string& key, const std::string& value)
    {
        std::printf("  %-11s %s\n", key.c_str(), value.c_str());
    }

    Options options_;
    RobotCell robot_;
    Progress progress_ {kSteps};
    std::optional<OutputFolder> out_;
    Report report_;
};

void error(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "weldcell: error: %s\n", message.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<Run> run;
    try {
        const std::optional<Options> options = parseArguments(argc, argv);
        if (!options)
            return kExitOk;
        RobotCell robot = readRobotFile(options->robot);
        run.emplace(*options, std::move(robot));
        std::vector<CadPart> parts = run->readInput();
        run->steps(std::move(parts));
        run->writeConsoleLog();
        run->summary();
        return kExitOk;
    } catch (const InputError& e) {
        error(e.what());
        return kExitBadInput;
    } catch (const std::exception& e) {
        error((run ? run->failedStep() : std::string()) + e.what());
    } catch (const Standard_Failure& e) {
        error((run ? run->failedStep() : std::string()) + "geometry kernel: " + e.GetMessageString());
    }
    try {
        if (run)
            run->writeConsoleLog();
    } catch (const std::exception&) {
    }
    return kExitStepFailed;
}
