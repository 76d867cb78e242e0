// RunGA end to end through the planner object, with its generator seeded.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "taskplan/ExportImpl.h"
#include "taskplan/PlannerFixtures.h"

namespace ordavan {
namespace {

using testing::evaluate;
using testing::makeChromosome;

// A planner object printing into its own stream.
class Planner {
public:
    explicit Planner(std::uint32_t seed) : object_(CreateExportObj()), impl_(static_cast<ExportImpl&>(*object_))
    {
        impl_.setOutput(out_);
        impl_.seedRandom(seed);
    }
    ~Planner() { DestroyExportObj(object_); }
    Planner(const Planner&) = delete;
    Planner& operator=(const Planner&) = delete;

    IExport& operator*() { return *object_; }
    IExport* operator->() { return object_; }
    const ExportImpl& impl() const { return impl_; }
    // What was printed since the last call.
    std::string take()
    {
        // Clearing after copying is what separates the output of one call from the next. Tests
        // call this once after the set-up so that the text they keep begins with RunGA.
        std::string text = out_.str();
        out_.str("");
        return text;
    }

private:
    std::ostringstream out_;
    IExport* object_;
    ExportImpl& impl_;
};

// The coordinates are passed as columns: seam 1 runs from (100, -300) to (300, -300). Tests that
// compare against the shared run must use this same set-up, since both the printed text and the
// score depend on it.
void configureFiveSeams(IExport& p)
{
    p.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 50, 800);
    p.SetGantrySpeed(50);
    p.SetSeams(5, {100, 500, 200, 700, 900}, {-300, -200, 150, 300, -100}, {0, 0, 0, 0, 0}, {300, 500, 400, 700, 900},
        {-300, -50, 150, 500, 100}, {0, 0, 0, 0, 0});
}

struct ParsedRun {
    std::vector<std::string> fitnessLines; // one per round
    std::vector<int> seqR1, seqR2;
    std::vector<bool> dirsR1, dirsR2;
    // -1 means that no iteration line has been read yet; parse also uses it to tell the rows of
    // the plan from the lists at the end.
    int iteration = -1;
    std::vector<int> L1, L2;
};

// getline yields no empty item after the final comma, so "1,0," gives {1, 0}, and an empty line
// gives an empty list.
std::vector<int> parseList(const std::string& line)
{
    std::vector<int> values;
    std::istringstream in(line);
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(std::stoi(item));
    return values;
}

// Reads the text line by line, with seq and dirs pointing at the robot whose rows are being read.
// A header switches them, the iteration line ends the rows, and whatever follows is collected as
// the two merged lists. Lines before the first header that match nothing are skipped because seq
// is still null.
ParsedRun parse(const std::string& text)
{
    ParsedRun run;
    std::istringstream in(text);
    std::string line;
    std::vector<int>* seq = nullptr;
    std::vector<bool>* dirs = nullptr;
    std::vector<std::string> tail;
    while (std::getline(in, line)) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The 8 below is the length of the prefix.
        if (line.rfind("Fitness:", 0) == 0) {
            run.fitnessLines.push_back(line.substr(8));
        } else if (line == "The Welding Order of R1 is:") {
            seq = &run.seqR1;
            dirs = &run.dirsR1;
        } else if (line == "The Welding Order of R2 is:") {
            seq = &run.seqR2;
            dirs = &run.dirsR2;
        } else if (line.rfind("Iteration:", 0) == 0) {
            run.iteration = std::stoi(line.substr(10));
            seq = nullptr;
        } else if (run.iteration >= 0) {
            tail.push_back(line);
        } else if (seq != nullptr) {
            int id = 0;
            int dir = 0;
            std::istringstream row(line);
            row >> id >> dir;
            // Writing the row again from the parsed numbers checks its exact form, including both
            // tabs. A row that did not parse shows up here too.
            EXPECT_EQ(line, std::to_string(id) + "\t" + std::to_string(dir) + "\t");
            seq->push_back(id);
            dirs->push_back(dir == 1);
        }
    }
    // The ASSERT macros return without a value, which a function returning ParsedRun cannot do, so
    // the size is expected first and then tested again before indexing.
    EXPECT_EQ(tail.size(), 2u);
    if (tail.size() == 2) {
        run.L1 = parseList(tail[0]);
        run.L2 = parseList(tail[1]);
    }
    return run;
}

std::vector<int> nonZero(const std::vector<int>& values)
{
    std::vector<int> kept;
    std::copy_if(values.begin(), values.end(), std::back_inserter(kept), [](int v) { return v != 0; });
    return kept;
}

// Holds the result of one full run with seed 7, made once for the whole suite because a run takes
// 1000 rounds. The tests only read it, and each may run alone or in any order.
class GeneticRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Planner planner(7u);
        configureFiveSeams(*planner);
        planner.take();
        planner->RunGA();
        output_ = new std::string(planner.take());
        orderR1_ = new std::vector<int>(planner.impl().getGaOrderR1());
        orderR2_ = new std::vector<int>(planner.impl().getGaOrderR2());
    }
    static void TearDownTestSuite()
    {
        delete output_;
        delete orderR1_;
        delete orderR2_;
    }

    static std::string* output_;
    static std::vector<int>* orderR1_;
    static std::vector<int>* orderR2_;
};

std::string* GeneticRun::output_ = nullptr;
std::vector<int>* GeneticRun::orderR1_ = nullptr;
std::vector<int>* GeneticRun::orderR2_ = nullptr;

TEST_F(GeneticRun, PrintsEveryStage)
{
    const std::string& out = *output_;
    EXPECT_EQ(out.rfind("Start Seams allocation:\nThe initial fitness of the Chromosomes:\n", 0), 0u);
    std::size_t initial = 0;
    // The search resumes one character past the last match, so each occurrence is counted once.
    for (std::size_t at = out.find("The initial fitness"); at != std::string::npos;
         at = out.find("The initial fitness", at + 1))
        ++initial;
    EXPECT_EQ(initial, 100u);
    EXPECT_NE(out.find("\nBegin Iteration....The Round.................................0\n"
                       "Crossing...\tUpdating Chromosome...\tSelecting Best Chromosome...\t"
                       "Mutating Direction...\t\nFitness:"),
        std::string::npos);
    EXPECT_NE(out.find("\nThe Round.................................999\n"), std::string::npos);
    EXPECT_EQ(out.find("The Round.................................1000"), std::string::npos);
    EXPECT_NE(out.back(), '\n'); // the R2 list ends without a line end
}

TEST_F(GeneticRun, BestPlanIsConsistentAndNeverWorsens)
{
    const ParsedRun run = parse(*output_);
    ASSERT_EQ(run.fitnessLines.size(), 1000u);
    for (std::size_t r = 1; r < run.fitnessLines.size(); ++r)
        ASSERT_GE(std::stod(run.fitnessLines[r]), std::stod(run.fitnessLines[r - 1])) << "round " << r;
    ASSERT_GE(run.iteration, 0);
    ASSERT_LT(run.iteration, 1000);
    // The reported iteration is the round in which the best plan was found, so the fitness printed
    // there must already be the final one.
    EXPECT_EQ(run.fitnessLines[static_cast<std::size_t>(run.iteration)], run.fitnessLines.back());

    // Every seam exactly once.
    std::vector<int> all = run.seqR1;
    all.insert(all.end(), run.seqR2.begin(), run.seqR2.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int> {1, 2, 3, 4, 5}));

    // The merged steps hold each robot's order, and are what the object keeps.
    EXPECT_EQ(run.L1.size(), run.L2.size());
    // A 0 in a merged list is a step in which that robot rests. Dropping the zeros must give back
    // the robot's own order.
    EXPECT_EQ(nonZero(run.L1), run.seqR1);
    EXPECT_EQ(nonZero(run.L2), run.seqR2);
    for (std::size_t s = 0; s < run.L1.size(); ++s)
        EXPECT_TRUE(run.L1[s] != 0 || run.L2[s] != 0) << "empty step " << s;
    EXPECT_EQ(*orderR1_, run.L1);
    EXPECT_EQ(*orderR2_, run.L2);

    // The printed plan scores the printed fitness.
    std::vector<int> order = run.seqR1;
    order.insert(order.end(), run.seqR2.begin(), run.seqR2.end());
    std::vector<bool> dirs = run.dirsR1;
    dirs.insert(dirs.end(), run.dirsR2.begin(), run.dirsR2.end());
    // resize fills only the added places: with two seams for R1 out of five this becomes {1, 1, 2,
    // 2, 2}, matching the order built above, R1's seams first.
    std::vector<int> robots(run.seqR1.size(), 1);
    robots.resize(order.size(), 2);
    // This planner is never run, so its seed has no effect; it only supplies the same seams,
    // robots and gantry speed for scoring.
    Planner planner(0u);
    configureFiveSeams(*planner);
    Chromosome best = makeChromosome(order, dirs, robots);
    const ExportImpl& impl = planner.impl();
    evaluate(best, impl.getSeams(), impl.getRobot1(), impl.getRobot2(), impl.getGantrySpeed());
    // The run printed a rounded number, so the recomputed fitness goes through a stream as well
    // and the two are compared as text.
    std::ostringstream printed;
    printed << best.fitness;
    EXPECT_EQ(printed.str(), run.fitnessLines.back());
    // Both robots have work in a good five-seam plan.
    EXPECT_LT(best.makespan, 100000.0);
}

// The same seed prints the same run, also after another object has run in
// between: objects share no generator. A second run appends its orders to the
// first.
TEST_F(GeneticRun, SeededRunsRepeatAndAppend)
{
    Planner first(8u);
    Planner second(7u);
    configureFiveSeams(*first);
    configureFiveSeams(*second);
    first.take();
    second.take();
    // The run with another seed comes between setting up the second object and running it, so a
    // shared generator would change what the second one prints.
    first->RunGA();
    EXPECT_NE(first.take(), *output_);
    second->RunGA();
    EXPECT_EQ(second.take(), *output_);

    // The outcome of this second run is not known beforehand. Its own printed lists are read and
    // placed after those of the first run to form the expected orders.
    second->RunGA();
    const ParsedRun again = parse(second.take());
    std::vector<int> expectedR1 = *orderR1_;
    expectedR1.insert(expectedR1.end(), again.L1.begin(), again.L1.end());
    std::vector<int> expectedR2 = *orderR2_;
    expectedR2.insert(expectedR2.end(), again.L2.begin(), again.L2.end());
    EXPECT_EQ(second.impl().getGaOrderR1(), expectedR1);
    EXPECT_EQ(second.impl().getGaOrderR2(), expectedR2);
}

TEST(GeneticRunSingleSeam, OneStepAndTheIdleRobotScore)
{
    Planner planner(3u);
    planner->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 50, 800);
    planner->SetGantrySpeed(50);
    planner->SetSeams(1, {0}, {100}, {0}, {200}, {100}, {0});
    planner.take();
    planner->RunGA();
    const std::string out = planner.take();
    const ParsedRun run = parse(out);
    ASSERT_EQ(run.fitnessLines.size(), 1000u);
    // One robot stays without a seam and counts as finishing at 100000, whose reciprocal a stream
    // prints as 1e-05.
    EXPECT_EQ(run.fitnessLines.back(), "1e-05");
    EXPECT_EQ(run.seqR1.size() + run.seqR2.size(), 1u);
    ASSERT_EQ(run.L1.size(), 1u);
    ASSERT_EQ(run.L2.size(), 1u);
    EXPECT_TRUE((run.L1[0] == 1 && run.L2[0] == 0) || (run.L1[0] == 0 && run.L2[0] == 1));
    // The size test comes first because size() - 5 would wrap around on a shorter text and make
    // substr throw.
    EXPECT_TRUE(out.size() > 4 && (out.substr(out.size() - 5) == "1,\n0," || out.substr(out.size() - 5) == "0,\n1,"));
}

} // namespace
} // namespace ordavan
