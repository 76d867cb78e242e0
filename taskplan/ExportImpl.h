#pragma once

// The planner object behind IExport. Hosts never need this header (it is not
// installed); the library's tests and benchmarks use it to reach the state
// that IExport does not hand out, to choose the output stream and to seed the
// planner's generator.

#include <cstdint>
#include <ostream>
#include <vector>

#include "taskplan/IExport.h"
#include "taskplan/PlannerTypes.h"
#include "taskplan/RandomSource.h"

namespace ordavan {

class ExportImpl final : public IExport {
public:
    ExportImpl();

    void PrintHello() override;
    void PrintTestOK() override;
    void Release() override;
    void SetRobots(float unusedA, float unusedB, float x1, float y1, float z1, float x2, float y2, float z2,
        float clearance1, float clearance2) override;
    void SetGantrySpeed(float speed) override;
    void RunGA() override;
    void ReadSeamsFromFile() override;
    void SetSeams(int n, std::vector<float> sx, std::vector<float> sy, std::vector<float> sz, std::vector<float> ex,
        std::vector<float> ey, std::vector<float> ez) override;
    void RunGreedy() override;
    int TestSum(const int& a, const int& b) override;
    std::vector<std::vector<int>> GetAllocation() override;
    std::vector<std::vector<int>> GetDirections() override;
    std::vector<std::vector<int>> GetReservedResult() override;

    // Where every text of this object goes (standard output by default). The
    // stream must outlive the object, whose destructor still writes.
    void setOutput(std::ostream& out) { out_ = &out; }
    // Reseeds the object's own generator, so that runs repeat.
    void seedRandom(std::uint32_t seed) { random_.seed(seed); }

    const SeamSet& getSeams() const { return seams; }
    const RobotInfo& getRobot1() const { return robot1; }
    const RobotInfo& getRobot2() const { return robot2; }
    float getGantrySpeed() const { return gantrySpeed; }
    const std::vector<int>& getGaOrderR1() const { return gaOrderR1; }
    const std::vector<int>& getGaOrderR2() const { return gaOrderR2; }

private:
    // Objects die through Release only.
    ~ExportImpl();

    int testValue = 0;
    float gantrySpeed = 0.0f;
    SeamSet seams;
    RobotInfo robot1;
    RobotInfo robot2;
    std::vector<int> gaOrderR1;
    std::vector<int> gaOrderR2;
    std::vector<std::vector<int>> allocation;
    std::vector<std::vector<int>> reservedResult;
    std::vector<std::vector<int>> directions;

    SeededRandom random_;
    std::ostream* out_;
};

} // namespace ordavan
