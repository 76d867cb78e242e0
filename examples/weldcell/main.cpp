// weldcell: the road from a CAD file to a welding plan, through the
// installed WeldCell libraries (see --help and README.md).
#include <Standard_Failure.hxx>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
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
#include "Report.h"
#include "RobotFile.h"
#include "SampleCell.h"
#include "Weldments.h"
#include "workpieces/model/TWorkpiece.h"

namespace {

constexpr const char* kUsage = "usage: weldcell [--robot ROBOT.json] [--out FOLDER] [CAD-FILE]\n"
                               "  CAD-FILE  .step/.stp, .iges/.igs or .brep; without it a sample cell is built\n"
                               "  --robot   the robot cell (default: robot.json beside the program)\n"
                               "  --out     where the results go (default: ./weldcell-output)\n";

// Names inside the output folder; file() turns them into paths.
constexpr const char* kSampleFile = "sample-cell.step";
constexpr const char* kParamFile = "weld-params.json";
constexpr const char* kProjectFile = "project.json";
constexpr const char* kReloadedFile = "project-reloaded.json";
constexpr const char* kPlanFile = "plan.txt";
constexpr const char* kImageFile = "cell.png";
constexpr const char* kConsoleFile = "console.log";
constexpr int kImageWidth = 1280, kImageHeight = 960;
// The steps begun in one run: reading the CAD file or building the sample cell, then the six from
// seams to rendering. Progress is given this total, so a step added to the run has to be counted
// here.
constexpr int kSteps = 7;

// `cad` stays empty when no file is named, and that selects the sample cell. `robot` gets its
// default in parseArguments, as it depends on where the program lies.
struct Options {
    std::optional<std::string> cad;
    std::string robot;
    std::string out = "weldcell-output";
};

// Linux offers the running program's path as the link /proc/self/exe, so the file is found from
// whichever folder the program is started. If the link cannot be read, the bare name is returned,
// which then refers to the current folder.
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
        // Arguments are taken from left to right: a help flag ends the parsing as soon as it is
        // met, but a wrong argument before it throws first.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return std::nullopt;
        }
        if (arg == "--robot" || arg == "--out") {
            // The value is the next argument, and ++i steps over it so that it is not taken for
            // the CAD file. An empty value is refused like a missing one.
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                throw InputError(arg + " needs a value");
            (arg == "--robot" ? options.robot : options.out) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // Tested before the file name, so a CAD file whose name starts with a dash has to be
            // given with a folder, as in ./-part.step.
            throw InputError("unknown option '" + arg + "' (see --help)");
        } else if (options.cad) {
            throw InputError("one CAD file at a time (see --help)");
        } else {
            options.cad = arg;
        }
    }
    return options;
}

// The steps of one run, each reported by one progress line, then the
// summary. Bad input is refused before the output folder is made.
class Run {
public:
    Run(Options options, RobotCell robot) : options_(std::move(options)), robot_(std::move(robot))
    {
        // The parameters have been moved from by now, so the members are read instead.
        report_.robot = robot_.name + " (" + options_.robot + ")";
    }

    // The workpieces of the user's file; none for the sample cell, which
    // steps() builds once the output folder is there.
    std::vector<CadWorkpiece> readInput()
    {
        // No step is begun here, because sampleCell() begins its own and the total counts one of
        // the two.
        if (!options_.cad)
            return {};
        progress_.begin("reading the CAD file");
        report_.input = *options_.cad;
        return readWorkpieces(*options_.cad, "from");
    }

    // The order matters: extractSeams comes before the three steps that ask the cell for its seams
    // and skip their work when there are none. What the steps find is left in report_ for the
    // summary.
    void steps(std::vector<CadWorkpiece> workpieces)
    {
        if (!options_.cad)
            workpieces = sampleCell();
        CellModel cell(workpieces);
        const std::vector<TWorkpiece*> made = cell.workpieces();
        // Relies on the cell listing its workpieces in the order they were given, since made[i] is
        // described with the parts of workpieces[i].
        for (std::size_t i = 0; i < made.size(); ++i)
            report_.workpieces.push_back(describeWorkpiece(*made[i], workpieces[i].parts));
        extractSeams(cell);
        weldParameters(cell);
        reachability(cell);
        planning(cell);
        project(cell);
        rendering(cell);
    }

    void summary() const { printSummary(report_, progress_.totalSeconds()); }

    // "<step>: " while a step runs, for an error message.
    std::string failedStep() const
    {
        const std::string step = progress_.running();
        return step.empty() ? step : step + ": ";
    }

    // What the libraries printed, kept out of the console.
    void writeConsoleLog()
    {
        // Asks out_ itself and not out(), which would create the folder object: a run that fails
        // before its first output has no place for a log.
        if (!out_)
            return;
        out_->writeText(kConsoleFile, capturedConsole());
        // The summary prints this path, so the log has to be written before summary() is called.
        report_.consoleFile = file(kConsoleFile);
    }

private:
    const OutputFolder& out()
    {
        // Made at the first use and kept for the rest of the run. With a CAD file that is in
        // weldParameters, or in project when there are no seams; with the sample cell it is in
        // sampleCell.
        if (!out_)
            out_.emplace(options_.out);
        return *out_;
    }

    std::string file(const std::string& name) { return out().path(name).string(); }

    std::vector<CadWorkpiece> sampleCell()
    {
        progress_.begin("building the sample cell");
        const std::vector<CadPart> built = sampleCellParts();
        // The cell is written as STEP and then read back, so it takes the same way through
        // readCadFile and the grouping as a user's file.
        out().write(
            kSampleFile, [&](const std::string& path) { return writeStepAssembly(built, "sample-cell", path); });
        report_.input = "sample cell (" + names(built) + ") " + file(kSampleFile);
        return readWorkpieces(file(kSampleFile), "written to and read from");
    }

    // The workpieces of the parts of a CAD file; ends the step with what was
    // read `how`.
    std::vector<CadWorkpiece> readWorkpieces(const std::string& path, const std::string& how)
    {
        // The caller has to have begun the step; it is closed here with a text such as "2 parts
        // (t-joint, tray) in 2 workpieces from cell.step".
        const std::vector<CadPart> parts = readCadFile(path);
        std::vector<CadWorkpiece> workpieces = groupTouchingParts(parts);
        progress_.done(partsIn(parts, workpieces) + " " + how + " " + path);
        return workpieces;
    }

    // No seam found is a result: the steps that need seams say they have
    // nothing to do.
    void extractSeams(CellModel& cell)
    {
        progress_.begin("extracting seams");
        report_.seams = cell.extractSeams();
        std::size_t seams = 0, curves = 0;
        std::vector<std::string> each;
        // With 2 seams on the T-joint and 8 on the tray, the line reads "2 workpieces in 1 weld
        // group, 10 seams (t-joint 2, tray 8)", followed by the search curves.
        for (const WorkpieceSeams& w : report_.seams) {
            seams += w.seams;
            curves += w.searchCurves;
            each.push_back(w.workpiece + " " + std::to_string(w.seams));
        }
        const std::string where = count(cell.workpieces().size(), "workpiece") + " in 1 weld group, ";
        if (seams == 0)
            progress_.done(where + kNoSeam);
        else
            progress_.done(
                where + count(seams, "seam") + " (" + commaList(each) + "), " + count(curves, "search curve"));
    }

    void weldParameters(const CellModel& cell)
    {
        progress_.begin("default weld parameters");
        if (cell.seams().empty()) {
            progress_.done("no seam to take them from, none written");
            return;
        }
        const Json::Value params = cell.writeDefaultWeldParams(out(), kParamFile);
        report_.parameterFile = file(kParamFile);
        // The number of values is the count of top-level entries in the returned JSON.
        progress_.done("seam 1, " + count(params.size(), "value") + " -> " + report_.parameterFile);
    }

    void reachability(const CellModel& cell)
    {
        progress_.begin("reachability");
        if (cell.seams().empty()) {
            progress_.done("no seam, no pose to check");
            return;
        }
        report_.reach = checkReach(robot_, cell.seamPoses());
        const PoseCount reach = totalReach(report_.reach);
        // Poses that are all out of reach are a result, reported as 0 of n. Seams without a single
        // pose are a failure, as nothing was checked.
        if (reach.poses == 0)
            throw StepError("the seams have no poses");
        progress_.done(std::to_string(reach.reachable) + "/" + std::to_string(reach.poses) + " poses reachable on "
            + count(report_.reach.size(), "seam") + " by '" + robot_.name + "'");
    }

    void planning(const CellModel& cell)
    {
        progress_.begin("planning the welding order");
        if (cell.seams().empty()) {
            progress_.done("no seam to weld, no plan written");
            return;
        }
        // Filled only when there are seams, which is how the summary tells the two cases apart.
        // The plan is made from these ends and the planner's robots, not from the reach found
        // before, so unreachable poses do not stop it.
        report_.ends = cell.seamEnds();
        report_.plans = planWelding(robot_.planner, report_.ends);
        out().writeText(kPlanFile, planFileText(report_.plans));
        report_.planFile = file(kPlanFile);
        progress_.done("greedy " + planLine(report_.plans.greedy) + "; genetic " + planLine(report_.plans.genetic));
    }

    void project(const CellModel& cell)
    {
        progress_.begin("project save, reload and save");
        // Unequal saves end the run, and the message names both files for comparison.
        if (!cell.saveAndReload(out(), kProjectFile, kReloadedFile))
            throw StepError("the reloaded project saves differently: compare " + file(kProjectFile) + " with "
                + file(kReloadedFile));
        report_.project = file(kProjectFile) + ", reloads equal";
        progress_.done(report_.project);
    }

    void rendering(CellModel& cell)
    {
        progress_.begin("rendering and meshes");
        report_.image = renderCell(cell.manager(), out(), kImageFile, kImageWidth, kImageHeight);
        report_.imageFile = file(kImageFile);
        for (const std::string& mesh : cell.writeMeshes(out()))
            report_.meshFiles.push_back(file(mesh));
        progress_.done(report_.imageFile + " " + std::to_string(report_.image.width) + "x"
            + std::to_string(report_.image.height) + ", " + count(report_.meshFiles.size(), "OBJ mesh", "OBJ meshes"));
    }

    Options options_;
    RobotCell robot_;
    Progress progress_ {kSteps};
    std::optional<OutputFolder> out_;
    Report report_;
};

void error(const std::string& message)
{
    // stdout may be buffered; flushing it first keeps the progress lines ahead of the message when
    // both go to one terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "weldcell: error: %s\n", message.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // Declared outside the try block so that the handlers can ask it for the failed step and have
    // it write the log.
    std::optional<Run> run;
    try {
        const std::optional<Options> options = parseArguments(argc, argv);
        if (!options)
            return kExitOk;
        // The robot file is checked first, then a given CAD file in readInput(), both before
        // steps() can create any output.
        RobotCell robot = readRobotFile(options->robot);
        run.emplace(*options, std::move(robot));
        std::vector<CadWorkpiece> workpieces = run->readInput();
        run->steps(std::move(workpieces));
        run->writeConsoleLog();
        run->summary();
        return kExitOk;
    } catch (const InputError& e) {
        error(e.what());
        // Wrong input ends here, with its own exit code and without a step name or a console log.
        return kExitBadInput;
    } catch (const std::exception& e) {
        // `run` is still empty when the failure came before emplace; the message then has no step
        // in front.
        error((run ? run->failedStep() : std::string()) + e.what());
    } catch (const Standard_Failure& e) {
        error((run ? run->failedStep() : std::string()) + "geometry kernel: " + e.GetMessageString());
    }
    // Reached only after a failure other than wrong input. The libraries' own messages may help to
    // explain it, so the log is still written if there is an output folder.
    try {
        if (run)
            run->writeConsoleLog();
    } catch (const std::exception&) {
        // The error above is what counts; the log is a help only.
    }
    return kExitStepFailed;
}
