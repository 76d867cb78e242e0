/*
 * Searches for a good seam plan with a genetic algorithm and lines up the two robots' sequences
 * into common steps. Each round selects, crosses and mutates the population in place, and
 * re-evaluates after each of these stages, because they alter genes or move members while scores
 * are derived from the genes. The best plan seen is copied out after every evaluation, so later
 * changes cannot lose it. RunGA checks the input, runs the rounds and merges the sequences of that
 * best plan. Work buffers are members reused between rounds, so one planner handles one call at a
 * time.
 */
#include "taskplan/GeneticPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "taskplan/PlannerChecks.h"
#include "taskplan/SeamGeometry.h"

namespace ordavan {

namespace {

// Counts the earlier occurrences of each value instead of comparing every
// pair, so a crossover stays linear in the seam count.
void findDuplicates(const std::vector<int>& values, std::vector<int>& positions, std::vector<int>& seen)
{
    positions.clear();
    if (values.empty())
        return;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const long long lowest = *low;
    // One counter per value between the lowest and the highest, so memory grows with the span of
    // the values, not with their number. The span is computed in long long, as it can exceed int.
    seen.assign(static_cast<std::size_t>(static_cast<long long>(*high) - lowest + 1), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        int& count = seen[static_cast<std::size_t>(values[i] - lowest)];
        // A position is listed once per earlier equal value: 5 3 5 5 gives 2, 3, 3.
        positions.insert(positions.end(), static_cast<std::size_t>(count), static_cast<int>(i));
        ++count;
    }
}

// A gene position int(count * u), kept inside 0 ... count - 1.
std::size_t genePosition(int count, float u)
{
    const int position = static_cast<int>(static_cast<float>(count) * u);
    return static_cast<std::size_t>(std::clamp(position, 0, std::max(count - 1, 0)));
}

// Copies genes only; the sequences, timelines and fitness of the target stay those of its old
// genes until EvaluateAll.
void copyGenes(const Chromosome& from, Chromosome& to)
{
    to.order = from.order;
    to.dirs = from.dirs;
    to.robots = from.robots;
}

} // namespace

std::vector<int> FindDuplicates(std::vector<int> values)
{
    std::vector<int> positions;
    std::vector<int> seen;
    findDuplicates(values, positions, seen);
    return positions;
}

// Builds two rows of equal length, where column k holds the seams welded side by side in step k. A
// 0 means that the robot pauses, which is unambiguous because seam ids start at 1.
MergedOrders MergeOrders(const std::vector<int>& seqR1, const std::vector<int>& seqR2, const SeamSet& seams,
    const RobotInfo& robot1, const RobotInfo& robot2)
{
    MergedOrders merged;
    std::size_t i = 0;
    std::size_t j = 0;
    const auto step = [&merged](int a, int b) {
        merged.r1.push_back(a);
        merged.r2.push_back(b);
    };
    while (i < seqR1.size() || j < seqR2.size()) {
        if (i >= seqR1.size()) {
            step(0, seqR2[j++]);
        } else if (j >= seqR2.size()) {
            step(seqR1[i++], 0);
        } else {
            const YExtent A = seamYExtent(seams, seqR1[i]);
            const YExtent B = seamYExtent(seams, seqR2[j]);
            // Seams that do not fit together go in separate steps, and the robot that is ahead
            // pauses, R1 going first when level. With R1 = 1 2 and R2 = 3, where 3 fits neither,
            // the columns are (1, 0), (0, 3), (2, 0).
            if (fitsBands(A, B, gantryLine(A, B), robot1, robot2))
                step(seqR1[i++], seqR2[j++]);
            else if (i > j)
                step(0, seqR2[j++]);
            else
                step(seqR1[i++], 0);
        }
    }
    return merged;
}

GeneticPlanner::GeneticPlanner(CellSetup cell, RandomSource& random, std::ostream& out, GAParams params)
    : cell_(cell), random_(random), out_(out), params_(params), n_(cell.seams.count)
{
    // Cut and gene positions are drawn from 1 ... n or 0 ... n - 1, ranges that are empty without
    // a seam.
    if (n_ <= 0)
        throw std::invalid_argument("GeneticPlanner needs at least one seam");
    // Selection reads the last running sum, which needs at least one member.
    if (params_.populationSize <= 0)
        throw std::invalid_argument("GeneticPlanner needs a population");
    const std::size_t size = static_cast<std::size_t>(params_.populationSize);
    population_.resize(size);
    runningSums_.resize(size);
    copies_.resize(size);
    sources_.resize(size);
    // Neighbours 2i and 2i + 1 form a pair; in an odd population the last member is not crossed.
    cuts_.resize(size / 2);
    marked_.reserve(size);
    freePlaces_.reserve(size);
}

// The best record is not updated here. Selection carries the fittest initial member into round 0,
// where the first KeepBest records it.
void GeneticPlanner::InitPopulation()
{
    for (Chromosome& c : population_) {
        InitChromosome(c, cell_.seams, random_);
        SplitChromosome(c, random_, out_);
        EvaluateChromosome(c, cell_.seams, cell_.robot1, cell_.robot2, cell_.gantrySpeed);
        out_ << "The initial fitness of the Chromosomes:" << '\n' << c.fitness << '\n';
    }
}

void GeneticPlanner::RunRounds()
{
    out_ << "Begin Iteration....";
    for (int r = 0; r < kGARounds; ++r)
        RunRound(r);
}

void GeneticPlanner::RunRound(int round)
{
    out_ << "The Round................................." << round << '\n';
    // Selection relies on the fitness left by InitPopulation or by the last evaluation of the
    // previous round.
    SelectPopulation();
    EvaluateAll();
    KeepBest(round);
    out_ << "Crossing..." << '\t';
    Crossover();
    out_ << "Updating Chromosome..." << '\t';
    EvaluateAll();
    out_ << "Selecting Best Chromosome..." << '\t';
    // The best plan must be recorded before mutation, which can spoil the member that holds it.
    KeepBest(round);
    out_ << "Mutating Direction..." << '\t' << '\n';
    MutateDirections();
    MutateRobots();
    EvaluateAll();
    KeepBest(round);
    out_ << "Fitness:" << best_.fitness << '\n';
}

// The split has to come first: evaluation reads only the per-robot sequences, not the genes.
void GeneticPlanner::EvaluateAll()
{
    for (Chromosome& c : population_) {
        SplitChromosome(c, random_, out_);
        EvaluateChromosome(c, cell_.seams, cell_.robot1, cell_.robot2, cell_.gantrySpeed);
    }
}

void GeneticPlanner::KeepBest(int round)
{
    for (const Chromosome& c : population_) {
        // Strictly greater, so among equal plans the first one found stays, and the recorded round
        // is the one that first reached this fitness.
        if (c.fitness > best_.fitness) {
            params_.bestFitness = c.fitness;
            best_.fitness = c.fitness;
            best_.timelineR1 = c.timelineR1;
            best_.timelineR2 = c.timelineR2;
            best_.seqR1 = c.seqR1;
            best_.dirsR1 = c.dirsR1;
            best_.seqR2 = c.seqR2;
            best_.dirsR2 = c.dirsR2;
            best_.round = round;
        }
    }
}

// Elitist binary tournament over roulette draws. The best member (the lowest
// index among equals) is kept; every other place takes the fitter of two
// members drawn against the running sums of the fitness (the first on a
// tie). Plain roulette barely selects here: the fitness values of one
// population differ by a few percent. Without a usable fitness (a total
// that is not finite or not above 0) each place takes one uniform draw.
// All draws are made against the population as it stands; a member drawn at
// least once keeps its place, the places of the members not drawn take the
// extra copies, so every copy is of an original member; the best member then
// changes places with place 0, and copies of one member are moved apart so
// that they do not form a crossover pair.
void GeneticPlanner::SelectPopulation()
{
    const std::size_t size = population_.size();
    float sum = 0.0f;
    for (std::size_t k = 0; k < size; ++k) {
        sum += static_cast<float>(population_[k].fitness);
        runningSums_[k] = sum;
    }
    const float total = runningSums_[size - 1];
    std::fill(copies_.begin(), copies_.end(), 0);
    std::size_t best = 0;
    if (std::isfinite(total) && total > 0.0f) {
        const auto roulette = [this, size, total]() {
            const float u = random_.RandomUniform();
            // Member k owns the stretch from the previous running sum up to, but not including,
            // its own: with sums 1, 3, 6 and u = 0.5 the target is 3 and the pick is index 2.
            const auto pick = std::upper_bound(runningSums_.begin(), runningSums_.end(), u * total);
            // Should u * total reach the last sum, upper_bound returns the end; the limit turns
            // that into the last member.
            return std::min(static_cast<std::size_t>(pick - runningSums_.begin()), size - 1);
        };
        for (std::size_t k = 1; k < size; ++k)
            if (population_[k].fitness > population_[best].fitness)
                best = k;
        // This one guaranteed copy is why the loop below fills only size - 1 places.
        ++copies_[best];
        for (std::size_t place = 1; place < size; ++place) {
            const std::size_t first = roulette();
            const std::size_t second = roulette();
            ++copies_[population_[second].fitness > population_[first].fitness ? second : first];
        }
    } else {
        for (std::size_t place = 0; place < size; ++place) {
            const auto pick = static_cast<std::size_t>(random_.RandomUniform() * static_cast<float>(size));
            ++copies_[std::min(pick, size - 1)];
        }
    }
    // The copies add up to the population size, so there are as many free places as extra copies
    // and next cannot run past the list. Copies 3 0 1 0 leave places 1 and 3 free, both filled
    // from member 0, and the sources become 0 0 2 0.
    freePlaces_.clear();
    for (std::size_t k = 0; k < size; ++k) {
        sources_[k] = static_cast<int>(k);
        if (copies_[k] == 0)
            freePlaces_.push_back(static_cast<int>(k));
    }
    std::size_t next = 0;
    for (std::size_t k = 0; k < size; ++k) {
        for (int extra = 1; extra < copies_[k]; ++extra) {
            const auto place = static_cast<std::size_t>(freePlaces_[next++]);
            population_[place] = population_[k];
            sources_[place] = static_cast<int>(k);
        }
    }
    // Must wait until the copies are made, because sources_ and freePlaces_ refer to the original
    // places. After uniform draws best is still 0 and nothing moves.
    swapPlaces(0, best);
    separateCopies();
}

void GeneticPlanner::swapPlaces(std::size_t a, std::size_t b)
{
    if (a == b)
        return;
    std::swap(population_[a], population_[b]);
    // The sources travel with the members, or separateCopies would compare the wrong origins.
    std::swap(sources_[a], sources_[b]);
}

// Two copies of one member cross into themselves: the second of such a pair
// changes places with a later member that makes no new pair of copies.
void GeneticPlanner::separateCopies()
{
    const std::size_t size = population_.size();
    for (std::size_t i = 1; i < size; i += 2) {
        const int source = sources_[i - 1];
        if (sources_[i] != source)
            continue;
        for (std::size_t j = i + 1; j < size; ++j) {
            // Place j pairs with its neighbour: 4 with 5, and 5 with 4. In an odd population the
            // last place has a partner index equal to size, so it can take a copy without forming
            // a pair.
            const std::size_t partner = j % 2 == 0 ? j + 1 : j - 1;
            // Sources 0 0 1 2 become 0 1 0 2. In 0 0 2 0 no place qualifies, since place 2 is
            // paired with another copy of 0, and the pair stays as it is.
            if (sources_[j] != source && (partner >= size || sources_[partner] != source)) {
                swapPlaces(i, j);
                break;
            }
        }
    }
}

void GeneticPlanner::Crossover()
{
    for (int& cut : cuts_) {
        // The cut below is drawn even for a pair that will not cross; multiplying by the flag
        // turns it into 0, which marks the pair as skipped. Real cuts start at 1, so the two cases
        // cannot be confused.
        const int flag = params_.crossoverRate > random_.RandomUniform() ? 1 : 0;
        const int c = std::clamp(RandomInt(random_, 1, n_), 1, n_);
        cut = c * flag;
    }
    for (std::size_t i = 0; i < cuts_.size(); ++i)
        if (cuts_[i] != 0)
            crossPair(population_[2 * i], population_[2 * i + 1], cuts_[i]);
}

void GeneticPlanner::crossPair(Chromosome& a, Chromosome& b, int cut)
{
    // Both children come from the original parents.
    buildChild(b, a, cut, childA_);
    buildChild(a, b, cut, childB_);
    copyGenes(childA_, a);
    copyGenes(childB_, b);
}

// The child takes the donor's genes from the cut onwards, followed by the receiver's genes whose
// seams are not yet present. With cut 2, donor 3 1 4 2 and receiver 1 2 3 4, the combined list is
// 4 2 1 2 3 4; positions 3 and 5 are repeats, and the child is 4 2 1 3. Both parents must be
// permutations of the same ids, which makes the child one too. A cut of n takes nothing from the
// donor and reproduces the receiver.
void GeneticPlanner::buildChild(const Chromosome& donor, const Chromosome& receiver, int cut, Chromosome& child)
{
    const std::size_t n = static_cast<std::size_t>(n_);
    const std::size_t tail = n - static_cast<std::size_t>(cut);
    combined_.assign(donor.order.begin() + cut, donor.order.end());
    combined_.insert(combined_.end(), receiver.order.begin(), receiver.order.end());
    findDuplicates(combined_, duplicates_, seen_);
    // Later occurrences are the ones removed, so the donor's part, which stands first, survives
    // complete.
    removed_.assign(combined_.size(), false);
    for (int position : duplicates_)
        removed_[static_cast<std::size_t>(position)] = true;

    child.order.clear();
    child.dirs.clear();
    child.robots.clear();
    for (std::size_t p = 0; p < combined_.size(); ++p) {
        if (removed_[p])
            continue;
        const Chromosome& parent = p < tail ? donor : receiver;
        // Maps a combined position back to its parent, so that direction and robot stay with their
        // seam. In the example above position 1 is donor gene 3, and position 4 is receiver gene
        // 2.
        const std::size_t gene = p < tail ? p + static_cast<std::size_t>(cut) : p - tail;
        child.order.push_back(parent.order[gene]);
        child.dirs.push_back(parent.dirs[gene]);
        child.robots.push_back(parent.robots[gene]);
    }
}

// Makes one draw per member. Each mutation calls it anew, so a member can be marked for direction,
// robot, both or neither.
void GeneticPlanner::markMembers()
{
    marked_.clear();
    for (std::size_t k = 0; k < population_.size(); ++k)
        if (params_.mutationRate > random_.RandomUniform())
            marked_.push_back(static_cast<int>(k));
}

void GeneticPlanner::MutateDirections()
{
    markMembers();
    for (int k : marked_) {
        std::vector<bool>& dirs = population_[static_cast<std::size_t>(k)].dirs;
        const std::size_t position = genePosition(n_, random_.RandomUniform());
        // One gene per marked member is flipped; dirsR1 and dirsR2 show it only after the next
        // split.
        dirs[position] = !dirs[position];
    }
}

// The position is int((n - 1) * u): for two or more seams the last gene's
// robot is never changed.
void GeneticPlanner::MutateRobots()
{
    markMembers();
    for (int k : marked_) {
        std::vector<int>& robots = population_[static_cast<std::size_t>(k)].robots;
        // With 5 seams and u = 0.9 this is int(4 * 0.9) = 3, while index 4 is out of reach. The
        // lower limit of 1 lets a single seam still be changed.
        const std::size_t position = genePosition(std::max(n_ - 1, 1), random_.RandomUniform());
        // A robot value other than 1 becomes 1, so a shared-zone gene is settled on R1 here.
        robots[position] = robots[position] == 1 ? 2 : 1;
    }
}

namespace {

// The second column is 1 for welding from start to end and 0 for the reverse.
void printOrder(std::ostream& out, const char* heading, const std::vector<int>& seq, const std::vector<bool>& dirs)
{
    out << heading << '\n';
    for (std::size_t i = 0; i < seq.size(); ++i)
        out << seq[i] << '\t' << (dirs[i] ? 1 : 0) << '\t' << '\n';
}

void printList(std::ostream& out, const std::vector<int>& values)
{
    for (int v : values)
        out << v << ',';
}

} // namespace

std::optional<MergedOrders> RunGA(CellSetup cell, RandomSource& random, std::ostream& out)
{
    out << "Start Seams allocation:" << '\n';
    // The checks stop at the first failure, and the caller gets nullopt before a planner is built
    // or a random number is drawn.
    if (!checkRobots(cell.robot1, cell.robot2, out) || !checkGantrySpeed(cell.gantrySpeed, out)
        || !checkSeams(cell.seams, out))
        return std::nullopt;

    GeneticPlanner planner(cell, random, out);
    planner.InitPopulation();
    planner.RunRounds();
    const BestRecord& best = planner.best();
    printOrder(out, "The Welding Order of R1 is:", best.seqR1, best.dirsR1);
    printOrder(out, "The Welding Order of R2 is:", best.seqR2, best.dirsR2);
    out << "Iteration:" << best.round << '\n';

    // The merge works from the recorded best plan, not from the final population, which may hold
    // only worse ones.
    MergedOrders merged = MergeOrders(best.seqR1, best.seqR2, cell.seams, cell.robot1, cell.robot2);
    printList(out, merged.r1);
    out << '\n';
    printList(out, merged.r2);
    return merged;
}

} // namespace ordavan
