/*
 * Runs both planners on one set of seams and brings their results into the same Plan form, so that
 * one check and one score serve both. The greedy plan comes back through the planner's getters,
 * the genetic one is parsed from the text that captureConsole returns. planWelding passes each
 * plan through checkCovers before makespan, because the score uses seam numbers as indices. A plan
 * that fails the check ends in a StepError, and neither plan is returned.
 */
#include "Planning.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "ConsoleCapture.h"
#include "HostErrors.h"
#include "taskplan/IExport.h"

namespace {

// The planner's fixed speeds and time per seam (taskplan/IExport.h).
constexpr double kWeldSpeed = 20.0;
constexpr double kMoveSpeed = 40.0;
constexpr double kSeamExtraTime = 30.0;

// The planner object; it says goodbye on standard output when it goes, so
// that is captured too.
struct Planner {
    Planner() : planner(CreateExportObj()) { }
    ~Planner()
    {
        // A StepError from setting up the capture comes before the lambda runs, so the handler
        // still destroys the planner exactly once, only with its text uncaptured. Letting the
        // error out of a destructor would end the program.
        try {
            captureConsole("planner: release", [this] { DestroyExportObj(planner); });
        } catch (const StepError&) {
            DestroyExportObj(planner);
        }
    }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;
    IExport* planner;
};

void configure(IExport& planner, const PlannerRobots& robots, const std::vector<SeamEnds>& seams)
{
    // The planner's interface takes floats, which hold about seven significant digits: a
    // coordinate near 12345 mm is kept to about 0.001 mm.
    const auto f = [](double v) { return static_cast<float>(v); };
    planner.SetRobots(0.0f, 0.0f, f(robots.home[0]), f(robots.home[1]), f(robots.home[2]), f(robots.homeSpan[0]),
        f(robots.homeSpan[1]), f(robots.homeSpan[2]), f(robots.clearanceNear), f(robots.clearanceFar));
    planner.SetGantrySpeed(f(robots.gantrySpeed));
    std::vector<float> sx, sy, sz, ex, ey, ez;
    for (const SeamEnds& seam : seams) {
        sx.push_back(f(seam.start.X()));
        sy.push_back(f(seam.start.Y()));
        sz.push_back(f(seam.start.Z()));
        ex.push_back(f(seam.end.X()));
        ey.push_back(f(seam.end.Y()));
        ez.push_back(f(seam.end.Z()));
    }
    planner.SetSeams(static_cast<int>(seams.size()), sx, sy, sz, ex, ey, ez);
}

Plan greedyPlan(IExport& planner)
{
    Plan plan {"greedy", {}, 0.0};
    const std::vector<std::vector<int>> allocation = planner.GetAllocation();
    const std::vector<std::vector<int>> directions = planner.GetDirections();
    if (allocation.size() != directions.size())
        throw StepError("the greedy plan's allocation and directions differ in length");
    for (std::size_t i = 0; i < allocation.size(); ++i) {
        if (allocation[i].size() != 2 || directions[i].size() != 2)
            throw StepError("the greedy plan has a step without two robots");
        plan.steps.push_back({allocation[i][0], allocation[i][1], directions[i][0] != 0, directions[i][1] != 0});
    }
    return plan;
}

// The genetic plan as the planner prints it at the end of its run:
//   The Welding Order of R1 is:\n  (<seam>\t<1|0>\t\n)*
//   The Welding Order of R2 is:\n  (<seam>\t<1|0>\t\n)*
//   Iteration:<round>\n
//   <R1 seam or 0>,...\n<R2 seam or 0>,...
// The two last lines are the merged steps (0: that robot waits).
class GeneticOutput {
public:
    explicit GeneticOutput(const std::string& text) : text_(text) { }

    Plan plan() const
    {
        // Each find() returns the position just after its heading and serves as the lower bound of
        // the next, so headings out of order are refused.
        const std::size_t r1 = find("The Welding Order of R1 is:\n", 0);
        const std::size_t r2 = find("The Welding Order of R2 is:\n", r1);
        const std::size_t iteration = find("Iteration:", r2);
        std::map<int, bool> forward;
        readOrder(text_.substr(r1, r2 - r1), forward);
        readOrder(text_.substr(r2, iteration - r2), forward);

        // The text starts right after "Iteration:", so the first line holds just the round number
        // and is read to be dropped.
        std::istringstream rest(text_.substr(iteration));
        std::string line, l1, l2;
        std::getline(rest, line);
        std::getline(rest, l1);
        std::getline(rest, l2);
        const std::vector<int> steps1 = list(l1), steps2 = list(l2);
        if (steps1.size() != steps2.size() || steps1.empty())
            throw StepError("the genetic planner printed merged orders of unequal length");
        Plan plan {"genetic", {}, 0.0};
        for (std::size_t i = 0; i < steps1.size(); ++i)
            plan.steps.push_back({steps1[i], steps2[i], direction(forward, steps1[i]), direction(forward, steps2[i])});
        return plan;
    }

private:
    std::size_t find(const std::string& heading, std::size_t from) const
    {
        // The last occurrence: the plan follows every round's progress text.
        const std::size_t at = text_.rfind(heading);
        if (at == std::string::npos || at < from)
            throw StepError("the genetic planner printed no plan (\"" + heading.substr(0, heading.find('\n')) + "\")");
        return at + heading.size();
    }

    static void readOrder(const std::string& section, std::map<int, bool>& forward)
    {
        std::istringstream lines(section);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            int seam = 0, dir = 0;
            // A line that does not start with two numbers, such as the next heading at the
            // section's end, is skipped. "12\t1\t" sets forward[12] to true.
            if (fields >> seam >> dir)
                forward[seam] = dir != 0;
        }
    }

    static std::vector<int> list(const std::string& line)
    {
        std::vector<int> values;
        std::istringstream fields(line);
        std::string value;
        // Empty fields are passed over, so "3,0,5," gives {3, 0, 5}; the zeros must stay, since
        // they keep the two robots' lists in step.
        while (std::getline(fields, value, ','))
            if (!value.empty())
                values.push_back(std::stoi(value));
        return values;
    }

    static bool direction(const std::map<int, bool>& forward, int seam)
    {
        if (seam == 0)
            return true;
        const auto it = forward.find(seam);
        if (it == forward.end())
            throw StepError("the genetic plan welds seam " + std::to_string(seam) + " without a direction");
        return it->second;
    }

    // Held by reference: the captured text must outlive this object, as the local string in
    // planWelding does.
    const std::string& text_;
};

void checkCovers(const Plan& plan, std::size_t seams)
{
    std::vector<int> welded;
    for (const PlanStep& step : plan.steps)
        for (int seam : {step.r1, step.r2})
            if (seam != 0)
                welded.push_back(seam);
    // Once sorted, the numbers must read 1, 2, ... n. With three seams, {3, 1, 2} passes, while
    // {1, 2, 2} fails at the third place. This also proves every nonzero number a valid index,
    // seam - 1, for makespan.
    std::sort(welded.begin(), welded.end());
    bool once = welded.size() == seams;
    for (std::size_t i = 0; once && i < welded.size(); ++i)
        once = welded[i] == static_cast<int>(i + 1);
    if (!once)
        throw StepError("the " + plan.method + " plan does not weld every seam exactly once");
}

double makespan(const Plan& plan, const PlannerRobots& robots, const std::vector<SeamEnds>& seams)
{
    const gp_Pnt home(robots.home[0], robots.home[1], robots.home[2]);
    gp_Pnt at[2] = {home, home};
    double gantry = 0.5 * (robots.home[1] + robots.homeSpan[1]);
    double total = 0.0;
    for (const PlanStep& step : plan.steps) {
        const int seam[2] = {step.r1, step.r2};
        const bool forward[2] = {step.r1Forward, step.r2Forward};
        // Start values that any real coordinate replaces. Seams spanning y 100 to 300 and 500 to
        // 700 give low 100 and high 700, so the gantry goes to 400.
        double low = 1e300, high = -1e300;
        for (int s : seam)
            if (s != 0)
                for (const gp_Pnt& p : {seams[s - 1].start, seams[s - 1].end}) {
                    low = std::min(low, p.Y());
                    high = std::max(high, p.Y());
                }
        const double line = 0.5 * (low + high);
        double slowest = 0.0;
        for (int r = 0; r < 2; ++r) {
            if (seam[r] == 0)
                continue;
            const SeamEnds& s = seams[seam[r] - 1];
            const gp_Pnt& entry = forward[r] ? s.start : s.end;
            const gp_Pnt& exit = forward[r] ? s.end : s.start;
            // With 80 mm to the entry and a 100 mm seam: 80 / 40 + 30 + 100 / 20 = 37 s.
            const double time = at[r].Distance(entry) / kMoveSpeed + kSeamExtraTime + entry.Distance(exit) / kWeldSpeed;
            slowest = std::max(slowest, time);
            // An idle robot skips this, so its next move is measured from where its last seam
            // ended, or from home.
            at[r] = exit;
        }
        // The gantry's move comes before the welding and is added to it: 200 mm at 100 mm/s before
        // a 37 s weld makes 39 s.
        total += std::abs(line - gantry) / robots.gantrySpeed + slowest;
        gantry = line;
    }
    return total;
}

} // namespace

Plans planWelding(const PlannerRobots& robots, const std::vector<SeamEnds>& seams)
{
    if (seams.empty())
        throw StepError("no seams to plan");
    Plans plans;
    // Declared outside the captures below, so its destructor opens its own capture after those
    // have ended; captures must not nest.
    Planner planner;
    captureConsole("planner: set-up and greedy plan", [&] {
        configure(*planner.planner, robots, seams);
        planner.planner->RunGreedy();
    });
    plans.greedy = greedyPlan(*planner.planner);
    const std::string genetic = captureConsole("planner: genetic plan", [&] { planner.planner->RunGA(); });
    plans.genetic = GeneticOutput(genetic).plan();
    // Pointers, so that the makespan is stored in the plans returned; a list of Plan values would
    // hold copies.
    for (Plan* plan : {&plans.greedy, &plans.genetic}) {
        checkCovers(*plan, seams.size());
        plan->makespan = makespan(*plan, robots, seams);
    }
    return plans;
}

std::string formatPlan(const Plan& plan)
{
    const auto robot = [](int seam, bool forward) {
        // A step with R1 on seam 3 backwards and R2 idle reads "[3< | -]"; the idle robot's
        // direction is ignored.
        return seam == 0 ? std::string("-") : std::to_string(seam) + (forward ? ">" : "<");
    };
    std::string text;
    for (const PlanStep& step : plan.steps) {
        if (!text.empty())
            text += ' ';
        text += "[" + robot(step.r1, step.r1Forward) + " | " + robot(step.r2, step.r2Forward) + "]";
    }
    return text;
}
