#pragma once

// The seam task planner as a host sees it: a planner object made by
// CreateExportObj, driven through IExport and freed by DestroyExportObj.
// Every operation reports its progress as text on standard output.

#include <vector>

#define ORDAVAN_API __attribute__((visibility("default")))

// The slot order of the operations is part of the binary interface: hosts
// call them through the table, so new operations may only be added at the end.
class ORDAVAN_API IExport {
public:
    virtual void PrintHello() = 0;
    virtual void PrintTestOK() = 0;
    // Destroys the object; nothing of it may be used afterwards.
    virtual void Release() = 0;
    // The two gantry robots, R1 and R2. unusedA and unusedB are kept for the
    // hosts that pass them; the speeds are fixed (weld 20, move 40 length
    // units per second). Both robots get the same values:
    // - (x1, y1, z1), the home point: where the greedy plan starts a robot and
    //   from where the genetic plan times its first move;
    // - (x2, y2, z2), a second point that with the home point spans the home
    //   range across the gantry (the y-range between the two);
    // - clearance1 and clearance2, the near and far limits, measured in y from
    //   the gantry line, of the band in which a robot can weld while the
    //   gantry stands still. R1 works on the low-y side of the line and R2 on
    //   the high-y side: R1's seam and R2's seam are welded at one gantry
    //   stop when, with the line halfway across their joint y-span, R1's lies
    //   within (line - clearance2, line - clearance1) and R2's within
    //   (line + clearance1, line + clearance2).
    virtual void SetRobots(float unusedA, float unusedB, float x1, float y1, float z1, float x2, float y2, float z2,
        float clearance1, float clearance2)
        = 0;
    virtual void SetGantrySpeed(float speed) = 0;
    // RunGA writes its plan to standard output only. RunGA and RunGreedy print
    // why they refuse to plan before SetRobots (and, for RunGA, SetGantrySpeed
    // with a speed above 0) or without seams.
    virtual void RunGA() = 0;
    // Reads the seam text file, one seam a line "id sx sy sz ex ey ez" with the
    // ids 1, 2, 3, ... in order, and replaces the seam set with it. The file
    // is in another frame than the planner's: every point (x, y, z) read
    // becomes (-x, z, y), the file's y and z swapped and x reversed (SetSeams
    // takes the planner's frame as it is). The file is a setting of the host's
    // environment: the variable ORDAVAN_SEAM_FILE names its path; unset or
    // empty, it is "seams.txt" in the current directory. The variable is read
    // at every call, so a host can point the planner at another file (setenv)
    // before it calls. A file that cannot be opened or read as seams is
    // reported on standard output and leaves no seams.
    virtual void ReadSeamsFromFile() = 0;
    // Replaces the seam set with seams 1 ... n from the six lists (start x, y,
    // z, end x, y, z). Lists of unequal length, fewer than n values or a
    // coordinate that is not finite are refused with a message and leave no
    // seams.
    virtual void SetSeams(int n, std::vector<float> sx, std::vector<float> sy, std::vector<float> sz,
        std::vector<float> ex, std::vector<float> ey, std::vector<float> ez)
        = 0;
    virtual void RunGreedy() = 0;
    virtual int TestSum(const int& a, const int& b) = 0;
    // One row {R1 seam id, R2 seam id} per step of the greedy plan; 0 = idle.
    virtual std::vector<std::vector<int>> GetAllocation() = 0;
    // One row {R1 direction, R2 direction} per step: 1 start->end, 0 end->start, -1 idle.
    virtual std::vector<std::vector<int>> GetDirections() = 0;
    virtual std::vector<std::vector<int>> GetReservedResult() = 0;

protected:
    // Not virtual, so it adds no slot; objects die through Release.
    ~IExport() = default;
};

extern "C" {
ORDAVAN_API IExport* CreateExportObj();
// A null pointer is ignored.
ORDAVAN_API void DestroyExportObj(IExport* obj);
}
