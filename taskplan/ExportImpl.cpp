/*
 * Holds the cell data and results behind the exported interface and hands the work to the
 * planners. A host creates the object through the C functions, sets robots, gantry speed and
 * seams, runs a planner and then reads the results. RunGreedy fills the allocation and directions
 * that the getters return, while RunGA fills separate order lists.
 */
#include "taskplan/ExportImpl.h"

#include <iostream>
#include <utility>

#include "taskplan/GeneticPlanner.h"
#include "taskplan/GreedyPlanner.h"
#include "taskplan/PlannerChecks.h"
#include "taskplan/SeamInput.h"

namespace ordavan {

namespace {

// SetRobots gives both robots these speeds, whatever its first two arguments are.
constexpr float kWeldSpeed = 20.0f;
constexpr float kMoveSpeed = 40.0f;

} // namespace

ExportImpl::ExportImpl() : out_(&std::cout) { }

ExportImpl::~ExportImpl()
{
    *out_ << "Release OK";
}

void ExportImpl::PrintHello()
{
    *out_ << "Hello World";
    testValue = 100;
}

void ExportImpl::PrintTestOK()
{
    *out_ << "Hi, Test OK";
}

// Valid only for an object made with new, as in CreateExportObj; no member may be touched
// afterwards.
void ExportImpl::Release()
{
    delete this;
}

void ExportImpl::SetRobots(float /*unusedA*/, float /*unusedB*/, float x1, float y1, float z1, float x2, float y2,
    float z2, float clearance1, float clearance2)
{
    *out_ << "Setting Robots velocity and positions......";
    RobotInfo robot;
    robot.weldSpeed = kWeldSpeed;
    robot.moveSpeed = kMoveSpeed;
    robot.P = {x1, y1, z1};
    robot.Q = {x2, y2, z2};
    robot.clearance1 = clearance1;
    robot.clearance2 = clearance2;
    robot1 = robot;
    robot1.id = 1;
    robot2 = robot;
    robot2.id = 2;
    *out_ << "Done" << '\n' << std::flush;
}

void ExportImpl::SetGantrySpeed(float speed)
{
    *out_ << "Settig Gantry.....";
    gantrySpeed = speed;
    *out_ << "Done" << '\n' << std::flush;
}

void ExportImpl::RunGA()
{
    // The qualified name is needed because this member hides the free function. When a check
    // fails, no result comes back and the earlier orders stay.
    const std::optional<MergedOrders> merged = ordavan::RunGA({seams, robot1, robot2, gantrySpeed}, random_, *out_);
    if (!merged)
        return;
    gaOrderR1.insert(gaOrderR1.end(), merged->r1.begin(), merged->r1.end());
    gaOrderR2.insert(gaOrderR2.end(), merged->r2.begin(), merged->r2.end());
}

void ExportImpl::ReadSeamsFromFile()
{
    ReadSeamFile(SeamFilePath(), seams, *out_);
}

void ExportImpl::SetSeams(int n, std::vector<float> sx, std::vector<float> sy, std::vector<float> sz,
    std::vector<float> ex, std::vector<float> ey, std::vector<float> ez)
{
    SetSeamsFromLists(seams, n, sx, sy, sz, ex, ey, ez, *out_);
}

void ExportImpl::RunGreedy()
{
    *out_ << "Start Seams Task Planning. Version 1.1" << '\n' << std::flush;
    // Rejected robots leave the previous plan in place, whereas rejected seams empty it.
    if (!checkRobots(robot1, robot2, *out_))
        return;
    if (!checkSeams(seams, *out_)) {
        // The plan of no seams is empty.
        allocation.clear();
        directions.clear();
        return;
    }
    GreedyPlan plan = PlanGreedy(seams, robot1, robot2);
    PrintGreedyPlan(*out_, plan);
    // Moving comes after printing, since it takes the lists out of the plan.
    allocation = std::move(plan.allocation);
    directions = std::move(plan.directions);
}

int ExportImpl::TestSum(const int& a, const int& b)
{
    // TestSum(2, 3) gives 5 on a new object and 105 after PrintHello.
    return testValue + a + b;
}

std::vector<std::vector<int>> ExportImpl::GetAllocation()
{
    return allocation;
}

std::vector<std::vector<int>> ExportImpl::GetDirections()
{
    return directions;
}

std::vector<std::vector<int>> ExportImpl::GetReservedResult()
{
    return reservedResult;
}

} // namespace ordavan

extern "C" {

IExport* CreateExportObj()
{
    return new ordavan::ExportImpl();
}

void DestroyExportObj(IExport* obj)
{
    // Deletion goes through Release because the destructor of ExportImpl is private.
    if (obj != nullptr)
        obj->Release();
}
}
